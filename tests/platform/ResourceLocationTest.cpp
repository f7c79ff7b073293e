/*
 * Checks where the program looks for its resources: in share/tumbletop/resources next to its bin
 * folder if that exists, otherwise in the build's folder passed as the second argument.
 */
#include "ResourceLocation.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ResourceLocationTest : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = fs::temp_directory_path() / ("tumbletop-location-" + std::to_string(getpid()));
        // Process ids come round again, so a folder from an earlier run may still be there.
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path prefix;
};

TEST_F(ResourceLocationTest, AnInstalledProgramReadsTheResourcesInstalledBesideIt) {
    fs::create_directories(prefix / "share/tumbletop/resources");
    // No file exists at the program's path; only the folders around it matter.
    EXPECT_EQ(ResourceLocation::defaultDirectory(prefix / "bin/tumbletop", "/build/resources"),
              (prefix / "share/tumbletop/resources").string());
}

TEST_F(ResourceLocationTest, AProgramWithNothingInstalledBesideItReadsTheBuildsFolder) {
    EXPECT_EQ(ResourceLocation::defaultDirectory(prefix / "bin/tumbletop", "/build/resources"),
              "/build/resources");
    EXPECT_EQ(ResourceLocation::defaultDirectory("", "/build/resources"), "/build/resources");
}

TEST(ResourceLocation, TheRunningProgramKnowsItsOwnPath) {
    fs::path self = ResourceLocation::runningExecutable();
    // Ties the test to the name of its own executable, which must stay platform_tests.
    EXPECT_EQ(self.filename(), "platform_tests");
}

} // namespace
