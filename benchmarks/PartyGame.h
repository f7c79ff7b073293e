#pragma once

#include "engine/RenderBackend.h"
#include "platform/FrontEndOptions.h"
#include "platform/GameSession.h"

#include <filesystem>
#include <memory>

// The whole game booted headless on a tablet and taken into the party mode,
// as the benchmarks measure it: `scale` 1 is a 768 x 1024 window at 132 dpi,
// 2 is 1536 x 2048 at 264 dpi (the same layout in twice the pixels). It
// draws on the backend it is given, at design resolution when asked.
class PartyGame {
public:
    PartyGame(int scale, std::unique_ptr<engine::RenderBackend> backend,
              bool designResolution = false);
    ~PartyGame();
    PartyGame(const PartyGame&) = delete;
    PartyGame& operator=(const PartyGame&) = delete;

    static int width(int scale) { return 768 * scale; }
    static int height(int scale) { return 1024 * scale; }

    // The display frame, in the party's first minutes, after which the most
    // minigames are shown whole: the next frame is the heaviest to draw. The
    // game is the same on every backend, so it is found once, on the null
    // renderer, before any other game is made.
    static long busiestFrame(int scale);

    void runFrames(long count);
    void runToFrame(long frame) { runFrames(frame - this->frame()); }
    // Boxes whose minigame is shown whole, out of 22.
    int busyBoxes() const;
    long frame() const { return session_->frame(); }

private:
    static long findBusiestFrame(int scale);

    FrontEndOptions options_;
    std::filesystem::path saveFile_;
    std::unique_ptr<GameSession> session_;
};
