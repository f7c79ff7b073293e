/*
 * Boots the game with scripted input and steps it frame by frame. The constructor installs the
 * shared platform services, backend and audio device, then starts a session whose only input is
 * one tap on the party row. The search for the busiest frame plays such a game through once and
 * counts the boxes on show after each frame. As those services are shared, only one game may be
 * alive at a time.
 */
#include "PartyGame.h"

#include "app/AppDelegate.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/NullRenderBackend.h"
#include "engine/Platform.h"
#include "engine/RecordingAudioDevice.h"
#include "platform/HeadlessPlatformServices.h"
#include "play/MinigameContainer.h"
#include "play/MultiGame.h"

#include <map>
#include <stdexcept>
#include <unistd.h>

namespace {

// The name screen and the menu have settled by then.
constexpr long PARTY_TAP_FRAME = 240;
// "party" is the menu's third row, at design y 69.5 of the tablet's layout.
constexpr float PARTY_ROW_Y = 746;
// The party is lost by then when no one plays.
constexpr long BUSIEST_BEFORE = 6000;

std::vector<InputEvent> partyTap(int scale) {
    // Half of the 768-wide layout, so the tap falls on the middle of the row: x 384 at scale 1,
    // 768 at scale 2.
    const float x = 384.0f * static_cast<float>(scale);
    const float y = PARTY_ROW_Y * static_cast<float>(scale);
    InputEvent began = InputEvent::touch(InputKind::TouchBegan, 0, x, y);
    InputEvent ended = InputEvent::touch(InputKind::TouchEnded, 0, x, y);
    began.frame = PARTY_TAP_FRAME;
    // The touch ends one frame after it began, so the game sees the press and the release in
    // separate frames.
    ended.frame = PARTY_TAP_FRAME + 1;
    return {began, ended};
}

// Finds the party mode among the running scene's direct children, or gives null while another
// screen is up.
MultiGame* runningMode() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) {
        return nullptr;
    }
    for (const auto& child : scene->children()) {
        if (auto* mode = dynamic_cast<MultiGame*>(child.get())) {
            return mode;
        }
    }
    return nullptr;
}

} // namespace

PartyGame::PartyGame(int scale, std::unique_ptr<engine::RenderBackend> backend,
                     bool designResolution)
    : saveFile_(std::filesystem::temp_directory_path() /
                ("tumbletop-bench-" + std::to_string(getpid()) + ".save")) {
    const float dpi = 132.0f * static_cast<float>(scale);
    options_.size = WindowSize{width(scale), height(scale)};
    options_.seed = 1;
    options_.saveFile = saveFile_.string();
    options_.resources = TUMBLETOP_RESOURCE_DIR;
    options_.designResolution = designResolution;
    // A file left by an earlier process with the same id would change the starting state, so it
    // goes before the game boots.
    std::filesystem::remove(saveFile_);
    engine::Platform::setServices(
        std::make_unique<HeadlessPlatformServices>(engine::ScreenDensity{dpi, dpi}));
    engine::Platform::setResourceDirectory(options_.resources);
    engine::Director::shared().setBackend(
        std::move(backend),
        engine::Size(static_cast<float>(width(scale)), static_cast<float>(height(scale))));
    engine::Audio::shared().setDevice(std::make_unique<engine::RecordingAudioDevice>());
    const LaunchOptions launch{options_.seed, options_.saveFile};
    // The launch options are captured by value, as the session may call the factory after the
    // constructor's local has gone.
    session_ = std::make_unique<GameSession>(
        options_, partyTap(scale), [launch] { return std::make_unique<AppDelegate>(launch); });
    if (!session_->start()) {
        throw std::runtime_error("the game did not start");
    }
}

PartyGame::~PartyGame() {
    // The session ends first, while the audio device and services it ran with are still installed.
    // The file goes last, so that a save written on the way out is removed too.
    session_.reset();
    engine::Audio::shared().setDevice(nullptr);
    engine::Platform::setServices(nullptr);
    std::filesystem::remove(saveFile_);
}

void PartyGame::runFrames(long count) {
    // A negative count, which runToFrame() passes for a frame already behind, runs nothing.
    for (long i = 0; i < count; ++i) {
        session_->runFrame();
    }
}

long PartyGame::busiestFrame(int scale) {
    static std::map<int, long> busiestOfScale;
    // The search plays thousands of frames, so its result is kept for each scale.
    if (!busiestOfScale.contains(scale)) {
        busiestOfScale[scale] = findBusiestFrame(scale);
    }
    return busiestOfScale[scale];
}

long PartyGame::findBusiestFrame(int scale) {
    PartyGame game(scale, std::make_unique<engine::NullRenderBackend>(width(scale), height(scale)));
    long busiest = 0;
    // Starting below zero lets the first frame count even with no box on show.
    int most = -1;
    while (game.frame() < BUSIEST_BEFORE) {
        game.runFrames(1);
        // Only a higher count replaces the result, so a tie keeps the earliest frame: counts of 3,
        // 5 and 5 after frames 10, 11 and 12 give 11.
        if (game.busyBoxes() > most) {
            most = game.busyBoxes();
            busiest = game.frame();
        }
    }
    return busiest;
}

int PartyGame::busyBoxes() const {
    // Without a running party the loop goes over an empty list and the count is 0.
    MultiGame* mode = runningMode();
    int busy = 0;
    for (const MultiGame::MinigameEntry& entry :
         mode ? mode->entries : std::vector<MultiGame::MinigameEntry>{}) {
        // A box counts only if it holds a minigame and the flicker does not cover it.
        busy += entry.minigame && !entry.container->isObscuredByTvFlicker() ? 1 : 0;
    }
    return busy;
}
