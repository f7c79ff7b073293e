/*
 * A minigame whose course the test sets through fields and which records the calls it gets.
 * setup() copies the chosen starting state, advance() acts out what is scripted for the current
 * frameCount, and the target calls are kept in lists for the test to compare.
 */
#include "TestMinigame.h"

#include "minigames/MinigameCatalogue.h"

namespace {
constexpr float HEART_SIZE = 8;
constexpr float HEART_X = 30;
constexpr float HEART_Y = 40;
} // namespace

engine::RefPtr<TestMinigame> TestMinigame::make() {
    return makeMinigame<TestMinigame>();
}

bool TestMinigame::add1Up() {
    ++add1UpCalls;
    if (!offersHeart) {
        return false;
    }
    engine::RefPtr<engine::Sprite> heart = engine::Sprite::create();
    heart->setContentSize({HEART_SIZE, HEART_SIZE});
    heart->setAnchorPoint({0, 0});
    heart->setPosition(HEART_X, HEART_Y);
    addChild(heart);
    // A plain pointer: the sprite outlives this method through its parent, which is why it is
    // added first.
    oneUpSprite = heart.get();
    return true;
}

void TestMinigame::setup() {
    ++setupCalls;
    succeeded = succeedsInSetup;
    drawsOffscreen = drawsItselfOffscreen;
    targets[0] = firstTarget;
}

void TestMinigame::advance() {
    ++advanceCalls;
    framesAdvanced.push_back(frameCount);
    // Applied on each advance after the finish, to act out a verdict that changes late; left
    // empty, the verdict stands.
    if (finished && verdictAfterFinish) {
        succeeded = *verdictAfterFinish;
    }
    if (frameCount == endingOnFrame) {
        ending = true;
    }
    if (frameCount == terminateOnFrame) {
        terminate();
    }
    // Runs last, so the test's hook sees this frame's ending and termination already done.
    if (onAdvance) {
        onAdvance(*this);
    }
}

void TestMinigame::holdTarget(int target, int x, int y) {
    holds.push_back({target, x, y});
    if (terminateOnHoldWith) {
        // The verdict is set first so that it is in place when terminate() runs.
        succeeded = *terminateOnHoldWith;
        terminate();
    }
}

void TestMinigame::moveTarget(int target, int x, int y) {
    moves.push_back({target, x, y});
}

void TestMinigame::releaseTarget(int target) {
    releases.push_back(target);
}
