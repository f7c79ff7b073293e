#include "ValueParsing.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <version>

namespace ValueParsing {

namespace {

constexpr int LARGEST_WINDOW_SIDE = 16384;

#ifdef __cpp_lib_to_chars
constexpr bool HAS_FLOATING_CHARCONV = true;
#else
// The browser build's standard library converts only integers with
// from_chars and to_chars; its numbers go through the C library, held to
// what from_chars takes: no spaces, no plus sign, no hexadecimal.
constexpr bool HAS_FLOATING_CHARCONV = false;

template <typename T> bool readFloating(std::string_view text, T& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.front() == '+' || text.find_first_of("xX") != std::string_view::npos) {
        return false;
    }
    std::string copy(text);
    char* stop = nullptr;
    // strtof and strtod set errno on a range error but do not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    value = std::is_same_v<T, float> ? std::strtof(copy.c_str(), &stop)
                                     : std::strtod(copy.c_str(), &stop);
    return errno == 0 && stop == copy.c_str() + copy.size();
}

// Fewest digits that read back as the value, then fixed or scientific,
// whichever is shorter (fixed in a tie), as to_chars writes it.
template <typename T> std::string writeFloating(T value) {
    // Seventeen significant digits tell any two doubles apart, so the search ends there at the
    // latest.
    constexpr int MOST_DIGITS = 17;
    char scientific[64];
    for (int digits = 1; digits <= MOST_DIGITS; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1,
                      static_cast<double>(value));
        T back{};
        if ((readFloating(scientific, back) && back == value) || digits == MOST_DIGITS) {
            // The exponent gives the decimals the fixed form needs. 0.25 is found with two digits
            // as 2.5e-01, so 2 - 1 + 1 = 2 decimals give "0.25", which is shorter. 100000 is found
            // as 1e+05, which beats the six characters of its fixed form.
            int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
            char fixed[400];
            std::snprintf(fixed, sizeof fixed, "%.*f", std::max(0, digits - 1 - exponent),
                          static_cast<double>(value));
            return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
        }
    }
    return scientific;
}
#endif

// Both ways of reading must end exactly at the end of the text, so a number followed by anything
// else is refused, and so is empty text.
template <typename T> std::optional<T> parseWhole(std::string_view text) {
    T value{};
    if constexpr (std::is_floating_point_v<T> && !HAS_FLOATING_CHARCONV) {
        if (!readFloating(text, value)) {
            return std::nullopt;
        }
    } else {
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end) {
            return std::nullopt;
        }
    }
    if constexpr (std::is_floating_point_v<T>) {
        // Words such as "inf" and "nan" read as valid floating-point numbers, so they are turned
        // away here.
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The range is checked on the long, before narrowing to int, so a huge number is refused instead
// of wrapping into a plausible side.
std::optional<int> parseWindowSide(std::string_view text) {
    auto side = parseInteger(text);
    if (!side || *side < 1 || *side > LARGEST_WINDOW_SIDE) {
        return std::nullopt;
    }
    return static_cast<int>(*side);
}

std::optional<float> parsePositiveFloat(std::string_view text) {
    auto value = parseFloat(text);
    if (!value || *value <= 0) {
        return std::nullopt;
    }
    return value;
}

template <typename T> std::string formatShortest(T value) {
    if constexpr (!HAS_FLOATING_CHARCONV) {
        return writeFloating(value);
    } else {
        // Ample for the shortest form of a float or double, which stays under 30 characters.
        char buffer[64];
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        return error == std::errc() ? std::string(buffer, end) : std::string("0");
    }
}

} // namespace

std::optional<long> parseInteger(std::string_view text) {
    // from_chars refuses a leading plus, which people do write.
    if (text.size() > 1 && text.front() == '+') {
        text.remove_prefix(1);
    }
    return parseWhole<long>(text);
}

std::optional<float> parseFloat(std::string_view text) {
    return parseWhole<float>(text);
}

std::optional<double> parseDouble(std::string_view text) {
    return parseWhole<double>(text);
}

std::optional<WindowSize> parseWindowSize(std::string_view text) {
    // Splits at the first x only: "480x800" gives 480 and 800, while "480x800x2" leaves "800x2" as
    // the height, which is refused.
    auto separator = text.find('x');
    if (separator == std::string_view::npos) {
        return std::nullopt;
    }
    auto width = parseWindowSide(text.substr(0, separator));
    auto height = parseWindowSide(text.substr(separator + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

std::optional<DensitySetting> parseDensity(std::string_view text) {
    if (text == "none") {
        // The two optionals mean different things: an empty outer one is refused text, an empty
        // inner one is the valid setting "none". Returning a plain nullopt here would report a
        // refusal.
        return std::optional<DensitySetting>(std::in_place, std::nullopt);
    }
    auto separator = text.find(',');
    // Without a comma, substr takes the whole text, so "160" sets both axes to 160. "160," is
    // refused, because its second part is empty.
    auto x = parsePositiveFloat(text.substr(0, separator));
    auto y =
        separator == std::string_view::npos ? x : parsePositiveFloat(text.substr(separator + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return DensitySetting{engine::ScreenDensity{*x, *y}};
}

// Float and double stay separate so each gets the digits its own precision needs: the float
// nearest 0.1 is written "0.1", not with the extra digits it would show as a double.
std::string formatNumber(float value) {
    return formatShortest(value);
}

std::string formatNumber(double value) {
    return formatShortest(value);
}

std::string formatWindowSize(WindowSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::string formatDensity(const DensitySetting& density) {
    if (!density) {
        return "none";
    }
    // Both axes are written even when equal, so a density read from "160" comes out as "160,160",
    // which parses to the same value.
    return formatNumber(density->x) + "," + formatNumber(density->y);
}

} // namespace ValueParsing
