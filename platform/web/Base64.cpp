/*
 * Turns bytes into padded base64 text and back, three bytes to four letters. One alphabet string
 * serves both directions: encoding indexes it and decoding searches it.
 */
#include "Base64.h"

#include <cstdint>

namespace {

constexpr std::string_view ALPHABET =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char PAD = '=';

int sextet(char c) {
    std::size_t found = ALPHABET.find(c);
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

} // namespace

std::string Base64::encode(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        uint32_t group = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            group = group << 8 | (i < count ? static_cast<uint8_t>(bytes[at + i]) : 0);
        }
        for (std::size_t i = 0; i < 4; ++i) {
            // One byte needs two letters and two bytes need three; the rest of the group is
            // padding. "M" (77) gives the sextets 19 and 16, hence "TQ==".
            text += i <= count ? ALPHABET[group >> (18 - 6 * i) & 63] : PAD;
        }
    }
    return text;
}

std::optional<std::string> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    // Padding closes the last group only, so any other '=' is refused below.
    std::size_t padding = text.ends_with("==") ? 2 : text.ends_with(PAD) ? 1 : 0;
    std::string bytes;
    uint32_t bits = 0;
    int bitCount = 0;
    for (char c : text.substr(0, text.size() - padding)) {
        int value = sextet(c);
        if (value < 0) {
            return std::nullopt;
        }
        // At most 12 bits are waiting at any time, so the mask drops only bits already written
        // out. "TQ==" brings 12 bits: one byte, with 4 fill bits left unused.
        bits = (bits << 6 | static_cast<uint32_t>(value)) & 0xffffff;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes += static_cast<char>(bits >> bitCount & 0xff);
        }
    }
    return bytes;
}
