/*
 * Checks the text form of input events: an optional header on the first line, then one event per
 * line, led by its frame. Tests on content go through readText, which parses a string under the
 * fixed name play.events, so that whole error messages can be compared; those on real paths use
 * load. errorOf and loadErrorOf turn the exception into its text, or into "no error" when reading
 * succeeds.
 */
#include "EventScript.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

EventScript readText(const std::string& text) {
    std::istringstream input(text);
    return EventScript::read(input, "play.events");
}

std::string errorOf(const std::string& text) {
    try {
        readText(text);
    } catch (const EventScriptError& error) {
        return error.what();
    }
    return "no error";
}

// Only EventScriptError is caught; an exception of another type passes through and fails the test.
std::string loadErrorOf(const std::string& path) {
    try {
        EventScript::load(path);
    } catch (const EventScriptError& error) {
        return error.what();
    }
    return "no error";
}

InputEvent at(long frame, InputEvent event) {
    event.frame = frame;
    return event;
}

TEST(EventScript, WrittenEventsReadBackExactly) {
    // Some values need their full digits: -1.0000000000000002 is the double next to -1 and would
    // come back as -1 if written with fewer than 17 significant digits. Events may share a frame,
    // as at 0 and 4.
    std::vector<InputEvent> events{
        at(0, InputEvent::touch(InputKind::TouchBegan, 0, 120.25f, 3.1f)),
        at(0, InputEvent::touch(InputKind::TouchMoved, 0, 1e-7f, 799.999f)),
        at(4, InputEvent::touch(InputKind::TouchEnded, 12, 0, 800)),
        at(4, InputEvent::accel(0.1, -0.7071067811865476, -1.0000000000000002)),
        at(9, InputEvent::simple(InputKind::Back)),
        at(30, InputEvent::simple(InputKind::Background)),
        at(31, InputEvent::simple(InputKind::Foreground)),
    };
    EventScript::Header header{7, WindowSize{320, 480}, engine::ScreenDensity{132.5f, 160}};
    std::string text = EventScript::formatHeader(header) + "\n";
    for (const auto& event : events) {
        text += EventScript::formatEvent(event) + "\n";
    }

    auto script = readText(text);
    EXPECT_EQ(script.events(), events);
    EXPECT_EQ(script.header(), header);
}

TEST(EventScript, ReadsTheHandWrittenForm) {
    // Comments, blank lines, runs of spaces and a carriage return before the line break are all
    // skipped. The first line is an ordinary comment, so there is no header.
    auto script = readText("# a tap in the middle\n"
                           "\n"
                           "   \t\n"
                           "10 touch-began 1 240 400.5\r\n"
                           "  # indented comment\n"
                           "12   touch-ended  1 240 400.5\n");
    EXPECT_FALSE(script.header());
    EXPECT_EQ(script.events(),
              (std::vector<InputEvent>{
                  at(10, InputEvent::touch(InputKind::TouchBegan, 1, 240, 400.5f)),
                  at(12, InputEvent::touch(InputKind::TouchEnded, 1, 240, 400.5f))}));
}

TEST(EventScript, HeaderFieldsAreEachOptionalAndNoneIsAnUnknownDensity) {
    auto script = readText("# tumbletop-events 1 dpi=none seed=3\n");
    ASSERT_TRUE(script.header());
    EXPECT_EQ(script.header()->seed, 3);
    EXPECT_FALSE(script.header()->size);
    // Set outside, empty inside: the density was given as none, whereas the missing size is not
    // set at all.
    ASSERT_TRUE(script.header()->dpi);
    EXPECT_FALSE(*script.header()->dpi);
}

TEST(EventScript, AHeaderAfterTheFirstLineIsAComment) {
    auto script = readText("\n# tumbletop-events 1 seed=3\n");
    EXPECT_FALSE(script.header());
}

struct BadLine {
    std::string text;
    // Compared whole, so it carries the file name and the line number as well.
    std::string message;
};

class MalformedEvents : public testing::TestWithParam<BadLine> {};

TEST_P(MalformedEvents, NameTheFileAndLine) {
    EXPECT_EQ(errorOf(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    EventScript, MalformedEvents,
    testing::Values(
        BadLine{"# ok\n3 wiggle\n", "events play.events:2: unknown event \"wiggle\""},
        BadLine{"3 touch-began 1 2\n", "events play.events:1: touch-began takes 3 values, not 2"},
        BadLine{"3 back now\n", "events play.events:1: back takes 0 values, not 1"},
        BadLine{"3 accel 0 x 1\n", "events play.events:1: bad number \"x\""},
        BadLine{"3 accel 0 nan 1\n", "events play.events:1: bad number \"nan\""},
        BadLine{"three back\n", "events play.events:1: bad frame \"three\""},
        BadLine{"-1 back\n", "events play.events:1: bad frame \"-1\""},
        BadLine{"4\n", "events play.events:1: expected \"FRAME KIND ARGS\""},
        BadLine{"1 touch-began -1 0 0\n", "events play.events:1: bad touch id \"-1\""},
        BadLine{"1 touch-began 1.5 0 0\n", "events play.events:1: bad touch id \"1.5\""},
        BadLine{"5 back\n\n5 back\n4 back\n",
                "events play.events:4: frame 4 is before the previous event's frame 5"},
        BadLine{"# tumbletop-events 2 seed=1\n",
                "events play.events:1: unsupported header version (expected \"# tumbletop-events "
                "1\")"},
        BadLine{"# tumbletop-events 1 size=0x4\n", "events play.events:1: bad size \"0x4\""},
        BadLine{"# tumbletop-events 1 speed=3\n",
                "events play.events:1: unknown header field \"speed=3\""},
        BadLine{"1 back\n" + std::string(5000, '\0'),
                "events play.events:2: line longer than 4096 characters"},
        BadLine{"1 back\n1 back" + std::string(4091, ' ') + "\n",
                "events play.events:2: line longer than 4096 characters"}));

TEST(EventScript, ALineOfTheLongestLengthIsRead) {
    // 6 + 4090 = 4096 characters, exactly the limit; the last line needs no line break to count as
    // an event.
    auto script = readText("1 back" + std::string(4090, ' ') + "\n2 back");
    EXPECT_EQ(script.events().size(), 2u);
}

// A folder opens and reads as an empty file; /dev/zero reads forever without a line break.
TEST(EventScript, AFolderOrAnEndlessFileIsAnErrorNamingIt) {
    EXPECT_EQ(loadErrorOf("/tmp"), "events /tmp: is a folder, not a file");
    // The length limit is what ends this read, before the first line is complete.
    EXPECT_EQ(loadErrorOf("/dev/zero"), "events /dev/zero:1: line longer than 4096 characters");
}

TEST(EventScript, AMissingFileIsAnError) {
    EXPECT_THROW(EventScript::load("/nonexistent/play.events"), EventScriptError);
}

} // namespace
