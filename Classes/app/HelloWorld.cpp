/*
 * Brings up the game's first scene. scene() wraps the layer that create() builds, and boot() does
 * all its work inside create(), so everything shared is ready and the first screen is attached
 * before the scene is handed back. The steps of boot() depend on one another: layout first, then
 * sprite sheets, then the animations that look up frames of those sheets, and the random seed
 * before a screen is made.
 */
#include "app/HelloWorld.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Audio.h"
#include "engine/SpriteFrameCache.h"
#include "play/PracticeMultiGame.h"
#include "presentation/GrainyTexture.h"
#include "screens/NameScreen.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {
struct SpriteSheet {
    const char* file;
    // Any frame of the sheet: its texture is the sheet's page.
    const char* sampleFrame;
};

// A new sheet needs the name of a frame it really contains: when the lookup in loadSpriteSheets()
// finds nothing, that sheet's texture keeps its default sampling.
constexpr SpriteSheet SPRITE_SHEETS[] = {
    {"textures01.plist", "heli_ground"},
    {"textures02.plist", "fishing_water_1"},
    {"alphabet.plist", "alphabet_a"},
    {"menu.plist", "menu_icon1p"},
};

// Played by the stage banner, though not in the main list.
constexpr const char* EXTRA_SOUND_EFFECTS[] = {"stage_header"};

void preloadEffect(const char* name) {
    engine::Audio::shared().preloadEffect(std::string(name) + ".wav");
}
} // namespace

// The names carry no extension, since preloadEffect() adds it. SOUND_EFFECT_COUNT has to change
// with the list: too many names fail to compile, while too few leave null pointers at the end,
// from which preloadEffect() would build a std::string.
const std::array<const char*, HelloWorld::SOUND_EFFECT_COUNT> HelloWorld::SOUND_EFFECTS = {

    "balloons_pop",
    "blackboard_fail",
    "blackboard_success",
    "castle_sink",
    "castle_sink_end",
    "catapult_aiming",
    "catapult_fire",
    "catapult_hit",
    "catapult_land",
    "catapult_loaded",
    "coin_land",
    "columns_down",
    "columns_match",
    "columns_sideways",
    "crusher_crush",
    "crusher_descend",
    "crusher_fallover",
    "donut_eat",
    "dragons_attack",
    "driving_crash",
    "firework_whizz",
    "firework_bang",
    "fishing_hook",
    "fishing_surface",
    "fishing_grab",
    "flasks_land",
    "football_kick",
    "football_miss",
    "fruit_change",
    "fruit_finish",
    "helicopter_chopping",
    "helicopter_chop_end",
    "helicopter_explode",
    "icecave_smash",
    "invaders_shoot",
    "invaders_explode",
    "island_interrupt",
    "island_waterflow",
    "jigsaw_grab",
    "jigsaw_place",
    "laser_gem",
    "laser_mirror",
    "lion_ow",
    "lion_pillar",
    "magician_slide",
    "magician_success",
    "magician_miss",
    "mario_die",
    "mario_jump",
    "mario_kill",
    "mario_warning",
    "maze_move",
    "maze_finish",
    "pinball_exclamation",
    "pinball_flip",
    "pinball_launch",
    "pinball_sequence",
    "raindrops_splash",
    "raindrops_edge",
    "simon_one",
    "simon_two",
    "simon_three",
    "simon_four",
    "temple_ending",
    "temple_move",
    "temple_snap",
    "unscrew_land",
    "unscrew_whirr",
    "vase_smash",
    "volcano_die",
    "wordsearch_miss",
    "wordsearch_pass",
    "wreckingball_hit",
    "writing_write",
    "zombies_kill",
    "zombies_ray",
    "multigame_roundstart",
    "multigame_roundfinish",
    "contact",
    "round_fail",
    "heart_fly",
    "heart_pickup",
    "menu_forward",
    "menu_return",
    "menu_startgame",
    "tap_to_start",
    "pause_game",
    "soundpopup_open",
    "soundpopup_close",
    "sound_toggle",
    "name_face",
    "name_text",
    "title_1",
    "title_2",
    "title_3",
    "title_4",
    "title_5",
    "title_6",
    "title_7",
    "title_8",
    "title_9",
    "title_10",
    "title_11",
    "title_12",
    "title_13",
    "title_14",
    "title_15",
};

engine::RefPtr<engine::Scene> HelloWorld::scene(std::optional<long> seed,
                                                std::optional<int> practiceIndex) {
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create(seed, practiceIndex));
    return scene;
}

engine::RefPtr<HelloWorld> HelloWorld::create(std::optional<long> seed,
                                              std::optional<int> practiceIndex) {
    engine::RefPtr<HelloWorld> layer(new HelloWorld());
    // The constructor does nothing, so a layer is usable only after boot(); the private
    // constructor leaves create() as the way to get one.
    layer->boot(seed, practiceIndex);
    return layer;
}

// The layout comes first: everything created later is placed from it.
void HelloWorld::boot(std::optional<long> seed, std::optional<int> practiceIndex) {
    ScreenSizing::calculate();
    loadSpriteSheets();
    GrainyTexture::sharedTexture();
    // Has to follow loadSpriteSheets(), because building an animation looks its frames up in the
    // sprite frame cache.
    makeSharedAnimations();
    preloadSoundEffects();
    // Seeding comes before either screen is created, so random numbers drawn while it is being
    // built already follow the seed, and a given seed repeats them.
    srand48(seed.value_or(static_cast<long>(time(nullptr))));
    // Tests whether an index was given, not its value, so index 0 starts a practice run too.
    if (practiceIndex) {
        addChild(PracticeMultiGame::create(*practiceIndex));
    } else {
        addChild(NameScreen::create());
    }
}

void HelloWorld::loadSpriteSheets() {
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::shared();
    for (const SpriteSheet& sheet : SPRITE_SHEETS) {
        cache.addSpriteFramesWithFile(sheet.file);
        // Changing the texture through one frame is enough for the whole sheet, as its frames
        // share that texture.
        if (engine::SpriteFrame* frame = cache.spriteFrameByName(sheet.sampleFrame)) {
            frame->texture()->setAliasTexParameters();
        }
    }
}

void HelloWorld::makeSharedAnimations() {
    // Collects the frames tvflicker1 to tvflicker4 under the key "tvflicker"; animateSprite() then
    // reaches them as indices 0 to 3.
    makeAnimation("tvflicker", 1, 4, "tvflicker");
}

void HelloWorld::preloadSoundEffects() {
    for (const char* name : SOUND_EFFECTS) {
        preloadEffect(name);
    }
    for (const char* name : EXTRA_SOUND_EFFECTS) {
        preloadEffect(name);
    }
}
