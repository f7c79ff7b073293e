#pragma once

#include "Image.h"

#include <string>

namespace sheets {

// 8-bit RGBA PNG files, written without time stamps so that the same picture
// always gives the same bytes.
class PngFile {
public:
    static void write(const std::string& path, const Image& image);
    static Image read(const std::string& path);
};

} // namespace sheets
