// The built game with parts of its world broken: a resource folder missing a
// sheet, a sound and the music, and a save file that cannot be written.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path OUTPUT = FAULTS_OUTPUT_DIR;
const fs::path REPLAYS = REPLAYS_DIR;

// exitCode takes whatever std::system returns, which on POSIX is a wait status and not the bare
// exit code. Only a comparison with 0, a normal and successful end, is meaningful.
struct GameRun {
    int exitCode = -1;
    std::vector<std::string> trace;
    std::vector<std::string> log;

    // The words must follow a space, so a match at the very start of a line does not count. The
    // end is left open: "start box=" matches whatever value comes after it.
    bool traced(const std::string& words) const {
        return std::any_of(trace.begin(), trace.end(), [&](const std::string& line) {
            return line.find(" " + words) != std::string::npos;
        });
    }
    // Counts lines, not mentions: a line that names the file twice adds one.
    int logLinesNaming(const std::string& file) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(file) != std::string::npos;
        }));
    }
};

// A file that cannot be opened gives an empty list and no error, so the mistake shows up in the
// expectations on the trace or log.
std::vector<std::string> lines(const fs::path& file) {
    std::ifstream stream(file);
    std::vector<std::string> read;
    for (std::string line; std::getline(stream, line);) {
        read.push_back(line);
    }
    return read;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Standard output becomes NAME.trace and standard error NAME.log. Both are overwritten by the next
// run of the same name, so runs that are compared need different names. Seed and window size are
// fixed to keep runs comparable.
GameRun runGame(const std::string& name, const std::string& arguments) {
    fs::path out = OUTPUT / (name + ".trace");
    fs::path err = OUTPUT / (name + ".log");
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                          std::string(TUMBLETOP_EXECUTABLE) + " --seed 7 --size 480x800 " +
                          arguments + " --trace >" + out.string() + " 2>" + err.string();
    GameRun run;
    run.exitCode = std::system(command.c_str());
    run.trace = lines(out);
    run.log = lines(err);
    return run;
}

// In a window (the dummy video and sound drivers), because only a real sound
// device loads the sound files; the window runs at 30 frames a second.
TEST(Faults, GameWithoutASheetASoundAndTheMusicStillPlays) {
    fs::path resources = OUTPUT / "resources-missing";
    // Without this, the files left by an earlier run would make fs::copy fail, as it does not
    // overwrite by default.
    fs::remove_all(resources);
    fs::copy(TUMBLETOP_RESOURCE_DIR, resources, fs::copy_options::recursive);
    const std::vector<std::string> missing{"textures02.plist", "tap_to_start.wav", "music.ogg"};
    for (const std::string& file : missing) {
        // fs::remove returns false if there was nothing to remove, so a renamed resource stops the
        // test here instead of leaving it with nothing missing.
        ASSERT_TRUE(fs::remove(resources / file)) << file;
    }
    fs::remove(OUTPUT / "missing.save");
    GameRun run =
        runGame("missing", "--frames 700 --resources " + resources.string() + " --save-file " +
                               (OUTPUT / "missing.save").string() + " --events " +
                               (REPLAYS / "one_player_game_over.events").string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.traced("scene MenuScreen"));
    EXPECT_TRUE(run.traced("scene OnePlayerMultiGame"));
    EXPECT_TRUE(run.traced("start box=")) << "the challenge run has started";
    for (const std::string& file : missing) {
        EXPECT_EQ(run.logLinesNaming(file), 1) << file;
    }
}

// Opens the sound popup, switches the music off (or only looks, without
// `toggle`), closes the popup and opens it again for a picture.
GameRun runSoundPopup(const std::string& name, const fs::path& saveFile, bool toggle) {
    fs::path events = OUTPUT / (name + ".events");
    // The stream is a temporary, closed at the end of this statement, so the events are on disk
    // before the game starts. Without `toggle` only the tap at 600 is left out; the others keep
    // their times, and the picture at 719 shows the same moment in each run.
    std::ofstream(events) << "560 touch-began 0 399 33\n561 touch-ended 0 399 33\n"
                          << (toggle ? "600 touch-began 0 273 96\n601 touch-ended 0 273 96\n" : "")
                          << "640 touch-began 0 240 400\n641 touch-ended 0 240 400\n"
                          << "700 touch-began 0 399 33\n701 touch-ended 0 399 33\n";
    return runGame(name, "--headless --frames 720 --resources " TUMBLETOP_RESOURCE_DIR
                         " --save-file " +
                             saveFile.string() + " --events " + events.string() + " --screenshot " +
                             (OUTPUT / (name + ".png")).string() + " --at 719");
}

TEST(Faults, UnwritableSaveFileKeepsTheMusicSettingForTheSession) {
    fs::path notAFolder = OUTPUT / "not-a-folder";
    // A path below a regular file cannot be created, whatever the user's permissions are.
    std::ofstream(notAFolder) << "a file where the save file's folder should be";
    fs::path writable = OUTPUT / "writable.save";
    fs::remove(writable);

    GameRun unwritable = runSoundPopup("unwritable", notAFolder / "save", true);
    GameRun saved = runSoundPopup("writable", writable, true);
    GameRun untouched = runSoundPopup("untouched", OUTPUT / "untouched.save", false);
    ASSERT_EQ(unwritable.exitCode, 0);
    ASSERT_EQ(saved.exitCode, 0);
    ASSERT_EQ(untouched.exitCode, 0);

    EXPECT_EQ(unwritable.logLinesNaming("cannot write"), 1);
    std::string savedBytes = fileBytes(writable);
    // Must stop the test on failure: a missing file reads as an empty string, and the next line
    // indexes byte 16.
    ASSERT_EQ(savedBytes.size(), 18u);
    EXPECT_EQ(savedBytes[16], 0) << "the music is off in the file that could be written";
    std::string reopened = fileBytes(OUTPUT / "unwritable.png");
    EXPECT_EQ(reopened, fileBytes(OUTPUT / "writable.png"))
        << "the reopened popup shows the music off, as with a save file that works";
    // The equality above would also hold if the tap changed nothing on screen; differing from the
    // untouched run rules that out.
    EXPECT_NE(reopened, fileBytes(OUTPUT / "untouched.png"));
}

} // namespace
