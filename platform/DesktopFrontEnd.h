#pragma once

#include "GameSession.h"
#include "VirtualAccelerometer.h"

#include <SDL.h>
#include <map>

// The game in a resizable portrait window at 30 display frames per second,
// whatever the monitor's rate. The mouse is one finger, a touch screen gives
// every finger, the arrow keys and a controller tip the virtual phone.
class DesktopFrontEnd {
public:
    // Returns the process exit code.
    static int run(const FrontEndOptions& options, std::vector<InputEvent> script,
                   GameSession::DelegateFactory makeDelegate);

private:
    DesktopFrontEnd(const FrontEndOptions& options, SDL_Window* window);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    bool installDevices();
    void play(GameSession& session);
    bool isDone(const GameSession& session) const;
    void runDueFrames(GameSession& session, double& owedSeconds);

    void handleEvent(GameSession& session, const SDL_Event& event);
    void handleMouseButton(GameSession& session, const SDL_MouseButtonEvent& button);
    void handleMouseMotion(GameSession& session, const SDL_MouseMotionEvent& motion);
    void handleFinger(GameSession& session, const SDL_TouchFingerEvent& finger);
    void handleKey(GameSession& session, const SDL_KeyboardEvent& key);
    void handleWindowEvent(GameSession& session, const SDL_WindowEvent& window);
    void handleControllerAdded(int deviceIndex);
    void handleControllerRemoved(SDL_JoystickID instance);
    void handleSensor(const SDL_ControllerSensorEvent& sensor);

    int touchIdForFinger(SDL_FingerID finger);
    void readTiltControls();
    void toggleFullScreen();

    const FrontEndOptions& options_;
    SDL_Window* window_;
    VirtualAccelerometer accelerometer_;
    // A scripted session brings its own readings; live tilt would double them.
    bool deliversTilt_;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    std::map<SDL_FingerID, int> fingers_;
    SDL_GameController* controller_ = nullptr;
};
