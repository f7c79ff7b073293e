#pragma once

#include <string>
#include <vector>

namespace sound {

// Encodes mono samples as an Ogg Vorbis file with variable bit rate.
class OggEncoder {
public:
    // Throws std::runtime_error when the encoder refuses the settings or the file cannot be
    // written.
    static void write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                      float quality);
};

} // namespace sound
