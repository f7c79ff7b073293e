// The fuzz targets' entry functions, fed their seed corpus and some inputs
// made by hand to be hard, so the normal build covers them without libFuzzer.
// A broken promise aborts, which fails the test binary.

#include "FuzzTargets.h"
#include "engine/Platform.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Entry = void (*)(const uint8_t*, size_t);

// Passes the length separately, so zero bytes inside the input reach the target.
void feed(Entry entry, const std::string& bytes) {
    entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The folder must exist, since directory_iterator throws otherwise. Files come in no particular
// order, and subfolders are not searched.
std::vector<std::string> corpus(const std::string& target) {
    std::vector<std::string> inputs;
    for (const auto& file : fs::directory_iterator(fs::path(FUZZ_CORPUS_DIR) / target)) {
        std::ifstream stream(file.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>());
    }
    return inputs;
}

// Taking ints lets callers write values such as 0xff, which a list of char would reject as
// narrowing where char is signed.
std::string bytes(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) {
        text += static_cast<char>(value);
    }
    return text;
}

struct FuzzTarget {
    // Serves as both the corpus subfolder and the test name's suffix, so it must match the folder
    // and use only letters, digits and underscores.
    const char* name;
    Entry entry;
    std::vector<std::string> handMade;
};

class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryCorpusFileAndHandMadeInputIsReadOrRefused) {
    std::vector<std::string> inputs = corpus(GetParam().name);
    // Catches an empty or nearly empty corpus folder, which would otherwise pass unnoticed. Being
    // an EXPECT, it still lets the remaining inputs run.
    EXPECT_GE(inputs.size(), 3u);
    inputs.insert(inputs.end(), GetParam().handMade.begin(), GetParam().handMade.end());
    for (const std::string& input : inputs) {
        feed(GetParam().entry, input);
    }
}

// The shortest save inputs stop before the four version bytes are complete, and the 18-byte one is
// just long enough to reach both settings. The script containing a zero byte is built with an
// explicit length of 9, because a plain literal would be cut off after "1 back".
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

} // namespace
