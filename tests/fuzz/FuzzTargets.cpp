/*
 * Feeds arbitrary bytes to the save file reader, the event script reader and the whole game, and
 * aborts through require when a result contradicts the input. For the whole game the bytes become
 * a GameScript, which play runs in a GameSession inside a HeadlessWorld. The engine's services,
 * backend and audio device are process-wide, so HeadlessWorld installs them for one run and takes
 * them out after it.
 */
#include "FuzzTargets.h"

#include "EventScript.h"
#include "FiniteGeometryBackend.h"
#include "GameSession.h"
#include "HeadlessPlatformServices.h"
#include "app/AppDelegate.h"
#include "common/SavedData.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/RecordingAudioDevice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Unlike assert, this still checks in builds that define NDEBUG.
void require(bool holds, const char* promise) {
    if (!holds) {
        std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
        std::abort();
    }
}

// One file per process and use, rewritten for every input.
std::string saveFilePath(const std::string& use = "save") {
    return (std::filesystem::temp_directory_path() /
            ("tumbletop-fuzz-" + use + "-" + std::to_string(static_cast<long>(getpid()))))
        .string();
}

// The headless front end's world, but drawing into no pixels.
class HeadlessWorld {
public:
    explicit HeadlessWorld(const GameScript& script) {
        engine::Platform::setResourceDirectory(TUMBLETOP_RESOURCE_DIR);
        engine::Platform::setServices(std::make_unique<HeadlessPlatformServices>(script.dpi));
        engine::Director::shared().setBackend(
            std::make_unique<FiniteGeometryBackend>(script.size.width, script.size.height),
            engine::Size(static_cast<float>(script.size.width),
                         static_cast<float>(script.size.height)));
        engine::Audio::shared().setDevice(std::make_unique<engine::RecordingAudioDevice>());
    }
    // Takes out what the constructor installed, in reverse order. The window size is handed back
    // unchanged because setBackend takes one even without a backend.
    ~HeadlessWorld() {
        engine::Audio::shared().setDevice(nullptr);
        engine::Director::shared().setBackend(nullptr, engine::Director::shared().winSize());
        engine::Platform::setServices(nullptr);
    }
    // A copy's destructor would take the shared devices away from a run still using them.
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;
};

void play(const GameScript& script) {
    FrontEndOptions options;
    options.size = script.size;
    options.dpi = script.dpi;
    options.seed = script.seed;
    options.headless = true;
    options.frames = script.frames;
    options.saveFile = saveFilePath("game-save");
    // A save left by the last input would change how this run goes. Removing a file that does not
    // exist is not an error.
    std::filesystem::remove(options.saveFile);
    // Locals are destroyed in reverse order, so the session ends while the world's devices are
    // still installed. The options come before both because the factory lambda holds them by
    // reference.
    HeadlessWorld world(script);
    GameSession session(options, script.events, [&options] {
        return std::make_unique<AppDelegate>(LaunchOptions{options.seed, options.saveFile});
    });
    require(session.start(), "the game starts");
    while (session.frame() < script.frames) {
        session.runFrame();
    }
    session.finish();
}

// Copies the bytes because data + offset need not be aligned for an int32_t. The result is in the
// machine's byte order, and the caller must first check that four bytes exist there.
int32_t intAt(const uint8_t* data, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

void checkEvent(const InputEvent& event) {
    require(event.frame >= 0, "frames are not negative");
    require(event.touchId >= 0, "touch ids are not negative");
    require(std::isfinite(event.x) && std::isfinite(event.y), "touch positions are numbers");
    require(std::isfinite(event.accelX) && std::isfinite(event.accelY) &&
                std::isfinite(event.accelZ),
            "accelerometer readings are numbers");
    // Text is compared with text, so the check covers what the format writes, not the exact
    // floating-point values.
    std::string line = EventScript::formatEvent(event);
    std::istringstream again(line + "\n");
    EventScript reread = EventScript::read(again, "reread");
    require(reread.events().size() == 1 &&
                EventScript::formatEvent(reread.events().front()) == line,
            "a written event reads back the same");
}

} // namespace

void fuzzSavedData(const uint8_t* data, size_t size) {
    {
        // The inner block closes the file, so its bytes are written out before SavedData is
        // pointed at it.
        std::ofstream file(saveFilePath(), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SavedData::configure(saveFilePath());
    const SavedData& saved = SavedData::sharedSavedData();
    // The version is at byte 0, the record at 12, music at 16 and effects at 17, and a field
    // counts once the file reaches its last byte. A 17-byte file of the right version thus gives
    // its record and music setting, while effects stay on.
    bool readable = size >= 4 && intAt(data, 0) == SavedData::FORMAT_VERSION;
    int32_t stored = readable && size >= 16 ? intAt(data, 12) : 0;
    // A record outside 0 to LONGEST_RECORD must read as 0, not as the nearest bound.
    int32_t record = stored >= 0 && stored <= SavedData::LONGEST_RECORD ? stored : 0;
    bool music = !(readable && size >= 17) || data[16] != 0;
    bool sfx = !(readable && size >= 18) || data[17] != 0;
    require(saved.getChallengeModeRecord() == record,
            "the record is the file's if the clock can show it, else 0");
    require(saved.getMusicEnabled() == music, "the music setting is the file's or on");
    require(saved.getSfxEnabled() == sfx, "the effects setting is the file's or on");
    SavedData::configure("");
}

void fuzzEventScript(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    try {
        EventScript script = EventScript::read(input, "fuzz.events");
        long previous = 0;
        for (const InputEvent& event : script.events()) {
            require(event.frame >= previous, "frames never decrease");
            previous = event.frame;
            checkEvent(event);
        }
    } catch (const EventScriptError& error) {
        // No other exception type is caught, so one escapes and ends the run as a failure. The
        // name in the prefix is the one passed to read.
        require(std::string(error.what()).starts_with("events fuzz.events:"),
                "an error names the file and line");
    }
}

void fuzzWholeGame(const uint8_t* data, size_t size) {
    play(GameScript::decode(data, size));
}

std::vector<std::string> playWholeGame(const GameScript& script) {
    std::vector<std::string> trace;
    // The sink refers to the local trace, so it must be cleared before returning.
    engine::Platform::setTraceSink([&trace](const std::string& line) { trace.push_back(line); });
    play(script);
    engine::Platform::setTraceSink(nullptr);
    return trace;
}
