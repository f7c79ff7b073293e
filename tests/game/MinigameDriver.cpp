/*
 * Plays a minigame for a test without a play mode around it, and reads back pictures of it. The
 * stepping loops all go through step(), which hands the current tilt and shake to the play layer's
 * own step function, so a test sets those before stepping. A MinigamePicture copies the last drawn
 * frame, so it has to be made after writeMinigamePicture and with the same scale.
 */
#include "MinigameDriver.h"

#include "engine/Director.h"
#include "engine/Layer.h"

#include <utility>

namespace {
// More than enough for any minigame to reach its time limit.
constexpr int FRAME_BUDGET = Minigame::TIME_LIMIT + Minigame::ENDING_GRACE_FRAMES + 10;
} // namespace

MinigameDriver::MinigameDriver(engine::RefPtr<Minigame> minigame, bool countdownOnLeft,
                               bool offerHeart)
    : minigame_(std::move(minigame)) {
    minigame_->countdownOnLeft = countdownOnLeft;
    // add1Up() is called only when a heart is offered, and before setup(), so setup can already
    // count on the answer.
    heartOffered_ = offerHeart && minigame_->add1Up();
    minigame_->setup();
}

void MinigameDriver::step() {
    stepMinigame(*minigame_, tilt, shaken, endingFrames_);
}

void MinigameDriver::stepFrames(int count) {
    for (int i = 0; i < count; ++i) {
        step();
    }
}

bool MinigameDriver::runToEnd() {
    // A minigame that is already finished gives true without being stepped.
    for (int i = 0; i < FRAME_BUDGET && !minigame_->finished; ++i) {
        step();
    }
    return minigame_->finished;
}

bool writeMinigamePicture(GameTestEnvironment& env, Minigame* minigame, float scale,
                          const std::string& fileName) {
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    minigame->setScale(scale);
    layer->addChild(minigame);
    env.runLayer(layer);
    env.stepFrames(1);
    bool written = env.writeScreenshot(std::string(TUMBLETOP_TEST_OUTPUT_DIR) + "/" + fileName);
    // Undoes the enlarging so the caller can go on stepping or draw again. The drawn frame stays
    // readable, as no new one is drawn here.
    minigame->removeFromParent(true);
    minigame->setScale(1);
    return written;
}

int playCountingTheEnd(MinigameDriver& driver, const PlayerHandling& handling,
                       const std::function<void()>& afterFrame) {
    constexpr int FRAMES = 400;
    Minigame& game = driver.minigame();
    int finishedOn = 0;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        handling.input(driver, frame);
        bool wasFinished = game.finished;
        driver.step();
        // Looks for the change from unfinished to finished within one step. A minigame that was
        // finished before the first frame never shows that change and gives 0.
        if (game.finished && !wasFinished) {
            EXPECT_EQ(finishedOn, 0) << "finished again on frame " << frame;
            finishedOn = frame;
        }
        if (afterFrame) {
            afterFrame();
        }
    }
    return finishedOn;
}

MinigamePicture::MinigamePicture(GameTestEnvironment& env, float scale)
    : pixels_(env.screenPixels()), width_(engine::Director::shared().backend()->outputWidth()),
      height_(engine::Director::shared().backend()->outputHeight()), scale_(scale) {}

engine::Color3B MinigamePicture::at(float x, float y) const {
    auto column = static_cast<size_t>(x * scale_);
    // Box points count up from the bottom while pixel rows count down from the top. With height
    // 800 and scale 3, y = 0.5 gives 1, so row 798. Nothing checks the range: the point must lie
    // on the screen.
    auto row = static_cast<size_t>(height_ - 1 - static_cast<int>(y * scale_));
    size_t offset = (row * static_cast<size_t>(width_) + column) * 4;
    return {pixels_[offset], pixels_[offset + 1], pixels_[offset + 2]};
}

engine::Color3B MinigamePicture::middleOf(int x, int y) const {
    // Half a point in lands inside the enlarged pixel, away from its edges: at scale 4, x = 2
    // covers columns 8 to 11 and reads column 10.
    return at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}
