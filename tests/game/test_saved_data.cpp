/*
 * Checks how settings and the challenge record are kept in the save file, byte by byte. Helpers
 * build the expected bytes, write them as the save file and read back what the game wrote.
 * SavedData is a shared object: configure() gives it a path, the next access loads the file, and a
 * setter that changes a value saves at once. The tests cover defaults, damaged or foreign content,
 * links and places that cannot be written.
 */
#include "GameTestEnvironment.h"
#include "common/SavedData.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A file that is missing or cannot be opened gives no bytes and no error, so comparing the result
// with a record also proves that the file exists.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // Old content is cut off first, so a shorter record leaves no tail of a longer one. Missing
    // folders are not created, and the caller has to make them.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

void appendInt(Bytes& bytes, int32_t value) {
    uint8_t raw[4];
    // Copies the integer in the machine's own byte order.
    std::memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

// Builds a whole save file: four integers at bytes 0, 4, 8 and 12, then the two switches at 16 and
// 17, 18 bytes in all. The switches are bytes, not bool, so that tests can write values other than
// 0 and 1.
Bytes record(int32_t version, int32_t a, int32_t b, int32_t best, uint8_t music, uint8_t sfx) {
    Bytes bytes;
    for (int32_t value : {version, a, b, best}) {
        appendInt(bytes, value);
    }
    bytes.push_back(music);
    bytes.push_back(sfx);
    return bytes;
}

class SavedDataTest : public ::testing::Test {
protected:
    SavedDataTest() : env({.loadSheets = false}) {}

    // Makes the shared object forget what it holds and load the file again; a test uses it to tell
    // saved values from remembered ones.
    SavedData& reload() {
        SavedData::configure(env.saveFile().string());
        return SavedData::sharedSavedData();
    }
    SavedData& loadFrom(const Bytes& bytes) {
        // The bytes must be in place before the reload, which reads them.
        writeFile(env.saveFile(), bytes);
        return reload();
    }

    // Other files whose names start with the save file's.
    std::vector<std::string> filesBesideTheSave() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(env.saveFile().parent_path())) {
            std::string name = entry.path().filename().string();
            // The added dot leaves out the save file itself and catches names such as save.tmp.
            if (name.starts_with(env.saveFile().filename().string() + ".")) {
                names.push_back(name);
            }
        }
        return names;
    }

    GameTestEnvironment env;
};

TEST_F(SavedDataTest, FirstLaunchUsesDefaultsAndWritesNothing) {
    SavedData& saved = SavedData::sharedSavedData();
    EXPECT_TRUE(saved.getMusicEnabled());
    EXPECT_TRUE(saved.getSfxEnabled());
    EXPECT_EQ(saved.getChallengeModeRecord(), 0);
    // Reading the defaults must not create a file; only a save does.
    EXPECT_FALSE(std::filesystem::exists(env.saveFile()));
}

TEST_F(SavedDataTest, TheFirstSaveWritesEighteenBytesOfVersionTwo) {
    SavedData::sharedSavedData().setChallengeModeRecord(136);
    EXPECT_EQ(readFile(env.saveFile()), record(2, 0, 0, 136, 1, 1));
    EXPECT_EQ(filesBesideTheSave(), std::vector<std::string>{}) << "no temporary file is left";
}

// Another game on the same save file writes its own temporary file beside
// it; this one must neither overwrite it nor rename it into place.
TEST_F(SavedDataTest, ATemporaryFileOfAnotherGameIsLeftAlone) {
    std::filesystem::path theirs = env.saveFile().string() + ".tmp";
    writeFile(theirs, {2, 0});
    SavedData::sharedSavedData().setChallengeModeRecord(136);
    EXPECT_EQ(readFile(env.saveFile()), record(2, 0, 0, 136, 1, 1));
    EXPECT_EQ(readFile(theirs), (Bytes{2, 0}));
    EXPECT_EQ(filesBesideTheSave(), std::vector<std::string>{"save.tmp"});
}

TEST_F(SavedDataTest, ALinkedSaveFileIsWrittenThroughTheLink) {
    std::filesystem::path kept = env.temporaryDirectory() / "kept" / "real.save";
    std::filesystem::create_directories(kept.parent_path());
    writeFile(kept, record(2, 0, 0, 5, 1, 1));
    std::filesystem::create_symlink(kept, env.saveFile());
    // A save that renamed a new file over the path would replace the link by a plain file. The
    // link must remain and the change, the last byte, must appear in the file it points to.
    reload().setSfxEnabled(false);
    EXPECT_TRUE(std::filesystem::is_symlink(env.saveFile()));
    EXPECT_EQ(readFile(kept), record(2, 0, 0, 5, 1, 0));
}

// The clock shows 98:59 at most; a record outside 0..98:59 is no record.
TEST_F(SavedDataTest, AStoredRecordTheClockCannotShowCountsAsNoRecord) {
    struct Case {
        int32_t stored;
        int shown;
    };
    // 98:59 is 98 * 60 + 59 = 5939 seconds, the largest value kept; 5940 would be 99:00 and counts
    // as none.
    for (Case c : {Case{-5, 0}, Case{5939, 5939}, Case{5940, 0}, Case{INT32_MIN, 0}}) {
        SavedData& saved = loadFrom(record(2, 7, 8, c.stored, 0, 1));
        EXPECT_EQ(saved.getChallengeModeRecord(), c.shown) << c.stored;
        EXPECT_FALSE(saved.getMusicEnabled()) << "the other fields are the file's";
        saved.setSfxEnabled(false);
        // Saving another setting writes the corrected record too, while the two integers before
        // it, 7 and 8, come through unchanged.
        EXPECT_EQ(readFile(env.saveFile()), record(2, 7, 8, c.shown, 0, 0)) << c.stored;
    }
}

TEST_F(SavedDataTest, ARunLongerThanTheClockShowsIsStoredAsTheLongestItShows) {
    // 7000 seconds are 116:40. The setter lowers them to 5939, since on loading a larger value
    // would count as no record at all.
    SavedData::sharedSavedData().setChallengeModeRecord(7000);
    EXPECT_EQ(reload().getChallengeModeRecord(), 5939);
}

TEST_F(SavedDataTest, EverySetterSavesAndTheValuesComeBack) {
    SavedData& saved = SavedData::sharedSavedData();
    saved.setMusicEnabled(false);
    saved.setSfxEnabled(false);
    saved.setChallengeModeRecord(77);
    // Everything is read back from the file here, after three separate saves.
    SavedData& again = reload();
    EXPECT_FALSE(again.getMusicEnabled());
    EXPECT_FALSE(again.getSfxEnabled());
    EXPECT_EQ(again.getChallengeModeRecord(), 77);
}

TEST_F(SavedDataTest, OnlyABetterRecordIsStoredAndAnEqualOneIsNotRewritten) {
    SavedData& saved = loadFrom(record(2, 0, 0, 50, 1, 1));
    // A marker the game would never write: if the file is rewritten it goes.
    writeFile(env.saveFile(), record(2, 0, 0, 50, 7, 1));
    // Neither an equal nor a lower time may touch the file, so the marker 7 survives both calls.
    // The better time, 51, writes the whole record from memory, and the marker becomes 1.
    saved.setChallengeModeRecord(50);
    saved.setChallengeModeRecord(49);
    EXPECT_EQ(readFile(env.saveFile()), record(2, 0, 0, 50, 7, 1));
    EXPECT_EQ(saved.getChallengeModeRecord(), 50);
    saved.setChallengeModeRecord(51);
    EXPECT_EQ(readFile(env.saveFile()), record(2, 0, 0, 51, 1, 1));
}

TEST_F(SavedDataTest, ForeignVersionsAreIgnoredAndReplacedOnTheNextSave) {
    // One version below and one above the current 2. Nothing of such a file is used, so the next
    // save also puts 0 where 5 and 6 stood.
    for (int32_t version : {1, 3}) {
        SavedData& saved = loadFrom(record(version, 5, 6, 900, 0, 0));
        EXPECT_TRUE(saved.getMusicEnabled()) << version;
        EXPECT_TRUE(saved.getSfxEnabled()) << version;
        EXPECT_EQ(saved.getChallengeModeRecord(), 0) << version;
        saved.setSfxEnabled(false);
        EXPECT_EQ(readFile(env.saveFile()), record(2, 0, 0, 0, 1, 0)) << version;
    }
}

TEST_F(SavedDataTest, ReservedFieldsSurviveEverySave) {
    // A negative number and the largest one fill all four bytes, so a field that was cut short or
    // rebuilt would show.
    SavedData& saved = loadFrom(record(2, -123456, 0x7fffffff, 10, 1, 1));
    saved.setMusicEnabled(false);
    saved.setChallengeModeRecord(11);
    EXPECT_EQ(readFile(env.saveFile()), record(2, -123456, 0x7fffffff, 11, 0, 1));
}

TEST_F(SavedDataTest, AnyNonZeroSwitchByteMeansOn) {
    SavedData& saved = loadFrom(record(2, 0, 0, 3, 2, 255));
    EXPECT_TRUE(saved.getMusicEnabled());
    EXPECT_TRUE(saved.getSfxEnabled());
}

TEST_F(SavedDataTest, AShortFileKeepsDefaultsForWhatItLacks) {
    struct Case {
        size_t length;
        int record;
        bool music;
    };
    // A field counts only when all its bytes are there. With 15 bytes the record lacks its last
    // byte and stays 0; with 16 it reads 42; the 17th byte adds the music switch, which is off.
    // The effects byte is missing in every case, so effects stay on.
    const Case cases[] = {{0, 0, true},  {3, 0, true},   {12, 0, true},
                          {15, 0, true}, {16, 42, true}, {17, 42, false}};
    for (const Case& c : cases) {
        Bytes bytes = record(2, 0, 0, 42, 0, 0);
        bytes.resize(c.length);
        SavedData& saved = loadFrom(bytes);
        EXPECT_EQ(saved.getChallengeModeRecord(), c.record) << c.length << " bytes";
        EXPECT_EQ(saved.getMusicEnabled(), c.music) << c.length << " bytes";
        EXPECT_TRUE(saved.getSfxEnabled()) << c.length << " bytes";
    }
}

TEST_F(SavedDataTest, TheDefaultPathIsInTheUserDataFolderWhichIsCreated) {
    SavedData::configure("");
    std::string path = SavedData::getSaveFilename();
    EXPECT_EQ(path, (env.temporaryDirectory() / "userdata" / "save").string());
    SavedData::sharedSavedData().setMusicEnabled(false);
    // The read succeeds only if the save made the folder it needed.
    EXPECT_EQ(readFile(path), record(2, 0, 0, 0, 0, 1));
}

TEST_F(SavedDataTest, AnUnwritablePlaceKeepsSettingsInMemoryWithOneLogLine) {
    // A folder that is a plain file cannot be made or written into, even by root.
    writeFile(env.temporaryDirectory() / "blocker", {1});
    std::filesystem::path target = env.temporaryDirectory() / "blocker" / "save";
    SavedData::configure(target.string());
    SavedData& saved = SavedData::sharedSavedData();
    // Three setters mean three failing saves. The values must still hold in memory, and the
    // failure must be logged once and not for each attempt.
    saved.setMusicEnabled(false);
    saved.setChallengeModeRecord(12);
    saved.setSfxEnabled(false);

    EXPECT_FALSE(saved.getMusicEnabled());
    EXPECT_FALSE(saved.getSfxEnabled());
    EXPECT_EQ(saved.getChallengeModeRecord(), 12);
    EXPECT_FALSE(std::filesystem::exists(target));
    int saveLines = 0;
    for (const std::string& line : env.logLines()) {
        // The comparison adds 1 for a log line that names the target path and 0 for any other.
        saveLines += line.find(target.string()) != std::string::npos;
    }
    EXPECT_EQ(saveLines, 1);
}

} // namespace
