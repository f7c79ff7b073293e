#pragma once

// One touch target of a minigame, in box pixels (77 x 90, origin bottom-left).
// A point hits when left <= x < right and bottom <= y < top.
struct ClickTarget {
    int left = 0;
    int right = 0;
    int bottom = 0;
    int top = 0;
    bool held = false;
    int lastX = 0;
    int lastY = 0;
    int dx = 0;
    int dy = 0;

    // An all-zero target is switched off.
    bool isActive() const { return right >= 1; }
    bool contains(int x, int y) const { return left <= x && x < right && bottom <= y && y < top; }
    // Clamps the rectangle into the box.
    void limit();
};

inline constexpr ClickTarget FULL_CLICK_TARGET{.left = 0, .right = 77, .bottom = 0, .top = 90};
inline constexpr ClickTarget DISABLED_TARGET{};
