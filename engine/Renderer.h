#pragma once

#include "Geometry.h"
#include "RenderBackend.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;

// The game-facing drawing interface. Coordinates are drawing coordinates
// (points, origin bottom-left) after the given transform; the renderer maps
// them to output pixels. Consecutive draws that share texture, blend mode,
// clip and target are merged into one backend geometry call. Draws wait
// until the target changes or the frame ends, and a draw whose every pixel
// a later opaque rectangle paints over is dropped: a quad with sides along
// the axes, one colour at full alpha, alpha blending and opaque texels (or
// none) covers what lies under it in the same target.
class Renderer {
public:
    explicit Renderer(RenderBackend& backend);

    RenderBackend& backend() { return backend_; }

    // Size of the drawing area in points and the pixels per point.
    void setViewport(Size pointsSize, float pixelsPerPoint);
    Size viewportSize() const { return viewportPoints_; }
    float pixelsPerPoint() const { return pixelsPerPoint_; }

    // Draws the screen into a picture `scale` times smaller than the output
    // (rounded up), blown up to the output by nearest neighbour when the
    // frame ends, bottom-left corners together as the drawing coordinates
    // have them; 1 (the default) draws at the output's own size. Takes effect
    // when the next frame begins.
    void setPictureScale(int scale) { wantedPictureScale_ = std::max(1, scale); }
    int pictureScale() const { return pictureScale_; }

    // A frame starts on the screen, unclipped, cleared; endFrame sends the
    // last batch (presenting is the caller's step).
    void beginFrame(Color4B clearColour);
    void endFrame();

    // A textured (or, with null, plain) triangle list in node space. Texture
    // coordinates (0..1, origin top-left) may be empty for a plain list; one
    // colour stands for all vertices, none means white. `opaqueTexels` says
    // that every texel the list samples has full alpha.
    void drawTriangles(Texture* texture, BlendMode blend, const Affine& transform,
                       std::span<const Point> positions, std::span<const Point> texCoords,
                       std::span<const Color4B> colours, std::span<const int> indices,
                       bool opaqueTexels = false);
    // A triangle list in one colour.
    void drawSolidTriangles(const Affine& transform, std::span<const Point> positions,
                            std::span<const int> indices, Color4B colour);
    // A line of the given width in node units, drawn as a quad.
    void drawLine(const Affine& transform, Point from, Point to, float width, Color4B colour);
    // A filled convex polygon.
    void drawSolidPolygon(const Affine& transform, std::span<const Point> points, Color4B colour);
    void drawSolidRect(const Affine& transform, Rect rect, Color4B colour);

    // Scissor rectangles nest; each is given in drawing coordinates (points,
    // origin bottom-left) and is intersected with the enclosing one.
    void pushScissor(Rect pointsRect);
    void popScissor();

    // Redirects drawing into an off-screen target whose drawing coordinates
    // are its own pixels (origin bottom-left); ends with popTarget.
    void pushTarget(BackendTexture* target, int width, int height, Color4B clearColour);
    void popTarget();

    // Backend geometry calls issued since the frame began (for tests and benchmarks).
    int drawCallsThisFrame() const { return drawCalls_; }

private:
    // One draw waiting for the target's turn: its vertices and indices in
    // the waiting lists, and the pixels it may paint.
    struct PendingDraw {
        BackendTexture* texture;
        BlendMode blend;
        std::optional<PixelRect> clip;
        size_t firstVertex;
        size_t firstIndex;
        // None when the draw's reach is unknown; such a draw is never dropped.
        std::optional<PixelRect> reach;
        bool covered = false;
    };

    struct Target {
        BackendTexture* texture;
        int width;
        int height;
        // The enclosing target's scissor stack, put back by popTarget.
        std::vector<PixelRect> outerClips;
    };

    // Sends the waiting draws to the backend, merged where they can be.
    void flush();
    void sendBatch(size_t from, size_t to);
    void appendTransformed(BackendTexture* texture, BlendMode blend, const Affine& transform,
                           std::span<const Point> positions, std::span<const Point> texCoords,
                           std::span<const Color4B> colours, std::span<const int> indices,
                           bool opaqueTexels);
    // Marks the waiting draws that `cover` paints over entirely.
    void dropCoveredBy(PixelRect cover);
    std::optional<PixelRect> opaqueCover(BackendTexture* texture, BlendMode blend,
                                         std::span<const Color4B> colours,
                                         std::span<const int> indices, bool opaqueTexels) const;
    std::optional<PixelRect> currentClip() const;
    PixelRect targetRect() const;
    Point toPixels(Point drawing) const;
    PixelRect toPixelRect(Rect drawing) const;
    void selectTarget(BackendTexture* target);
    // Makes the picture the screen is drawn into for the wanted scale.
    void preparePicture();
    // The picture standing for the screen; null for the output itself.
    BackendTexture* screenTarget() const { return picture_.get(); }
    bool clippedAway() const;

    RenderBackend& backend_;
    Size viewportPoints_;
    float pixelsPerPoint_ = 1;
    int wantedPictureScale_ = 1;
    int pictureScale_ = 1;
    std::unique_ptr<BackendTexture> picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    int drawCalls_ = 0;
    std::vector<PendingDraw> pending_;
    std::vector<Vertex> pendingVertices_;
    std::vector<int> pendingIndices_;
    std::vector<Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    std::vector<Vertex> scratchVertices_;
    std::vector<PixelRect> clipStack_;
    std::vector<Target> targetStack_;
};

} // namespace engine
