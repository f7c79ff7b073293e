/*
 * Checks the two parts of comparing replays: TraceVerifier, which holds a run's trace lines
 * against a stored trace and names the first frame that differs, and StateChecksum, which boils a
 * scene tree down to one number. Each verifier case writes the same stored trace, passes its own
 * lines to take() and asks for the verdict() after the last. The checksum tests build a small
 * scene and look at which changes alter the number.
 */
#include "StateChecksum.h"
#include "TraceVerifier.h"
#include "engine/Sprite.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct DivergenceCase {
    // Serves as the test's name and as part of its file name, so it must be unique and hold only
    // letters and digits.
    const char* name;
    std::vector<std::string> run;
    // Empty: the traces agree.
    std::string verdictStart;
};

class TraceVerifierTest : public ::testing::TestWithParam<DivergenceCase> {};

TEST_P(TraceVerifierTest, ReportsTheFirstFrameWhereTheRunDiffers) {
    // One file per case: CTest runs the cases side by side.
    auto stored =
        std::filesystem::temp_directory_path() / ("tumbletop-stored-" + std::to_string(::getpid()) +
                                                  "-" + std::string(GetParam().name) + ".trace");
    // The carriage return and the blank line must not count: the "Same" case feeds three plain
    // lines and expects agreement. The temporary stream closes here, before the verifier reads the
    // file.
    std::ofstream(stored) << "0 scene NameScreen\n30 checksum 00aa\r\n\n60 checksum 00bb\n";
    TraceVerifier verifier(stored.string());
    for (const std::string& line : GetParam().run) {
        verifier.take(line);
    }
    std::string verdict = verifier.verdict();
    // Agreement needs its own check, since every string starts with the empty one and
    // starts_with() would accept any verdict.
    if (std::string(GetParam().verdictStart).empty()) {
        EXPECT_EQ(verdict, "");
    } else {
        EXPECT_TRUE(verdict.starts_with(GetParam().verdictStart)) << verdict;
    }
    std::filesystem::remove(stored);
}

// The frame reported is that of the first line without a match. A run that stops after frame 0
// lacks the stored line of frame 30; one that goes on is caught at its own extra line, frame 61.
INSTANTIATE_TEST_SUITE_P(
    Runs, TraceVerifierTest,
    ::testing::Values(
        DivergenceCase{"Same", {"0 scene NameScreen", "30 checksum 00aa", "60 checksum 00bb"}, ""},
        DivergenceCase{"OtherChecksum",
                       {"0 scene NameScreen", "30 checksum 00ab", "60 checksum 00bb"},
                       "the trace diverges at frame 30: expected \"30 checksum 00aa\""},
        DivergenceCase{"EndsEarly",
                       {"0 scene NameScreen"},
                       "the trace diverges at frame 30: the run ended before"},
        DivergenceCase{
            "GoesOn",
            {"0 scene NameScreen", "30 checksum 00aa", "60 checksum 00bb", "61 scene MenuScreen"},
            "the trace diverges at frame 61: the run goes on"},
        DivergenceCase{"LaterLinesDoNotHideTheFirst",
                       {"0 scene MenuScreen", "30 checksum 00aa", "60 checksum 00ff"},
                       "the trace diverges at frame 0:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraceVerifier, RefusesAStoredTraceThatCannotBeRead) {
    // The constructor itself throws, so a bad path shows before any line is taken.
    EXPECT_THROW(TraceVerifier("/nonexistent/tumbletop.trace"), std::runtime_error);
    EXPECT_THROW(TraceVerifier("/tmp"), std::runtime_error) << "a folder";
}

engine::RefPtr<engine::Node> sceneWithSprite(engine::Point at) {
    engine::RefPtr<engine::Node> root = engine::Node::create();
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create();
    sprite->setPosition(at);
    root->addChild(sprite, 2);
    return root;
}

uint64_t checksumOfSpriteAt(engine::Point at) {
    // The temporary scene lives until the end of this statement, long enough for of() to walk it.
    return StateChecksum::of(*sceneWithSprite(at));
}

TEST(StateChecksum, SameSceneSameChecksumAndRoundingNoiseIgnored) {
    EXPECT_EQ(checksumOfSpriteAt({10, 20}), checksumOfSpriteAt({10, 20}));
    // A shift of 0.00001 is below what the checksum tells apart, while a whole unit is not.
    EXPECT_EQ(checksumOfSpriteAt({10, 20}), checksumOfSpriteAt({10.00001f, 20}));
    EXPECT_NE(checksumOfSpriteAt({10, 20}), checksumOfSpriteAt({10, 21}));
    // The same two numbers swapped must differ, so a plain sum of the coordinates would not do.
    EXPECT_NE(checksumOfSpriteAt({10, 20}), checksumOfSpriteAt({20, 10}));
}

TEST(StateChecksum, SeesVisibilityOpacityAndTheTree) {
    auto root = sceneWithSprite({10, 20});
    uint64_t before = StateChecksum::of(*root);
    // The cast holds because sceneWithSprite() gives the root a single child, a Sprite.
    auto* sprite = static_cast<engine::Sprite*>(root->children().front().get());
    sprite->setOpacity(128);
    uint64_t faded = StateChecksum::of(*root);
    sprite->setVisible(false);
    uint64_t hidden = StateChecksum::of(*root);
    root->addChild(engine::Node::create().get());
    uint64_t grown = StateChecksum::of(*root);
    // Each state is compared with the one just before it, so every single change has to show by
    // itself.
    EXPECT_NE(before, faded);
    EXPECT_NE(faded, hidden);
    EXPECT_NE(hidden, grown);
}

TEST(StateChecksum, HexHasSixteenDigits) {
    // Three digits are padded with thirteen zeros in front.
    EXPECT_EQ(StateChecksum::hex(0xabcULL), "0000000000000abc");
}

} // namespace
