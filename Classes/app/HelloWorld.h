#pragma once

#include "engine/Layer.h"

#include <array>
#include <optional>

// The first scene's layer: it prepares everything the screens share
// (layout, sheets, static, animations, sounds, the random seed), then shows
// the name screen inside itself, or a practice run of one minigame. It does
// nothing after that.
class HelloWorld : public engine::Layer {
public:
    static constexpr int SOUND_EFFECT_COUNT = 107;
    // Every effect the minigames, boxes and menus play, preloaded in this order.
    static const std::array<const char*, SOUND_EFFECT_COUNT> SOUND_EFFECTS;

    // The seed of the game's random numbers; the time when absent. With a
    // practice index that minigame is played alone instead of the menus.
    static engine::RefPtr<engine::Scene> scene(std::optional<long> seed = std::nullopt,
                                               std::optional<int> practiceIndex = std::nullopt);
    static engine::RefPtr<HelloWorld> create(std::optional<long> seed = std::nullopt,
                                             std::optional<int> practiceIndex = std::nullopt);

    // Each sheet in turn, its texture switched to sharp (nearest) sampling.
    static void loadSpriteSheets();
    static void makeSharedAnimations();
    // The list above, then the two effects played outside it.
    static void preloadSoundEffects();

private:
    HelloWorld() = default;
    void boot(std::optional<long> seed, std::optional<int> practiceIndex);
};
