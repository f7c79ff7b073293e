/*
 * Sets up the engine, the session and the input, then runs from the browser's animation frames.
 * Each callback asks the pacer how many frames are due and runs each one in full: tilt, game step,
 * picture, storage. The order in launch matters: stored files are back in their folder before the
 * game starts, and the page's handlers are connected last.
 */
#include "WebFrontEnd.h"

#include "BrowserPage.h"
#include "WebPlatformServices.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/SoftwareRenderBackend.h"
#include "engine/web/WebAudioDevice.h"

#include <emscripten/html5.h>

namespace {

constexpr const char* STORAGE_PREFIX = "tumbletop:data/";
// The game's fixed step, as on the desktop.
constexpr double FRAME_SECONDS = 1.0 / 30;

engine::SoftwareRenderBackend& screen() {
    // The cast holds because launch installs a SoftwareRenderBackend before any frame runs.
    return static_cast<engine::SoftwareRenderBackend&>(*engine::Director::shared().backend());
}

} // namespace

bool WebFrontEnd::start(const FrontEndOptions& options, GameSession::DelegateFactory makeDelegate) {
    // The animation loop keeps this bare pointer, so after a successful launch the object is not
    // deleted here.
    auto* frontEnd = new WebFrontEnd(options);
    if (!frontEnd->launch(std::move(makeDelegate))) {
        delete frontEnd;
        return false;
    }
    emscripten_request_animation_frame_loop(onAnimationFrame, frontEnd);
    return true;
}

WebFrontEnd::WebFrontEnd(const FrontEndOptions& options)
    : options_(options), storedData_(WebPlatformServices::DATA_FOLDER, STORAGE_PREFIX),
      pacer_(FRAME_SECONDS) {}

bool WebFrontEnd::launch(GameSession::DelegateFactory makeDelegate) {
    engine::Platform::setServices(
        std::make_unique<WebPlatformServices>(options_.dpi.value_or(std::nullopt)));
    storedData_.restore();
    WindowSize size = options_.windowSize();
    auto backend = engine::SoftwareRenderBackend::create(size.width, size.height);
    if (!backend) {
        return false;
    }
    engine::Director::shared().setBackend(
        std::move(backend),
        engine::Size(static_cast<float>(size.width), static_cast<float>(size.height)));
    if (!options_.mute) {
        engine::Audio::shared().setDevice(engine::WebAudioDevice::open());
    }
    session_ =
        std::make_unique<GameSession>(options_, std::vector<InputEvent>{}, std::move(makeDelegate));
    // The input holds a reference to the session, so the session must be created first and outlive
    // it.
    input_ = std::make_unique<BrowserInput>(*session_, size,
                                            static_cast<unsigned long>(options_.seed.value_or(0)));
    if (!session_->start()) {
        return false;
    }
    // A failed launch deletes this object, so registering any earlier could leave the page's
    // handlers pointing at a destroyed input.
    input_->listen();
    return true;
}

int WebFrontEnd::onAnimationFrame(double milliseconds, void* frontEnd) {
    static_cast<WebFrontEnd*>(frontEnd)->runDueFrames(milliseconds);
    // Returning false ends the animation loop.
    return !engine::Director::shared().exitRequested();
}

void WebFrontEnd::runDueFrames(double milliseconds) {
    // The clock comes in milliseconds and the pacer counts in seconds. On a 60 Hz screen about
    // every second call has no frame due.
    for (int due = pacer_.framesDue(milliseconds / 1000); due > 0; --due) {
        runFrame();
    }
}

void WebFrontEnd::runFrame() {
    double started = emscripten_get_now();
    input_->deliverTilt();
    session_->runFrame();
    const engine::PixelImage& picture = screen().screen();
    BrowserPage::showFrame(picture.rgba.data(), picture.width, picture.height);
    // Runs after the game step, so a file saved during this frame is offered to the storage before
    // the frame is reported as shown.
    storedData_.storeChanges();
    BrowserPage::frameShown(session_->frame() - 1, emscripten_get_now() - started);
}
