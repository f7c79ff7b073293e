#pragma once

// The headless world every game test runs in. Construct one (or derive a
// test fixture from GameTest) and the game's process-wide services are set
// up as at boot, but deterministic and observable:
//
//   * Director: the engine's software renderer (pictures in memory, nearest sampling;
//     the null renderer when `paintPixels` is false),
//     window `width` x `height` points (default 480 x 800, one pixel per point), no scene until
//     runLayer().
//   * Audio: an engine::RecordingAudioDevice; ask audio().timesPlayed("pop"),
//     audio().soundingEffects(), audio().musicState() ...
//   * Platform: the resource folder of the build, services whose density
//     you choose (setDensity) and whose log lines are kept (logLines()), a
//     trace sink (traceLines()), a fresh temporary save file (saveFile()),
//     removed with the environment.
//   * srand48(seed) (default 1), ScreenSizing::calculate(), the four sheets
//     (when the resources are built) and the "tvflicker" animation.
//
//   TEST_F(GameTest, PopPlays) {
//       env.runLayer(MyLayer::create());
//       env.stepFrames(30);
//       env.touchBegan(0, 100, 700);  // window pixels, origin top-left
//       env.touchEnded(0, 100, 700);
//       EXPECT_EQ(env.audio().timesPlayed("pop"), 1);
//   }
//
// A test that needs another window builds its own environment:
//   GameTestEnvironment wide({.width = 768, .height = 1024});
// Only one environment may live at a time; its destructor ends the scene
// and puts default services back.

#include "engine/Director.h"
#include "engine/Platform.h"
#include "engine/RecordingAudioDevice.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

struct GameTestOptions {
    int width = 480;
    int height = 800;
    long seed = 1;
    // Density the platform reports; nothing means "unknown".
    std::optional<engine::ScreenDensity> density = engine::ScreenDensity{160, 160};
    bool loadSheets = true;
    // False draws on the engine's null renderer: the scene is walked, no
    // pixel is painted, and there is no picture to read.
    bool paintPixels = true;
};

class GameTestEnvironment {
public:
    explicit GameTestEnvironment(GameTestOptions options = {});
    ~GameTestEnvironment();
    GameTestEnvironment(const GameTestEnvironment&) = delete;
    GameTestEnvironment& operator=(const GameTestEnvironment&) = delete;

    // Whether the built resource folder holds the sheets (fonts, art).
    static bool resourcesAvailable();
    static std::string resourceDirectory();

    engine::RecordingAudioDevice& audio() { return *audio_; }
    const std::vector<std::string>& traceLines() const { return traceLines_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    std::filesystem::path saveFile() const { return directory_ / "save"; }
    std::filesystem::path temporaryDirectory() const { return directory_; }
    void setDensity(std::optional<engine::ScreenDensity> density);

    // Runs a new scene holding `layer`.
    void runLayer(engine::Node* layer);
    engine::Scene* scene() const { return engine::Director::shared().runningScene(); }
    void stepFrames(int count);

    // Window pixels, origin top-left, as the front end reports them.
    void touchBegan(int id, float x, float y);
    void touchMoved(int id, float x, float y);
    void touchEnded(int id, float x, float y);
    // Began and ended at the same place, with no frame between.
    void tap(int id, float x, float y);

    // The last drawn frame's RGBA pixels, rows from the top.
    std::vector<uint8_t> screenPixels();
    // Writes the last drawn frame as a PNG; false when it cannot.
    bool writeScreenshot(const std::filesystem::path& path);

private:
    engine::Point toView(float x, float y) const;

    GameTestOptions options_;
    std::filesystem::path directory_;
    engine::RecordingAudioDevice* audio_ = nullptr;
    std::optional<engine::ScreenDensity>* density_ = nullptr;
    std::vector<std::string> traceLines_;
    std::vector<std::string> logLines_;
};

// A test fixture with the default environment.
class GameTest : public ::testing::Test {
protected:
    GameTestEnvironment env;
};
