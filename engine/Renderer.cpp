/*
 * Turns node-space triangles into pixels of the current target and queues them for the backend.
 * The shape helpers all end in appendTransformed, which applies the transform, notes the clip and
 * marks earlier draws that the new one hides; flush then merges neighbours and sends them. Queued
 * draws do not record their target, so the queue must be flushed before the target changes.
 * Scissors and targets are stacks, and each target has its own scissor stack. A frame runs from
 * beginFrame to endFrame, and whatever is still queued when beginFrame is called is discarded.
 */
#include "Renderer.h"

#include "PixelCoverage.h"
#include "Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Scissor edges land on whole pixels the way the game rounds everywhere.
int roundToPixel(float value) {
    // Halves round up on both sides of zero: 2.5 gives 3 and -0.5 gives 0, where std::round would
    // give -1.
    return static_cast<int>(std::floor(value + 0.5f));
}

Color4B vertexColour(std::span<const Color4B> colours, size_t index) {
    if (colours.empty()) {
        return {};
    }
    // With two or more colours there must be one for each position, as the index is not checked.
    return colours.size() == 1 ? colours[0] : colours[index];
}

Point vertexTexCoord(std::span<const Point> texCoords, size_t index) {
    return texCoords.empty() ? Point{} : texCoords[index];
}

constexpr std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};

// The index order must match exactly. The same rectangle split along its other diagonal is still
// drawn, but is not recognised as able to cover other draws.
bool isQuad(std::span<const Vertex> vertices, std::span<const int> indices) {
    return vertices.size() == 4 &&
           std::equal(indices.begin(), indices.end(), quadIndices.begin(), quadIndices.end());
}

bool contains(PixelRect outer, PixelRect inner) {
    // An empty rectangle lies inside any other, so a draw that reaches no pixel can be dropped by
    // any cover.
    return inner.w <= 0 || inner.h <= 0 ||
           (inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
            inner.y + inner.h <= outer.y + outer.h);
}

} // namespace

Renderer::Renderer(RenderBackend& backend)
    : backend_(backend), viewportPoints_(static_cast<float>(backend.outputWidth()),
                                         static_cast<float>(backend.outputHeight())) {}

void Renderer::setViewport(Size pointsSize, float pixelsPerPoint) {
    flush();
    viewportPoints_ = pointsSize;
    pixelsPerPoint_ = pixelsPerPoint;
}

void Renderer::beginFrame(Color4B clearColour) {
    // Comes first because it may replace the picture that screenTarget() returns below.
    preparePicture();
    pending_.clear();
    pendingVertices_.clear();
    pendingIndices_.clear();
    clipStack_.clear();
    targetStack_.clear();
    drawCalls_ = 0;
    backend_.setTarget(screenTarget());
    backend_.setClip(nullptr);
    backend_.clear(clearColour);
}

void Renderer::endFrame() {
    flush();
    if (picture_) {
        backend_.blowUp(picture_.get(), pictureScale_);
    }
}

void Renderer::preparePicture() {
    if (wantedPictureScale_ == pictureScale_) {
        return;
    }
    const int scale = wantedPictureScale_;
    // Rounding up lets the blown-up picture reach every output pixel: 1001 pixels at scale 2 need
    // 501, which cover 1002.
    const int width = (backend_.outputWidth() + scale - 1) / scale;
    const int height = (backend_.outputHeight() + scale - 1) / scale;
    picture_ = scale > 1 ? backend_.createTarget(width, height) : nullptr;
    // If no target could be made, drawing falls back to full size. The wanted scale then still
    // differs, so the next frame tries again.
    pictureScale_ = picture_ ? scale : 1;
    pictureWidth_ = width;
    pictureHeight_ = height;
}

void Renderer::drawTriangles(Texture* texture, BlendMode blend, const Affine& transform,
                             std::span<const Point> positions, std::span<const Point> texCoords,
                             std::span<const Color4B> colours, std::span<const int> indices,
                             bool opaqueTexels) {
    BackendTexture* uploaded = texture ? texture->backendTexture(backend_) : nullptr;
    // A texture without a backend copy skips the draw; passing null on would paint the triangles
    // in plain colours instead.
    if (texture && !uploaded) {
        return;
    }
    appendTransformed(uploaded, blend, transform, positions, texCoords, colours, indices,
                      opaqueTexels);
}

void Renderer::drawSolidTriangles(const Affine& transform, std::span<const Point> positions,
                                  std::span<const int> indices, Color4B colour) {
    // With no texture, only the colour's alpha decides whether this can cover other draws. The
    // span points at the parameter, which is enough because the colour is copied into the vertices
    // before the call returns.
    appendTransformed(nullptr, BlendMode::Alpha, transform, positions, {}, {&colour, 1}, indices,
                      true);
}

void Renderer::drawLine(const Affine& transform, Point from, Point to, float width,
                        Color4B colour) {
    const Point along = to - from;
    const float length = along.length();
    // A line without length has no direction, and the division below would be by zero.
    if (length == 0) {
        return;
    }
    // The perpendicular is as long as the line, so dividing by the length leaves half the width.
    // From (0,0) to (10,0) at width 4 it is (0,10) * 0.2 = (0,2), giving corners (0,-2), (10,-2),
    // (10,2) and (0,2).
    const Point halfNormal = Point{-along.y, along.x} * (width * 0.5f / length);
    const std::array<Point, 4> corners{from - halfNormal, to - halfNormal, to + halfNormal,
                                       from + halfNormal};
    drawSolidTriangles(transform, corners, quadIndices, colour);
}

void Renderer::drawSolidPolygon(const Affine& transform, std::span<const Point> points,
                                Color4B colour) {
    // Also keeps the unsigned size() - 2 below from wrapping around.
    if (points.size() < 3) {
        return;
    }
    std::vector<int> fan;
    fan.reserve((points.size() - 2) * 3);
    // All triangles share point 0, which is why the polygon must be convex. Five points give
    // 0,1,2, 0,2,3 and 0,3,4; four give exactly quadIndices, so such a polygon can also count as a
    // cover.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) {
        fan.insert(fan.end(), {0, i, i + 1});
    }
    drawSolidTriangles(transform, points, fan, colour);
}

void Renderer::drawSolidRect(const Affine& transform, Rect rect, Color4B colour) {
    const std::array<Point, 4> corners{rect.origin, Point{rect.maxX(), rect.minY()},
                                       Point{rect.maxX(), rect.maxY()},
                                       Point{rect.minX(), rect.maxY()}};
    drawSolidTriangles(transform, corners, quadIndices, colour);
}

void Renderer::pushScissor(Rect pointsRect) {
    PixelRect clip = toPixelRect(pointsRect);
    if (!clipStack_.empty()) {
        clip = clip.intersection(clipStack_.back());
    }
    // Pushed even when the intersection is empty, so that each push still has its pop; draws under
    // it are skipped by clippedAway().
    clipStack_.push_back(clip);
}

void Renderer::popScissor() {
    if (!clipStack_.empty()) {
        clipStack_.pop_back();
    }
}

void Renderer::pushTarget(BackendTexture* target, int width, int height, Color4B clearColour) {
    // The waiting draws belong to the outer target and must go out while it is still selected.
    flush();
    targetStack_.push_back({target, width, height, std::move(clipStack_)});
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; the new target
    // starts unclipped.
    clipStack_.clear();
    selectTarget(target);
    backend_.clear(clearColour);
}

void Renderer::popTarget() {
    if (targetStack_.empty()) {
        return;
    }
    // Sends the inner target's draws before the outer one is selected again. The outer target is
    // not cleared, so drawing continues over what it already holds.
    flush();
    clipStack_ = std::move(targetStack_.back().outerClips);
    targetStack_.pop_back();
    selectTarget(targetStack_.empty() ? screenTarget() : targetStack_.back().texture);
}

void Renderer::flush() {
    // Unknown until the first batch sets it.
    std::optional<std::optional<PixelRect>> sentClip;
    size_t from = 0;
    while (from < pending_.size()) {
        const PendingDraw& first = pending_[from];
        // A covered draw must not open a batch, since the batch takes its texture, blend mode and
        // clip from its first draw.
        if (first.covered) {
            ++from;
            continue;
        }
        // Covered draws do not break a run: two draws with one texture still merge when the
        // differing draw between them is covered. Only neighbours merge, which keeps the painting
        // order.
        size_t to = from + 1;
        while (to < pending_.size() &&
               (pending_[to].covered ||
                (pending_[to].texture == first.texture && pending_[to].blend == first.blend &&
                 pending_[to].clip == first.clip))) {
            ++to;
        }
        if (sentClip != first.clip) {
            backend_.setClip(first.clip ? &*first.clip : nullptr);
            sentClip = first.clip;
        }
        sendBatch(from, to);
        from = to;
    }
    pending_.clear();
    pendingVertices_.clear();
    pendingIndices_.clear();
}

void Renderer::sendBatch(size_t from, size_t to) {
    batchVertices_.clear();
    batchIndices_.clear();
    for (size_t i = from; i < to; ++i) {
        if (pending_[i].covered) {
            continue;
        }
        // A draw's data ends where the next queued draw begins, even if that one is covered or
        // belongs to another batch, because covered draws keep their place in the lists.
        const bool last = i + 1 == pending_.size();
        const size_t vertexEnd = last ? pendingVertices_.size() : pending_[i + 1].firstVertex;
        const size_t indexEnd = last ? pendingIndices_.size() : pending_[i + 1].firstIndex;
        const int base = static_cast<int>(batchVertices_.size());
        batchVertices_.insert(batchVertices_.end(),
                              pendingVertices_.begin() + static_cast<long>(pending_[i].firstVertex),
                              pendingVertices_.begin() + static_cast<long>(vertexEnd));
        for (size_t index = pending_[i].firstIndex; index < indexEnd; ++index) {
            // Indices count from the draw's own first vertex, so they are shifted: a second quad
            // after four vertices turns 0,1,2,0,2,3 into 4,5,6,4,6,7.
            batchIndices_.push_back(base + pendingIndices_[index]);
        }
    }
    backend_.drawGeometry(pending_[from].texture, pending_[from].blend, batchVertices_,
                          batchIndices_);
    ++drawCalls_;
}

void Renderer::appendTransformed(BackendTexture* texture, BlendMode blend, const Affine& transform,
                                 std::span<const Point> positions, std::span<const Point> texCoords,
                                 std::span<const Color4B> colours, std::span<const int> indices,
                                 bool opaqueTexels) {
    if (indices.empty() || clippedAway()) {
        return;
    }
    // Filled before the cover test, because opaqueCover() reads the corners from this list.
    scratchVertices_.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Point pixel = toPixels(transform.apply(positions[i]));
        const Point uv = vertexTexCoord(texCoords, i);
        scratchVertices_.push_back({pixel.x, pixel.y, vertexColour(colours, i), uv.x, uv.y});
    }
    std::optional<PixelRect> reach;
    if (backend_.paintsPixels()) {
        if (const std::optional<PixelRect> cover =
                opaqueCover(texture, blend, colours, indices, opaqueTexels)) {
            // Must run before the new draw is queued, or the draw would find itself covered.
            // Everything waiting is for the same target, so comparing pixels is enough.
            dropCoveredBy(*cover);
        }
        // Limiting the reach to the target lets a draw that spills over the edge still be covered
        // by a rectangle filling the target.
        const PixelRect clipped = currentClip().value_or(targetRect()).intersection(targetRect());
        reach = PixelCoverage::reach(scratchVertices_, clipped);
    }
    // The list sizes are taken before the vertices and indices are added, so they mark where this
    // draw starts.
    pending_.push_back(
        {texture, blend, currentClip(), pendingVertices_.size(), pendingIndices_.size(), reach});
    pendingVertices_.insert(pendingVertices_.end(), scratchVertices_.begin(),
                            scratchVertices_.end());
    pendingIndices_.insert(pendingIndices_.end(), indices.begin(), indices.end());
}

void Renderer::dropCoveredBy(PixelRect cover) {
    for (PendingDraw& draw : pending_) {
        // One rectangle must hold the whole reach; two that each hide half of a draw do not drop
        // it.
        if (!draw.covered && draw.reach && contains(cover, *draw.reach)) {
            draw.covered = true;
        }
    }
}

// The pixels a draw paints whatever lies under them, when it is a rectangle
// that paints them all.
std::optional<PixelRect> Renderer::opaqueCover(BackendTexture* texture, BlendMode blend,
                                               std::span<const Color4B> colours,
                                               std::span<const int> indices,
                                               bool opaqueTexels) const {
    // An empty colour list passes, as it is drawn white. Several colours pass if each has alpha
    // 255.
    const bool opaqueColours =
        std::all_of(colours.begin(), colours.end(), [](Color4B colour) { return colour.a == 255; });
    // Additive blending keeps what lies below visible, so it never covers.
    if (blend != BlendMode::Alpha || (texture && !opaqueTexels) || !opaqueColours ||
        !isQuad(scratchVertices_, indices)) {
        return std::nullopt;
    }
    const PixelRect clipped = currentClip().value_or(targetRect()).intersection(targetRect());
    // The fixed-size span needs exactly four vertices, which isQuad() has established. Clipping
    // matters because nothing outside the clip is painted over.
    return PixelCoverage::filledRectangle(std::span<const Vertex, 4>(scratchVertices_.data(), 4),
                                          clipped);
}

std::optional<PixelRect> Renderer::currentClip() const {
    return clipStack_.empty() ? std::nullopt : std::optional<PixelRect>(clipStack_.back());
}

// The innermost off-screen target comes first, then the picture, then the output. toPixels() must
// choose in the same order, or clips and vertices would be measured in different targets.
PixelRect Renderer::targetRect() const {
    if (!targetStack_.empty()) {
        return {0, 0, targetStack_.back().width, targetStack_.back().height};
    }
    if (picture_) {
        return {0, 0, pictureWidth_, pictureHeight_};
    }
    return {0, 0, backend_.outputWidth(), backend_.outputHeight()};
}

Point Renderer::toPixels(Point drawing) const {
    if (!targetStack_.empty()) {
        // Only the y axis turns over, without scaling: in a target 100 high, y 30 becomes 70.
        return {drawing.x, static_cast<float>(targetStack_.back().height) - drawing.y};
    }
    if (picture_) {
        // The picture's bottom edge is the output's, its top cut off.
        const float perPoint = pixelsPerPoint_ / static_cast<float>(pictureScale_);
        // With 2 pixels per point and scale 4, perPoint is 0.5, so in a picture 150 high the point
        // (40,20) lands on (20,140).
        return {drawing.x * perPoint, static_cast<float>(pictureHeight_) - drawing.y * perPoint};
    }
    return {drawing.x * pixelsPerPoint_, (viewportPoints_.height - drawing.y) * pixelsPerPoint_};
}

PixelRect Renderer::toPixelRect(Rect drawing) const {
    const Point corner1 = toPixels(drawing.origin);
    const Point corner2 = toPixels(Point{drawing.maxX(), drawing.maxY()});
    // Turning the y axis over swaps the upper and lower corner, so the edges are sorted again.
    const int left = roundToPixel(std::min(corner1.x, corner2.x));
    const int right = roundToPixel(std::max(corner1.x, corner2.x));
    const int top = roundToPixel(std::min(corner1.y, corner2.y));
    const int bottom = roundToPixel(std::max(corner1.y, corner2.y));
    // The size comes from the rounded edges, so rectangles that share an edge meet without gap or
    // overlap: 0 to 10.4 and 10.4 to 20 both use pixel edge 10.
    return {left, top, right - left, bottom - top};
}

void Renderer::selectTarget(BackendTexture* target) {
    backend_.setTarget(target);
    // A clip is measured in the pixels of its own target, so the previous one must not carry over.
    backend_.setClip(nullptr);
}

// An empty scissor hides everything; backends differ on what an empty clip
// rectangle means, so such draws never reach them.
bool Renderer::clippedAway() const {
    return !clipStack_.empty() && (clipStack_.back().w <= 0 || clipStack_.back().h <= 0);
}

} // namespace engine
