#include "web/Base64.h"

#include <gtest/gtest.h>

namespace {

TEST(Base64, EveryByteValueAndEveryPaddingLengthComeBack) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    // 256, 257 and 258 bytes end on two, one and no padding characters.
    for (std::string sample : {bytes, bytes + 'x', bytes + "xy"}) {
        std::string text = Base64::encode(sample);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64::decode(text), sample);
    }
}

TEST(Base64, KnownSaveLikeValues) {
    EXPECT_EQ(Base64::encode(std::string("\x02\x00\x00\x00", 4)), "AgAAAA==");
    EXPECT_EQ(Base64::encode("Man"), "TWFu");
    EXPECT_EQ(Base64::decode("TWE="), "Ma");
    EXPECT_EQ(Base64::decode(""), "");
}

// A stored value someone else wrote, or one cut short, must not become a file.
TEST(Base64, DamagedOrForeignTextIsRefused) {
    for (const char* text :
         {"TWF", "TW=u", "T===", "=TWF", "TWFu!A==", "TWFu TWFu", "{\"a\":1}", "TWE=TWE="}) {
        EXPECT_EQ(Base64::decode(text), std::nullopt) << text;
    }
}

} // namespace
