#pragma once

#include "GameTestEnvironment.h"
#include "engine/Ref.h"
#include "minigames/Minigame.h"

#include <functional>
#include <string>
#include <vector>

// Steps one minigame outside any box with the play layer's own step
// (stepMinigame): frame count, tilt and shake, advance, the ending grace and
// the time limit.
class MinigameDriver {
public:
    // Sets countdownOnLeft, offers a heart when asked, then calls setup().
    explicit MinigameDriver(engine::RefPtr<Minigame> minigame, bool countdownOnLeft = false,
                            bool offerHeart = false);

    Minigame& minigame() { return *minigame_; }
    // Whether a heart was offered and the minigame took the offer.
    bool heartOffered() const { return heartOffered_; }
    // One game frame; once finished, the minigame keeps being advanced, as
    // it is while the box's static covers it.
    void step();
    void stepFrames(int count);
    // Steps until the minigame is finished; false if it never finishes.
    bool runToEnd();

    float tilt = 0;
    bool shaken = false;

private:
    engine::RefPtr<Minigame> minigame_;
    int endingFrames_ = 0;
    bool heartOffered_ = false;
};

// Draws the minigame, enlarged `scale` times, as the only thing on the
// environment's screen and writes the picture to the build folder as
// `fileName`; false when it cannot be written.
bool writeMinigamePicture(GameTestEnvironment& env, Minigame* minigame, float scale,
                          const std::string& fileName);

// What the player does before game frame `frame` (from 1).
struct PlayerHandling {
    const char* name;
    std::function<void(MinigameDriver&, int frame)> input;
};

// Steps the minigame 400 frames, `handling` before each and `afterFrame`
// after; fails if it finishes twice, and gives the frame it finished on (0
// when it never did).
int playCountingTheEnd(MinigameDriver& driver, const PlayerHandling& handling,
                       const std::function<void()>& afterFrame = {});

// The screen drawn by writeMinigamePicture, read in the box's own points.
class MinigamePicture {
public:
    MinigamePicture(GameTestEnvironment& env, float scale);

    // The colour of the screen pixel that covers the box point (x, y).
    engine::Color3B at(float x, float y) const;
    // The colour in the middle of the box's pixel (x, y).
    engine::Color3B middleOf(int x, int y) const;

private:
    std::vector<uint8_t> pixels_;
    int width_;
    int height_;
    float scale_;
};
