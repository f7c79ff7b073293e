/*
 * Checks the visual pieces around the minigames: the shared noise texture, the black squares that
 * round the boxes' corners, the stage banner, the life-lost animation and the wrong-input hint.
 * The animated pieces are moved by calling advance() directly, one step at a time, and their nodes
 * are compared with the expected values after a step. The corner tests mostly read the vertex and
 * index lists; one of them also renders a frame and looks at its pixels.
 */
#include "GameTestEnvironment.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "play/CornerRenderer.h"
#include "play/StageHeader.h"
#include "presentation/GrainyTexture.h"
#include "presentation/LifeLostAnimation.h"
#include "presentation/WrongInputIndicator.h"

#include <gtest/gtest.h>
#include <set>

namespace {

TEST(GrainyTextureTest, OneSharedTextureOfDarkGreyNoise) {
    GameTestEnvironment env({.loadSheets = false});
    GrainyTexture* grain = GrainyTexture::sharedTexture();
    EXPECT_EQ(GrainyTexture::sharedTexture(), grain);
    engine::Texture* texture = grain->texture();
    ASSERT_EQ(texture->width(), 128);
    ASSERT_EQ(texture->height(), 128);
    EXPECT_TRUE(texture->isNearest());
    std::set<int> greys;
    const std::vector<uint8_t>& pixels = texture->pixels();
    // Four bytes per pixel: three equal colour channels make a grey, and the fourth, alpha, must
    // be opaque.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        ASSERT_EQ(pixels[i], pixels[i + 1]);
        ASSERT_EQ(pixels[i], pixels[i + 2]);
        ASSERT_EQ(pixels[i + 3], 255);
        greys.insert(pixels[i]);
    }
    EXPECT_EQ(*greys.begin(), 25);
    EXPECT_EQ(*greys.rbegin(), 39);
    // A set holds each grey once, in order. From 25 to 39 there are 39 - 25 + 1 = 15 values, so a
    // size of 15 means that none is missing among the 16384 pixels.
    EXPECT_EQ(greys.size(), 15u);
}

TEST(GrainyTextureTest, RandomFramesLieInsideTheTexture) {
    GameTestEnvironment env({.loadSheets = false});
    GrainyTexture* grain = GrainyTexture::sharedTexture();
    // The position is random, hence many draws. A 77 x 90 frame in a 128 x 128 texture may start
    // at most 51 across and 38 along the other axis.
    for (int i = 0; i < 500; ++i) {
        engine::RefPtr<engine::SpriteFrame> frame = grain->randomSpriteFrame(77, 90);
        engine::Rect r = frame->rect();
        ASSERT_EQ(frame->texture(), grain->texture());
        ASSERT_EQ(r.size, engine::Size(77, 90));
        ASSERT_GE(r.minX(), 0);
        ASSERT_GE(r.minY(), 0);
        ASSERT_LE(r.maxX(), 128);
        ASSERT_LE(r.maxY(), 128);
    }
}

// The pixels of the corner squares, as their bottom-left points.
std::set<std::pair<int, int>> cornerPixels(const CornerRenderer& corners) {
    std::set<std::pair<int, int>> pixels;
    // Each square adds four vertices, the bottom-left one first, so a stride of 4 visits one point
    // per square. The set forgets order and merges squares on the same pixel, so it cannot show
    // duplicates.
    for (size_t i = 0; i < corners.vertices.size(); i += 4) {
        pixels.insert(
            {static_cast<int>(corners.vertices[i].x), static_cast<int>(corners.vertices[i].y)});
    }
    return pixels;
}

void addOnePlayerBoxes(CornerRenderer& corners) {
    for (int box = 0; box < 4; ++box) {
        // The two flags ask for corner squares on one side each. They are negated because a side
        // that touches the screen edge stays square.
        corners.addMinigameAt(ScreenSizing::getPositionOfMinigame1P(box), 0,
                              !ScreenSizing::getMinigameTouchingEdge1P(box, false),
                              !ScreenSizing::getMinigameTouchingEdge1P(box, true));
    }
}

TEST(CornerRendererTest, RectanglesAreTwoTrianglesOverFourVertices) {
    GameTestEnvironment env({.loadSheets = false});
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    // The second argument is the opposite corner, not a size: {1, 2} and {3, 4} give a square that
    // ends at x = 3 and y = 4.
    corners->addRectAt({1, 2}, {3, 4});
    corners->addRectAt({5, 6}, {7, 8});
    EXPECT_EQ(corners->vertices,
              (std::vector<engine::Point>{
                  {1, 2}, {3, 2}, {1, 4}, {3, 4}, {5, 6}, {7, 6}, {5, 8}, {7, 8}}));
    // Vertices run bottom-left, bottom-right, top-left, top-right, and the two triangles share the
    // edge 1-2. The second rectangle repeats the pattern with 4 added, the number of vertices
    // before it.
    EXPECT_EQ(corners->indices, (std::vector<int>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
}

// A 160-point window at factor 1: the boxes touch both screen edges.
TEST(CornerRendererTest, TheOnePlayerLayoutKeepsOuterCornersSquare) {
    GameTestEnvironment env({.width = 160, .height = 240, .loadSheets = false});
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    addOnePlayerBoxes(*corners);
    // Rows 16 and 115, inner columns 76 (left boxes) and 83 (right boxes).
    std::set<std::pair<int, int>> expected = {{76, 16},  {76, 105}, {83, 16},  {83, 105},
                                              {76, 115}, {76, 204}, {83, 115}, {83, 204}};
    EXPECT_EQ(cornerPixels(*corners), expected);
    // Six indices for each of eight squares. This catches a square added twice, which the set of
    // pixels would hide.
    EXPECT_EQ(corners->indices.size(), 8u * 6);
}

TEST(CornerRendererTest, TheFirstAndLastScreenColumnsAreNeverBlackened) {
    GameTestEnvironment env({.width = 160, .height = 240, .loadSheets = false});
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    // Both sides are asked for this time, so columns 0 and 83 + 76 = 159 are left out by the
    // renderer itself and not by the flags.
    corners->addMinigameAt({0, 10}, 0, true, true);
    corners->addMinigameAt({83, 10}, 0, true, true);
    EXPECT_EQ(cornerPixels(*corners),
              (std::set<std::pair<int, int>>{{76, 10}, {76, 99}, {83, 10}, {83, 99}}));
}

TEST(CornerRendererTest, TurnedBoxesFindTheirCornersFromTheFarSide) {
    GameTestEnvironment env({.width = 320, .height = 480, .loadSheets = false});
    struct Case {
        int rotation;
        std::set<std::pair<int, int>> pixels;
    };
    // A pixel is named by its bottom-left point, so a box that extends left or down from {50, 60}
    // begins at 49 or 59. At 90 it is 90 wide and 77 high: x runs from 50 to 139 and y from 59
    // down to -17. An angle that is not a quarter turn, such as 45, gives the same pixels as 0.
    const Case cases[] = {
        {0, {{50, 60}, {126, 60}, {50, 149}, {126, 149}}},
        {90, {{50, 59}, {50, -17}, {139, 59}, {139, -17}}},
        {180, {{49, 59}, {-27, 59}, {49, -30}, {-27, -30}}},
        {270, {{49, 60}, {49, 136}, {-40, 60}, {-40, 136}}},
        {45, {{50, 60}, {126, 60}, {50, 149}, {126, 149}}},
    };
    for (const Case& c : cases) {
        engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
        corners->addMinigameAt({50, 60}, c.rotation, true, true);
        EXPECT_EQ(cornerPixels(*corners), c.pixels) << c.rotation;
    }
}

TEST(CornerRendererTest, AllCornersTakeOneDrawCallAndPaintBlackPixels) {
    GameTestEnvironment env({.width = 160, .height = 240, .loadSheets = false});
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    addOnePlayerBoxes(*corners);
    layer->addChild(corners);
    env.runLayer(layer);
    env.stepFrames(1);
    // Eight squares in one draw call: they have to be batched, not drawn one by one.
    EXPECT_EQ(engine::Director::shared().renderer()->drawCallsThisFrame(), 1);

    // A white layer behind the squares makes the black pixels visible in the picture read back.
    layer->addChild(engine::LayerColor::create({255, 255, 255, 255}, 160, 240), -1);
    env.stepFrames(1);
    std::vector<uint8_t> pixels = env.screenPixels();
    // The picture's rows start at the top while y counts from the bottom, hence 239 - y. With only
    // black and white on the screen, one channel is enough.
    auto redAt = [&](int x, int y) { return pixels[((239 - y) * 160 + x) * 4]; };
    EXPECT_EQ(redAt(76, 16), 0);
    EXPECT_EQ(redAt(83, 204), 0);
    // An outer corner of the layout stays white. The next two points are the direct neighbours of
    // (76, 16) and show that a square is exactly one pixel in size.
    EXPECT_EQ(redAt(0, 16), 255);
    EXPECT_EQ(redAt(77, 16), 255);
    EXPECT_EQ(redAt(76, 17), 255);
}

class StageHeaderTest : public GameTest {
protected:
    // The parent is scaled and moved on purpose, so that a header which ignored its parent's
    // transform would land in the wrong place.
    StageHeaderTest() {
        owner = engine::Layer::create();
        owner->setScale(3);
        owner->setPosition(10, 20);
        header = StageHeader::create();
        owner->addChild(header);
    }
    engine::RefPtr<engine::Layer> owner;
    engine::RefPtr<StageHeader> header;
};

// Expected visibility for the remaining time t, which counts down: hidden above 120, blinking from
// 120 to 81 with even t shown, steady from 80 to 21, hidden again from 20 on.
bool headerShowsAt(int t) {
    return (t <= 120 && t >= 81 && t % 2 == 0) || (t <= 80 && t >= 21);
}

TEST_F(StageHeaderTest, HiddenThenBlinkingThenSteadyThenDarkenedThenGone) {
    EXPECT_TRUE(header->shouldBeActive());
    EXPECT_FALSE(header->isVisible());
    for (int step = 1; step <= StageHeader::DURATION; ++step) {
        header->advance();
        int t = StageHeader::DURATION - step;
        ASSERT_EQ(header->timer, t);
        EXPECT_EQ(header->isVisible(), headerShowsAt(t)) << "t = " << t;
        // The panel's own flag stays on below t = 21 although the header is hidden by then, so the
        // two are checked apart.
        EXPECT_EQ(header->panel->isVisible(), t <= 29) << "t = " << t;
        if (t <= 29 && t >= 21) {
            // The panel darkens by 25 a step: 755 - 25 * 29 = 30 at first, 755 - 25 * 21 = 230 at
            // the last visible step.
            EXPECT_EQ(header->panel->opacity(), 755 - 25 * t) << "t = " << t;
        }
        // Checked at every step, so the sound must start at step 22 and must not be played a
        // second time.
        EXPECT_EQ(env.audio().timesPlayed("stage_header"), step >= 22 ? 1 : 0) << "step " << step;
    }
    EXPECT_FALSE(header->shouldBeActive());
    // A step after the end must change nothing: the timer stops at 0 instead of going negative,
    // and the sound is not repeated.
    header->advance();
    EXPECT_EQ(header->timer, 0);
    EXPECT_FALSE(header->isVisible());
    EXPECT_EQ(env.audio().timesPlayed("stage_header"), 1);
}

TEST_F(StageHeaderTest, StaysAtTheCentreOfTheWindowWhateverItsParent) {
    header->advance();
    // 480 x 800 points under a layer scaled 3 and moved by (10, 20) points:
    // the layer's offset is in points, so it is scaled away with the rest
    // (the party layer is both scaled and moved).
    EXPECT_FLOAT_EQ(header->position().x, (240.0f - 10) / 3);
    EXPECT_FLOAT_EQ(header->position().y, (400.0f - 20) / 3);
    // Going back through the parent confirms the sum: 230 / 3 * 3 + 10 = 240.
    engine::Point onScreen = owner->nodeToWorldTransform().apply(header->position());
    EXPECT_FLOAT_EQ(onScreen.x, 240);
    EXPECT_FLOAT_EQ(onScreen.y, 400);
    // Half the panel's size to the left and below, so its middle lies on the header's position.
    EXPECT_EQ(header->panel->position(), engine::Point(-80, -35));
    EXPECT_EQ(header->panel->contentSize(), engine::Size(160, 70));
}

TEST_F(StageHeaderTest, TheTitleIsCentredInOrange) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "fonts not built";
    }
    header->setTitle("2-player mode");
    // Setting the title again must replace the old glyphs. If they were appended, the count below
    // would double.
    header->setTitle("2-player mode");
    Text* title = header->title;
    EXPECT_EQ(title->penX, title->measureX("2-player mode"));
    // The title has thirteen characters, and the space gets no glyph.
    EXPECT_EQ(title->bounces.size(), 12u);
    // The first glyph starts half the text's width left of the origin, which centres the line.
    EXPECT_EQ(title->bounces[0].glyph->position().x, -(title->penX / 2));
    EXPECT_EQ(title->bounces[0].glyph->colour(), StageHeader::TITLE_COLOUR);
    EXPECT_EQ(title->bounces[0].shadow->colour(), StageHeader::TITLE_SHADOW_COLOUR);
}

class LifeLostTest : public GameTest {};

TEST_F(LifeLostTest, BarsCloseInFiveStepsThenTheBandFlashes) {
    engine::RefPtr<LifeLostAnimation> animation = LifeLostAnimation::create();
    struct Expected {
        float barHeight;
        float bandHeight;
        uint8_t bandOpacity;
    };
    // e = 1 - (1 - step / 5)^2.
    const Expected closing[] = {{12.96f, 64.08f, 91},
                                {23.04f, 43.92f, 163},
                                {30.24f, 29.52f, 214},
                                {34.56f, 20.88f, 244},
                                {36, 18, 255}};
    for (int step = 1; step <= 5; ++step) {
        animation->advance();
        const Expected& e = closing[step - 1];
        SCOPED_TRACE(step);
        EXPECT_NEAR(animation->topBar->contentSize().height, e.barHeight, 1e-3);
        // The top bar grows downward from 90, so its position sinks as its height rises; the
        // bottom bar stays at the origin.
        EXPECT_NEAR(animation->topBar->position().y, 90 - e.barHeight, 1e-3);
        EXPECT_NEAR(animation->bottomBar->contentSize().height, e.barHeight, 1e-3);
        EXPECT_EQ(animation->bottomBar->position(), engine::Point(0, 0));
        EXPECT_NEAR(animation->flash->contentSize().height, e.bandHeight, 1e-3);
        EXPECT_NEAR(animation->flash->position().y, e.barHeight, 1e-3);
        EXPECT_EQ(animation->flash->opacity(), e.bandOpacity);
        // The band already takes its size and opacity while the bars close, but it stays hidden
        // until they have stopped.
        EXPECT_FALSE(animation->flash->isVisible());
        EXPECT_FALSE(animation->failText->isVisible());
        EXPECT_EQ(env.audio().timesPlayed("round_fail"), step == 5 ? 1 : 0);
    }
    for (int step = 6; step <= 30; ++step) {
        animation->advance();
        EXPECT_TRUE(animation->flash->isVisible());
        EXPECT_TRUE(animation->failText->isVisible());
        // The two colours alternate with each step, the darker orange-red on odd ones.
        EXPECT_EQ(animation->flash->colour(),
                  step % 2 ? (engine::Color3B{240, 66, 46}) : (engine::Color3B{240, 102, 46}));
        EXPECT_FALSE(animation->done) << step;
        EXPECT_NEAR(animation->topBar->contentSize().height, 36, 1e-3);
    }
    // Step 31 is the first to report the end. An owner that watches for done therefore sees 5
    // closing and 25 flashing steps before it.
    animation->advance();
    EXPECT_TRUE(animation->done);
    EXPECT_EQ(env.audio().timesPlayed("round_fail"), 1);
}

TEST_F(LifeLostTest, TheFailWordSitsCentredInTheBand) {
    engine::RefPtr<LifeLostAnimation> animation = LifeLostAnimation::create();
    // With the bars closed the band runs from y = 36 to 54, so 38 puts the word inside it; x = 38
    // is the middle column of a box 77 wide.
    EXPECT_EQ(animation->failText->position(), engine::Point(38, 38));
    EXPECT_FALSE(animation->failText->hasShadow);
    EXPECT_EQ(animation->failText->colour, (engine::Color3B{33, 33, 33}));
    // Glyphs exist only when the fonts have been built, so the checks above still run without
    // them.
    if (GameTestEnvironment::resourcesAvailable()) {
        EXPECT_EQ(animation->failText->bounces.size(), 6u);
        EXPECT_EQ(animation->failText->bounces[0].glyph->position().x,
                  -(animation->failText->penX / 2));
    }
}

class WrongInputTest : public GameTest {};

TEST_F(WrongInputTest, TheShakeWordSwaysAndReturnsToTheMiddleEveryThreeSteps) {
    engine::RefPtr<WrongInputIndicator> indicator = WrongInputIndicator::create(false);
    EXPECT_EQ(indicator->label->position(), engine::Point(38, 70));
    EXPECT_EQ(indicator->leftPhone, nullptr);
    // Two steps to one side, one in the middle, two to the other side, one in the middle. The
    // whole pattern repeats after six steps, so nine values cover its restart.
    const int sway[] = {2, 2, 0, -2, -2, 0, 2, 2, 0};
    for (int expected : sway) {
        indicator->advance();
        EXPECT_EQ(indicator->label->position(), engine::Point(38.0f + expected, 70))
            << "frame " << indicator->frames;
    }
}

TEST_F(WrongInputTest, ThePhonesRockWithAPeriodOfTenSteps) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "art not built";
    }
    engine::RefPtr<WrongInputIndicator> indicator = WrongInputIndicator::create(true);
    EXPECT_EQ(indicator->label->position(), engine::Point(38.01f, 70));
    EXPECT_EQ(indicator->leftPhone->position(), engine::Point(10, 69));
    EXPECT_EQ(indicator->rightPhone->position(), engine::Point(51, 69));
    // Frames climb from 0 to 4 and fall back, with each end shown twice, which makes ten steps.
    // The last two values check that the cycle begins again.
    const int rocking[] = {0, 1, 2, 3, 4, 4, 3, 2, 1, 0, 0, 1};
    for (int frame : rocking) {
        indicator->advance();
        // Sprite names count from 1, the table above from 0.
        std::string name = "iphone_tilt_" + std::to_string(frame + 1);
        EXPECT_EQ(indicator->leftPhone->displayFrame(),
                  engine::SpriteFrameCache::shared().spriteFrameByName(name))
            << "step " << indicator->frames;
        EXPECT_EQ(indicator->rightPhone->displayFrame(), indicator->leftPhone->displayFrame());
    }
}

} // namespace
