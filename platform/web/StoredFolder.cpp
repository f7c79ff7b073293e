/*
 * Copies files between a folder and the browser's key-value storage, with base64 text as the
 * stored form. Both restore and storeChanges rely on scan, which compares each file's version with
 * the one noted in stored_. Restoring must come first, since it creates the folder and notes the
 * versions that later calls compare against. A file that cannot be restored or stored is logged
 * and the others still get their turn.
 */
#include "StoredFolder.h"

#include "Base64.h"
#include "BrowserPage.h"
#include "engine/FileWriter.h"
#include "engine/Platform.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// What tells one save from the next: a replaced file is a new file.
std::optional<struct stat> statusOf(const fs::path& path) {
    struct stat status {};
    // Directories and other entries that are not regular files count as having no status, so scan
    // passes over them.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return status;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void warn(const std::string& message) {
    engine::Platform::log(engine::LogPriority::Warning, "storage", message);
}

} // namespace

StoredFolder::StoredFolder(std::string folder, std::string keyPrefix)
    : folder_(std::move(folder)), keyPrefix_(std::move(keyPrefix)) {}

void StoredFolder::restore() {
    std::error_code error;
    fs::create_directories(folder_, error);
    for (const std::string& key : BrowserPage::storedKeys(keyPrefix_)) {
        std::string name = key.substr(keyPrefix_.size());
        std::optional<std::string> value = BrowserPage::storedValue(key);
        std::optional<std::string> bytes = value ? Base64::decode(*value) : std::nullopt;
        // A name with a slash would not be a file directly inside the folder, the only place scan
        // looks.
        if (name.empty() || name.find('/') != std::string::npos || !bytes) {
            warn("the stored " + key + " is damaged; it is left out");
            continue;
        }
        fs::path path = fs::path(folder_) / name;
        std::string problem = engine::FileWriter::replaceDurably(path.string(), *bytes);
        if (!problem.empty()) {
            warn("cannot restore " + path.string() + ": " + problem);
        }
    }
    // What was just restored is what the storage holds.
    scan(false);
}

void StoredFolder::storeChanges() {
    scan(true);
}

void StoredFolder::scan(bool storeChanged) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder_, error)) {
        std::optional<struct stat> status = statusOf(entry.path());
        if (!status) {
            continue;
        }
        // The time is joined into nanoseconds: 5 s and 20 ns become 5000000020. The inode can tell
        // a replacement from the old file even when size and time agree.
        Version version{status->st_ino,
                        static_cast<long long>(status->st_mtim.tv_sec) * 1000000000LL +
                            status->st_mtim.tv_nsec,
                        status->st_size};
        std::string name = entry.path().filename().string();
        auto known = stored_.find(name);
        if (known != stored_.end() && known->second == version) {
            continue;
        }
        if (storeChanged) {
            store(name);
        }
        // Noted even when the storage refused the file, so the write and its warning come again
        // only after the next change, not on every call.
        stored_[name] = version;
    }
}

void StoredFolder::store(const std::string& name) {
    if (!BrowserPage::store(keyPrefix_ + name,
                            Base64::encode(contentsOf(fs::path(folder_) / name)))) {
        warn("the browser's storage refused " + name + "; it is kept until the page closes");
    }
}
