/*
 * Times the software renderer on one still scene of 2000 sprites cut from a single generated
 * sheet, once upright and once turned. Both benchmarks share a routine that builds backend, sheet
 * and scene before the timed loop, so an iteration holds the frame's begin, the walk over the
 * scene, the frame's end and the present. Positions, frames and angles come from the sprite's
 * index, so runs draw the same picture.
 */
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr int frameWidth = 720;
constexpr int frameHeight = 1280;
constexpr int sheetSize = 256;
constexpr int frameSize = 32;
constexpr int spriteCount = 2000;

// A page of 8 x 8 frames, each a different opaque colour with a transparent border.
RefPtr<Texture> makeSheet() {
    std::vector<uint8_t> rgba(static_cast<size_t>(sheetSize) * sheetSize * 4);
    for (int y = 0; y < sheetSize; ++y) {
        for (int x = 0; x < sheetSize; ++x) {
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * sheetSize + x) * 4];
            // The clear pixels are the first two columns and rows of a frame: x = 33 gives 1 and
            // is clear, x = 63 gives 31 and is opaque unless its row is clear.
            const bool border = x % frameSize < 2 || y % frameSize < 2;
            pixel[0] = static_cast<uint8_t>(x);
            pixel[1] = static_cast<uint8_t>(y);
            pixel[2] = static_cast<uint8_t>(x ^ y);
            pixel[3] = border ? 0 : 255;
        }
    }
    RefPtr<Texture> sheet = Texture::createWithPixels(sheetSize, sheetSize, rgba.data());
    sheet->setAliasTexParameters();
    return sheet;
}

// Sprites spread over the frame in a fixed pattern, at twice their size as
// the game's scaled layers draw them.
RefPtr<Node> makeScene(Texture* sheet, float rotation) {
    RefPtr<Node> root = Node::create();
    const int framesPerRow = sheetSize / frameSize;
    for (int i = 0; i < spriteCount; ++i) {
        const int frame = i % (framesPerRow * framesPerRow);
        // Frame 13 sits in column 5 of row 1, so its rectangle starts at (160, 32).
        const Rect rect(static_cast<float>(frame % framesPerRow * frameSize),
                        static_cast<float>(frame / framesPerRow * frameSize), frameSize, frameSize);
        RefPtr<Sprite> sprite = Sprite::createWithTexture(sheet, rect);
        // 37 shares no factor with 720, nor 91 with 1280, so the pair first repeats after 11520
        // sprites and no two here coincide.
        sprite->setPosition(static_cast<float>((i * 37) % frameWidth),
                            static_cast<float>((i * 91) % frameHeight));
        sprite->setScale(2);
        // With 13 passed in, the angles run from 0 to 78 and one sprite in seven stays upright.
        sprite->setRotation(rotation * static_cast<float>(i % 7));
        root->addChild(sprite);
    }
    return root;
}

void drawSprites(benchmark::State& state, float rotation) {
    auto backend = SoftwareRenderBackend::create(frameWidth, frameHeight);
    Renderer renderer(*backend);
    RefPtr<Texture> sheet = makeSheet();
    RefPtr<Node> scene = makeScene(sheet, rotation);
    int drawCalls = 0;
    for (auto _ : state) {
        renderer.beginFrame(Color4B{20, 20, 40, 255});
        scene->visit(renderer, Affine::identity());
        renderer.endFrame();
        backend->present();
        // Overwritten, not summed, so the counter shows the last frame's calls.
        drawCalls = renderer.drawCallsThisFrame();
    }
    state.counters["draw_calls_per_frame"] = drawCalls;
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawSprites(benchmark::State& state) {
    drawSprites(state, 0);
}
void BM_DrawRotatedSprites(benchmark::State& state) {
    drawSprites(state, 13);
}

} // namespace

BENCHMARK(BM_DrawSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawRotatedSprites)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
