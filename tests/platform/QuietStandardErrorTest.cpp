/*
 * Checks which writes to standard error get through while a QuietStandardError exists. A helper
 * points the descriptor at a temporary file and reads back what arrived, and promises fix the
 * order of events between threads. Text sent through stdio is lost even from another thread, while
 * writeThrough() is lost on the quiet thread but not elsewhere. Once the last quiet has ended,
 * both ways work again.
 */
#include "QuietStandardError.h"

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Standard error pointed at a file of its own for the test's life.
class StandardErrorInAFile {
public:
    StandardErrorInAFile() {
        // Text still buffered belongs to the old standard error and would otherwise land in the
        // file.
        std::fflush(stderr);
        path_ = ::testing::TempDir() + "quiet_standard_error_XXXXXX";
        // mkstemp() replaces the Xs in place, so path_ holds the real name afterwards.
        const int file = mkstemp(path_.data());
        kept_ = dup(STDERR_FILENO);
        dup2(file, STDERR_FILENO);
        // Descriptor 2 now refers to the file as well, so this one is no longer needed.
        close(file);
    }
    ~StandardErrorInAFile() {
        restore();
        std::remove(path_.c_str());
    }
    // A copy would hold the same kept_ descriptor and close it a second time.
    StandardErrorInAFile(const StandardErrorInAFile&) = delete;
    StandardErrorInAFile& operator=(const StandardErrorInAFile&) = delete;

    std::string written() {
        restore();
        std::ifstream file(path_);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    // Runs from written() and again from the destructor; kept_ at -1 makes the second call do
    // nothing. The flush comes before the switch so that buffered text still reaches the file.
    void restore() {
        if (kept_ >= 0) {
            std::fflush(stderr);
            dup2(kept_, STDERR_FILENO);
            close(kept_);
            kept_ = -1;
        }
    }

    std::string path_;
    int kept_ = -1;
};

// The sound opening on its own thread while the game goes on: the library's
// noise and the quiet thread's own lines are lost, the game's lines from
// elsewhere are not.
TEST(QuietStandardError, QuietsItsThreadAndTheLibrariesButNotTheGameElsewhere) {
    StandardErrorInAFile standardError;
    std::promise<void> quiet;
    std::promise<void> gameHasSpoken;
    std::thread opening([&] {
        QuietStandardError quietHere;
        quiet.set_value();
        QuietStandardError::writeThrough("no sound output\n");
        // Holds the quiet open until the main thread has written both its lines.
        gameHasSpoken.get_future().wait();
    });
    quiet.get_future().wait();
    std::fputs("a library's probing\n", stderr);
    QuietStandardError::writeThrough("[engine] missing sheet\n");
    gameHasSpoken.set_value();
    opening.join();
    // The join has ended the quiet, so plain stdio arrives again.
    std::fputs("after\n", stderr);
    EXPECT_EQ(standardError.written(), "[engine] missing sheet\nafter\n");
}

TEST(QuietStandardError, TwoQuietsAtOnceGiveStandardErrorBackWhicheverEndsFirst) {
    for (bool firstEndsFirst : {true, false}) {
        StandardErrorInAFile standardError;
        {
            auto first = std::make_unique<QuietStandardError>();
            std::promise<void> secondMade;
            std::promise<void> firstEnded;
            std::thread second([&] {
                QuietStandardError quietHere;
                secondMade.set_value();
                // When the first is to end first, this quiet waits for that; otherwise it ends as
                // soon as both have existed together.
                if (firstEndsFirst) {
                    firstEnded.get_future().wait();
                }
            });
            secondMade.get_future().wait();
            std::fputs("while quiet\n", stderr);
            if (!firstEndsFirst) {
                // Joining before first.reset() makes sure that the second has ended first.
                second.join();
            }
            first.reset();
            firstEnded.set_value();
            if (second.joinable()) {
                second.join();
            }
        }
        QuietStandardError::writeThrough("line\n");
        std::fputs("after\n", stderr);
        EXPECT_EQ(standardError.written(), "line\nafter\n")
            << (firstEndsFirst ? "the first" : "the second") << " ends first";
    }
}

} // namespace
