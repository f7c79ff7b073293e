/*
 * Writes bytes through a POSIX descriptor and keeps the text of the first failure, which makes
 * later writes and syncs return false at once. Durable replacement uses the same object on a
 * temporary file beside the target: write, sync and close must all succeed before the rename, so
 * the old bytes stay in place until the new ones are complete.
 */
#include "FileWriter.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr int NEW_FILE_MODE = 0666;
// Far more than any sensible chain; a loop of links ends here.
constexpr int MOST_LINKS_FOLLOWED = 40;

std::string lastError() {
    return std::strerror(errno);
}

fs::path followLinks(fs::path path) {
    std::error_code error;
    for (int hop = 0; hop < MOST_LINKS_FOLLOWED && fs::is_symlink(path, error); ++hop) {
        fs::path target = fs::read_symlink(path, error);
        if (error) {
            break;
        }
        // A relative link is resolved against the folder holding the link, not the working folder:
        // saves/now pointing to a.dat gives saves/a.dat.
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

// The process id keeps two games apart, the count and the clock one game's
// successive saves; O_EXCL refuses the name should it ever be taken anyway.
std::string unusedNameBeside(const fs::path& target) {
    static std::atomic<long> count{0};
    long ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return target.string() + "." + std::to_string(static_cast<long>(getpid())) + "-" +
           std::to_string(count++) + "-" + std::to_string(ticks) + ".tmp";
}

// A new file gets the user's usual permissions, a replaced one keeps its own.
void keepPermissions(int descriptor, const fs::path& target) {
    struct stat status {};
    if (stat(target.c_str(), &status) == 0) {
        // The mask drops the file type bits and keeps the permission bits. Unlike the mode given
        // to open, fchmod is not narrowed by the umask.
        fchmod(descriptor, status.st_mode & 07777);
    }
}

std::string syncFolder(const fs::path& folder) {
    int descriptor =
        open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return "cannot open the folder: " + lastError();
    }
    // Some file systems cannot sync a folder, and say so with EINVAL.
    bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    // The message is built before the descriptor is closed, since close may overwrite errno.
    std::string problem = synced ? "" : "cannot sync the folder: " + lastError();
    ::close(descriptor);
    return problem;
}

} // namespace

FileWriter::FileWriter(const std::string& path)
    : FileWriter(path, O_WRONLY | O_CREAT | O_TRUNC, NEW_FILE_MODE) {}

FileWriter::FileWriter(const std::string& path, int openFlags, int mode)
    : descriptor_(open(path.c_str(), openFlags | O_CLOEXEC, mode)) {
    if (descriptor_ < 0) {
        problem_ = "cannot open: " + lastError();
    }
}

FileWriter::~FileWriter() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

// Reads errno, so it must directly follow the failed call. Only the first problem is kept; always
// returning false lets callers return its result.
bool FileWriter::fail(const std::string& what) {
    if (problem_.empty()) {
        problem_ = what + ": " + lastError();
    }
    return false;
}

bool FileWriter::write(std::string_view bytes) {
    if (!problem_.empty()) {
        return false;
    }
    // A write may take only part of the bytes: if 4 of 10 are accepted, the loop goes on with the
    // remaining 6. An interrupted call is simply repeated.
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return fail("cannot write");
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool FileWriter::sync() {
    if (!problem_.empty()) {
        return false;
    }
    return fsync(descriptor_) == 0 || fail("cannot sync");
}

bool FileWriter::close() {
    if (descriptor_ < 0) {
        return problem_.empty();
    }
    int closed = ::close(descriptor_);
    // Cleared even when the close failed, so that neither the destructor nor a second call closes
    // a descriptor number that may by then belong to another file.
    descriptor_ = -1;
    return (closed == 0 || fail("cannot close")) && problem_.empty();
}

std::string FileWriter::replaceDurably(const std::string& path, std::string_view bytes) {
    fs::path target = followLinks(path);
    std::error_code error;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), error);
    }
    std::string temporary = unusedNameBeside(target);
    FileWriter file(temporary, O_WRONLY | O_CREAT | O_EXCL, NEW_FILE_MODE);
    if (!file.problem().empty()) {
        return file.problem();
    }
    keepPermissions(file.descriptor_, target);
    bool written = file.write(bytes) && file.sync();
    // The close comes first in the condition so that it runs even after a failed write, before the
    // temporary is removed.
    if (!file.close() || !written) {
        fs::remove(temporary, error);
        return file.problem();
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return "cannot rename into place: " + error.message();
    }
    // The new bytes are already in place here; a problem returned now concerns only whether the
    // rename survives a power cut.
    return syncFolder(target.parent_path());
}

} // namespace engine
