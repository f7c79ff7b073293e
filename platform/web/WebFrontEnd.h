#pragma once

#include "BrowserInput.h"
#include "FramePacer.h"
#include "GameSession.h"
#include "StoredFolder.h"

#include <memory>

// The game on the page's canvas: the engine's software renderer draws each
// frame at the game's logical size and the page shows it scaled up with
// nearest-neighbour sampling. The browser's animation frames drive it at 30
// display frames per second, fixed step, as on the desktop.
class WebFrontEnd {
public:
    // Installs the devices and starts the game; false when it would not start.
    // The front end then lives as long as the page.
    static bool start(const FrontEndOptions& options, GameSession::DelegateFactory makeDelegate);

private:
    explicit WebFrontEnd(const FrontEndOptions& options);
    bool launch(GameSession::DelegateFactory makeDelegate);
    static int onAnimationFrame(double milliseconds, void* frontEnd);
    void runDueFrames(double milliseconds);
    void runFrame();

    FrontEndOptions options_;
    StoredFolder storedData_;
    std::unique_ptr<GameSession> session_;
    std::unique_ptr<BrowserInput> input_;
    FramePacer pacer_;
};
