/*
 * Checks how a list of arguments becomes either a set of options or a refusal with a reason. The
 * tests go through the parse helper and look at the result: accepted() must hold before the
 * options are compared, while a refused list is judged by its error text. Refusals are rows of one
 * parameterised test, so a new one needs a row and no new test body.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The list starts with the first real argument: no program name goes in front.
CommandLine::Result parse(std::vector<std::string> arguments) {
    return CommandLine::parse(arguments);
}

TEST(CommandLine, NoArgumentsPlaysInTheDefaultWindow) {
    auto result = parse({});
    ASSERT_TRUE(result.accepted()) << result.error;
    EXPECT_EQ(result.options.windowSize(), (WindowSize{480, 800}));
    EXPECT_FALSE(result.options.headless);
    EXPECT_FALSE(result.options.seed);
    // An optional inside an optional: unset here means that --dpi was not given, which differs
    // from a given "none".
    EXPECT_FALSE(result.options.dpi);
    EXPECT_FALSE(result.options.resources.empty());
}

TEST(CommandLine, ReadsEveryOption) {
    // "-42" is taken as the seed's value in spite of its dash, and each --at belongs to the
    // --screenshot before it. With 90 frames counted from 0, 89 is the last one a screenshot may
    // ask for.
    auto result =
        parse({"--size",    "768x1024",    "--dpi",        "132,140",      "--seed",
               "-42",       "--save-file", "/tmp/save",    "--resources",  "/res",
               "--mute",    "--headless",  "--frames",     "90",           "--events",
               "in.events", "--record",    "out.events",   "--screenshot", "a.png",
               "--at",      "0",           "--screenshot", "b.png",        "--at",
               "89",        "--trace",     "--practice",   "zombies",      "--design-resolution"});
    ASSERT_TRUE(result.accepted()) << result.error;
    const auto& o = result.options;
    EXPECT_EQ(o.size, (WindowSize{768, 1024}));
    // Both layers must be filled before the double dereference below.
    ASSERT_TRUE(o.dpi && *o.dpi);
    EXPECT_FLOAT_EQ((*o.dpi)->x, 132);
    EXPECT_FLOAT_EQ((*o.dpi)->y, 140);
    EXPECT_EQ(o.seed, -42);
    EXPECT_EQ(o.saveFile, "/tmp/save");
    EXPECT_EQ(o.resources, "/res");
    EXPECT_TRUE(o.mute && o.headless && o.trace && o.designResolution);
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.eventsFile, "in.events");
    EXPECT_EQ(o.recordFile, "out.events");
    EXPECT_EQ(o.screenshots, (std::vector<ScreenshotRequest>{{"a.png", 0}, {"b.png", 89}}));
    EXPECT_EQ(o.practice, "zombies");
}

TEST(CommandLine, OneDensityValueServesBothAxesAndNoneMeansUnknown) {
    auto one = parse({"--dpi", "326"});
    ASSERT_TRUE(one.accepted() && one.options.dpi && *one.options.dpi);
    EXPECT_FLOAT_EQ((*one.options.dpi)->x, 326);
    EXPECT_FLOAT_EQ((*one.options.dpi)->y, 326);

    auto none = parse({"--dpi", "none"});
    ASSERT_TRUE(none.accepted() && none.options.dpi);
    // The outer optional is set and the inner one empty: density given, but unknown.
    EXPECT_FALSE(*none.options.dpi);
}

TEST(CommandLine, HelpIsAcceptedAndTheUsageNamesEveryOption) {
    auto result = parse({"--help"});
    // Help is a flag in an accepted result, not an error.
    ASSERT_TRUE(result.accepted());
    EXPECT_TRUE(result.options.help);
    for (const char* name : {"--size", "--dpi", "--seed", "--save-file", "--resources", "--mute",
                             "--headless", "--frames", "--events", "--record", "--screenshot",
                             "--at", "--trace", "--practice", "--design-resolution", "--help"}) {
        EXPECT_NE(CommandLine::usage().find(name), std::string::npos) << name;
    }
}

struct RefusedCase {
    std::vector<std::string> arguments;
    // Must not be empty, as an empty string is found in any text and the row would check nothing
    // about the reason.
    std::string reasonContains;
};

class RefusedArguments : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedArguments, GiveAReason) {
    auto result = parse(GetParam().arguments);
    EXPECT_FALSE(result.accepted());
    EXPECT_NE(result.error.find(GetParam().reasonContains), std::string::npos) << result.error;
}

// Some rows test a value at its edge: a zero width, a density with its second half missing, a seed
// too large to hold, an empty path. Others break a rule between options: --headless needs
// --frames, a --screenshot needs its own --at, and --no-draw needs --headless and allows no
// screenshot. With two screenshots and one --at, the --at goes to b.png, so the message names
// a.png. With 60 frames the last is 59, so --at 60 is past it.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedArguments,
    testing::Values(
        RefusedCase{{"--fullscreen"}, "unknown option \"--fullscreen\""},
        RefusedCase{{"extra"}, "unknown option"}, RefusedCase{{"--size"}, "--size needs a value"},
        RefusedCase{{"--size", "0x5"}, "bad size \"0x5\""},
        RefusedCase{{"--size", "abc"}, "bad size"}, RefusedCase{{"--size", "480x"}, "bad size"},
        RefusedCase{{"--size", "480x800x2"}, "bad size"},
        RefusedCase{{"--size", "-480x800"}, "bad size"}, RefusedCase{{"--dpi", "0"}, "bad density"},
        RefusedCase{{"--dpi", "160,"}, "bad density"}, RefusedCase{{"--dpi", "x"}, "bad density"},
        RefusedCase{{"--seed", "12.5"}, "bad seed"},
        RefusedCase{{"--seed", "99999999999999999999999"}, "bad seed"},
        RefusedCase{{"--headless"}, "--headless needs --frames"},
        RefusedCase{{"--headless", "--frames", "0"}, "bad frame count"},
        RefusedCase{{"--frames", "ten"}, "bad frame count"},
        RefusedCase{{"--at", "5"}, "does not follow a --screenshot"},
        RefusedCase{{"--screenshot", "a.png"}, "has no --at"},
        RefusedCase{{"--screenshot", "a.png", "--screenshot", "b.png", "--at", "1"},
                    "--screenshot a.png has no --at"},
        RefusedCase{{"--screenshot", "a.png", "--at", "1", "--at", "2"}, "does not follow"},
        RefusedCase{{"--screenshot", "a.png", "--at", "-1"}, "bad frame"},
        RefusedCase{{"--headless", "--frames", "60", "--screenshot", "a.png", "--at", "60"},
                    "past the last frame"},
        RefusedCase{{"--no-draw", "--frames", "60"}, "--no-draw needs --headless"},
        RefusedCase{
            {"--headless", "--no-draw", "--frames", "60", "--screenshot", "a.png", "--at", "5"},
            "--no-draw paints none"},
        RefusedCase{{"--save-file", ""}, "--save-file needs a PATH, not an empty one"},
        RefusedCase{{"--resources", ""}, "--resources needs a PATH"},
        RefusedCase{{"--events", ""}, "--events needs a PATH"},
        RefusedCase{{"--record", ""}, "--record needs a PATH"},
        RefusedCase{{"--verify-trace", ""}, "--verify-trace needs a PATH"},
        RefusedCase{{"--screenshot", "", "--at", "1"}, "--screenshot needs a PATH"}));

} // namespace
