/*
 * Turns shapes given in points into pixel vertices and gathers them in one pending batch. The
 * drawing calls all end in appendVertices(), which merges a shape into the batch or first flushes
 * it when texture or blend mode differ. Changes of clip or target flush too, since the batch must
 * be drawn under the state it was queued for. Two stacks hold the nested scissors and off-screen
 * targets; beginFrame() resets both and endFrame() sends what is left.
 */
#include "Renderer.h"

#include "Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

// Scissor edges land on whole pixels the way the game rounds everywhere.
int roundToPixel(float value) {
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would
    // give -3.
    return static_cast<int>(std::floor(value + 0.5f));
}

// With more than one colour there must be one for each position, as the index is not checked.
Color4B vertexColour(std::span<const Color4B> colours, size_t index) {
    if (colours.empty()) {
        return {};
    }
    return colours.size() == 1 ? colours[0] : colours[index];
}

Point vertexTexCoord(std::span<const Point> texCoords, size_t index) {
    return texCoords.empty() ? Point{} : texCoords[index];
}

// Two triangles sharing the diagonal 0-2, so corners must be listed in order around the quad.
constexpr std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};

} // namespace

Renderer::Renderer(RenderBackend& backend)
    : backend_(backend), viewportPoints_(static_cast<float>(backend.outputWidth()),
                                         static_cast<float>(backend.outputHeight())) {}

void Renderer::setViewport(Size pointsSize, float pixelsPerPoint) {
    // Queued vertices are already in pixels; the new scale affects only later draws.
    flush();
    viewportPoints_ = pointsSize;
    pixelsPerPoint_ = pixelsPerPoint;
}

// Anything still queued is dropped, not drawn, and scissors or targets left open by the last frame
// are forgotten.
void Renderer::beginFrame(Color4B clearColour) {
    batchVertices_.clear();
    batchIndices_.clear();
    clipStack_.clear();
    targetStack_.clear();
    drawCalls_ = 0;
    backend_.setTarget(nullptr);
    backend_.setClip(nullptr);
    backend_.clear(clearColour);
}

void Renderer::endFrame() {
    flush();
}

void Renderer::drawTriangles(Texture* texture, BlendMode blend, const Affine& transform,
                             std::span<const Point> positions, std::span<const Point> texCoords,
                             std::span<const Color4B> colours, std::span<const int> indices) {
    BackendTexture* uploaded = texture ? texture->backendTexture(backend_) : nullptr;
    // Null means a plain shape further down, so a texture without an upload must stop here or it
    // would be drawn as a coloured area.
    if (texture && !uploaded) {
        return;
    }
    appendTransformed(uploaded, blend, transform, positions, texCoords, colours, indices);
}

void Renderer::drawSolidTriangles(const Affine& transform, std::span<const Point> positions,
                                  std::span<const int> indices, Color4B colour) {
    appendTransformed(nullptr, BlendMode::Alpha, transform, positions, {}, {&colour, 1}, indices);
}

void Renderer::drawLine(const Affine& transform, Point from, Point to, float width,
                        Color4B colour) {
    const Point along = to - from;
    const float length = along.length();
    if (length == 0) {
        return;
    }
    // The line's direction turned by 90 degrees and scaled to half the width. From (0,0) to (10,0)
    // with width 2 the factor is 0.1 and the result (0,1), giving corners (0,-1), (10,-1), (10,1),
    // (0,1). The zero-length check above prevents a division by zero.
    const Point halfNormal = Point{-along.y, along.x} * (width * 0.5f / length);
    const std::array<Point, 4> corners{from - halfNormal, to - halfNormal, to + halfNormal,
                                       from + halfNormal};
    drawSolidTriangles(transform, corners, quadIndices, colour);
}

void Renderer::drawSolidPolygon(const Affine& transform, std::span<const Point> points,
                                Color4B colour) {
    if (points.size() < 3) {
        return;
    }
    std::vector<int> fan;
    fan.reserve((points.size() - 2) * 3);
    // Triangles fan out from point 0: five points give 0-1-2, 0-2-3 and 0-3-4, nine indices in
    // all.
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
    flush();
    PixelRect clip = toPixelRect(pointsRect);
    if (!clipStack_.empty()) {
        // Intersecting with the top entry is enough, as that one already lies within those below
        // it.
        clip = clip.intersection(clipStack_.back());
    }
    clipStack_.push_back(clip);
    applyClip();
}

void Renderer::popScissor() {
    if (clipStack_.empty()) {
        return;
    }
    flush();
    clipStack_.pop_back();
    applyClip();
}

void Renderer::pushTarget(BackendTexture* target, int width, int height, Color4B clearColour) {
    flush();
    // The outer scissors are in the outer target's pixels, so they are set aside and the new
    // target starts unclipped.
    targetStack_.push_back({target, width, height, std::move(clipStack_)});
    clipStack_.clear();
    // Must come before the clear, which acts on the selected target.
    selectTarget(target);
    backend_.clear(clearColour);
}

void Renderer::popTarget() {
    if (targetStack_.empty()) {
        return;
    }
    // The queued shapes belong to the target being left, so they go out before the switch.
    flush();
    // Taken before pop_back() destroys the entry, and before selectTarget(), which applies the
    // restored clip.
    clipStack_ = std::move(targetStack_.back().outerClips);
    targetStack_.pop_back();
    selectTarget(targetStack_.empty() ? nullptr : targetStack_.back().texture);
}

void Renderer::flush() {
    if (batchIndices_.empty()) {
        return;
    }
    backend_.drawGeometry(batchTexture_, batchBlend_, batchVertices_, batchIndices_);
    ++drawCalls_;
    batchVertices_.clear();
    batchIndices_.clear();
}

void Renderer::appendVertices(BackendTexture* texture, BlendMode blend, const Vertex* vertices,
                              int vertexCount, std::span<const int> indices) {
    // Checked before the batch is touched, so a hidden draw does not split it.
    if (indices.empty() || clippedAway()) {
        return;
    }
    if (texture != batchTexture_ || blend != batchBlend_) {
        flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    // Indices count from the shape's own first vertex and are shifted to its place in the batch:
    // after four queued vertices, 0,1,2 become 4,5,6.
    const int base = static_cast<int>(batchVertices_.size());
    batchVertices_.insert(batchVertices_.end(), vertices, vertices + vertexCount);
    for (int index : indices) {
        batchIndices_.push_back(base + index);
    }
}

void Renderer::appendTransformed(BackendTexture* texture, BlendMode blend, const Affine& transform,
                                 std::span<const Point> positions, std::span<const Point> texCoords,
                                 std::span<const Color4B> colours, std::span<const int> indices) {
    scratchVertices_.clear();
    for (size_t i = 0; i < positions.size(); ++i) {
        const Point pixel = toPixels(transform.apply(positions[i]));
        const Point uv = vertexTexCoord(texCoords, i);
        scratchVertices_.push_back({pixel.x, pixel.y, vertexColour(colours, i), uv.x, uv.y});
    }
    appendVertices(texture, blend, scratchVertices_.data(),
                   static_cast<int>(scratchVertices_.size()), indices);
}

// Flips y, as drawing coordinates start at the bottom and pixels at the top. In a target 100 high,
// y 30 becomes 70; on a screen 320 points high at 2 pixels per point, y 20 becomes 600.
Point Renderer::toPixels(Point drawing) const {
    if (!targetStack_.empty()) {
        return {drawing.x, static_cast<float>(targetStack_.back().height) - drawing.y};
    }
    return {drawing.x * pixelsPerPoint_, (viewportPoints_.height - drawing.y) * pixelsPerPoint_};
}

PixelRect Renderer::toPixelRect(Rect drawing) const {
    const Point corner1 = toPixels(drawing.origin);
    const Point corner2 = toPixels(Point{drawing.maxX(), drawing.maxY()});
    // The flip swaps top and bottom, hence min and max. Edges are rounded rather than the size, so
    // rectangles sharing an edge meet without gap or overlap: edges 0.4 and 1.6 give 0 and 2,
    // width 2.
    const int left = roundToPixel(std::min(corner1.x, corner2.x));
    const int right = roundToPixel(std::max(corner1.x, corner2.x));
    const int top = roundToPixel(std::min(corner1.y, corner2.y));
    const int bottom = roundToPixel(std::max(corner1.y, corner2.y));
    return {left, top, right - left, bottom - top};
}

void Renderer::applyClip() {
    backend_.setClip(clipStack_.empty() ? nullptr : &clipStack_.back());
}

void Renderer::selectTarget(BackendTexture* target) {
    backend_.setTarget(target);
    // Clips are in the current target's pixels, so the clip is set again after each switch.
    applyClip();
}

// An empty scissor hides everything; backends differ on what an empty clip
// rectangle means, so such draws never reach them.
bool Renderer::clippedAway() const {
    return !clipStack_.empty() && (clipStack_.back().w <= 0 || clipStack_.back().h <= 0);
}

} // namespace engine
