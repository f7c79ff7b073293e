#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The page around the game, reached through tumbletop-library.js: the
// canvas, the browser's storage and the page's own hooks.
class BrowserPage {
public:
    // Puts a frame of RGBA rows from the top on the canvas.
    static void showFrame(const uint8_t* rgba, int width, int height);
    // Tells the page a display frame was shown, with the milliseconds it took
    // to run (tests wait for frames and read the time).
    static void frameShown(long frame, double milliseconds);
    // The canvas's size on the page in CSS pixels.
    static void canvasCssSize(double& width, double& height);
    // Replaces the page's loading screen by a message saying why the game cannot run.
    static void showProblem(const std::string& problem);
    // Calls `onBack(userData)` when the browser's back gesture or button is used.
    static void watchBackGesture(void (*onBack)(void*), void* userData);

    // The browser's local storage: a value by key, the keys starting with a
    // prefix, and a write (each write of one key is whole or not at all).
    static std::optional<std::string> storedValue(const std::string& key);
    static std::vector<std::string> storedKeys(const std::string& prefix);
    static bool store(const std::string& key, const std::string& value);
};
