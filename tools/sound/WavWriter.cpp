/*
 * Builds the complete WAV image in a string, header first and then samples, and writes it to disk
 * in one call. Numbers are emitted byte by byte, so the layout does not depend on the host's byte
 * order.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace sound {

namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    // Lowest byte first: 0x1234 in 2 bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

std::int16_t toPcm(float sample) {
    const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    // Scaling by 32767 keeps both ends within 16 bits: 1.0 gives 32767 and -1.0 gives -32767.
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0));
}

} // namespace

void WavWriter::write(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts everything after this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
    // header, plus the samples. For 100 samples that is 236.
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLittleEndian(out, 16, 4);
    putLittleEndian(out, 1, 2); // PCM
    putLittleEndian(out, 1, 2); // mono
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, at 2 bytes per sample; the next two fields are bytes per frame and bits
    // per sample.
    putLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    putLittleEndian(out, 2, 2);
    putLittleEndian(out, 16, 2);
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (const float sample : samples) {
        putLittleEndian(out, static_cast<std::uint16_t>(toPcm(sample)), 2);
    }
    std::ofstream file(path, std::ios::binary);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // A failed open also leaves the stream in a failed state, so it is caught here.
    if (!file) {
        throw std::runtime_error(path + ": cannot write the file");
    }
}

} // namespace sound
