/*
 * Hands calls over to the page's JavaScript functions, passing C++ strings out as C strings and
 * taking ownership of the strings that come back. It keeps no state of its own.
 */
#include "BrowserPage.h"

#include <cstdlib>
#include <memory>
#include <sstream>

// Defined in tumbletop-library.js. Strings coming back are malloc'd.
extern "C" {
void tumbletop_show_frame(const uint8_t* rgba, int width, int height);
void tumbletop_frame_shown(double frame, double milliseconds);
void tumbletop_canvas_css_size(double* width, double* height);
void tumbletop_show_problem(const char* problem);
void tumbletop_watch_back(void (*onBack)(void*), void* userData);
char* tumbletop_stored_value(const char* key);
char* tumbletop_stored_keys(const char* prefix);
int tumbletop_store(const char* key, const char* value);
}

namespace {

// Takes over the buffer. Null becomes nothing, which callers can tell from an empty string, and
// the owning pointer frees the buffer even if copying it throws.
std::optional<std::string> takeString(char* text) {
    if (!text) {
        return std::nullopt;
    }
    std::unique_ptr<char, void (*)(void*)> owned(text, std::free);
    return std::string(owned.get());
}

} // namespace

void BrowserPage::showFrame(const uint8_t* rgba, int width, int height) {
    tumbletop_show_frame(rgba, width, height);
}

void BrowserPage::frameShown(long frame, double milliseconds) {
    tumbletop_frame_shown(static_cast<double>(frame), milliseconds);
}

void BrowserPage::canvasCssSize(double& width, double& height) {
    tumbletop_canvas_css_size(&width, &height);
}

void BrowserPage::showProblem(const std::string& problem) {
    tumbletop_show_problem(problem.c_str());
}

void BrowserPage::watchBackGesture(void (*onBack)(void*), void* userData) {
    tumbletop_watch_back(onBack, userData);
}

std::optional<std::string> BrowserPage::storedValue(const std::string& key) {
    return takeString(tumbletop_stored_value(key.c_str()));
}

std::vector<std::string> BrowserPage::storedKeys(const std::string& prefix) {
    std::vector<std::string> keys;
    // The keys arrive as one string with a key on each line, so two lines give two keys, and null
    // or empty text gives an empty list.
    std::istringstream lines(takeString(tumbletop_stored_keys(prefix.c_str())).value_or(""));
    for (std::string key; std::getline(lines, key);) {
        keys.push_back(key);
    }
    return keys;
}

bool BrowserPage::store(const std::string& key, const std::string& value) {
    // Zero from the page means the value was not stored; any other answer counts as success.
    return tumbletop_store(key.c_str(), value.c_str()) != 0;
}
