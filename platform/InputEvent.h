#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class InputKind { TouchBegan, TouchMoved, TouchEnded, Accel, Back, Background, Foreground };

// One input of a session, delivered just before display frame `frame` is drawn.
struct InputEvent {
    long frame = 0;
    InputKind kind = InputKind::Back;
    int touchId = 0;
    // Window pixels, origin top-left.
    float x = 0;
    float y = 0;
    // In g, as the accelerometer reports.
    double accelX = 0;
    double accelY = 0;
    double accelZ = 0;

    static InputEvent touch(InputKind kind, int id, float x, float y);
    static InputEvent accel(double x, double y, double z);
    static InputEvent simple(InputKind kind);

    bool operator==(const InputEvent&) const = default;

    // The word naming the kind in an events file ("touch-began", "accel", ...).
    static std::string_view kindName(InputKind kind);
    static std::optional<InputKind> kindFromName(std::string_view name);
    // How many values follow the kind on an events line.
    static int argumentCount(InputKind kind);
};
