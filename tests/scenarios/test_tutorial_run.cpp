// The guided tutorial played from the one-player menu to its hand-over to a
// challenge run, in the headless director. The island is won by input: a
// finger held in its stream until the time limit. The other five are won by
// giving them their verdict once they are fully shown (succeeded, then
// terminate), as playing them by touch and tilt from here would mean
// reading their private state.

#include "GameTestEnvironment.h"
#include "minigames/Minigame.h"
#include "play/MinigameContainer.h"
#include "play/NewTutorial.h"
#include "play/OnePlayerMultiGame.h"
#include "screens/MenuScreen.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float SCALE = 3;
constexpr float WINDOW_HEIGHT = 800;
constexpr int ISLAND = 16;
// Inside the island's stream, well above the sea.
constexpr engine::Point ISLAND_STREAM{17, 70};
// Display frames the card has been up when the picture is taken (its arrows are out by then).
constexpr int CARD_PICTURE_FRAME = 12;

class TutorialRun : public ::testing::Test {
protected:
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            env.stepFrames(1);
        }
        return done();
    }

    engine::Node* runningLayer() const {
        const auto& children = env.scene()->children();
        return children.empty() ? nullptr : children.front().get();
    }

    void touchBoxPoint(int id, const MultiGame::MinigameEntry& entry, engine::Point inBox) {
        engine::Point layer = entry.container->position() + inBox;
        env.touchBegan(id, layer.x * SCALE, WINDOW_HEIGHT - layer.y * SCALE);
    }

    // The scene changes, minigame starts and tutorial steps, in order.
    std::vector<std::string> progress() const {
        std::vector<std::string> words;
        for (const std::string& line : env.traceLines()) {
            std::string rest = line.substr(line.find(' ') + 1);
            if (rest.starts_with("scene ") || rest.starts_with("tutorial ") ||
                rest.starts_with("start ")) {
                rest = rest.substr(0, rest.find(" box="));
                words.push_back(rest);
            }
        }
        return words;
    }

    void writeCardPicture(const NewTutorial& tutorial) {
        for (const MultiGame::MinigameEntry& entry : tutorial.entries) {
            if (entry.container->instructionsFrames == CARD_PICTURE_FRAME &&
                !entry.container->hidingInstructions) {
                cardPictureTaken = true;
                cardPictureWritten =
                    env.writeScreenshot(std::string(SCENARIO_OUTPUT_DIR) + "/tutorial_card.png");
            }
        }
    }

    // One display frame of play: the minigame on show is won, the island by
    // its finger, the others by their verdict.
    void playFrame(NewTutorial& tutorial) {
        for (MultiGame::MinigameEntry& entry : tutorial.entries) {
            Minigame* minigame = entry.minigame;
            if (!minigame || minigame->finished || entry.container->isObscuredByTvFlicker()) {
                continue;
            }
            if (!cardPictureTaken) {
                writeCardPicture(tutorial);
                continue;
            }
            if (entry.catalogueIndex == ISLAND) {
                if (!entry.touch) {
                    touchBoxPoint(1, entry, ISLAND_STREAM);
                }
                continue;
            }
            minigame->succeeded = true;
            minigame->terminate();
        }
        env.stepFrames(1);
        for (MultiGame::MinigameEntry& entry : tutorial.entries) {
            if (entry.touch && (!entry.minigame || entry.minigame->finished)) {
                env.touchEnded(1, 0, 0);
            }
        }
    }

    GameTestEnvironment env;
    bool cardPictureTaken = false;
    bool cardPictureWritten = false;
};

TEST_F(TutorialRun, SixStepsFromTheOnePlayerMenuThenAChallengeRun) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "resources not built";
    }
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createMenu(menuOnePlayer);
    env.runLayer(menu);
    env.stepFrames(15);
    menu->select(1);
    ASSERT_TRUE(stepUntil([&] { return dynamic_cast<NewTutorial*>(runningLayer()); }, 200));
    engine::RefPtr<NewTutorial> tutorial(dynamic_cast<NewTutorial*>(runningLayer()));
    ASSERT_TRUE(stepUntil([&] { return !tutorial->stageHeader; }, 200));
    env.tap(0, 240, 400);
    ASSERT_TRUE(tutorial->started);

    for (int guard = 0; !tutorial->isComplete() && guard < 20000; ++guard) {
        playFrame(*tutorial);
    }
    ASSERT_TRUE(tutorial->isComplete());
    EXPECT_TRUE(cardPictureWritten);

    ASSERT_TRUE(stepUntil([&] { return dynamic_cast<OnePlayerMultiGame*>(runningLayer()); }, 200));
    std::vector<std::string> expected{"scene MenuScreen", "scene NewTutorial"};
    for (size_t k = 0; k < TUTORIAL_SEQUENCE.size(); ++k) {
        expected.push_back("start");
        expected.push_back("tutorial " + std::to_string(k + 1));
    }
    expected.push_back("scene OnePlayerMultiGame");
    EXPECT_EQ(progress(), expected) << "each minigame is won at its first showing";
}

} // namespace
