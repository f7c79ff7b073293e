#pragma once

#include <string>
#include <string_view>

namespace engine {

// A file written for the player (a save, a screenshot, a recording), with
// every write and the close checked, so that a full disk or a lost device is
// reported instead of leaving a cut-off file behind in silence.
class FileWriter {
public:
    // Creates or truncates `path`; problem() says whether it could.
    explicit FileWriter(const std::string& path);
    // Closes the file if close() was not called; what that finds goes unreported.
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Writes all of `bytes`; after a failure nothing more is written.
    bool write(std::string_view bytes);
    // Makes what was written safe against a power cut.
    bool sync();
    // False when the close or anything before it failed.
    bool close();
    // Empty while all went well, else what failed ("No space left on device").
    const std::string& problem() const { return problem_; }

    // Replaces the file at `path` by `bytes` so that it holds the old bytes or
    // the new ones whatever happens: a file of a name no other process uses,
    // in the same folder, is written, synced and renamed over the old one,
    // then the folder is synced. A symbolic link keeps pointing at its file,
    // which is the one replaced. Returns what failed, or nothing.
    static std::string replaceDurably(const std::string& path, std::string_view bytes);

private:
    FileWriter(const std::string& path, int openFlags, int mode);
    bool fail(const std::string& what);

    int descriptor_ = -1;
    std::string problem_;
};

} // namespace engine
