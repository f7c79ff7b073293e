#pragma once

#include "RecordedFrame.h"
#include "engine/PixelImage.h"

// The yardstick for the engine's software renderer: a recorded frame drawn
// with a plain scalar scanline loop. Each row of a triangle finds its span
// from the three edges, steps the texture coordinates along it, takes the
// nearest texel (clamped) and blends it with the first vertex's colour: floats
// for the edges, 16.16 fixed point for the texels. Its pixels are close to the
// engine's, not the same.
class PlainRasteriser {
public:
    struct Span {
        int from;
        int to;
    };

    explicit PlainRasteriser(const RecordedFrame& frame);

    void replay();
    const engine::PixelImage& screen() const { return screen_; }

private:
    void run(const RecordedCommand& command);
    void draw(const RecordedCommand& command);
    void fillTriangle(const engine::Vertex& a, const engine::Vertex& b, const engine::Vertex& c,
                      const engine::PixelImage* texture, engine::BlendMode blend);

    const RecordedFrame& frame_;
    std::vector<engine::PixelImage> pictures_;
    engine::PixelImage screen_;
    engine::PixelImage* target_ = &screen_;
    engine::PixelRect clip_{};
};
