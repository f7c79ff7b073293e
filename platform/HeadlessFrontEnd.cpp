/*
 * Plays a session with no window, as fast as the loop can turn. The process-wide services,
 * renderer and sound device are installed first, because the session relies on them from start()
 * on; then frames run until the asked count, an interrupt or the game's own exit request. A
 * missing renderer, a refused start or a failed screenshot gives exit code 1.
 */
#include "HeadlessFrontEnd.h"

#include "HeadlessPlatformServices.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/NullRenderBackend.h"
#include "engine/RecordingAudioDevice.h"
#include "engine/SoftwareRenderBackend.h"

#include <csignal>

namespace {

// A signal handler may safely write only a type like this one, so it just raises the flag and the
// loop does the stopping.
volatile std::sig_atomic_t interrupted = 0;

void stopOnInterrupt(int) {
    interrupted = 1;
}

} // namespace

int HeadlessFrontEnd::run(const FrontEndOptions& options, std::vector<InputEvent> script,
                          GameSession::DelegateFactory makeDelegate) {
    engine::Platform::setServices(std::make_unique<HeadlessPlatformServices>(
        options.dpi.value_or(HeadlessPlatformServices::DEFAULT_DENSITY)));
    WindowSize size = options.windowSize();
    std::unique_ptr<engine::RenderBackend> backend;
    if (options.noDraw) {
        backend = std::make_unique<engine::NullRenderBackend>(size.width, size.height);
    } else {
        backend = engine::SoftwareRenderBackend::create(size.width, size.height);
    }
    if (!backend) {
        engine::Platform::log(engine::LogPriority::Error, "tumbletop",
                              "cannot make the off-screen renderer");
        return 1;
    }
    engine::Director::shared().setBackend(
        std::move(backend),
        engine::Size(static_cast<float>(size.width), static_cast<float>(size.height)));
    engine::Audio::shared().setDevice(std::make_unique<engine::RecordingAudioDevice>());

    std::signal(SIGINT, stopOnInterrupt);
    GameSession session(options, std::move(script), std::move(makeDelegate));
    if (!session.start()) {
        return 1;
    }
    // Checked between frames, so an interrupted run still reaches finish(), which closes the
    // recording. With 3 frames asked, frames 0, 1 and 2 run; with no count given, none do.
    while (session.frame() < options.frames.value_or(0) && !interrupted &&
           !engine::Director::shared().exitRequested()) {
        session.runFrame();
    }
    session.finish();
    return session.screenshotFailed() ? 1 : 0;
}
