// The fuzz targets' entry functions, fed their seed corpus and some inputs
// made by hand to be hard, so the normal build covers them without libFuzzer.
// A broken promise aborts, which fails the test binary.

#include "EventScript.h"
#include "FuzzTargets.h"
#include "engine/Platform.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Entry = void (*)(const uint8_t*, size_t);

// Hands over pointer and length together, so a zero byte inside the input doesn't end it early and
// an empty string arrives as size 0.
void feed(Entry entry, const std::string& bytes) {
    entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Reads each file under the target's corpus folder whole and in binary, so no byte is translated.
// The order of the files is unspecified. A folder that doesn't exist makes directory_iterator
// throw, which fails the test that asked.
std::vector<std::string> corpus(const std::string& target) {
    std::vector<std::string> inputs;
    for (const auto& file : fs::directory_iterator(fs::path(FUZZ_CORPUS_DIR) / target)) {
        std::ifstream stream(file.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>());
    }
    return inputs;
}

// Builds a string from byte values, zeros included. The cast keeps the low eight bits: 0xff may
// become a char of -1, but feed passes it on through a uint8_t pointer, where it is 255 again.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) {
        text += static_cast<char>(value);
    }
    return text;
}

// One reader under test. The name serves twice, as the corpus subfolder to read and as the suffix
// of the test's name, so it must be a folder that exists and hold only letters, digits and
// underscores, as GoogleTest requires.
struct FuzzTarget {
    const char* name;
    Entry entry;
    std::vector<std::string> handMade;
};

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryCorpusFileAndHandMadeInputIsReadOrRefused) {
    std::vector<std::string> inputs = corpus(GetParam().name);
    // Without this, an empty corpus folder would let the loop below pass on the hand-made inputs
    // alone. It is an EXPECT, so those inputs still run after it fails.
    EXPECT_GE(inputs.size(), 3u);
    inputs.insert(inputs.end(), GetParam().handMade.begin(), GetParam().handMade.end());
    for (const std::string& input : inputs) {
        // Nothing is compared here: an input passes when the entry returns, and a broken promise
        // aborts the whole binary.
        feed(GetParam().entry, input);
    }
}

// The input with a zero byte in its middle needs its length of 9 spelled out ("1 back" is 6, then
// the zero, a space and "2"), since a string made from the bare literal would stop at the zero.
// The last argument names each test after its target instead of by its index.
INSTANTIATE_TEST_SUITE_P(
    Readers, FuzzCorpus,
    ::testing::Values(
        FuzzTarget{"saved_data",
                   fuzzSavedData,
                   {bytes({2}), bytes({2, 0, 0}), bytes({2, 0, 0, 0, 1, 2, 3, 4, 5}),
                    bytes({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0xff}),
                    std::string(4096, '\2')}},
        FuzzTarget{"event_script",
                   fuzzEventScript,
                   {"# tumbletop-events 2\n", "# tumbletop-events 1 seed=\n",
                    "# tumbletop-events 1 size=0x0 dpi=-1\n", "# tumbletop-events 1 colour=red\n",
                    "99999999999999999999999 back\n", "-1 back\n", "1 touch-began -1 0 0\n",
                    "1 touch-began 0 1e999 0\n", "1 touch-began 0 nan inf\n", "1 accel 0x10 0 0\n",
                    "1 fly\n", "1\n", std::string("1 back\0 2", 9),
                    std::string(10000, '9') + " back\n", "1 touch-began 0 1 2 3\n"}}),
    [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

// Looks for the words anywhere in a line as long as a space comes before them. More text may
// follow, so "scene Pause" would also match a line with "scene PauseMenu", and the order of lines
// isn't looked at.
bool traced(const std::vector<std::string>& trace, const std::string& words) {
    return std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
        return line.find(" " + words) != std::string::npos;
    });
}

// Splits the build's comma-separated list of events files. A path must not hold a comma itself; an
// empty list gives no files, and a comma at the very end adds no empty name.
std::vector<std::string> wholeGameSeedFiles() {
    std::vector<std::string> files;
    std::istringstream list(WHOLE_GAME_SEEDS);
    for (std::string file; std::getline(list, file, ',');) {
        files.push_back(file);
    }
    return files;
}

struct ModeWay {
    GameScript::Mode mode;
    // Words to look for in the trace, in the form traced() takes: no frame number and no leading
    // space.
    const char* scene;
};

TEST(WholeGame, EachModesWayInFromTheMenuReachesIt) {
    for (ModeWay way : {ModeWay{GameScript::Mode::challenge, "scene OnePlayerMultiGame"},
                        ModeWay{GameScript::Mode::tutorial, "scene NewTutorial"},
                        ModeWay{GameScript::Mode::twoPlayer, "scene TwoPlayerMultiGame"},
                        ModeWay{GameScript::Mode::party, "scene IPadMeleeMultiGame"}}) {
        // The mode's enum value is the first byte and 3 is the seed, so the tutorial is played
        // from {2, 3}. With no operations after them, whatever the trace shows comes from the way
        // in alone. The menu mode, value 0, has no way in and isn't in the list.
        const uint8_t bytes[] = {static_cast<uint8_t>(way.mode), 3};
        EXPECT_TRUE(traced(playWholeGame(GameScript::decode(bytes, sizeof bytes)), way.scene))
            << way.scene;
    }
}

// The seeds are events files; each turns into bytes that give back its events.
TEST(WholeGame, EverySeedGivesBackItsEventsAndPlays) {
    std::vector<std::string> files = wholeGameSeedFiles();
    ASSERT_GE(files.size(), 3u);
    for (const std::string& file : files) {
        EventScript events = EventScript::load(file);
        std::vector<uint8_t> bytes = GameScript::encode(events.events(), 7);
        GameScript script = GameScript::decode(bytes.data(), bytes.size());
        std::vector<InputEvent> kept;
        // The run is bounded, so only events before that bound are expected back: one on frame
        // 1199 is kept, one on frame 1200 is not.
        std::copy_if(events.events().begin(), events.events().end(), std::back_inserter(kept),
                     [&](const InputEvent& e) { return e.frame < GameScript::MOST_FRAMES; });
        // Encoding keeps positions to 1/8 pixel, so a new seed file should hold positions that are
        // multiples of 0.125.
        EXPECT_EQ(script.events, kept) << file;
        std::vector<std::string> trace = playWholeGame(script);
        EXPECT_TRUE(traced(trace, "scene MenuScreen")) << file;
    }
}

TEST(WholeGame, TheTwoPlayerCrashReproductionEndsTheGame) {
    EventScript events =
        EventScript::load(FUZZ_CORPUS_DIR "/whole_game/two_player_end_game_during_banner.events");
    // The events are played after a trip through the fuzzer's bytes, not directly, so this also
    // shows that the encoded seed still reaches the same scenes.
    std::vector<uint8_t> bytes = GameScript::encode(events.events(), 7);
    std::vector<std::string> trace = playWholeGame(GameScript::decode(bytes.data(), bytes.size()));
    EXPECT_TRUE(traced(trace, "scene PauseMenu"));
    EXPECT_TRUE(traced(trace, "scene GameFinished"));
}

TEST(WholeGame, HandMadeInputsPlay) {
    // The empty input reads as zeros throughout, which means the menu mode with seed 0. As with
    // the corpus, an input passes when the call returns.
    for (const std::string& input :
         {std::string(), std::string(64, '\xff'), bytes({2, 0, 3, 1, 12, 0, 20, 1, 10}),
          bytes({3, 9, 7, 0, 1, 0xff, 0x7f, 0xff, 0x7f, 7, 1, 1, 0, 0x80, 0, 0x80}),
          bytes({1, 0, 6, 255, 0, 255, 0, 255, 0, 255, 0, 4, 200, 8, 0xff, 0x7f, 0, 0x80, 1, 0})}) {
        fuzzWholeGame(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
}

} // namespace
