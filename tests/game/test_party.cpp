/*
 * Checks the party mode for large tablets: 22 boxes turned toward the left and right edges, a
 * shared stock of hearts, and an area of 384 x 512 units scaled and centred on the window. Most
 * tests run a ScriptedParty in a 768 x 1024 window, where layer units double into pixels, and feed
 * it random numbers to steer which box and minigame come up. The placement and routing tests build
 * their own window from an AreaPlacement and compare the node transforms with positions worked out
 * by hand. Displays and the pause button exist only after the banner, so tests that need them
 * finish it first.
 */
#include "GameTestEnvironment.h"
#include "ScriptedMode.h"
#include "TextReading.h"
#include "play/CornerRenderer.h"
#include "play/ModeLauncher.h"
#include "play/PauseMenu.h"
#include "play/StageHeader.h"
#include "screens/MenuScreen.h"

#include <algorithm>
#include <set>

namespace {

// The density stays the same for any size passed in, so a test that varies the window changes its
// physical size with it.
GameTestOptions tablet(int width = 768, int height = 1024) {
    return {.width = width, .height = height, .density = engine::ScreenDensity{132, 132}};
}

// Where the party area sits on a window: its scale and the window point of its origin.
struct AreaPlacement {
    int width;
    int height;
    float scale;
    engine::Point origin;
};

// GoogleTest needs test names that are unique and made of letters, digits or underscores, hence
// "768x1024"; two placements with the same window size in one suite would clash.
std::string windowName(const ::testing::TestParamInfo<AreaPlacement>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// A box point's window pixel (origin top-left), from the box's place in the
// area and its turn: 90 degrees clockwise sends box x down and box y right,
// 270 the other way.
engine::Point windowPixelOf(const AreaPlacement& area, engine::Point boxAt, int rotation,
                            engine::Point inBox) {
    // Box 0 stands at (0, 84) with a turn of 90, so its point (10.5, 20.5) lands at (20.5, 73.5)
    // in the layer. At scale 2 and origin (0, 0) that is (41, 147) from the bottom left, or pixel
    // (41, 877) in a window 1024 high.
    engine::Point layer = rotation == 90 ? boxAt + engine::Point(inBox.y, -inBox.x)
                                         : boxAt + engine::Point(-inBox.y, inBox.x);
    engine::Point fromBottom = area.origin + layer * area.scale;
    // The layer counts y upward and the window counts it downward, so y is flipped here.
    return {fromBottom.x, static_cast<float>(area.height) - fromBottom.y};
}

// Sends the node's own rectangle through the transforms of the node and its parents, which gives
// the place in window units with scale and turn included.
engine::Rect worldRect(const engine::Node& node) {
    engine::Size size = node.contentSize();
    return node.nodeToWorldTransform().apply(engine::Rect(0, 0, size.width, size.height));
}

// The party on a 768 x 1024 tablet: a scale of 2, the area filling the window.
class PartyTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = ScriptedParty::create();
        env.runLayer(game);
    }

    // The right end of the drawn glyphs, in layer units.
    float rightEdgeOf(const Text& text) const {
        // Starts far to the left so that the first glyph replaces it. A text without glyphs keeps
        // it, and a comparison with a real edge then fails.
        float right = -1000;
        for (const engine::Sprite* glyph : text.glyphs) {
            // Glyph positions are relative to the text and mark the left side, so the width is
            // added here and the text's own position at the end.
            right = std::max(right, glyph->position().x + glyph->contentSize().width);
        }
        return text.position().x + right;
    }

    // Declared before game, so it is built first and destroyed last: the game's reference is
    // dropped while the environment still exists.
    GameTestEnvironment env{tablet()};
    engine::RefPtr<ScriptedParty> game;
};

TEST_F(PartyTest, PlayStartsAtOnceBehindThePartyBanner) {
    EXPECT_TRUE(traced(env, "scene IPadMeleeMultiGame"));
    // No tap is needed in this mode: play has started while the banner is still up.
    EXPECT_TRUE(game->started);
    EXPECT_EQ(game->stageHeader->title->penX, game->stageHeader->title->measureX("party mode"));
    EXPECT_EQ(game->hearts, 50);
    EXPECT_FLOAT_EQ(game->scaleX(), 2);
    EXPECT_EQ(game->position(), (engine::Point{0, 0}));
}

TEST_F(PartyTest, TwentyTwoBoxesFaceTheLeftAndRightEdges) {
    game->finishStageHeader();
    ASSERT_EQ(game->entries.size(), 22u);
    // A run of boxes stacked upward, with the position of its lowest box. The outer columns hold 6
    // boxes and the inner ones 5, which makes 22.
    struct Column {
        int first;
        int last;
        float x;
        float bottomY;
        int rotation;
    };
    // The two turns pivot at opposite ends of a row: box 0 reaches down from y 84 and box 11 up
    // from y 7, yet both fill the row from 7 to 84.
    const Column columns[] = {
        {0, 5, 0, 84, 90}, {6, 10, 98, 84, 90}, {11, 15, 286, 7, 270}, {16, 21, 384, 7, 270}};
    for (const Column& column : columns) {
        for (int i = column.first; i <= column.last; ++i) {
            const MultiGame::MinigameEntry& entry = game->entries[static_cast<size_t>(i)];
            // Rows are 84 apart: box 8 is the third of its column, so its y is 84 + 84 * 2 = 252.
            float y = column.bottomY + 84 * static_cast<float>(i - column.first);
            EXPECT_EQ(entry.container->position(), (engine::Point{column.x, y})) << "box " << i;
            EXPECT_EQ(entry.rotation, column.rotation) << "box " << i;
            EXPECT_EQ(entry.container->rotation(), static_cast<float>(column.rotation));
            // The left-hand flag follows the turn, not the side of the screen: the boxes in the
            // right half carry it.
            EXPECT_EQ(entry.container->isCornerBoxOnLeftHandSide(), column.rotation == 270);
        }
    }
    // Turned boxes lie inside the area and never overlap.
    for (size_t i = 0; i < game->entries.size(); ++i) {
        engine::Rect a = game->entries[i].container->boundingBox();
        EXPECT_GE(a.minX(), -1e-3);
        EXPECT_LE(a.maxX(), 384 + 1e-3);
        EXPECT_GE(a.minY(), -1e-3);
        EXPECT_LE(a.maxY(), 512 + 1e-3);
        for (size_t j = i + 1; j < game->entries.size(); ++j) {
            engine::Rect b = game->entries[j].container->boundingBox();
            // Turning a box leaves tiny rounding errors, so edges that touch still count as apart.
            constexpr float SLACK = 1e-3f;
            // Two rectangles are apart if one ends before the other begins on at least one axis.
            bool apart = a.maxX() <= b.minX() + SLACK || b.maxX() <= a.minX() + SLACK ||
                         a.maxY() <= b.minY() + SLACK || b.maxY() <= a.minY() + SLACK;
            EXPECT_TRUE(apart) << "boxes " << i << " and " << j;
        }
    }
}

TEST_F(PartyTest, DisplaysSitInTheGapAtTheTopOfTheMiddleColumns) {
    game->finishStageHeader();
    EXPECT_EQ(game->timeText->position(), (engine::Point{133, 460}));
    EXPECT_EQ(game->timeText->fontName, "size16");
    EXPECT_EQ(game->timeText->letterSpacing, 2);
    EXPECT_EQ(drawnCharacters(*game->timeText), "00:00");
    EXPECT_EQ(game->heartText->position(), (engine::Point{267, 460}));
    EXPECT_EQ(game->heartText->fontName, "size16");
    // The text is created with 10 and takes the real number of hearts at the first update, so
    // "^50" appears one frame later.
    EXPECT_EQ(drawnCharacters(*game->heartText), "^10");
    EXPECT_EQ(game->pauseButton->position(), (engine::Point{117, 461}));
    EXPECT_EQ(game->pauseButton->zOrder(), 2);
    env.stepFrames(1);
    EXPECT_EQ(drawnCharacters(*game->heartText), "^50");
}

// Up to frame 150 the values fit 6 * frames / 150, cut to a whole number: 149 gives 5.96 and so 5.
// From there they fit 6 + 7 * frames / 3600, so 7200 gives 20. The target may exceed the 22 boxes
// there are, as 27 at frame 10800 does.
TEST(PartyTarget, RampsToSixThenGrowsTowardTwentyAndBeyond) {
    struct Case {
        int frames;
        int target;
    };
    for (Case c : {Case{0, 0}, Case{30, 1}, Case{149, 5}, Case{150, 6}, Case{3600, 13},
                   Case{7200, 20}, Case{10800, 27}}) {
        EXPECT_EQ(IPadMeleeMultiGame::targetBusyBoxes(c.frames), c.target) << c.frames;
    }
}

TEST_F(PartyTest, AMinigameGoesToARandomFreeBoxWhileTooFewAreBusy) {
    game->finishStageHeader();
    expectNoMinigameEarlyOrOnAnEvenDraw(*game, 3600);

    // The three draws are used in order: 1 is odd and lets a minigame in, 27 picks the box, and 9
    // picks the minigame. With 22 boxes free, 27 mod 22 is 5, and place 5 in the list of free
    // boxes is box 5 itself.
    game->scriptedRandomNumbers = {1, 27, 9};
    game->manageGames();
    EXPECT_EQ(game->createdIndices, (std::vector<int>{9}));
    EXPECT_NE(game->entries[5].minigame, nullptr) << "free box 27 mod 22";
}

TEST_F(PartyTest, NoBoxIsAddedWhileAllTwentyTwoAreBusy) {
    game->finishStageHeader();
    // Even boxes get a running minigame and odd ones a cooldown, and both kinds count as occupied.
    // Box 3 has one step left, so it is the first to come free.
    for (int box = 0; box < IPadMeleeMultiGame::PARTY_BOX_COUNT; ++box) {
        if (box % 2 == 0) {
            game->startShown(box, box);
        } else {
            game->entries[static_cast<size_t>(box)].emptyCooldown = box == 3 ? 1 : 5;
        }
    }
    // Forgets what the setup above created, so that the list shows only the choices of
    // manageGames.
    game->createdIndices.clear();
    game->gameFrames = 10800;
    game->scriptedRandomNumbers = {1};
    game->manageGames();
    EXPECT_TRUE(game->createdIndices.empty()) << "the target is 27, but no box is free";
    // One call takes one off the cooldowns. Box 3 reaches 0 in this call but is not filled until
    // the next one.
    EXPECT_EQ(game->entries[3].emptyCooldown, 0);
    EXPECT_EQ(game->entries[5].emptyCooldown, 4);

    // Only box 3 is free now, so the box draw 0 picks the sole entry of the list, and 8 is the
    // minigame.
    game->scriptedRandomNumbers = {1, 0, 8};
    game->manageGames();
    EXPECT_EQ(game->createdIndices, (std::vector<int>{8}));
    EXPECT_NE(game->entries[3].minigame, nullptr) << "the box that has cooled down";
}

TEST_F(PartyTest, TheHeartsDisplayKeepsItsRightEdgeAsTheNumberShrinks) {
    // The edge is measured from glyph widths, which need the built fonts.
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "the fonts are not built";
    }
    game->finishStageHeader();
    // Going from two digits to one makes the text narrower, so its start has to move right for the
    // end to stay put.
    for (int hearts : {50, 10, 9}) {
        game->hearts = hearts;
        env.stepFrames(1);
        EXPECT_EQ(drawnCharacters(*game->heartText), "^" + std::to_string(hearts));
        // The pen stops at 267, one letter spacing after the last glyph.
        EXPECT_FLOAT_EQ(rightEdgeOf(*game->heartText) + 2, 267) << hearts;
    }
}

TEST_F(PartyTest, AFailureCostsAHeartAndFlashesTheDisplayFor20Frames) {
    game->finishStageHeader();
    // Lets the display leave its first "^10" before the failure, so the flash begins from a drawn
    // number.
    env.stepFrames(1);
    game->justFailedGame(7);
    EXPECT_EQ(game->hearts, 49);
    EXPECT_TRUE(traced(env, "hearts 49"));
    expectHeartsFlash(env, IPadMeleeMultiGame::HEART_FLASH_FRAMES, {game->heartText}, "^49");
}

TEST_F(PartyTest, TheLastHeartEndsTheGameWithTheTimeAsTheResult) {
    game->finishStageHeader();
    game->hearts = 1;
    game->justFailedGame(0);
    // One failure more than there are hearts: the count must stop at 0 and not go negative.
    game->justFailedGame(0);
    EXPECT_EQ(game->hearts, 0);
    env.stepFrames(1);
    EXPECT_TRUE(game->gameOver);
    EXPECT_TRUE(traced(env, "gameover"));
    EXPECT_EQ(game->results().kind, GameResults::Kind::party);
}

// Before the banner has gone there are no displays and no pause button to
// update or to touch.
TEST_F(PartyTest, FramesAndTouchesDuringTheBannerLeaveTheDisplaysAlone) {
    // One frame short of DURATION, so the banner is still up after the loop. The tap point is
    // (133, 467) in the layer, near the middle of where the pause button will be, which is pixel
    // (266, 90).
    for (int frame = 0; frame < StageHeader::DURATION - 1; ++frame) {
        env.tap(0, 2 * 133, 1024 - 2 * 467);
        env.stepFrames(1);
    }
    EXPECT_NE(game->stageHeader, nullptr);
    EXPECT_EQ(game->heartText, nullptr);
    EXPECT_FALSE(game->isPaused());
    // The last frame of the banner; the displays and the pause button are created with its end.
    env.stepFrames(1);
    ASSERT_EQ(game->stageHeader, nullptr);
    ASSERT_NE(game->heartText, nullptr);
    env.tap(0, 2 * 133, 1024 - 2 * 467);
    EXPECT_TRUE(game->isPaused()) << "the pause square answers once it is there";
}

TEST_F(PartyTest, ThePauseSquareOpensThePauseMenuNearItsCentre) {
    game->finishStageHeader();
    engine::Size size = game->pauseButton->contentSize();
    // Worked out from the button's size, so the test follows the picture if that changes.
    engine::Point centre =
        game->pauseButton->position() + engine::Point(size.width / 2, size.height / 2);
    struct Case {
        engine::Point offset;
        bool opens;
    };
    // The area reaches 16 units from the centre on either axis. The first case, off by 15.9 on
    // both, is about 22.5 away in a straight line and still opens the menu, so the shape is a
    // square and not a circle.
    for (Case c : {Case{{15.9f, 15.9f}, true}, Case{{-15.9f, 0}, true}, Case{{16.1f, 0}, false},
                   Case{{0, -16.1f}, false}}) {
        engine::Point at = centre + c.offset;
        env.tap(1, 2 * at.x, 1024 - 2 * at.y);
        EXPECT_EQ(game->isPaused(), c.opens) << c.offset.x << ", " << c.offset.y;
        // Clears the pause for the next case, which would otherwise find the menu already open.
        game->closePauseMenu();
    }
}

// Every corner of every box is blackened except those in the screen's first
// and last columns, measured in the party layer's half-size units.
TEST_F(PartyTest, CornersOfTheRightHandColumnsAreBlackenedToo) {
    game->finishStageHeader();
    std::set<std::pair<int, int>> pixels;
    const std::vector<engine::Point>& vertices = game->cornerRenderer->vertices;
    // A blackened pixel is drawn as four vertices, and the first one identifies it. The set merges
    // repeats, so the size counts distinct pixels.
    for (size_t i = 0; i < vertices.size(); i += 4) {
        pixels.insert({static_cast<int>(vertices[i].x), static_cast<int>(vertices[i].y)});
    }
    // 88 corners less the two on the screen edge for each of the 6 boxes in either outer column:
    // 88 - 12 - 12 = 64.
    EXPECT_EQ(pixels.size(), 22u * 4 - 6 * 2 - 6 * 2);
    // (196, 7) and (285, 83) are opposite corners of box 11. The other two are the lower inner
    // corners of boxes 16 and 21, the ends of the last column.
    for (std::pair<int, int> corner : {std::pair{196, 7}, {285, 83}, {294, 7}, {294, 427}}) {
        EXPECT_TRUE(pixels.contains(corner)) << corner.first << ", " << corner.second;
    }
    for (std::pair<int, int> edge : {std::pair{0, 83}, {383, 7}}) {
        EXPECT_FALSE(pixels.contains(edge)) << edge.first << ", " << edge.second;
    }
}

class PartyPlacement : public ::testing::TestWithParam<AreaPlacement> {};

// Half the view scale where the area fits, else the largest whole scale that fits;
// the area, the banner and the pause overlay are centred on the window.
TEST_P(PartyPlacement, TheAreaFitsTheWindowCentred) {
    const AreaPlacement& area = GetParam();
    GameTestEnvironment env(tablet(area.width, area.height));
    engine::RefPtr<ScriptedParty> game = ScriptedParty::create();
    env.runLayer(game);
    EXPECT_FLOAT_EQ(game->scaleX(), area.scale);
    EXPECT_NEAR(game->position().x, area.origin.x, 1e-3);
    EXPECT_NEAR(game->position().y, area.origin.y, 1e-3);

    // One frame is run before the banner's place is read.
    env.stepFrames(1);
    engine::Point banner = game->stageHeader->nodeToWorldTransform().apply(engine::Point());
    EXPECT_NEAR(banner.x, area.width / 2.0f, 1e-3);
    EXPECT_NEAR(banner.y, area.height / 2.0f, 1e-3);

    // With the frame already run this goes one past DURATION, so the banner is gone and the back
    // key can open the pause menu.
    env.stepFrames(StageHeader::DURATION);
    for (const MultiGame::MinigameEntry& entry : game->entries) {
        engine::Rect box = worldRect(*entry.container);
        EXPECT_GE(box.minX(), -1e-3);
        EXPECT_LE(box.maxX(), static_cast<float>(area.width) + 1e-3);
        EXPECT_GE(box.minY(), -1e-3);
        EXPECT_LE(box.maxY(), static_cast<float>(area.height) + 1e-3);
    }

    engine::Director::shared().handleBackKey();
    ASSERT_TRUE(game->isPaused());
    // The first child is the darkening. It must cover the whole window, including the margins that
    // the area leaves free.
    engine::Rect darkening = worldRect(*game->pauseMenu->children().front());
    EXPECT_NEAR(darkening.minX(), 0, 1e-3);
    EXPECT_NEAR(darkening.minY(), 0, 1e-3);
    EXPECT_NEAR(darkening.maxX(), static_cast<float>(area.width), 1e-2);
    EXPECT_NEAR(darkening.maxY(), static_cast<float>(area.height), 1e-2);
    engine::Point title =
        game->pauseMenu->continueText->nodeToWorldTransform().apply(engine::Point());
    EXPECT_NEAR(title.x, area.width / 2.0f, 1e-2);
}

// The margins are split evenly: at 800 x 1280 the area takes 768 x 1024, which leaves 16 and 128.
// At 1200 x 1280 the width would allow scale 3, but that needs a height of 1536, so it stays at 2
// with an origin of (216, 128).
INSTANTIATE_TEST_SUITE_P(Windows, PartyPlacement,
                         ::testing::Values(AreaPlacement{768, 1024, 2, {0, 0}},
                                           AreaPlacement{768, 1100, 2, {0, 38}},
                                           AreaPlacement{800, 1280, 2, {16, 128}},
                                           AreaPlacement{1536, 2048, 4, {0, 0}},
                                           AreaPlacement{1200, 1280, 2, {216, 128}}),
                         windowName);

struct RoutingCase {
    int box;
    engine::Point boxAt;
    int rotation;
};

class PartyRouting : public ::testing::TestWithParam<AreaPlacement> {};

// Box point (10.5, 20.5) of boxes turned both ways, touched at the window
// pixel worked out from the layout.
TEST_P(PartyRouting, TouchesReachTurnedBoxesInTheirOwnSpace) {
    const AreaPlacement& area = GetParam();
    GameTestEnvironment env(tablet(area.width, area.height));
    engine::RefPtr<ScriptedParty> game = ScriptedParty::create();
    env.runLayer(game);
    game->finishStageHeader();
    // The first and last box of each turn. Their places are written out again here, so a wrong
    // layout cannot confirm itself.
    const RoutingCase cases[] = {
        {0, {0, 84}, 90}, {10, {98, 420}, 90}, {11, {286, 7}, 270}, {21, {384, 427}, 270}};
    int id = 0;
    for (const RoutingCase& c : cases) {
        TestMinigame* minigame = game->startShown(c.box);
        // The halves keep the touch in the middle of a unit, so small rounding errors cannot shift
        // the whole numbers 10 and 20 expected below.
        engine::Point at = windowPixelOf(area, c.boxAt, c.rotation, {10.5f, 20.5f});
        // Every box gets a new touch id, and the touch ends before the next begins, so the cases
        // do not affect one another.
        env.touchBegan(++id, at.x, at.y);
        env.touchEnded(id, at.x, at.y);
        ASSERT_EQ(minigame->holds.size(), 1u) << "box " << c.box;
        EXPECT_EQ(minigame->holds[0], (TestMinigame::TargetCall{0, 10, 20})) << "box " << c.box;
    }
}

// The second window has margins, so it also checks that the area's origin is taken off the touch
// position.
INSTANTIATE_TEST_SUITE_P(Windows, PartyRouting,
                         ::testing::Values(AreaPlacement{768, 1024, 2, {0, 0}},
                                           AreaPlacement{800, 1280, 2, {16, 128}}),
                         windowName);

TEST(PartyMenu, ALargeTabletOffersThePartyAndAPhoneDoesNot) {
    struct Case {
        int width;
        int height;
        MenuType menu;
    };
    for (Case c : {Case{768, 1024, menuMainWithParty}, Case{480, 800, menuMain}}) {
        GameTestEnvironment env(tablet(c.width, c.height));
        engine::RefPtr<MenuScreen> menu = MenuScreen::create();
        // Both windows ask for the plain main menu; it is the menu itself that switches to the one
        // with the party when the screen is large enough.
        menu->createMenu(menuMain);
        EXPECT_EQ(menu->menuType(), c.menu) << c.width << " x " << c.height;
    }
}

TEST(PartyMenu, TheMenuStartsTheTwoPlayerAndPartyModes) {
    GameTestEnvironment env(tablet());
    // The temporary pointer lives until the end of the full expression, so the object still exists
    // while its type is checked.
    EXPECT_NE(dynamic_cast<TwoPlayerMultiGame*>(createTwoPlayerMode().get()), nullptr);
    EXPECT_NE(dynamic_cast<IPadMeleeMultiGame*>(createPartyMode().get()), nullptr);
}

} // namespace
