/*
 * Checks that the file writer reports a failure with its reason, and that a replacement takes
 * effect whole or leaves the old file as it was. The failures come from the system itself, through
 * a device that is always full and a limit on file size. Each test gets a folder named after the
 * process and the test, removed at the end.
 */
#include "engine/FileWriter.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::FileWriter;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class FileWriterTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tumbletop-writer-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // As on a disk that fills up: no file grows past `bytes` while it is on.
    void fillTheDiskAt(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &unlimited);
        rlimit full = unlimited;
        // Only the soft limit is lowered, so the process may raise it again afterwards.
        full.rlim_cur = bytes;
        // Writing past the limit raises this signal, which by default ends the process; ignored,
        // the write fails with an error instead.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &full);
    }
    void emptyTheDisk() {
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, oldHandler);
    }

    fs::path folder;
    rlimit unlimited{};
    void (*oldHandler)(int) = SIG_DFL;
};

TEST_F(FileWriterTest, AFullDeviceFailsTheWriteAndTheCloseAndSaysWhy) {
    // Opening this device succeeds and only writing fails, so the problem is still empty at first.
    FileWriter file("/dev/full");
    ASSERT_EQ(file.problem(), "");
    EXPECT_FALSE(file.write("picture"));
    EXPECT_FALSE(file.close());
    EXPECT_EQ(file.problem(), "cannot write: No space left on device");
}

TEST_F(FileWriterTest, AReplacementCutOffByAFullDiskLeavesTheOldFileWholeAndNoOtherFile) {
    fs::path save = folder / "save";
    std::ofstream(save) << "old bytes";
    // Set after the old file is written, since its nine bytes would already exceed the limit.
    fillTheDiskAt(8);
    std::string problem = FileWriter::replaceDurably(save.string(), "new bytes, more of them");
    // Lifted before the checks so that the limit does not reach the test's own output.
    emptyTheDisk();
    EXPECT_EQ(problem, "cannot write: File too large");
    EXPECT_EQ(contents(save), "old bytes");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(FileWriterTest, AReplacementMakesItsFolderAndKeepsTheOldFilesPermissions) {
    fs::path fresh = folder / "new" / "save";
    EXPECT_EQ(FileWriter::replaceDurably(fresh.string(), "first"), "");
    EXPECT_EQ(contents(fresh), "first");

    fs::permissions(fresh, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FileWriter::replaceDurably(fresh.string(), "second"), "");
    EXPECT_EQ(contents(fresh), "second");
    EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
