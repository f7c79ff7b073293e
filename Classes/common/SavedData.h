#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The player's settings and best time, kept in an 18-byte file that is
// rewritten whole after every change.
class SavedData {
public:
    static constexpr int32_t FORMAT_VERSION = 2;
    static constexpr int FILE_SIZE = 18;
    // 98:59, the most the game clock shows.
    static constexpr int32_t LONGEST_RECORD = 5939;

    // The one instance, loaded from the save file on first use.
    static SavedData& sharedSavedData();
    // Chooses the save file (empty: "save" in the per-user data folder) and
    // drops the loaded instance, so the next use reads that file.
    static void configure(const std::string& path);
    static std::string getSaveFilename();

    int getChallengeModeRecord() const { return challengeModeRecord; }
    // Only a better (greater) record is stored.
    void setChallengeModeRecord(int record);
    bool getMusicEnabled() const { return musicEnabled; }
    // Starts or stops the music at once.
    void setMusicEnabled(bool enabled);
    bool getSfxEnabled() const { return sfxEnabled; }
    // Effects already sounding go on.
    void setSfxEnabled(bool enabled);

private:
    explicit SavedData(std::string path);
    void load();
    void save();
    // What kept the file from being written, or nothing.
    std::string writeFile() const;

    std::string path_;
    bool writeFailureReported_ = false;
    int32_t reservedA = 0;
    int32_t reservedB = 0;
    int32_t challengeModeRecord = 0;
    bool musicEnabled = true;
    bool sfxEnabled = true;
};
