#pragma once

#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "minigames/ClickTarget.h"

#include <array>
#include <string>

class WrongInputIndicator;

// The base of every minigame: a node drawn inside a 77 x 90 box (origin at
// the box's bottom-left, y up), driven from outside by its play mode, which
// feeds it touches, tilt and shake, steps it once per game frame and reads
// its verdict once it is finished.
//
// A minigame class has a public default constructor that gives its own
// fields their starting values, and `static engine::RefPtr<MinigameX> make()`
// returning `makeMinigame<MinigameX>()`.
class Minigame : public engine::Node {
public:
    static constexpr int TARGET_COUNT = 10;
    // Game frames a minigame runs before the driver terminates it.
    static constexpr int TIME_LIMIT = 300;
    // A minigame asking to end is terminated on the frame after this many frames showing `ending`.
    static constexpr int ENDING_GRACE_FRAMES = 40;

    ~Minigame() override;

    // Offers a heart: create oneUpSprite and return true, or return false for no heart this time.
    virtual bool add1Up();
    // Builds the sprites and sets targets, succeeded, drawsOffscreen; once, before the first
    // advance.
    virtual void setup() = 0;
    // One game frame; also called for a few frames after finished, so it must tolerate that.
    virtual void advance() = 0;
    // A finger came down on `target` at (x, y).
    virtual void holdTarget(int target, int x, int y);
    // The finger holding `target` moved to (x, y), clamped into the box.
    virtual void moveTarget(int target, int x, int y);
    // The finger holding `target` was lifted.
    virtual void releaseTarget(int target);

    // Called by the driver with whole box pixels.
    void fingerHold(int x, int y);
    void fingerMove(int x, int y);
    void fingerRelease();

    void remove1Up();
    // One looping sound at a time, never once the minigame is finished.
    void startSoundLoop(const std::string& name);
    // Stops the loop and, when `name` is not empty, plays it once as the ending sound.
    void stopSoundLoop(const std::string& name);
    // Ends the minigame and latches the verdict: what `succeeded` says now
    // is the result, whatever later frames do to it.
    void terminate();
    // The verdict latched by terminate(); meaningful once finished.
    bool succeededWhenFinished() const { return verdict_; }

    // A loop never outlives its minigame: leaving the scene stops it.
    void onExit() override;

    // The tilt or shake hint over the whole minigame while a finger is down
    // on a minigame that wants the device moved instead; one at a time.
    void showWrongInputIndicator(bool forTilt);
    void advanceWrongInputIndicator();
    void removeWrongInputIndicator();

    int frameCount = 0;
    bool shaken = false;
    float tilt = 0;
    bool countdownOnLeft = false;
    bool succeeded = false;
    // Set only by terminate().
    bool finished = false;
    bool ending = false;
    bool drawsOffscreen = false;
    unsigned soundLoopId = 0;
    bool soundLoopPlaying = false;
    std::array<ClickTarget, TARGET_COUNT> targets{};
    engine::Sprite* oneUpSprite = nullptr;
    bool oneUpByTouch = true;
    bool oneUpCollected = false;
    WrongInputIndicator* wrongInputIndicator = nullptr;

protected:
    Minigame();

private:
    // The first held target, or -1.
    int heldTarget() const;

    bool verdict_ = false;
};

// One game frame of a minigame, as every driver runs it: the frame count
// goes up, tilt and shake are filled in, the minigame advances, and it is
// terminated past the time limit or on the 41st frame that shows `ending`.
// `endingFrames` counts those frames; it starts at 0 with each minigame.
void stepMinigame(Minigame& minigame, float tilt, bool shaken, int& endingFrames);

// Creates a minigame of class T, its base and own fields at their starting
// values, not yet set up.
template <typename T> engine::RefPtr<T> makeMinigame() {
    return engine::RefPtr<T>(new T());
}
