#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture of the screen output written as a PNG file.
class Screenshot {
public:
    // `rgba` holds width * height * 4 bytes, rows from the top. Returns an
    // empty string on success, else why the file could not be written.
    static std::string save(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                            int height);
};
