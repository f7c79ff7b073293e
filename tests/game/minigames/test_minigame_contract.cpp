// What every written minigame of the catalogue owes its box, whatever the
// player does: a picture from setup; no crash and exactly one end within
// 400 frames of no input, a held finger, drags, full tilt or shakes; a
// verdict that stays as it was latched; silence from its loops once it is
// over; a heart sprite when it takes a heart; and only frames, animations
// and sounds that the built resources have. A new minigame is held to all
// of this by entering the catalogue.

#include "MinigameTest.h"
#include "engine/Layer.h"
#include "engine/Platform.h"
#include "minigames/MinigameCatalogue.h"

#include <filesystem>
#include <functional>
#include <set>

namespace {

constexpr int CONTRACT_FRAMES = 400;
constexpr int MIDDLE_X = 38;
constexpr int MIDDLE_Y = 45;
constexpr int DRAG_FRAMES = 30;
constexpr float FULL_TILT = 90;
constexpr int SHAKE_EVERY = 20;
constexpr int SHAKE_FRAMES = 4;

std::vector<int> catalogueIndices() {
    std::vector<int> indices;
    for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
        indices.push_back(entry.index);
    }
    return indices;
}

std::string rowName(const testing::TestParamInfo<int>& info) {
    return minigameCatalogueEntry(info.param)->instructionName;
}

// What the player does before game frame `frame` (from 1), given as box touches and tilt.
using Input = std::function<void(Minigame&, MinigameDriver&, int frame)>;

struct InputCase {
    const char* name;
    Input input;
};

void noInput(Minigame&, MinigameDriver&, int) {}

void heldFinger(Minigame& minigame, MinigameDriver&, int frame) {
    if (frame == 1) {
        minigame.fingerHold(MIDDLE_X, MIDDLE_Y);
    }
}

// Left to right and back at a new height each time, lifted between drags.
void drags(Minigame& minigame, MinigameDriver&, int frame) {
    int step = (frame - 1) % DRAG_FRAMES;
    int drag = (frame - 1) / DRAG_FRAMES;
    int y = 10 + drag * 17 % 70;
    int x = step * 76 / (DRAG_FRAMES - 1);
    if (drag % 2 == 1) {
        x = 76 - x;
    }
    if (step == 0) {
        minigame.fingerHold(x, y);
    } else if (step == DRAG_FRAMES - 1) {
        minigame.fingerRelease();
    } else {
        minigame.fingerMove(x, y);
    }
}

void tiltLeft(Minigame&, MinigameDriver& driver, int) {
    driver.tilt = -FULL_TILT;
}

void tiltRight(Minigame&, MinigameDriver& driver, int) {
    driver.tilt = FULL_TILT;
}

void shakes(Minigame&, MinigameDriver& driver, int frame) {
    driver.shaken = frame % SHAKE_EVERY < SHAKE_FRAMES;
}

const InputCase INPUTS[] = {
    {"no input", noInput},        {"a held finger", heldFinger},  {"drags", drags},
    {"full tilt left", tiltLeft}, {"full tilt right", tiltRight}, {"shakes", shakes},
};

class MinigameContract : public MinigameTest, public testing::WithParamInterface<int> {
protected:
    // Plays CONTRACT_FRAMES frames with `input`, checking after each that
    // the end comes once and stays, with its verdict and without its loops.
    void playChecked(const InputCase& input) {
        SCOPED_TRACE(input.name);
        Minigame& minigame = start(GetParam());
        int endedOnFrame = 0;
        for (int frame = 1; frame <= CONTRACT_FRAMES; ++frame) {
            input.input(minigame, *driver, frame);
            driver->step();
            if (!minigame.finished) {
                ASSERT_EQ(endedOnFrame, 0) << "finished again on frame " << frame;
                continue;
            }
            if (endedOnFrame == 0) {
                endedOnFrame = frame;
            }
            ASSERT_EQ(minigame.succeeded, minigame.succeededWhenFinished())
                << "the verdict changed on frame " << frame << ", after the end on frame "
                << endedOnFrame;
            ASSERT_EQ(loopsSounding(), std::vector<std::string>())
                << "a loop sounds on frame " << frame << ", after the end on frame "
                << endedOnFrame;
        }
        EXPECT_GT(endedOnFrame, 0) << "never finished";
        EXPECT_LE(endedOnFrame, Minigame::TIME_LIMIT + 1);
        expectOnlyKnownResources();
    }

    void expectOnlyKnownResources() {
        EXPECT_EQ(missingFrames(), std::set<std::string>());
        EXPECT_EQ(missingAnimations(), std::set<std::string>());
        for (const std::string& sound : soundsPlayed()) {
            EXPECT_TRUE(std::filesystem::exists(engine::Platform::resourcePath(sound + ".wav")))
                << sound;
        }
    }

    void SetUp() override {
        if (!GameTestEnvironment::resourcesAvailable()) {
            GTEST_SKIP() << "the contract checks the built sheets";
        }
    }
};

TEST_P(MinigameContract, SetupBuildsAPicture) {
    Minigame& minigame = start(GetParam());
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    layer->addChild(&minigame);
    env.runLayer(layer);
    env.stepFrames(1);
    std::vector<uint8_t> pixels = env.screenPixels();
    int width = engine::Director::shared().backend()->outputWidth();
    int height = engine::Director::shared().backend()->outputHeight();
    std::set<uint32_t> colours;
    for (int y = height - 90; y < height; ++y) {
        for (int x = 0; x < 77; ++x) {
            const uint8_t* p = &pixels[static_cast<size_t>((y * width + x) * 4)];
            colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        }
    }
    EXPECT_GE(colours.size(), 3u) << "the box shows hardly anything";
    expectOnlyKnownResources();
}

TEST_P(MinigameContract, EndsOnceAndStaysEndedWhateverThePlayerDoes) {
    for (const InputCase& input : INPUTS) {
        playChecked(input);
        driver.reset();
    }
}

TEST_P(MinigameContract, ATakenHeartIsASpriteOfTheMinigame) {
    Minigame& minigame = start(GetParam(), false, true);
    if (!driver->heartOffered()) {
        EXPECT_EQ(minigame.oneUpSprite, nullptr);
        return;
    }
    ASSERT_NE(minigame.oneUpSprite, nullptr);
    EXPECT_NE(minigame.oneUpSprite->displayFrame(), nullptr);
    bool inside = false;
    for (engine::Node* node = minigame.oneUpSprite; node; node = node->parent()) {
        inside = inside || node == &minigame;
    }
    EXPECT_TRUE(inside) << "the heart is not drawn with the minigame";
    expectOnlyKnownResources();
}

INSTANTIATE_TEST_SUITE_P(CatalogueRows, MinigameContract, testing::ValuesIn(catalogueIndices()),
                         rowName);

} // namespace
