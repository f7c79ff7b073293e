/*
 * Checks the jigsaw minigame, in which one of the missing pieces at a time is offered in the
 * middle of the box and dragged to its corner. The board is drawn from the lrand48 stream while
 * the driver is built, so each test that needs a known board seeds first. Helpers turn a wanted
 * movement into finger calls plus one step, after which a piece close enough to its home is marked
 * as placed and glides there over the next frames.
 */
#include "GameTestEnvironment.h"
#include "MinigameDriver.h"
#include "engine/SpriteFrameCache.h"
#include "minigames/MinigameCatalogue.h"
#include "minigames/MinigameJigsaw.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

constexpr int JIGSAW_INDEX = 35;
// Homes in the order of the piece indices: top left, top right, bottom left, bottom right, with y
// growing upward.
constexpr engine::Point HOMES[] = {{20.5f, 62}, {52, 57}, {20.5f, 30.5f}, {52, 25.5f}};

class JigsawTest : public GameTest {
protected:
    static MinigameJigsaw& jigsaw(MinigameDriver& driver) {
        return static_cast<MinigameJigsaw&>(driver.minigame());
    }

    // A finger comes down and moves by (dx, dy), starting where that keeps it
    // inside the box; the piece follows the movement, not the finger.
    static void drag(MinigameDriver& driver, int dx, int dy) {
        // Centring the movement on (38, 45) leaves room on both sides. A dx of -17 runs from x 46
        // to 29, since the integer division gives -8. The step comes before the release, while the
        // finger is still down.
        MinigameJigsaw& game = jigsaw(driver);
        int x = 38 - dx / 2;
        int y = 45 - dy / 2;
        game.fingerHold(x, y);
        game.fingerMove(x + dx, y + dy);
        driver.step();
        game.fingerRelease();
    }

    // The whole-pixel drag that brings the offered piece onto its home.
    static void dragHome(MinigameDriver& driver) {
        MinigameJigsaw& game = jigsaw(driver);
        engine::Point from = game.pieces[static_cast<size_t>(game.currentPiece)].position;
        engine::Point to = HOMES[game.currentPiece];
        // Halves round away from zero. From (38, 45) to the top-left home the distance (-17.5, 17)
        // becomes (-18, 17), which leaves the piece half a pixel outside its home, on the side
        // where snapping is lenient.
        drag(driver, static_cast<int>(std::lround(to.x - from.x)),
             static_cast<int>(std::lround(to.y - from.y)));
    }

    static int missingPieces(const MinigameJigsaw& game) {
        int missing = 0;
        for (const MinigameJigsaw::Piece& piece : game.pieces) {
            missing += piece.placed ? 0 : 1;
        }
        return missing;
    }
};

TEST_F(JigsawTest, DraggingEachOfferedPieceToItsCornerCompletesThePictureAndWins) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(JIGSAW_INDEX));
    MinigameJigsaw& game = jigsaw(driver);
    int snaps = 0;
    // Each round takes 11 frames: one for the drag, and ten for the piece to glide home and the
    // next to be offered. The frame bound ends the loop if a drag fails to snap.
    while (!game.succeeded && game.frameCount < 200) {
        dragHome(driver);
        ++snaps;
        driver.stepFrames(10);
    }
    EXPECT_TRUE(game.succeeded);
    EXPECT_EQ(env.audio().timesPlayed("jigsaw_place"), snaps);
    EXPECT_EQ(env.audio().timesPlayed("jigsaw_grab"), snaps);
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_TRUE(game.succeededWhenFinished());
    for (int i = 0; i < 4; ++i) {
        // The sprite comes to rest 0.04 off the home on both axes, so the comparison allows for
        // that offset.
        EXPECT_NEAR(game.pieces[i].sprite->position().x, HOMES[i].x + 0.04f, 0.01f);
        EXPECT_NEAR(game.pieces[i].sprite->position().y, HOMES[i].y + 0.04f, 0.01f);
        EXPECT_EQ(game.pieces[i].sprite->displayFrame(),
                  engine::SpriteFrameCache::shared().spriteFrameByName("jigsaw_piece" +
                                                                       std::to_string(i + 1)));
    }
}

TEST_F(JigsawTest, LeftAloneThePictureStaysIncompleteAndTheTimeLimitLosesIt) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(JIGSAW_INDEX));
    ASSERT_TRUE(driver.runToEnd());
    EXPECT_FALSE(driver.minigame().succeededWhenFinished());
    EXPECT_EQ(driver.minigame().frameCount, Minigame::TIME_LIMIT + 1);
}

TEST_F(JigsawTest, OneOrTwoPiecesStartInAndTheOfferedOneIsAlwaysMissing) {
    bool sawThreeMissing = false;
    bool sawTwoMissing = false;
    // Right after srand48 the first two draws of four never agree, so the
    // stream is advanced by a different count for each board.
    for (int skipped = 0; skipped < 60; ++skipped) {
        // The seed is the same for each board and only the number of discarded draws differs, so
        // each board starts one draw further along the stream.
        srand48(7);
        for (int i = 0; i < skipped; ++i) {
            lrand48();
        }
        MinigameDriver driver(minigameByIndex(JIGSAW_INDEX));
        MinigameJigsaw& game = jigsaw(driver);
        int missing = missingPieces(game);
        sawThreeMissing |= missing == 3;
        sawTwoMissing |= missing == 2;
        EXPECT_FALSE(game.pieces[game.currentPiece].placed) << "after " << skipped << " draws";
        for (int i = 0; i < 4; ++i) {
            const MinigameJigsaw::Piece& piece = game.pieces[i];
            // A missing piece stays hidden until it is the one on offer.
            EXPECT_EQ(piece.sprite->isVisible(), piece.placed || i == game.currentPiece);
        }
    }
    EXPECT_TRUE(sawThreeMissing) << "two equal draws leave three pieces out";
    EXPECT_TRUE(sawTwoMissing);
}

struct SnapCase {
    // The finger's movement from the middle, where the piece waits at (38, 45).
    int dx, dy;
    bool snaps;
};

// The top-left piece, home at (20.5, 62): overshooting its corner up or to
// the left still counts; three pixels short toward the middle does not.
TEST_F(JigsawTest, APieceSnapsNearItsHomeOrPastItOnTheOuterSide) {
    // From (38, 45) a dx of -15 lands at x 23, 2.5 short of home, and snaps; -14 is 3.5 short and
    // does not. A dy of 14 lands at y 59, three short, and fails even when x overshoots, so both
    // axes have to fit.
    const SnapCase cases[] = {
        {-17, 17, true}, {-15, 17, true},  {-14, 17, false}, {-30, 17, true},
        {-17, 40, true}, {-17, 14, false}, {-16, 15, true},  {-26, 14, false},
    };
    for (const SnapCase& c : cases) {
        // Seeds are tried until the top-left piece is the one offered, since only its home fits
        // the cases.
        for (long seed = 1;; ++seed) {
            srand48(seed);
            MinigameDriver driver(minigameByIndex(JIGSAW_INDEX));
            MinigameJigsaw& game = jigsaw(driver);
            if (game.currentPiece != 0) {
                continue;
            }
            drag(driver, c.dx, c.dy);
            EXPECT_EQ(game.pieces[0].placed, c.snaps) << c.dx << ", " << c.dy;
            break;
        }
    }
}

TEST_F(JigsawTest, PiecesStayInsideTheBoxAndIgnoreTheFingerWhileOneGlidesHome) {
    srand48(3);
    MinigameDriver driver(minigameByIndex(JIGSAW_INDEX));
    MinigameJigsaw& game = jigsaw(driver);
    int offered = game.currentPiece;
    game.fingerHold(38, 45);
    // The sweep runs through three corners of the box; the last one would put the piece beyond the
    // right and bottom limits, where it is held at (68, 5).
    game.fingerMove(0, 89);
    game.fingerMove(0, 0);
    game.fingerMove(76, 0);
    driver.step();
    EXPECT_EQ(game.pieces[offered].position, (engine::Point{68, 5}));
    game.fingerRelease();

    dragHome(driver);
    ASSERT_TRUE(game.pieceJustPlaced);
    // This touch comes while the placed piece is gliding, so it must neither grab nor divert it.
    // The two grabs counted below are the first hold and the one in dragHome.
    game.fingerHold(38, 45);
    game.fingerMove(10, 10);
    driver.stepFrames(8);
    EXPECT_NEAR(game.pieces[offered].sprite->position().x, HOMES[offered].x + 0.04f, 0.01f);
    EXPECT_NEAR(game.pieces[offered].sprite->position().y, HOMES[offered].y + 0.04f, 0.01f);
    EXPECT_EQ(env.audio().timesPlayed("jigsaw_grab"), 2);
}

} // namespace
