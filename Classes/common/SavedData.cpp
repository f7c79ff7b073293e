#include "common/SavedData.h"

#include "common/Helpers.h"
#include "engine/FileWriter.h"
#include "engine/Platform.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
constexpr const char* LOG_TAG = "SavedData";

std::string configuredPath;
std::unique_ptr<SavedData>& instance() {
    static std::unique_ptr<SavedData> saved;
    return saved;
}

using Record = std::array<char, SavedData::FILE_SIZE>;

// The integers are stored in the machine's own byte order, as the file has always been.
void putInt(Record& record, size_t offset, int32_t value) {
    std::memcpy(record.data() + offset, &value, sizeof value);
}

int32_t getInt(const Record& record, size_t offset) {
    int32_t value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

// A record no run can have set (a damaged or foreign file) is no record.
int32_t sensibleRecord(int32_t stored) {
    return stored >= 0 && stored <= SavedData::LONGEST_RECORD ? stored : 0;
}
} // namespace

SavedData& SavedData::sharedSavedData() {
    std::unique_ptr<SavedData>& saved = instance();
    if (!saved) {
        saved.reset(new SavedData(getSaveFilename()));
        saved->load();
    }
    return *saved;
}

void SavedData::configure(const std::string& path) {
    configuredPath = path;
    instance().reset();
}

std::string SavedData::getSaveFilename() {
    if (!configuredPath.empty()) {
        return configuredPath;
    }
    return (std::filesystem::path(engine::Platform::services().userDataDirectory()) / "save")
        .string();
}

SavedData::SavedData(std::string path) : path_(std::move(path)) {}

// A run past what the clock shows is stored as the longest it shows, which
// the next start still reads as a record.
void SavedData::setChallengeModeRecord(int record) {
    record = std::min(record, LONGEST_RECORD);
    if (record <= challengeModeRecord) {
        return;
    }
    challengeModeRecord = record;
    save();
}

void SavedData::setMusicEnabled(bool enabled) {
    musicEnabled = enabled;
    updateMusic();
    save();
}

void SavedData::setSfxEnabled(bool enabled) {
    sfxEnabled = enabled;
    save();
}

// A missing, short or foreign file leaves the defaults for whatever it lacks.
void SavedData::load() {
    std::ifstream file(path_, std::ios::binary);
    Record record{};
    file.read(record.data(), record.size());
    std::streamsize length = file.gcount();
    if (length < 4 || getInt(record, 0) != FORMAT_VERSION) {
        return;
    }
    if (length >= 8) {
        reservedA = getInt(record, 4);
    }
    if (length >= 12) {
        reservedB = getInt(record, 8);
    }
    if (length >= 16) {
        challengeModeRecord = sensibleRecord(getInt(record, 12));
    }
    if (length >= 17) {
        musicEnabled = record[16] != 0;
    }
    if (length >= 18) {
        sfxEnabled = record[17] != 0;
    }
}

void SavedData::save() {
    std::string problem = writeFile();
    if (problem.empty() || writeFailureReported_) {
        return;
    }
    writeFailureReported_ = true;
    engine::Platform::log(engine::LogPriority::Warning, LOG_TAG,
                          "cannot write " + path_ + " (" + problem +
                              "); settings are kept until the game ends");
}

// A kill, a crash or a power cut mid-save leaves the old file whole.
std::string SavedData::writeFile() const {
    Record record{};
    putInt(record, 0, FORMAT_VERSION);
    putInt(record, 4, reservedA);
    putInt(record, 8, reservedB);
    putInt(record, 12, challengeModeRecord);
    record[16] = musicEnabled ? 1 : 0;
    record[17] = sfxEnabled ? 1 : 0;
    return engine::FileWriter::replaceDurably(path_, {record.data(), record.size()});
}
