/*
 * Fills a four-cornered shape whose top edge is fixed and whose foot follows the owner's first
 * target, read afresh on each draw.
 */
#include "minigames/ZombiesUfoRay.h"

#include "engine/Renderer.h"
#include "minigames/MinigameZombies.h"

#include <array>

namespace {
constexpr engine::Color4B RAY_COLOUR{38, 204, 22, 255};
// The top edge stays put under the saucer even while it bobs.
constexpr float TOP_LEFT = 35;
constexpr float TOP_RIGHT = 42;
constexpr float TOP_Y = 72;
constexpr float GROUND_Y = 14;
constexpr float FOOT_HALF_WIDTH = 8;
} // namespace

engine::RefPtr<ZombiesUfoRay> ZombiesUfoRay::create(MinigameZombies* owner) {
    return engine::RefPtr<ZombiesUfoRay>(new ZombiesUfoRay(owner));
}

void ZombiesUfoRay::draw(engine::Renderer& renderer, const engine::Affine& transform) {
    auto fingerX = static_cast<float>(minigame->targets[0].lastX);
    // The corners go round the outline, so the sides do not cross. With lastX at 50 the foot spans
    // 42 to 58, while the top stays 7 wide.
    std::array<engine::Point, 4> corners{{{TOP_LEFT, TOP_Y},
                                          {TOP_RIGHT, TOP_Y},
                                          {fingerX + FOOT_HALF_WIDTH, GROUND_Y},
                                          {fingerX - FOOT_HALF_WIDTH, GROUND_Y}}};
    renderer.drawSolidPolygon(transform, corners, RAY_COLOUR);
}
