#pragma once

#include <optional>
#include <string>
#include <string_view>

// Bytes as text for the browser's storage, which keeps only strings.
class Base64 {
public:
    static std::string encode(std::string_view bytes);
    // Nothing for text that is not base64 (a damaged or foreign value).
    static std::optional<std::string> decode(std::string_view text);
};
