/*
 * Steps single minigame boxes by hand and checks the static that reveals and hides a minigame, the
 * reports to the game, the countdown, off-screen drawing, clipping and the tutorial card. The
 * fixture supplies the game, its boxes and env; place() puts a TestMinigame into box 0 and
 * advance() moves only that box. A new minigame takes seven frames to be fully shown, which is why
 * tests advance by 7 before ending one. Outcomes arrive in the completed and failed lists of the
 * game, as box numbers.
 */
#include "MultiGameTest.h"
#include "minigames/Minigame.h"
#include "presentation/GrainyTexture.h"
#include "presentation/LifeLostAnimation.h"

#include <gtest/gtest.h>

namespace {

class Container : public MultiGameTest {
protected:
    // A minigame put straight into box 0, set up as the layer would.
    TestMinigame* place(bool offscreen = false) {
        engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
        // Has to be set before setMinigame, which attaches the minigame either to the box's
        // off-screen texture or for direct drawing.
        minigame->drawsItselfOffscreen = offscreen;
        minigame->setup();
        box(0)->setMinigame(minigame);
        // The local reference ends here, so the pointer is good only while the box holds on to the
        // minigame.
        return minigame.get();
    }
    void advance(int frames) {
        for (int i = 0; i < frames; ++i) {
            box(0)->advance();
        }
    }
};

TEST_F(Container, FlickersInOverFourFramesThenFadesTheOverlayOverThree) {
    TestMinigame* minigame = place();
    EXPECT_EQ(env.audio().timesPlayed("multigame_roundstart"), 1);
    EXPECT_FALSE(minigame->isVisible());
    for (int frame = 1; frame <= 3; ++frame) {
        advance(1);
        EXPECT_EQ(box(0)->flickerLevel, frame);
        EXPECT_TRUE(box(0)->isObscuredByTvFlicker());
        EXPECT_FALSE(minigame->isVisible()) << frame;
    }
    // The fourth frame swaps the static for the minigame, but the overlay stays on top for frames
    // 4 to 6 and is gone on frame 7.
    advance(1);
    EXPECT_FALSE(box(0)->isObscuredByTvFlicker());
    EXPECT_TRUE(minigame->isVisible());
    EXPECT_TRUE(box(0)->flickerSprite->isVisible());
    advance(2);
    EXPECT_TRUE(box(0)->flickerSprite->isVisible());
    advance(1);
    EXPECT_FALSE(box(0)->flickerSprite->isVisible());
}

TEST_F(Container, ReportsASuccessOnTheFirstFrameAfterItFinishesAndOnlyOnce) {
    TestMinigame* minigame = place();
    advance(7);
    // The flag has to be set before terminate(), which fixes the verdict.
    minigame->succeeded = true;
    minigame->terminate();
    advance(1);
    EXPECT_EQ(game->completed, (std::vector<int>{0}));
    advance(2);
    // Covering takes three frames counted from the report: one in the step that reported and two
    // here. Full static counts as obscuring only from the fourth.
    EXPECT_EQ(box(0)->flickerSprite->opacity(), 255) << "covered by static in three frames";
    EXPECT_FALSE(minigame->isVisible());
    EXPECT_EQ(box(0)->flickerLevel, 4);
    advance(1);
    EXPECT_TRUE(box(0)->isObscuredByTvFlicker());
    advance(20);
    EXPECT_EQ(game->completed.size(), 1u);
    EXPECT_TRUE(game->failed.empty());
}

TEST_F(Container, ReportsAFailureOnTheFifthLifeLostStepAndOnlyOnce) {
    TestMinigame* minigame = place();
    advance(7);
    minigame->terminate();
    // This frame only creates the animation at step 0. Four more reach step 4 with nothing
    // reported, and the next one reaches step 5 and reports, six frames after the end.
    advance(1);
    ASSERT_NE(box(0)->lifeLostAnimation, nullptr);
    EXPECT_EQ(box(0)->lifeLostAnimation->step, 0);
    advance(4);
    EXPECT_TRUE(game->failed.empty());
    advance(1);
    EXPECT_EQ(box(0)->lifeLostAnimation->step, 5);
    EXPECT_EQ(game->failed, (std::vector<int>{0}));
    advance(60);
    EXPECT_EQ(game->failed.size(), 1u);
    EXPECT_TRUE(game->completed.empty());
    EXPECT_EQ(box(0)->lifeLostAnimation, nullptr) << "removed as the static steps down";
}

TEST_F(Container, ReadsTheLatchedVerdictNotTheLaterFlag) {
    TestMinigame* minigame = place();
    advance(7);
    minigame->succeeded = true;
    minigame->terminate();
    // Changing the flag after the end must not turn the success into a failure or bring up the
    // lost life.
    minigame->succeeded = false;
    advance(40);
    EXPECT_EQ(game->completed, (std::vector<int>{0}));
    EXPECT_TRUE(game->failed.empty());
    EXPECT_EQ(box(0)->lifeLostAnimation, nullptr);
}

TEST_F(Container, CountdownPatchSitsOnItsSide) {
    struct Case {
        int box;
        float patchX;
        float digitX;
    };
    // The digit sits 8 to the right of its patch on both sides: 0 gives 8 and 62 gives 70.
    for (const Case& c : {Case{0, 0, 8}, Case{1, 62, 70}}) {
        EXPECT_FLOAT_EQ(box(c.box)->cornerBox->position().x, c.patchX);
        EXPECT_FLOAT_EQ(box(c.box)->countdownText->position().x, c.digitX);
        EXPECT_FLOAT_EQ(box(c.box)->countdownText->position().y, -2);
    }
}

TEST_F(Container, CountdownShowsTheSecondsLeftOnceFullyShown) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "needs the font";
    }
    TestMinigame* minigame = place();
    // Three frames leave the box one short of being revealed, so the countdown must still be
    // hidden; the first advance in the loop shows it.
    advance(3);
    EXPECT_FALSE(box(0)->cornerBox->isVisible());
    EXPECT_TRUE(box(0)->countdownText->glyphs.empty());
    struct Case {
        int frameCount;
        char digit;
    };
    // The cases fit nine less one for every full 30 frames, kept within 0 to 9. Frame 31 gives 8
    // and 271 gives 0; 320 would give -1 but shows 0, and -60 would give 11 but shows 9.
    for (const Case& c : {Case{0, '9'}, Case{29, '9'}, Case{31, '8'}, Case{271, '0'},
                          Case{320, '0'}, Case{-60, '9'}}) {
        minigame->frameCount = c.frameCount;
        advance(1);
        EXPECT_TRUE(box(0)->cornerBox->isVisible());
        Text* text = box(0)->countdownText;
        ASSERT_EQ(text->glyphs.size(), 1u) << c.frameCount;
        EXPECT_EQ(text->glyphs[0]->displayFrame(), text->spriteFrameForCharacter(c.digit))
            << c.frameCount;
    }
}

TEST_F(Container, NothingMovesWhilePaused) {
    place();
    advance(2);
    game->openPauseMenu();
    // The static's frame and rectangle are remembered as well, because the noise has to freeze
    // along with the flicker level.
    engine::SpriteFrame* staticFrame = box(0)->staticSprite->displayFrame();
    engine::Rect staticRect = box(0)->staticSprite->textureRect();
    advance(10);
    EXPECT_EQ(box(0)->flickerLevel, 2);
    EXPECT_EQ(box(0)->staticSprite->displayFrame(), staticFrame);
    EXPECT_EQ(box(0)->staticSprite->textureRect(), staticRect);
    game->closePauseMenu();
    advance(1);
    EXPECT_EQ(box(0)->flickerLevel, 3);
    EXPECT_NE(box(0)->staticSprite->displayFrame(), staticFrame);
}

TEST_F(Container, AnOffscreenMinigameIsShownOnlyThroughItsTexture) {
    TestMinigame* minigame = place(true);
    ASSERT_NE(box(0)->offscreenTexture, nullptr);
    EXPECT_EQ(minigame->parent(), box(0)->offscreenTexture);
    EXPECT_EQ(box(0)->displayedNode, box(0)->offscreenTexture);
    for (int i = 0; i < 8; ++i) {
        advance(1);
        box(0)->paintMinigame();
        // Checked after painting, so a minigame left visible by its own drawing would be noticed.
        // Eight rounds cover the whole reveal.
        EXPECT_FALSE(minigame->isVisible());
    }
    EXPECT_TRUE(box(0)->offscreenTexture->isVisible());
    env.stepFrames(1);
    box(0)->setMinigame(nullptr);
    EXPECT_EQ(box(0)->offscreenTexture, nullptr);
    EXPECT_EQ(env.audio().timesPlayed("multigame_roundfinish"), 1);
}

// The box keeps one target for every minigame it draws off-screen; it is out
// of the picture while a minigame draws itself.
TEST_F(Container, OneOffscreenTextureServesEveryOffscreenMinigame) {
    place(true);
    // Holding a reference keeps the texture alive while it is detached, so an equal pointer later
    // means the same object and not a new one at a reused address.
    engine::RefPtr<engine::RenderTexture> first(box(0)->offscreenTexture);
    place(false);
    EXPECT_EQ(box(0)->offscreenTexture, nullptr);
    EXPECT_EQ(first->parent(), nullptr);
    TestMinigame* minigame = place(true);
    EXPECT_EQ(box(0)->offscreenTexture, first.get());
    EXPECT_EQ(first->parent(), box(0));
    EXPECT_EQ(minigame->parent(), first.get());
    EXPECT_FALSE(first->isVisible()) << "hidden until the flicker reveals it";
}

TEST_F(Container, ClipRectangleIsTheRoundedBoxInDrawingCoordinates) {
    struct Case {
        engine::Point position;
        int rotation;
        float scale;
        engine::Rect expected;
    };
    // The box measures 77 by 90 and turns clockwise about its position. At 90 degrees it reaches
    // 90 to the right and 77 down, so from (80, 130) the bottom is 53, and at scale 3 the corner
    // is (240, 159). Positions are rounded: 10.4 gives 10 and 20.5 gives 21.
    const Case cases[] = {
        {{0, 20}, 0, 3, {0, 60, 231, 270}},       {{10.4f, 20.5f}, 0, 1, {10, 21, 77, 90}},
        {{80, 130}, 90, 3, {240, 159, 270, 231}}, {{80, 130}, 180, 1, {3, 40, 77, 90}},
        {{80, 130}, 270, 1, {-10, 130, 90, 77}},
    };
    for (const Case& c : cases) {
        box(0)->setPosition(c.position);
        box(0)->setRotation(static_cast<float>(c.rotation));
        engine::Rect clip = box(0)->clipRectangle(engine::Affine::scaling(c.scale, c.scale));
        EXPECT_EQ(clip, c.expected) << c.rotation << " at scale " << c.scale;
    }
}

// A minigame that paints far beyond its box leaves the rest of the screen alone.
TEST_F(Container, DrawingIsClippedToTheBox) {
    TestMinigame* minigame = place();
    minigame->addChild(engine::LayerColor::create({255, 0, 0, 255}, 400, 400));
    // Four frames are needed before the minigame is visible at all; the frame run after that draws
    // it.
    advance(4);
    env.stepFrames(1);
    std::vector<uint8_t> pixels = env.screenPixels();
    int width = engine::Director::shared().backend()->outputWidth();
    int height = engine::Director::shared().backend()->outputHeight();
    auto isRed = [&](int x, int yFromTop) {
        // Pixels are four bytes each, in rows counted from the top, whereas the clip rectangle
        // counts from the bottom; hence the heights are subtracted below.
        const uint8_t* p = &pixels[(static_cast<size_t>(yFromTop) * width + x) * 4];
        return p[0] == 255 && p[1] == 0 && p[2] == 0;
    };
    engine::Rect clip = box(0)->clipRectangle(game->nodeToWorldTransform());
    int inside = static_cast<int>(clip.midX());
    int insideY = height - static_cast<int>(clip.midY());
    EXPECT_TRUE(isRed(inside, insideY));
    EXPECT_FALSE(isRed(static_cast<int>(clip.maxX()) + 1, insideY));
    // With a height of 480 and a top edge at 300, row 180 is the first inside and 179 the first
    // outside, so row 178 is tested.
    EXPECT_FALSE(isRed(inside, height - static_cast<int>(clip.maxY()) - 2));
}

TEST_F(Container, TutorialCardFadesInDimsAndFadesOut) {
    struct Case {
        int box;
        float cardX;
        float arrowsX;
        bool mirrored;
    };
    // The two boxes mirror each other: box 0 has its arrows on the right and flipped, while box 1
    // has them on the left and its card moved over by 13.
    for (const Case& c : {Case{0, 0, 64, true}, Case{1, 13, 0, false}}) {
        MinigameContainer* container = box(c.box);
        container->showTutorialInstructions("zombies");
        ASSERT_TRUE(container->isShowingTutorialInstructions());
        EXPECT_FLOAT_EQ(container->instructionsSprite->position().x, c.cardX);
        EXPECT_FLOAT_EQ(container->instructionsArrows->position().x, c.arrowsX);
        EXPECT_EQ(container->instructionsArrows->isFlipX(), c.mirrored);
        // The arrows wait for the seventh frame. The 20 frames after that give the card time to
        // dim to grey 96.
        for (int frame = 1; frame <= 6; ++frame) {
            container->advance();
            EXPECT_FALSE(container->instructionsArrows->isVisible()) << frame;
        }
        container->advance();
        EXPECT_TRUE(container->instructionsArrows->isVisible());
        for (int i = 0; i < 20; ++i) {
            container->advance();
        }
        EXPECT_EQ(container->instructionsSprite->colour(), (engine::Color3B{96, 96, 96}));
        EXPECT_EQ(container->staticSprite->opacity(), 192);

        container->hideTutorialInstructions();
        // The card still counts as showing for three frames after being hidden and goes on the
        // fourth.
        for (int i = 0; i < 3; ++i) {
            container->advance();
        }
        EXPECT_TRUE(container->isShowingTutorialInstructions());
        container->advance();
        EXPECT_FALSE(container->isShowingTutorialInstructions());
    }
}

TEST_F(Container, FadeOutTakesTheStaticAway) {
    box(2)->fadeOut();
    for (int i = 0; i < 7; ++i) {
        box(2)->advance();
    }
    // The values fit an even fade over eight frames: after seven, an eighth of 255 is left,
    // 31.875, cut to 31.
    EXPECT_EQ(box(2)->staticSprite->opacity(), 31);
    box(2)->advance();
    EXPECT_EQ(box(2)->staticSprite->opacity(), 0);
}

} // namespace
