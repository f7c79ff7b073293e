#pragma once

#include <string>
#include <vector>

namespace sound {

// Writes mono 16-bit PCM WAV files.
class WavWriter {
public:
    // Samples are in [-1, 1]; anything beyond is clamped. Throws std::runtime_error when the
    // file cannot be written.
    static void write(const std::string& path, const std::vector<float>& samples, int sampleRate);
};

} // namespace sound
