#pragma once

#include "FingerIds.h"
#include "GameSession.h"
#include "VirtualAccelerometer.h"

#include <emscripten/html5.h>

// The page's input as the game's: every finger on the canvas its own touch
// (a finger that leaves the canvas ends there), the mouse as finger 0, the
// phone's motion sensor for tilt and shake, the desktop's keys (arrows tip
// the phone, Space shakes it, Escape and Backspace are the back key), the
// browser's back gesture as the back key, and a hidden page in the background.
class BrowserInput {
public:
    BrowserInput(GameSession& session, WindowSize logicalSize, unsigned long seed);
    BrowserInput(const BrowserInput&) = delete;
    BrowserInput& operator=(const BrowserInput&) = delete;

    // Registers the page's handlers.
    void listen();
    // Once per display frame, before it runs: this frame's motion reading.
    void deliverTilt();

private:
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);
    static EM_BOOL onMotion(int type, const EmscriptenDeviceMotionEvent* event, void* self);
    static EM_BOOL onVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static void onBack(void* self);

    void handleTouchPoint(int type, const EmscriptenTouchPoint& point);
    void handleMouse(int type, const EmscriptenMouseEvent& event);
    bool handleKey(int type, const EmscriptenKeyboardEvent& event);
    // Canvas CSS pixels to the game's window pixels.
    engine::Point toWindow(long cssX, long cssY) const;
    bool isOnCanvas(engine::Point location) const;
    void deliverTouch(InputKind kind, int id, engine::Point location);

    GameSession& session_;
    WindowSize logicalSize_;
    VirtualAccelerometer accelerometer_;
    FingerIds fingers_;
    bool mouseDown_ = false;
    engine::Point lastMouse_{};
    bool left_ = false;
    bool right_ = false;
    bool up_ = false;
    bool down_ = false;
};
