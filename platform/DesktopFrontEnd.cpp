#include "DesktopFrontEnd.h"

#include "DesktopPlatformServices.h"
#include "QuietStandardError.h"
#include "engine/Audio.h"
#include "engine/BackgroundAudioDevice.h"
#include "engine/Director.h"
#include "engine/SdlMixerAudioDevice.h"
#include "engine/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// After a stall (a dragged window, a debugger) at most this many frames are
// caught up at once, so the game never races to make up lost time.
constexpr int MAX_CATCH_UP_FRAMES = 3;
// The mouse is finger 0; a touch screen's fingers get the ids above it.
constexpr int MOUSE_TOUCH_ID = 0;
// Deflections below this read as 0; those above are passed on unscaled, so the value steps from 0
// to about 0.15.
constexpr double STICK_DEAD_ZONE = 0.15;

// SDL keeps only its latest error text, so call this right after the SDL call that failed.
void logFailure(const std::string& what) {
    engine::Platform::log(engine::LogPriority::Error, "tumbletop", what + ": " + SDL_GetError());
}

// An axis runs from -32768 to 32767, so full negative deflection divides to slightly less than -1;
// the clamp brings it back to -1.
double stickValue(SDL_GameController* controller, SDL_GameControllerAxis axis) {
    double value = SDL_GameControllerGetAxis(controller, axis) / 32767.0;
    return std::abs(value) < STICK_DEAD_ZONE ? 0 : std::clamp(value, -1.0, 1.0);
}

// SDL falls back to a video driver that shows nothing when no display can be
// reached; unless that driver was asked for, the player would watch a game
// that never appears.
bool noDisplayToShowAWindow() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) {
        return false;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || std::strstr(asked, driver) == nullptr;
}

// Probing for a display prints the display libraries' own complaints (no
// Wayland socket, say) before SDL settles on one; we say what matters.
bool startVideoQuietly() {
    QuietStandardError quiet;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

// A machine without a sound card makes the sound libraries print a page of
// probing errors; the player needs one line.
std::unique_ptr<engine::AudioDevice> openSoundQuietly() {
    std::unique_ptr<engine::AudioDevice> device;
    {
        QuietStandardError quiet;
        device = engine::SdlMixerAudioDevice::open();
    }
    if (!device) {
        QuietStandardError::writeThrough("tumbletop: no sound device found; the game plays silent "
                                         "(--mute skips looking for one)\n");
    }
    return device;
}

// Must never return 0, because runDueFrames would then subtract nothing and loop without end. The
// interval is asked for anew each time, so a change made by the game takes effect.
double frameInterval() {
    double interval = engine::Director::shared().animationInterval();
    return interval > 0 ? interval : 1.0 / 30;
}

} // namespace

int DesktopFrontEnd::run(const FrontEndOptions& options, std::vector<InputEvent> script,
                         GameSession::DelegateFactory makeDelegate) {
    if (!startVideoQuietly()) {
        logFailure("cannot start SDL");
        return 1;
    }
    if (noDisplayToShowAWindow()) {
        QuietStandardError::writeThrough(
            "tumbletop: no display to open the window on. Start it under a virtual display "
            "(xvfb-run -a scripts/play.sh) or without a window (tumbletop --headless --frames "
            "N).\n");
        SDL_Quit();
        return 1;
    }
    WindowSize size = options.windowSize();
    SDL_Window* window =
        SDL_CreateWindow("Tumbletop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                         size.height, SDL_WINDOW_RESIZABLE);
    if (!window) {
        logFailure("cannot open the window");
        SDL_Quit();
        return 1;
    }
    int status = 1;
    {
        DesktopFrontEnd frontEnd(options, window);
        if (frontEnd.installDevices()) {
            GameSession session(options, std::move(script), std::move(makeDelegate));
            if (session.start()) {
                frontEnd.play(session);
                session.finish();
                status = session.screenshotFailed() ? 1 : 0;
            }
        }
    }
    engine::Audio::shared().setDevice(nullptr);
    // Textures still cached by the game outlive the renderer safely: the
    // backend marks them orphaned when it goes.
    engine::Director::shared().setBackend(nullptr, engine::Director::shared().winSize());
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

// The options are kept by reference and must outlive this object. Without --seed the accelerometer
// is seeded with 0.
DesktopFrontEnd::DesktopFrontEnd(const FrontEndOptions& options, SDL_Window* window)
    : options_(options), window_(window),
      accelerometer_(static_cast<unsigned long>(options.seed.value_or(0))),
      deliversTilt_(options.eventsFile.empty()) {}

DesktopFrontEnd::~DesktopFrontEnd() {
    if (controller_) {
        SDL_GameControllerClose(controller_);
    }
}

bool DesktopFrontEnd::installDevices() {
    engine::Platform::setServices(std::make_unique<DesktopPlatformServices>(window_, options_.dpi));
    auto backend = engine::SdlRenderBackend::createForWindow(window_);
    if (!backend) {
        return false;
    }
    WindowSize size = options_.windowSize();
    // SDL letterboxes the logical picture into whatever size the window takes.
    SDL_RenderSetLogicalSize(backend->sdlRenderer(), size.width, size.height);
    engine::Director::shared().setBackend(
        std::move(backend),
        engine::Size(static_cast<float>(size.width), static_cast<float>(size.height)));
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logFailure("no game controllers");
    }
    // Last: the sound opens on a thread of its own, and SDL starts no other part of itself
    // meanwhile.
    if (!options_.mute) {
        engine::Audio::shared().setDevice(
            std::make_unique<engine::BackgroundAudioDevice>([] { return openSoundQuietly(); }));
    }
    return true;
}

void DesktopFrontEnd::play(GameSession& session) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // Starting with one interval owed makes the first frame run at once.
    double owedSeconds = frameInterval();
    while (!isDone(session)) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            handleEvent(session, event);
        }
        Uint64 now = SDL_GetPerformanceCounter();
        owedSeconds += static_cast<double>(now - last) / frequency;
        last = now;
        runDueFrames(session, owedSeconds);
        // The delay is cut to whole milliseconds, so the loop wakes a little early rather than
        // late: with 1/30 s per frame and 0.010 s owed, 0.0233 s remain and it sleeps 23 ms. Below
        // one millisecond it polls again without sleeping.
        double untilNextFrame = frameInterval() - owedSeconds;
        if (untilNextFrame > 0.001) {
            SDL_Delay(static_cast<Uint32>(untilNextFrame * 1000));
        }
    }
}

bool DesktopFrontEnd::isDone(const GameSession& session) const {
    return quit_ || engine::Director::shared().exitRequested() ||
           (options_.frames && session.frame() >= *options_.frames);
}

// Whatever is left below one interval stays in owedSeconds for the next round. After a stall of
// 0.5 s at 1/30 s per frame the debt is cut to 0.1 s, at most three frames. Checking isDone before
// each frame keeps catching up from running past --frames.
void DesktopFrontEnd::runDueFrames(GameSession& session, double& owedSeconds) {
    const double interval = frameInterval();
    owedSeconds = std::min(owedSeconds, MAX_CATCH_UP_FRAMES * interval);
    while (owedSeconds >= interval && !isDone(session)) {
        owedSeconds -= interval;
        if (deliversTilt_) {
            readTiltControls();
            auto reading = accelerometer_.nextReading();
            session.deliver(InputEvent::accel(reading.x, reading.y, reading.z));
        }
        session.runFrame();
    }
}

void DesktopFrontEnd::handleEvent(GameSession& session, const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // Only sets the flag: events already queued are still handled, but no further frame runs.
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handleMouseButton(session, event.button);
        break;
    case SDL_MOUSEMOTION:
        handleMouseMotion(session, event.motion);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        handleFinger(session, event.tfinger);
        break;
    case SDL_KEYDOWN:
        handleKey(session, event.key);
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(session, event.window);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        handleControllerAdded(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        handleControllerRemoved(event.cdevice.which);
        break;
    case SDL_CONTROLLERSENSORUPDATE:
        handleSensor(event.csensor);
        break;
    default:
        break;
    }
}

void DesktopFrontEnd::handleMouseButton(GameSession& session, const SDL_MouseButtonEvent& button) {
    // Touches already arrive as finger events; SDL's mouse copies of them would double them.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
        return;
    }
    bool pressed = button.type == SDL_MOUSEBUTTONDOWN;
    // Drops a release without a press and a second press, so began and ended strictly alternate
    // for this finger.
    if (pressed == mouseDown_) {
        return;
    }
    mouseDown_ = pressed;
    session.deliver(InputEvent::touch(pressed ? InputKind::TouchBegan : InputKind::TouchEnded,
                                      MOUSE_TOUCH_ID, static_cast<float>(button.x),
                                      static_cast<float>(button.y)));
}

void DesktopFrontEnd::handleMouseMotion(GameSession& session, const SDL_MouseMotionEvent& motion) {
    // Moving without the button held has no counterpart on a touch screen.
    if (motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) {
        return;
    }
    session.deliver(InputEvent::touch(InputKind::TouchMoved, MOUSE_TOUCH_ID,
                                      static_cast<float>(motion.x), static_cast<float>(motion.y)));
}

void DesktopFrontEnd::handleFinger(GameSession& session, const SDL_TouchFingerEvent& finger) {
    InputKind kind = finger.type == SDL_FINGERDOWN ? InputKind::TouchBegan
                     : finger.type == SDL_FINGERUP ? InputKind::TouchEnded
                                                   : InputKind::TouchMoved;
    // A finger whose start was not seen is ignored; otherwise the lookup below would give it a
    // fresh id and the session would get a touch that never began.
    if (kind != InputKind::TouchBegan && !fingers_.contains(finger.fingerId)) {
        return;
    }
    int id = touchIdForFinger(finger.fingerId);
    // The id is looked up before the entry goes, since erasing it frees the id for the next
    // finger.
    if (kind == InputKind::TouchEnded) {
        fingers_.erase(finger.fingerId);
    }
    // SDL gives fingers in 0..1 of the logical picture.
    WindowSize size = options_.windowSize();
    session.deliver(InputEvent::touch(kind, id, finger.x * static_cast<float>(size.width),
                                      finger.y * static_cast<float>(size.height)));
}

// Gives a new finger the smallest id not in use: with 1 and 3 taken it gets 2. SDL's own finger
// ids are 64 bits wide and would not fit the int of a touch event.
int DesktopFrontEnd::touchIdForFinger(SDL_FingerID finger) {
    auto known = fingers_.find(finger);
    if (known != fingers_.end()) {
        return known->second;
    }
    int id = MOUSE_TOUCH_ID + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void DesktopFrontEnd::handleKey(GameSession& session, const SDL_KeyboardEvent& key) {
    // A held key counts once. The arrow keys are missing here because readTiltControls reads their
    // state directly.
    if (key.repeat) {
        return;
    }
    switch (key.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        session.deliver(InputEvent::simple(InputKind::Back));
        break;
    case SDLK_SPACE:
        // Nothing is delivered here; the shake reaches the game through later accelerometer
        // readings, so it has no effect while an events file supplies the input.
        accelerometer_.shake();
        break;
    case SDLK_F11:
        toggleFullScreen();
        break;
    default:
        break;
    }
}

// Focus and minimising arrive as separate events, so both states are remembered. The game is in
// the foreground only when the window has focus and is not minimised.
void DesktopFrontEnd::handleWindowEvent(GameSession& session, const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        minimised_ = true;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        minimised_ = false;
        break;
    default:
        return;
    }
    // The session passes on only a real change of state.
    bool background = !focused_ || minimised_;
    session.deliver(InputEvent::simple(background ? InputKind::Background : InputKind::Foreground));
}

// The first controller opened stays in use and further ones are ignored. This event carries a
// device index, whereas the removal event carries an instance id, so the two numbers must not be
// compared.
void DesktopFrontEnd::handleControllerAdded(int deviceIndex) {
    if (controller_ || !SDL_IsGameController(deviceIndex)) {
        return;
    }
    controller_ = SDL_GameControllerOpen(deviceIndex);
    // SDL sends sensor updates only after the sensor has been enabled.
    if (controller_ && SDL_GameControllerHasSensor(controller_, SDL_SENSOR_ACCEL)) {
        SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE);
    }
}

void DesktopFrontEnd::handleControllerRemoved(SDL_JoystickID instance) {
    if (!controller_ ||
        SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) != instance) {
        return;
    }
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    // No more updates will come from this controller, so its last reading and stick position would
    // otherwise keep tipping the phone.
    accelerometer_.setSensorReading(std::nullopt);
    accelerometer_.setStickTilt(0, 0);
}

void DesktopFrontEnd::handleSensor(const SDL_ControllerSensorEvent& sensor) {
    if (sensor.sensor != SDL_SENSOR_ACCEL) {
        return;
    }
    // SDL reports the push against gravity in m/s² with y up and z toward the
    // player; a phone lying flat reads gravity (0, 0, -1) in g.
    const double g = SDL_STANDARD_GRAVITY;
    // A controller at rest on a table reports about (0, 9.8, 0), which becomes (0, 0, -1).
    accelerometer_.setSensorReading(
        engine::Acceleration{-sensor.data[0] / g, sensor.data[2] / g, -sensor.data[1] / g, 0});
}

void DesktopFrontEnd::readTiltControls() {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Each key state is 0 or 1, so a difference is -1, 0 or 1 and opposite keys cancel out.
    accelerometer_.setKeyTilt(keys[SDL_SCANCODE_RIGHT] - keys[SDL_SCANCODE_LEFT],
                              keys[SDL_SCANCODE_UP] - keys[SDL_SCANCODE_DOWN]);
    if (controller_) {
        // SDL's stick axis grows downward; the minus sign makes pushing up agree with the up key.
        accelerometer_.setStickTilt(stickValue(controller_, SDL_CONTROLLER_AXIS_LEFTX),
                                    -stickValue(controller_, SDL_CONTROLLER_AXIS_LEFTY));
    }
}

// Asks the window for its present state instead of tracking it. The desktop mode keeps the
// monitor's resolution, and the logical size set in installDevices scales the picture.
void DesktopFrontEnd::toggleFullScreen() {
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}
