#pragma once

#include "EventRecorder.h"
#include "FrontEndOptions.h"
#include "InputEvent.h"
#include "engine/ApplicationDelegate.h"

#include <functional>
#include <memory>
#include <vector>

// One run of the game, shared by both front ends: it delivers input to the
// director or the delegate on the display frame it belongs to (recording it
// when asked), draws frames and takes the screenshots asked for. The backend,
// the sound device and the platform services must be installed before start().
class GameSession {
public:
    using DelegateFactory = std::function<std::unique_ptr<engine::ApplicationDelegate>()>;

    // Plays `script` (its frames non-decreasing) as well as any live input.
    GameSession(const FrontEndOptions& options, std::vector<InputEvent> script,
                DelegateFactory makeDelegate);
    // Destroys the delegate first (it shuts the sound down), then ends the director.
    ~GameSession();

    // Opens the recording and launches the game; false if the game refused to start.
    bool start();
    // Delivers an input now, as part of the frame about to be drawn.
    void deliver(InputEvent event);
    // The scripted input of this frame, then the frame itself, then its screenshots.
    void runFrame();
    // The run is over: closes the recording (throwing EventScriptError when it cannot).
    void finish();

    // Display frames run so far, which is the number of the next one.
    long frame() const { return frame_; }
    bool isInBackground() const { return inBackground_; }
    // Whether a screenshot could not be written (each failure is logged).
    bool screenshotFailed() const { return screenshotFailed_; }

private:
    void deliverToGame(const InputEvent& event);
    void changeBackground(bool toBackground);
    void takeScreenshots();
    void traceChecksum();

    const FrontEndOptions& options_;
    std::vector<InputEvent> script_;
    std::size_t nextScripted_ = 0;
    DelegateFactory makeDelegate_;
    std::unique_ptr<engine::ApplicationDelegate> delegate_;
    std::unique_ptr<EventRecorder> recorder_;
    long frame_ = 0;
    bool inBackground_ = false;
    bool screenshotFailed_ = false;
    long lastChecksumFrame_ = 0;
};
