#pragma once

#include <fstream>
#include <string>
#include <utility>

// Width and height from a PNG file's header, or (0, 0) when it is no PNG.
inline std::pair<int, int> pngSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' ||
        header[12] != 'I' || header[13] != 'H') {
        return {0, 0};
    }
    auto bigEndian = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    return {bigEndian(16), bigEndian(20)};
}
