// The whole game's frames: the party mode's heaviest frame, its draw calls
// through the engine against a plain loop, game logic alone, and the boot.

#include "BackendReplay.h"
#include "DrawCallRecorder.h"
#include "PartyGame.h"
#include "PlainRasteriser.h"
#include "engine/Director.h"
#include "engine/NullRenderBackend.h"
#include "engine/SoftwareRenderBackend.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <map>

namespace {

using Clock = std::chrono::steady_clock;

// The heaviest frame's time we aim for.
constexpr double GOAL_MS = 3.3;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::unique_ptr<engine::RenderBackend> softwareBackend(int scale) {
    return engine::SoftwareRenderBackend::create(PartyGame::width(scale), PartyGame::height(scale));
}

std::unique_ptr<engine::RenderBackend> nullBackend(int scale) {
    return std::make_unique<engine::NullRenderBackend>(PartyGame::width(scale),
                                                       PartyGame::height(scale));
}

// Pixels whose channels differ by more than rounding.
long pixelsApart(const std::vector<uint8_t>& one, const std::vector<uint8_t>& other) {
    long apart = 0;
    for (size_t i = 0; i + 3 < std::min(one.size(), other.size()); i += 4) {
        bool close = true;
        for (size_t channel = 0; channel < 4; ++channel) {
            close = close && std::abs(one[i + channel] - other[i + channel]) <= 2;
        }
        apart += close ? 0 : 1;
    }
    return apart;
}

// The draw calls of the party's heaviest frame, recorded once per size.
const RecordedFrame& heaviestFrame(int scale) {
    static std::map<int, RecordedFrame> frames;
    if (!frames.contains(scale)) {
        const long busiest = PartyGame::busiestFrame(scale);
        auto recorder = std::make_unique<DrawCallRecorder>(nullBackend(scale));
        DrawCallRecorder* recording = recorder.get();
        PartyGame game(scale, std::move(recorder));
        game.runToFrame(busiest);
        recording->startRecording();
        game.runFrames(1);
        frames[scale] = recording->stopRecording();
    }
    return frames[scale];
}

// The game drawn by the engine's software renderer from the party's
// heaviest frame on: each iteration is two display frames, game logic
// included, one at the window's size and one at design resolution, so both
// see the same machine and nearly the same boxes. Few iterations, so the
// boxes stay busy. The figures are the design resolution's time over the
// window size's and over the goal.
void BM_HeaviestPartyFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const long busiest = PartyGame::busiestFrame(scale);
    PartyGame game(scale, softwareBackend(scale));
    game.runToFrame(busiest);
    const int busy = game.busyBoxes();
    engine::Director& director = engine::Director::shared();
    double fullSeconds = 0;
    double designSeconds = 0;
    for (auto _ : state) {
        director.setDrawsAtDesignResolution(false);
        const Clock::time_point fullStart = Clock::now();
        game.runFrames(1);
        fullSeconds += secondsSince(fullStart);
        director.setDrawsAtDesignResolution(true);
        const Clock::time_point designStart = Clock::now();
        game.runFrames(1);
        designSeconds += secondsSince(designStart);
        state.SetIterationTime(secondsSince(fullStart));
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["busy_boxes"] = busy;
    state.counters["picture_scale"] = director.renderer()->pictureScale();
    state.counters["full_ms"] = fullSeconds * 1e3 / iterations;
    state.counters["design_ms"] = designSeconds * 1e3 / iterations;
    state.counters["design_over_full"] = designSeconds / fullSeconds;
    state.counters["design_over_goal"] = designSeconds * 1e3 / iterations / GOAL_MS;
}

// One recorded heaviest frame replayed through the engine's software
// renderer and through the plain loop, alternately, so both see the same
// machine; the figure is the engine's time over the plain loop's.
void BM_EngineOverPlainLoop(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const RecordedFrame& frame = heaviestFrame(scale);
    std::unique_ptr<engine::RenderBackend> backend = softwareBackend(scale);
    BackendReplay engineReplay(frame, *backend);
    PlainRasteriser plainReplay(frame);
    double engineSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point engineStart = Clock::now();
        engineReplay.replay();
        engineSeconds += secondsSince(engineStart);
        const Clock::time_point plainStart = Clock::now();
        plainReplay.replay();
        plainSeconds += secondsSince(plainStart);
        state.SetIterationTime(secondsSince(engineStart));
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(frame.commands.size());
    state.counters["engine_ms"] = engineSeconds * 1e3 / iterations;
    state.counters["plain_ms"] = plainSeconds * 1e3 / iterations;
    state.counters["engine_over_plain"] = engineSeconds / plainSeconds;
    state.counters["pixels_apart"] =
        static_cast<double>(pixelsApart(backend->readPixels(), plainReplay.screen().rgba));
}

// The party played from its start on the null renderer: the game's own work
// per display frame, the scene walked and its vertices built.
void BM_GameLogicPerFrame(benchmark::State& state) {
    PartyGame game(1, nullBackend(1));
    for (auto _ : state) {
        game.runFrames(1);
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Headless on the software renderer with the recording sound device: from
// nothing to the first frame drawn, sheets and effects loaded.
void BM_BootToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        PartyGame game(1, softwareBackend(1));
        game.runFrames(1);
        state.SetIterationTime(secondsSince(start));
    }
}

} // namespace

BENCHMARK(BM_HeaviestPartyFrame)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineOverPlainLoop)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameLogicPerFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BootToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
