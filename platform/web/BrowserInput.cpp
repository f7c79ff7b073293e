/*
 * Turns emscripten's page events into input events for the game session. The static callbacks
 * recover the object from the user data pointer and pass on to its handlers; touch and mouse
 * positions go through toWindow and end in deliverTouch, which clamps them into the window.
 * Touches, the mouse and the back key are delivered at once, whereas arrow keys, Space and motion
 * events only update the arrow flags or the accelerometer, from which deliverTilt makes one
 * reading per call. A touch that has ended, by lifting or by leaving the canvas, stays silent
 * until a new press.
 */
#include "BrowserInput.h"

#include "BrowserPage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr const char* CANVAS = "#canvas";
constexpr double STANDARD_GRAVITY = 9.80665;

} // namespace

BrowserInput::BrowserInput(GameSession& session, WindowSize logicalSize, unsigned long seed)
    : session_(session), logicalSize_(logicalSize), accelerometer_(seed) {}

// Each registration keeps the bare this pointer, so the object must stay alive at its address
// while the handlers are registered. Keys are taken from the window because a canvas gets key
// events only while it has the focus.
void BrowserInput::listen() {
    emscripten_set_touchstart_callback(CANVAS, this, true, onTouch);
    emscripten_set_touchmove_callback(CANVAS, this, true, onTouch);
    emscripten_set_touchend_callback(CANVAS, this, true, onTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, true, onTouch);
    emscripten_set_mousedown_callback(CANVAS, this, true, onMouse);
    emscripten_set_mousemove_callback(CANVAS, this, true, onMouse);
    emscripten_set_mouseup_callback(CANVAS, this, true, onMouse);
    emscripten_set_mouseleave_callback(CANVAS, this, true, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, onKey);
    emscripten_set_devicemotion_callback(this, true, onMotion);
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    BrowserPage::watchBackGesture(onBack, this);
}

void BrowserInput::deliverTilt() {
    // The flags subtract as 0 or 1, so each axis is -1, 0 or 1, and opposite arrows held together
    // cancel out.
    accelerometer_.setKeyTilt(right_ - left_, up_ - down_);
    engine::Acceleration reading = accelerometer_.nextReading();
    session_.deliver(InputEvent::accel(reading.x, reading.y, reading.z));
}

EM_BOOL BrowserInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    for (int i = 0; i < event->numTouches; ++i) {
        // The event also lists fingers that did not change; without this test a second finger's
        // press would begin the first finger's touch again.
        if (event->touches[i].isChanged) {
            static_cast<BrowserInput*>(self)->handleTouchPoint(type, event->touches[i]);
        }
    }
    // The page must neither scroll nor zoom, nor make mouse clicks of the touches.
    return true;
}

void BrowserInput::handleTouchPoint(int type, const EmscriptenTouchPoint& point) {
    engine::Point location = toWindow(point.targetX, point.targetY);
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        // A press outside is not recorded in fingers_, so its later moves and its end find no id
        // and deliver nothing.
        if (isOnCanvas(location)) {
            deliverTouch(InputKind::TouchBegan, fingers_.press(point.identifier), location);
        }
        return;
    }
    // A touch end, a cancel and a move off the canvas all end the touch. Lifting forgets the
    // finger, so if it slides back in, its moves are ignored until it is pressed anew.
    bool ends = type != EMSCRIPTEN_EVENT_TOUCHMOVE || !isOnCanvas(location);
    std::optional<int> id =
        ends ? fingers_.lift(point.identifier) : fingers_.find(point.identifier);
    if (id) {
        deliverTouch(ends ? InputKind::TouchEnded : InputKind::TouchMoved, *id, location);
    }
}

EM_BOOL BrowserInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    static_cast<BrowserInput*>(self)->handleMouse(type, *event);
    return true;
}

void BrowserInput::handleMouse(int type, const EmscriptenMouseEvent& event) {
    engine::Point location = toWindow(event.targetX, event.targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event.button == 0 && !mouseDown_) {
            mouseDown_ = true;
            deliverTouch(InputKind::TouchBegan, FingerIds::MOUSE, location);
        }
        return;
    }
    // Moves count only while the left button is held, and releasing another button does not end
    // the drag.
    if (!mouseDown_ || (type == EMSCRIPTEN_EVENT_MOUSEUP && event.button != 0)) {
        return;
    }
    // Both a release and leaving the canvas end the touch. Clearing mouseDown_ keeps a release
    // after leaving from ending it twice.
    bool ends = type != EMSCRIPTEN_EVENT_MOUSEMOVE;
    mouseDown_ = !ends;
    deliverTouch(ends ? InputKind::TouchEnded : InputKind::TouchMoved, FingerIds::MOUSE, location);
}

// A finger leaving the canvas ends at its edge.
void BrowserInput::deliverTouch(InputKind kind, int id, engine::Point location) {
    float x = std::clamp(location.x, 0.0f, static_cast<float>(logicalSize_.width));
    float y = std::clamp(location.y, 0.0f, static_cast<float>(logicalSize_.height));
    session_.deliver(InputEvent::touch(kind, id, x, y));
}

engine::Point BrowserInput::toWindow(long cssX, long cssY) const {
    double width = 0;
    double height = 0;
    BrowserPage::canvasCssSize(width, height);
    if (width <= 0 || height <= 0) {
        // Dividing by a missing size would give no usable position. This point fails isOnCanvas,
        // so no finger's touch begins here and one already down is ended.
        return {-1, -1};
    }
    // Each axis is scaled on its own: with a window 320 wide shown 640 CSS pixels wide, x = 100
    // becomes 50.
    return {static_cast<float>(cssX * logicalSize_.width / width),
            static_cast<float>(cssY * logicalSize_.height / height)};
}

bool BrowserInput::isOnCanvas(engine::Point location) const {
    return location.x >= 0 && location.y >= 0 &&
           location.x <= static_cast<float>(logicalSize_.width) &&
           location.y <= static_cast<float>(logicalSize_.height);
}

EM_BOOL BrowserInput::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    return static_cast<BrowserInput*>(self)->handleKey(type, *event);
}

// Returns whether the game claims the key; true makes emscripten cancel the browser's default
// action, such as scrolling on Space.
bool BrowserInput::handleKey(int type, const EmscriptenKeyboardEvent& event) {
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    std::string_view code = event.code;
    bool* arrow = code == "ArrowLeft"    ? &left_
                  : code == "ArrowRight" ? &right_
                  : code == "ArrowUp"    ? &up_
                  : code == "ArrowDown"  ? &down_
                                         : nullptr;
    if (arrow) {
        *arrow = down;
        return true;
    }
    // Releases and auto-repeats of these keys do nothing but are still claimed, so holding Space
    // shakes once.
    if (!down || event.repeat) {
        return code == "Escape" || code == "Backspace" || code == "Space";
    }
    if (code == "Escape" || code == "Backspace") {
        session_.deliver(InputEvent::simple(InputKind::Back));
        return true;
    }
    if (code == "Space") {
        accelerometer_.shake();
        return true;
    }
    return false;
}

// The browser reports the push against gravity in m/s² (a phone lying flat
// reads +9.8 on z); the game wants gravity in g, (0, 0, -1) for that phone.
// A browser without the sensor still sends an event, with the reading left
// out or its values null, which arrive here as not a number or as exact
// zeros (emscripten does not fill in which fields there are); a real sensor
// never reads exactly nothing on all three axes.
EM_BOOL BrowserInput::onMotion(int, const EmscriptenDeviceMotionEvent* event, void* self) {
    double x = event->accelerationIncludingGravityX;
    double y = event->accelerationIncludingGravityY;
    double z = event->accelerationIncludingGravityZ;
    bool absent =
        !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || (x == 0 && y == 0 && z == 0);
    if (absent) {
        return false;
    }
    static_cast<BrowserInput*>(self)->accelerometer_.setSensorReading(engine::Acceleration{
        -x / STANDARD_GRAVITY, -y / STANDARD_GRAVITY, -z / STANDARD_GRAVITY, 0});
    return false;
}

EM_BOOL BrowserInput::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<BrowserInput*>(self)->session_.deliver(
        InputEvent::simple(event->hidden ? InputKind::Background : InputKind::Foreground));
    return false;
}

void BrowserInput::onBack(void* self) {
    static_cast<BrowserInput*>(self)->session_.deliver(InputEvent::simple(InputKind::Back));
}
