/*
 * Runs the built program through the shell and judges it from outside, by its exit code, its
 * captured output and the files it writes. run() keeps both output texts in the fixture, where
 * each call replaces those of the one before. The tests cover screenshots, recording and replay,
 * output cut off by a file size limit, refused arguments and the traces of practice rounds. They
 * expect code 2 for arguments or events that are refused, and 1 when output cannot be written or a
 * trace cannot be read.
 */
#include "PngSize.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class HeadlessRun : public testing::Test {
protected:
    // CTest runs each test in its own process at the same time as the others,
    // so every test keeps its files apart.
    std::string file(const std::string& name) {
        // The name depends only on the test, the process and `name`, so repeated calls within a
        // test give the same path.
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        return testing::TempDir() + "headless_" + test->name() + "_" + std::to_string(getpid()) +
               "_" + name;
    }

    // Runs tumbletop with `arguments`; returns its exit code, keeps its output.
    int run(const std::string& arguments) {
        // The shell reads this text as it stands, so `arguments` must already carry any quoting it
        // needs.
        std::string command = std::string(TUMBLETOP_EXECUTABLE) + " " + arguments + " >" +
                              file("stdout.txt") + " 2>" + file("stderr.txt");
        int status = std::system(command.c_str());
        stdoutText = readFile(file("stdout.txt"));
        stderrText = readFile(file("stderr.txt"));
        // system() returns a wait status, which has to be unpacked. The -1 for a shell that did
        // not exit normally matches no code the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // As run(), with no file of the game's growing past `bytes`, as on a disk
    // that fills up: writes beyond it fail with "File too large".
    int runOnAFullDisk(const std::string& arguments, rlim_t bytes) {
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit full = unlimited;
        // Only the soft limit is lowered; the hard one stays, so the old value can be put back
        // without privileges.
        full.rlim_cur = bytes;
        // By default SIGXFSZ kills a process that writes past the limit. An ignored signal stays
        // ignored across fork and exec, so the game sees a failed write instead and can report it.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
        // The limit is inherited too, and it counts for each file. The captured stdout.txt and
        // stderr.txt fall under it as well, so the messages a test looks for must fit within
        // `bytes`.
        int exitCode = run(arguments);
        // Put back at once, since the limit also binds the test process and whatever it writes
        // next.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, oldHandler);
        return exitCode;
    }

    static std::string readFile(const std::string& path) {
        // Binary mode keeps the bytes of PNG files as they are, so two pictures can be compared as
        // strings.
        std::ifstream input(path, std::ios::binary);
        std::ostringstream content;
        content << input.rdbuf();
        return content.str();
    }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game is run on it.
    void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

    std::string stdoutText;
    std::string stderrText;
};

// Each line is a frame, a kind of event and its values; a touch gives its id, x and y. The last
// event is at frame 31, within the 40 frames the tests play.
const char* const TAPS = "5 touch-began 0 100 200\n"
                         "9 touch-moved 0 150 250.5\n"
                         "12 touch-ended 0 150 250.5\n"
                         "20 accel 0.3 -0.6 -0.7\n"
                         "30 touch-began 1 400 700\n"
                         "31 touch-ended 1 400 700\n";

TEST_F(HeadlessRun, ScreenshotOfTheLastFrameHasTheWindowSize) {
    // A picture left over from an earlier run must not pass for this one's.
    std::remove(file("last.png").c_str());
    // Sixty frames are numbered 0 to 59, so 59 is the last.
    ASSERT_EQ(run("--headless --frames 60 --seed 1 --screenshot " + file("last.png") + " --at 59"),
              0)
        << stderrText;
    EXPECT_EQ(pngSize(file("last.png")), std::make_pair(480, 800));
}

TEST_F(HeadlessRun, SameSeedAndEventsGiveIdenticalScreenshots) {
    write(file("taps.events"), TAPS);
    std::string common =
        "--headless --frames 40 --seed 77 --events " + file("taps.events") + " --screenshot ";
    ASSERT_EQ(run(common + file("first.png") + " --at 39"), 0) << stderrText;
    ASSERT_EQ(run(common + file("second.png") + " --at 39"), 0) << stderrText;
    std::string first = readFile(file("first.png"));
    // A file that cannot be read gives an empty text, and two missing pictures would otherwise
    // count as identical.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, readFile(file("second.png")));
}

TEST_F(HeadlessRun, ARecordingReplaysWithTheSeedAndSizeOfItsHeader) {
    write(file("taps.events"), TAPS);
    ASSERT_EQ(run("--headless --frames 40 --seed 9 --size 320x480 --dpi 200 --events " +
                  file("taps.events") + " --record " + file("recorded.events") + " --screenshot " +
                  file("played.png") + " --at 39"),
              0)
        << stderrText;
    std::string recording = readFile(file("recorded.events"));
    // The single --dpi value is recorded for both axes, as 200,200.
    EXPECT_EQ(recording.substr(0, recording.find('\n')),
              "# tumbletop-events 1 seed=9 size=320x480 dpi=200,200");

    // No seed, size or dpi is given here, so they have to come from the recording's header.
    ASSERT_EQ(run("--headless --frames 40 --events " + file("recorded.events") + " --screenshot " +
                  file("replayed.png") + " --at 39"),
              0)
        << stderrText;
    EXPECT_EQ(pngSize(file("replayed.png")), std::make_pair(320, 480));
    EXPECT_EQ(readFile(file("played.png")), readFile(file("replayed.png")));
}

TEST_F(HeadlessRun, AScreenshotCutOffByAFullDiskFailsTheRunAndSaysWhy) {
    ASSERT_EQ(
        runOnAFullDisk("--headless --frames 2 --screenshot " + file("cut.png") + " --at 1", 1000),
        1);
    EXPECT_NE(stderrText.find("cannot write the screenshot " + file("cut.png")), std::string::npos)
        << stderrText;
    EXPECT_NE(stderrText.find("File too large"), std::string::npos) << stderrText;
}

TEST_F(HeadlessRun, ARecordingCutOffByAFullDiskFailsTheRunAndSaysWhy) {
    std::string events;
    // The 200 lines come to 4890 bytes, so a recording of the same events runs well past the limit
    // of 1000.
    for (int frame = 0; frame < 200; ++frame) {
        events += std::to_string(frame) + " accel 0.25 -0.7 -0.7\n";
    }
    // Written before the limit is in force, so the input itself is whole.
    write(file("tilts.events"), events);
    ASSERT_EQ(runOnAFullDisk("--headless --frames 200 --events " + file("tilts.events") +
                                 " --record " + file("cut.events"),
                             1000),
              1);
    EXPECT_NE(stderrText.find("record " + file("cut.events") + ": cannot write: File too large"),
              std::string::npos)
        << stderrText;
}

TEST_F(HeadlessRun, RefusedArgumentsPrintTheUsageAndExitWithTwo) {
    EXPECT_EQ(run("--headless --frames 5 --wobble"), 2);
    EXPECT_NE(stderrText.find("unknown option \"--wobble\""), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("usage: tumbletop"), std::string::npos) << stderrText;
}

TEST_F(HeadlessRun, AMalformedEventsFileNamesItsLineAndExitsWithTwo) {
    write(file("bad.events"), "# fine\n3 touch-began 0 1\n");
    EXPECT_EQ(run("--headless --frames 5 --events " + file("bad.events")), 2);
    EXPECT_NE(
        stderrText.find("events " + file("bad.events") + ":2: touch-began takes 3 values, not 2"),
        std::string::npos)
        << stderrText;
}

// A folder opens and reads as an empty file, which must not pass for one.
TEST_F(HeadlessRun, AFolderGivenForAFileIsAnErrorNamingIt) {
    std::string folder = testing::TempDir();
    EXPECT_EQ(run("--headless --frames 5 --events " + folder), 2);
    EXPECT_NE(stderrText.find("events " + folder + ": is a folder"), std::string::npos)
        << stderrText;
    EXPECT_EQ(run("--headless --frames 5 --verify-trace " + folder), 1);
    EXPECT_NE(stderrText.find("cannot read the trace " + folder + ": it is a folder"),
              std::string::npos)
        << stderrText;
}

TEST_F(HeadlessRun, HelpExitsWithZero) {
    EXPECT_EQ(run("--help"), 0);
}

TEST_F(HeadlessRun, PracticeListPrintsTheCatalogue) {
    EXPECT_EQ(run("--practice list"), 0) << stderrText;
    // The match takes in the padding before the number and the end of the line, so it checks the
    // layout of the row too.
    EXPECT_NE(stdoutText.find(" 6  zombies\n"), std::string::npos) << stdoutText;
}

TEST_F(HeadlessRun, PracticeOfAnUnknownMinigameIsAUsageError) {
    EXPECT_EQ(run("--practice nessie --headless --frames 5"), 2);
    EXPECT_NE(stderrText.find("no minigame is called \"nessie\"; the minigames: invaders (0),"),
              std::string::npos)
        << stderrText;
}

// The null renderer and drawing at design resolution change nothing the
// game does: the same input gives the same trace, checksums included.
TEST_F(HeadlessRun, HowTheSceneIsDrawnChangesNothingTheGameDoes) {
    write(file("taps.events"), TAPS);
    const std::string game = "--practice island --headless --frames 600 --seed 5 --trace "
                             "--checksum-every 20 --events " +
                             file("taps.events");
    ASSERT_EQ(run(game), 0) << stderrText;
    // A copy, because each later run() overwrites stdoutText.
    const std::string drawn = stdoutText;
    // Without a checksum in them the traces could agree while the game's state differed.
    EXPECT_NE(drawn.find("checksum"), std::string::npos);
    for (const char* drawing : {" --no-draw", " --design-resolution"}) {
        ASSERT_EQ(run(game + drawing), 0) << drawing << stderrText;
        EXPECT_EQ(stdoutText, drawn) << drawing;
    }
}

// One round in one box: the island starts once its banner is over and fails
// with no finger in its stream; the back key then ends the run early.
TEST_F(HeadlessRun, PracticeTracesItsRoundsAndTheBackKeyLeaves) {
    // The back key comes at frame 600 of 900, and checksums fall on every hundredth frame: the one
    // at 600 is still traced, the one at 700 must not be.
    write(file("back.events"), "600 back\n");
    ASSERT_EQ(run("--practice island --headless --frames 900 --seed 3 --trace "
                  "--checksum-every 100 --events " +
                  file("back.events")),
              0)
        << stderrText;
    EXPECT_EQ(stdoutText.substr(0, stdoutText.find('\n')), "0 scene PracticeMultiGame");
    EXPECT_NE(stdoutText.find(" start box=0 index=16 MinigameIsland\n"), std::string::npos)
        << stdoutText;
    EXPECT_NE(stdoutText.find(" result box=0 failure\n"), std::string::npos) << stdoutText;
    // The newline in front ties the number to the start of a line.
    EXPECT_NE(stdoutText.find("\n600 checksum"), std::string::npos) << stdoutText;
    EXPECT_EQ(stdoutText.find("\n700 checksum"), std::string::npos) << stdoutText;
}

} // namespace
