#include "GameSession.h"

#include "Screenshot.h"
#include "StateChecksum.h"
#include "engine/Director.h"
#include "engine/Platform.h"

// The options are kept by reference, so the caller's object must outlive the session; the script
// and the factory are moved in.
GameSession::GameSession(const FrontEndOptions& options, std::vector<InputEvent> script,
                         DelegateFactory makeDelegate)
    : options_(options), script_(std::move(script)), makeDelegate_(std::move(makeDelegate)) {}

GameSession::~GameSession() {
    delegate_.reset();
    engine::Director::shared().end();
}

bool GameSession::start() {
    if (!options_.recordFile.empty()) {
        // The density the game will see, so that a replay offers the same menus.
        EventScript::Header header{options_.seed, options_.windowSize(),
                                   engine::Platform::services().screenDensity()};
        recorder_ = std::make_unique<EventRecorder>(options_.recordFile, header);
    }
    engine::Director::shared().setDrawsAtDesignResolution(options_.designResolution);
    delegate_ = makeDelegate_();
    return delegate_->applicationDidFinishLaunching();
}

void GameSession::finish() {
    if (recorder_) {
        recorder_->close();
    }
}

void GameSession::deliver(InputEvent event) {
    event.frame = frame_;
    // A second Background in a row, or a Foreground while already in front, is neither recorded
    // nor passed on, so the delegate sees the two strictly in turn.
    bool changesNothing = (event.kind == InputKind::Background && inBackground_) ||
                          (event.kind == InputKind::Foreground && !inBackground_);
    if (changesNothing) {
        return;
    }
    if (recorder_) {
        recorder_->record(event);
    }
    deliverToGame(event);
}

void GameSession::deliverToGame(const InputEvent& event) {
    auto& director = engine::Director::shared();
    // Window pixels of the logical window are the director's points.
    engine::Point location{event.x, event.y};
    switch (event.kind) {
    case InputKind::TouchBegan:
        director.handleTouchBegan(event.touchId, location);
        break;
    case InputKind::TouchMoved:
        director.handleTouchMoved(event.touchId, location);
        break;
    case InputKind::TouchEnded:
        director.handleTouchEnded(event.touchId, location);
        break;
    case InputKind::Accel:
        // The timestamp comes from the frame number, not from a clock, so a replay hands the game
        // the same times: at an interval of 0.5, frame 6 gives 3.0.
        director.handleAcceleration({event.accelX, event.accelY, event.accelZ,
                                     static_cast<double>(frame_) * director.animationInterval()});
        break;
    case InputKind::Back:
        director.handleBackKey();
        break;
    case InputKind::Background:
        changeBackground(true);
        break;
    case InputKind::Foreground:
        changeBackground(false);
        break;
    }
}

void GameSession::changeBackground(bool toBackground) {
    inBackground_ = toBackground;
    if (toBackground) {
        delegate_->applicationDidEnterBackground();
    } else {
        delegate_->applicationWillEnterForeground();
    }
}

void GameSession::runFrame() {
    // With <= an event whose frame has already passed is delivered late instead of blocking the
    // ones behind it: frames 5 then 3 both go out on frame 5.
    while (nextScripted_ < script_.size() && script_[nextScripted_].frame <= frame_) {
        deliver(script_[nextScripted_++]);
    }
    engine::Director::shared().drawFrame();
    takeScreenshots();
    traceChecksum();
    ++frame_;
}

// Counted in director frames, so frames in the background add no line.
void GameSession::traceChecksum() {
    auto& director = engine::Director::shared();
    long drawn = director.frameNumber();
    // While the director draws nothing its number stands still, and the comparison with the last
    // one stops a repeated line. That number starts at 0, so with a step of 10 the first checksum
    // comes at 10, not at 0. The option must be tested before the modulo reads it.
    if (!options_.checksumEvery || drawn == lastChecksumFrame_ ||
        drawn % *options_.checksumEvery != 0 || !director.runningScene()) {
        return;
    }
    lastChecksumFrame_ = drawn;
    engine::Platform::trace("checksum " +
                            StateChecksum::hex(StateChecksum::of(*director.runningScene())));
}

void GameSession::takeScreenshots() {
    // Goes through the whole list, as several requests may name the same frame; a failed one is
    // noted and the rest still get their turn.
    for (const auto& shot : options_.screenshots) {
        if (shot.frame != frame_) {
            continue;
        }
        auto* backend = engine::Director::shared().backend();
        std::string problem =
            backend ? Screenshot::save(shot.path, backend->readPixels(), backend->outputWidth(),
                                       backend->outputHeight())
                    : "there is no screen";
        if (!problem.empty()) {
            engine::Platform::log(engine::LogPriority::Error, "tumbletop",
                                  "cannot write the screenshot " + shot.path + ": " + problem);
            screenshotFailed_ = true;
        }
    }
}
