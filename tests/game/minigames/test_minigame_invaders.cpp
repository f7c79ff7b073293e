/*
 * Plays the invaders minigame through a driver that advances it frame by frame, and checks
 * shooting, blasts, marching, the falling heart and both endings. Finger calls act on the game at
 * once, while flight, hits and explosions need driver steps, so the tests alternate the two and
 * count frames exactly. The fixture's tests share its driver over catalogue entry 0, except where
 * a case needs an untouched game from make(). Sounds are counted by the test environment, and the
 * blast's random draws are fixed through srand48.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameInvaders.h"

#include <gtest/gtest.h>

namespace {

// Cells are numbered column by column, column * ROWS + row, with row 0 at the top. One less is the
// cell above, and ROWS less is the cell to the left.
constexpr int BOTTOM_MIDDLE = 2 * MinigameInvaders::ROWS + 2;
constexpr int LEFT_OF_IT = 1 * MinigameInvaders::ROWS + 2;
constexpr int ABOVE_IT = 2 * MinigameInvaders::ROWS + 1;
constexpr int RIGHT_OF_IT = 3 * MinigameInvaders::ROWS + 2;
// The ship x whose shot flies straight through the middle column.
constexpr int UNDER_THE_MIDDLE = 42;

class InvadersTest : public GameTest {
protected:
    MinigameInvaders& invaders() { return static_cast<MinigameInvaders&>(driver.minigame()); }

    // The hold moves the ship and fires if the cool-down allows. The release is needed because a
    // finger that stays down fires only once.
    void tap(int x) {
        invaders().fingerHold(x, 10);
        invaders().fingerRelease();
    }

    int livingCount() {
        int count = 0;
        for (bool living : invaders().alive) {
            count += living ? 1 : 0;
        }
        return count;
    }

    // Taps under the first living invader on every frame; the cool-down
    // decides which taps fire.
    void shootUntilCleared() {
        for (int frame = 0; frame < Minigame::TIME_LIMIT && livingCount() > 0; ++frame) {
            for (size_t cell = 0; cell < MinigameInvaders::CELLS; ++cell) {
                // The flag has to be checked before the sprite is used: a dead invader's pointer
                // turns null once its explosion is over.
                if (invaders().alive[cell]) {
                    // A bullet starts 1.5 left of the ship, so 1.5 is added to line it up. For an
                    // invader at x 40.5 the tap is at 42 and the bullet leaves from 40.5.
                    tap(static_cast<int>(invaders().invaders[cell]->position().x + 1.5f));
                    break;
                }
            }
            driver.step();
        }
    }

    MinigameDriver driver{minigameByIndex(0)};
};

TEST_F(InvadersTest, ShootingEveryInvaderWins) {
    shootUntilCleared();
    ASSERT_EQ(livingCount(), 0);
    EXPECT_TRUE(invaders().ending);
    EXPECT_FALSE(invaders().finished) << "the driver waits before ending it";
    // The ending is timed from this frame. Its 40 frames outlast a 15-frame explosion, which is
    // why every sprite pointer must be null by then.
    int clearedOnFrame = invaders().frameCount;

    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(invaders().succeededWhenFinished());
    EXPECT_EQ(invaders().frameCount, clearedOnFrame + 40);
    for (engine::Sprite* invader : invaders().invaders) {
        EXPECT_EQ(invader, nullptr) << "every explosion has finished and gone";
    }
    EXPECT_GE(env.audio().timesPlayed("invaders_explode"), 1);
}

TEST_F(InvadersTest, InvadersLeftAtTheTimeLimitLose) {
    // This tap falls inside the starting cool-down and only moves the ship. The one four frames
    // later fires the game's single shot, too few to clear the formation.
    tap(UNDER_THE_MIDDLE);
    driver.stepFrames(4);
    tap(UNDER_THE_MIDDLE);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_EQ(invaders().frameCount, Minigame::TIME_LIMIT + 1);
    EXPECT_GT(livingCount(), 0);
    EXPECT_FALSE(invaders().succeededWhenFinished());
}

TEST_F(InvadersTest, TapsWithinTheCoolDownOnlyMoveTheShip) {
    driver.stepFrames(3);
    tap(0);
    EXPECT_EQ(invaders().ship->position(), (engine::Point{5, 25})) << "clamped to the left";
    EXPECT_TRUE(invaders().bullets.empty()) << "only three frames since the start";

    driver.step();
    invaders().fingerHold(UNDER_THE_MIDDLE, 80);
    EXPECT_EQ(invaders().ship->position(), (engine::Point{UNDER_THE_MIDDLE, 25}));
    ASSERT_EQ(invaders().bullets.size(), 1u);
    EXPECT_EQ(invaders().bullets[0]->position(), (engine::Point{UNDER_THE_MIDDLE - 1.5f, 25}));
    EXPECT_EQ(env.audio().timesPlayed("invaders_shoot"), 1);

    // Five frames outlast the cool-down, so the unchanged shot count below comes from the finger
    // having stayed down.
    driver.stepFrames(5);
    invaders().fingerMove(100, 200);
    EXPECT_EQ(invaders().ship->position(), (engine::Point{72, 25})) << "clamped to the right";
    invaders().fingerRelease();
    EXPECT_EQ(env.audio().timesPlayed("invaders_shoot"), 1) << "a held finger fires once";

    tap(30);
    EXPECT_EQ(env.audio().timesPlayed("invaders_shoot"), 2);
    driver.stepFrames(3);
    tap(50);
    EXPECT_EQ(invaders().ship->position().x, 50);
    EXPECT_EQ(env.audio().timesPlayed("invaders_shoot"), 2)
        << "three frames after a shot a tap only moves the ship";

    // The refused tap must not restart the cool-down: it is the fourth frame after the last shot,
    // not after the last tap, that allows firing again.
    driver.step();
    tap(50);
    EXPECT_EQ(env.audio().timesPlayed("invaders_shoot"), 3);
}

struct NeighbourCase {
    // Chosen so that the four spare draws spare exactly `spared`.
    long seed;
    int spared;
};

// A shot up the middle column strikes its bottom invader on frame 10. The
// neighbours go left, above, below (outside the grid, its draw still made),
// right; a draw of 9 spares one; diagonal neighbours are untouched.
TEST_F(InvadersTest, AHitKillsTheStruckInvaderAndUsuallyItsNeighbours) {
    // In the draw order left, above, below, right, seed 5 has to give its 9 on the fourth draw and
    // seed 9 on the second.
    const NeighbourCase cases[] = {{5, RIGHT_OF_IT}, {9, ABOVE_IT}};
    for (const NeighbourCase& c : cases) {
        MinigameDriver fresh(MinigameInvaders::make());
        MinigameInvaders& game = static_cast<MinigameInvaders&>(fresh.minigame());
        fresh.stepFrames(4);
        game.fingerHold(UNDER_THE_MIDDLE, 10);
        game.fingerRelease();
        fresh.stepFrames(5);
        env.audio().clearCalls();
        // Seeding right before the step with the hit makes the blast's four draws the first of the
        // stream. An extra draw earlier in that step would change which neighbour is spared.
        srand48(c.seed);
        fresh.step();

        EXPECT_TRUE(game.bullets.empty()) << c.seed;
        EXPECT_EQ(env.audio().timesPlayed("invaders_explode"), 1) << c.seed;
        for (int cell = 0; cell < MinigameInvaders::CELLS; ++cell) {
            bool killed = cell == BOTTOM_MIDDLE || cell == LEFT_OF_IT || cell == ABOVE_IT ||
                          cell == RIGHT_OF_IT;
            bool expectAlive = !killed || cell == c.spared;
            EXPECT_EQ(game.alive[static_cast<size_t>(cell)], expectAlive)
                << "seed " << c.seed << " cell " << cell;
        }
        engine::SpriteFrame* firstExplosion =
            engine::SpriteFrameCache::shared().spriteFrameByName("invaders_enemy1");
        EXPECT_EQ(game.invaders[BOTTOM_MIDDLE]->displayFrame(), firstExplosion);

        // The hit on frame 10 already shows the first explosion frame, so 14 more steps reach the
        // 15th and the next one clears the pointer.
        fresh.stepFrames(14);
        ASSERT_NE(game.invaders[BOTTOM_MIDDLE], nullptr) << "15 frames of explosion";
        fresh.step();
        EXPECT_EQ(game.invaders[BOTTOM_MIDDLE], nullptr) << "gone in its 16th";
    }
}

// Invaders left with no living neighbour go only with a blast: they live
// on until the next hit, however far from it they are.
TEST_F(InvadersTest, AHitAlsoTakesDownInvadersLeftWithoutNeighbours) {
    constexpr int TOP_LEFT = 0;
    constexpr int TOP_RIGHT = 4 * MinigameInvaders::ROWS;
    for (int cell = 0; cell < MinigameInvaders::CELLS; ++cell) {
        // Only the flags change; the sprites stay. The three survivors are not next to each other,
        // so the spare draws cannot affect the result.
        invaders().alive[static_cast<size_t>(cell)] =
            cell == BOTTOM_MIDDLE || cell == TOP_LEFT || cell == TOP_RIGHT;
    }
    driver.stepFrames(4);
    tap(UNDER_THE_MIDDLE);
    driver.stepFrames(5);
    EXPECT_EQ(livingCount(), 3) << "no hit yet";

    driver.step();
    EXPECT_TRUE(invaders().bullets.empty());
    EXPECT_EQ(livingCount(), 0);
    EXPECT_TRUE(invaders().succeeded);
    EXPECT_TRUE(invaders().ending);
}

TEST_F(InvadersTest, TheFormationMarchesThenTurnsAndDrops) {
    driver.stepFrames(14);
    EXPECT_EQ(invaders().swarmX, 40.5f);
    driver.step();
    EXPECT_EQ(invaders().swarmX, 42.5f);
    // Taken at frame 15, long before the turn, so that the difference at frame 89 is the whole
    // drop of 4.
    float topBefore = invaders().invaders[0]->position().y;
    driver.stepFrames(73);
    EXPECT_EQ(invaders().direction, 1);
    driver.step();
    EXPECT_EQ(invaders().frameCount, 89);
    EXPECT_EQ(invaders().direction, -1);
    EXPECT_EQ(invaders().invaders[0]->position().y, topBefore - 4);
}

// The heart falls from its invader; the minigame waits for it even once the
// formation is cleared, until the ship catches it or it leaves the box.
TEST(InvadersHeart, ShowsWhereItsInvaderDiesAndHoldsTheEnding) {
    GameTestEnvironment env;
    MinigameDriver driver(MinigameInvaders::make(), false, true);
    MinigameInvaders& game = static_cast<MinigameInvaders&>(driver.minigame());
    ASSERT_NE(game.oneUpSprite, nullptr);
    EXPECT_FALSE(game.oneUpSprite->isVisible());
    EXPECT_FALSE(game.oneUpByTouch);
    size_t heartCell =
        static_cast<size_t>(game.oneUpColumn * MinigameInvaders::ROWS + game.oneUpRow);

    bool seenFalling = false;
    for (int frame = 0; frame < Minigame::TIME_LIMIT && !game.finished; ++frame) {
        // Read before the step, so that the frame on which the heart appears can be caught. Only
        // then does it still stand exactly where the exploding invader is.
        bool wasHidden = !game.oneUpSprite->isVisible();
        for (size_t cell = 0; cell < MinigameInvaders::CELLS; ++cell) {
            if (game.alive[cell]) {
                game.fingerHold(static_cast<int>(game.invaders[cell]->position().x + 1.5f), 10);
                game.fingerRelease();
                break;
            }
        }
        driver.step();
        if (wasHidden && game.oneUpSprite->isVisible()) {
            EXPECT_FALSE(game.alive[heartCell]);
            EXPECT_EQ(game.oneUpSprite->position(), game.invaders[heartCell]->position());
        }
        bool heartAbove = game.oneUpSprite->isVisible() && game.oneUpSprite->position().y > -10;
        if (heartAbove) {
            seenFalling = true;
            EXPECT_FALSE(game.ending) << "frame " << game.frameCount;
        }
    }
    EXPECT_TRUE(seenFalling);
}

TEST(InvadersPicture, DrawsTheFormationInItsBox) {
    GameTestEnvironment env({.width = 77 * 4, .height = 90 * 4});
    MinigameDriver driver(MinigameInvaders::make(), false, true);
    MinigameInvaders& game = static_cast<MinigameInvaders&>(driver.minigame());
    driver.stepFrames(4);
    game.fingerHold(UNDER_THE_MIDDLE, 10);
    // The shot from frame 4 hits on frame 10, and its 15-frame explosion is still showing when the
    // picture is taken at frame 19. The finger stays down, so moving it shifts the ship without a
    // second shot.
    driver.stepFrames(11);
    game.fingerMove(60, 10);
    driver.stepFrames(4);
    EXPECT_TRUE(writeMinigamePicture(env, &game, 4, "invaders.png"));
}

} // namespace
