/*
 * Draws a straight line from a fixed pivot to the owner's ball offset, read afresh on each draw so
 * that no copy of it can go stale.
 */
#include "minigames/WreckingBallChain.h"

#include "common/Helpers.h"
#include "engine/Renderer.h"
#include "minigames/MinigameWreckingBall.h"

namespace {
constexpr engine::Color4B CHAIN_COLOUR{49, 61, 74, 255};
constexpr float CHAIN_WIDTH = 1;
// Half a pixel left of the pivot, so the one-pixel line covers its column.
constexpr engine::Point CHAIN_TOP{38.5f, 45};
} // namespace

engine::RefPtr<WreckingBallChain> WreckingBallChain::create(MinigameWreckingBall* owner) {
    return engine::RefPtr<WreckingBallChain>(new WreckingBallChain(owner));
}

void WreckingBallChain::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    engine::Point ball = minigame->ballOffset;
    // Rounding the offset keeps the line a whole number of pixels across and up: an offset of
    // (3.4, -20.6) ends at (41.5, 24).
    engine::Point end = CHAIN_TOP + engine::Point{game::roundf(ball.x), game::roundf(ball.y)};
    renderer.drawLine(transform, CHAIN_TOP, end, CHAIN_WIDTH, CHAIN_COLOUR);
}
