/*
 * Pins down what the Minigame base class does for its subclasses, using TestMinigame to record the
 * calls that get through. The target tests send finger events in and look at which target heard
 * them and with what coordinates. The sound tests follow one loop from its start to each way it
 * can end, and the last ones cover the verdict and the heart.
 */
#include "GameTestEnvironment.h"
#include "TestMinigame.h"
#include "minigames/Minigame.h"

#include <gtest/gtest.h>

namespace {

using Call = TestMinigame::TargetCall;

// Fills the targets from index 0 in the order given; later ones keep their defaults, and the list
// must not be longer than the minigame's target array.
engine::RefPtr<TestMinigame> minigameWithTargets(std::initializer_list<ClickTarget> targets) {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    size_t i = 0;
    for (const ClickTarget& target : targets) {
        minigame->targets[i++] = target;
    }
    return minigame;
}

constexpr ClickTarget SMALL{.left = 10, .right = 20, .bottom = 30, .top = 40};

// A target holds its left and bottom edges but not its right and top ones, so the full box ends at
// pixel 76,89. limit() cuts edges, not pixels, and therefore stops at 77 and 90.
TEST(ClickTarget, ConstantsAndLimit) {
    EXPECT_TRUE(FULL_CLICK_TARGET.isActive());
    EXPECT_TRUE(FULL_CLICK_TARGET.contains(0, 0));
    EXPECT_TRUE(FULL_CLICK_TARGET.contains(76, 89));
    EXPECT_FALSE(FULL_CLICK_TARGET.contains(77, 0));
    EXPECT_FALSE(FULL_CLICK_TARGET.contains(0, 90));
    EXPECT_FALSE(DISABLED_TARGET.isActive());

    ClickTarget wide{.left = -5, .right = 100, .bottom = -1, .top = 95};
    wide.limit();
    EXPECT_EQ(wide.left, 0);
    EXPECT_EQ(wide.right, 77);
    EXPECT_EQ(wide.bottom, 0);
    EXPECT_EQ(wide.top, 90);
}

struct HoldCase {
    int x, y;
    int expectedTarget; // -1: no target
};

// Target 0 is disabled, 1 is SMALL and 2 is the full box. A point at 20,35 has x equal to SMALL's
// right edge, so it falls through to target 2, while 10,30 sits on SMALL's inclusive corner and
// stays with target 1.
TEST(MinigameTargets, HoldGoesToTheFirstActiveTargetContainingThePoint) {
    const HoldCase cases[] = {
        {10, 30, 1},                // both contain it: the lower index wins
        {19, 39, 1},                // last pixel inside
        {20, 35, 2},                // right edge is outside the small target
        {15, 40, 2},                // so is the top edge
        {76, 89, 2},  {77, 10, -1}, // not clamped: outside every target
        {-1, 10, -1},
    };
    for (const HoldCase& c : cases) {
        // A new minigame for each case keeps a target held in one from affecting the next.
        engine::RefPtr<TestMinigame> minigame =
            minigameWithTargets({DISABLED_TARGET, SMALL, FULL_CLICK_TARGET});
        minigame->fingerHold(c.x, c.y);
        if (c.expectedTarget < 0) {
            EXPECT_TRUE(minigame->holds.empty()) << c.x << "," << c.y;
            continue;
        }
        ASSERT_EQ(minigame->holds.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(minigame->holds[0], (Call{c.expectedTarget, c.x, c.y}));
        const ClickTarget& held = minigame->targets[static_cast<size_t>(c.expectedTarget)];
        EXPECT_TRUE(held.held);
        EXPECT_EQ(held.lastX, c.x);
        EXPECT_EQ(held.lastY, c.y);
    }
}

// The move goes to a point inside SMALL, yet nothing is heard: a target is taken up only by a
// hold, never by sliding onto it.
TEST(MinigameTargets, MissedHoldLeavesMovesAndReleaseUnheard) {
    engine::RefPtr<TestMinigame> minigame = minigameWithTargets({SMALL});
    minigame->fingerHold(50, 50);
    minigame->fingerMove(15, 35);
    minigame->fingerRelease();
    EXPECT_TRUE(minigame->holds.empty());
    EXPECT_TRUE(minigame->moves.empty());
    EXPECT_TRUE(minigame->releases.empty());
}

// Moves are clamped where holds are refused, and the clamp lets the edges 77 and 90 themselves
// through. From 10,80 a move to -5,120 becomes 0,90, so the deltas are -10 and 10. The next one
// starts from that clamped point: 100,-3 becomes 77,0, giving 77 and -90.
TEST(MinigameTargets, MovesAreClampedIntoTheBoxAndTrackDeltas) {
    engine::RefPtr<TestMinigame> minigame = minigameWithTargets({FULL_CLICK_TARGET});
    minigame->fingerHold(10, 80);
    minigame->fingerMove(-5, 120);
    ASSERT_EQ(minigame->moves.size(), 1u);
    EXPECT_EQ(minigame->moves[0], (Call{0, 0, 90}));
    EXPECT_EQ(minigame->targets[0].dx, -10);
    EXPECT_EQ(minigame->targets[0].dy, 10);
    minigame->fingerMove(100, -3);
    EXPECT_EQ(minigame->moves[1], (Call{0, 77, 0}));
    EXPECT_EQ(minigame->targets[0].dx, 77);
    EXPECT_EQ(minigame->targets[0].dy, -90);
}

// Events after the hold carry no finger identity, so the lowest held index gets them, even though
// target 1 was held first. Once target 0 is released, the same calls reach target 1.
TEST(MinigameTargets, MovesAndReleaseGoToTheFirstHeldTargetOnly) {
    ClickTarget left{.left = 0, .right = 30, .bottom = 0, .top = 90};
    ClickTarget right{.left = 40, .right = 77, .bottom = 0, .top = 90};
    engine::RefPtr<TestMinigame> minigame = minigameWithTargets({left, right});
    minigame->fingerHold(50, 10);
    minigame->fingerHold(5, 10);
    minigame->fingerMove(6, 11);
    minigame->fingerRelease();
    EXPECT_EQ(minigame->moves, (std::vector<Call>{{0, 6, 11}}));
    EXPECT_EQ(minigame->releases, (std::vector<int>{0}));
    EXPECT_EQ(minigame->targets[1].lastX, 50) << "the other target's position is untouched";

    minigame->fingerMove(60, 20);
    minigame->fingerRelease();
    EXPECT_EQ(minigame->moves.back(), (Call{1, 60, 20}));
    EXPECT_EQ(minigame->releases, (std::vector<int>{0, 1}));
}

class MinigameSound : public GameTest {};

TEST_F(MinigameSound, LoopStartsOnceAndStopsWithAnEndingSound) {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    minigame->stopSoundLoop("");
    EXPECT_TRUE(env.audio().calls().empty());

    minigame->startSoundLoop("helicopter_chopping");
    minigame->startSoundLoop("helicopter_chopping");
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chopping"), 1);
    // The id is copied because stopSoundLoop() sets soundLoopId back to 0, and the device has to
    // be asked about the old one.
    unsigned id = minigame->soundLoopId;
    EXPECT_TRUE(env.audio().isLooping(id));

    minigame->stopSoundLoop("helicopter_chop_end");
    EXPECT_FALSE(env.audio().isPlaying(id));
    EXPECT_FALSE(minigame->soundLoopPlaying);
    EXPECT_EQ(minigame->soundLoopId, 0u);
    EXPECT_EQ(env.audio().timesPlayed("helicopter_chop_end"), 1);
}

// The count stays at 1 after the second start: a finished minigame refuses new loops, so nothing
// is left sounding once it is over.
TEST_F(MinigameSound, TerminateStopsTheLoopAndNoneStartsAfterwards) {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    minigame->startSoundLoop("unscrew_whirr");
    unsigned id = minigame->soundLoopId;
    minigame->terminate();
    EXPECT_FALSE(env.audio().isPlaying(id));
    minigame->startSoundLoop("unscrew_whirr");
    EXPECT_EQ(env.audio().timesPlayed("unscrew_whirr"), 1);
    EXPECT_FALSE(minigame->soundLoopPlaying);
}

TEST_F(MinigameSound, NoLoopOutlivesItsMinigame) {
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    env.runLayer(layer);
    engine::RefPtr<TestMinigame> removed = TestMinigame::make();
    layer->addChild(removed);
    removed->startSoundLoop("island_waterflow");
    unsigned removedId = removed->soundLoopId;
    // `removed` still holds a reference here, so it is leaving the scene, not the destructor, that
    // has to stop the loop.
    removed->removeFromParent(true);
    EXPECT_FALSE(env.audio().isPlaying(removedId)) << "leaving the scene stops the loop";

    // Declared outside the block so that the id survives the minigame, whose last reference goes
    // at the closing brace.
    unsigned destroyedId;
    {
        engine::RefPtr<TestMinigame> destroyed = TestMinigame::make();
        destroyed->startSoundLoop("catapult_aiming");
        destroyedId = destroyed->soundLoopId;
    }
    EXPECT_FALSE(env.audio().isPlaying(destroyedId)) << "destruction stops the loop";
}

// `succeeded` stays writable after the end, so the verdict is flipped and terminate() called
// again; succeededWhenFinished() must still give the value from the first call.
TEST(MinigameVerdict, TerminateLatchesTheVerdictOnce) {
    const bool verdicts[] = {true, false};
    for (bool verdict : verdicts) {
        engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
        minigame->succeeded = verdict;
        minigame->terminate();
        EXPECT_TRUE(minigame->finished);
        minigame->succeeded = !verdict;
        minigame->terminate();
        EXPECT_EQ(minigame->succeededWhenFinished(), verdict);
    }
}

// The first remove1Up() runs with no heart present and must do no harm. The second has to clear
// the pointer and the child together, or one would outlast the other.
TEST(MinigameHeart, RemoveOneUpDropsTheSprite) {
    engine::RefPtr<TestMinigame> minigame = TestMinigame::make();
    minigame->remove1Up();
    minigame->offersHeart = true;
    ASSERT_TRUE(minigame->add1Up());
    ASSERT_EQ(minigame->children().size(), 1u);
    minigame->remove1Up();
    EXPECT_EQ(minigame->oneUpSprite, nullptr);
    EXPECT_TRUE(minigame->children().empty());
}

} // namespace
