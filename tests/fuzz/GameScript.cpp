/*
 * Turns bytes into a game script, and a list of events back into bytes. decode reads a mode and a
 * seed, writes the touches that lead through the menus to that mode, then turns the remaining
 * bytes into operations until they run out or the frame limit is reached. ScriptWriter keeps the
 * current frame and appends events, some of them ahead of it, so decode sorts them at the end.
 * encode writes the same layout for the menu mode, so it and addOperation must change together.
 */
#include "GameScript.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr WindowSize PHONE{480, 800};
constexpr WindowSize TABLET{768, 1024};
constexpr engine::ScreenDensity PHONE_DPI{160, 160};
// A 9.7-inch tablet, on which the menu offers the party.
constexpr engine::ScreenDensity TABLET_DPI{132, 132};

// The name screen hands over to the menu at about frame 175; the menu's
// choices are made after that, and the operations start once the mode runs.
constexpr long FIRST_CHOICE = 240;
constexpr long SECOND_CHOICE = 300;
constexpr long FIRST_OPERATION = 340;
// Frames played after the last event, for what it set going.
constexpr long TAIL = 90;

constexpr int GRID = 16;
// addOperation casts 0, 1 or 2 to InputKind and encode writes the kind's own value, so the touch
// kinds must have those three values.
constexpr int RAW_TOUCH_KINDS = 3;
constexpr int TOUCH_IDS = 6;
// A signed 16-bit count of eighths spans -4096 to 4095.875 pixels, so raw touches can fall well
// outside either window.
constexpr float RAW_POSITION_STEP = 1.0f / 8;
constexpr double RAW_ACCEL_STEP = 1.0 / 10000;
constexpr int LONGEST_DRAG = 48;
constexpr int LONGEST_BACKGROUND = 30;
constexpr int SHAKE_READINGS = 4;
constexpr double REST_Z = -0.707;

// A byte modulo OPERATIONS, which is 11, picks one. The order is part of the input format: moving
// or inserting an entry changes what stored inputs mean.
enum Operation : uint8_t {
    wait,
    tapHotSpot,
    drag,
    back,
    background,
    tilt,
    shake,
    rawTouch,
    rawAccel,
    tapGrid,
    OPERATIONS
};

struct Point {
    float x, y;
};

// In window pixels at 480 x 800 (design pixels times 3, y = 800 - 3 y): the
// main menu's rows, the one-player menu's, "back", the sound button and its
// toggles, the pause triangle and square, the pause menu's rows and toggles,
// each player's half.
constexpr std::array<Point, 16> PHONE_HOT_SPOTS{{{240, 434},
                                                 {240, 533},
                                                 {240, 632},
                                                 {240, 410},
                                                 {240, 530},
                                                 {240, 740},
                                                 {399, 33},
                                                 {273, 96},
                                                 {375, 96},
                                                 {10, 10},
                                                 {240, 400},
                                                 {240, 349},
                                                 {240, 409},
                                                 {165, 502},
                                                 {315, 502},
                                                 {240, 100}}};
// At 768 x 1024 (times 4 on the menu, times 2 in the party): the main menu
// with the party row, the party's pause square, the pause menu's rows.
constexpr std::array<Point, 8> TABLET_HOT_SPOTS{{{384, 528},
                                                 {384, 636},
                                                 {384, 744},
                                                 {384, 852},
                                                 {384, 963},
                                                 {258, 100},
                                                 {384, 478},
                                                 {384, 518}}};

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool atEnd() const { return next_ >= size_; }
    // Past the end this yields 0, so an operation cut short is completed with zeros.
    uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }
    int16_t int16() {
        // Low byte first, as putInt16 writes it. The reads are separate statements because the
        // operands of | are evaluated in no fixed order.
        auto low = static_cast<uint16_t>(byte());
        return static_cast<int16_t>(low | static_cast<uint16_t>(byte() << 8));
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t next_ = 0;
};

class ScriptWriter {
public:
    ScriptWriter(GameScript& script, long frame) : script_(script), frame_(frame) {}

    long frame() const { return frame_; }
    void advance(long frames) { frame_ += frames; }

    void add(long frame, InputEvent event) {
        event.frame = frame;
        script_.events.push_back(event);
    }
    void touch(long frame, InputKind kind, int id, Point at) {
        add(frame, InputEvent::touch(kind, id, at.x, at.y));
    }
    void tap(Point at) {
        touch(frame_, InputKind::TouchBegan, 0, at);
        touch(frame_ + 1, InputKind::TouchEnded, 0, at);
        // The current frame moves to the release, so a tap right after this one presses on that
        // same frame; the stable sort in decode keeps the release first.
        advance(1);
    }
    // A finger from one point to another over `length` frames, ending there.
    void drag(int id, Point from, Point to, int length) {
        // With length 4 from x = 0 to 8, the moves are at 2, 4 and 6 and the release at 8; length
        // 1 has no moves. The current frame stays put, so later operations can overlap the drag
        // with another finger.
        touch(frame_, InputKind::TouchBegan, id, from);
        for (int step = 1; step < length; ++step) {
            float t = static_cast<float>(step) / static_cast<float>(length);
            touch(frame_ + step, InputKind::TouchMoved, id,
                  {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        touch(frame_ + length, InputKind::TouchEnded, id, to);
    }

private:
    GameScript& script_;
    long frame_;
};

// Gives the centre of a cell, with the column in the low four bits and the row in the high four.
// Cell 33 on the phone is column 1, row 2: x = 1.5 * 480 / 16 = 45 and y = 2.5 * 800 / 16 = 125.
Point gridPoint(uint8_t cell, WindowSize size) {
    return {(static_cast<float>(cell % GRID) + 0.5f) * static_cast<float>(size.width) / GRID,
            (static_cast<float>(cell / GRID) + 0.5f) * static_cast<float>(size.height) / GRID};
}

Point hotSpot(uint8_t choice, bool tablet) {
    return tablet ? TABLET_HOT_SPOTS[choice % TABLET_HOT_SPOTS.size()]
                  : PHONE_HOT_SPOTS[choice % PHONE_HOT_SPOTS.size()];
}

// Maps 0 to -1.28, 128 to 0 and 255 to 1.27.
double tiltReading(uint8_t byte) {
    return (static_cast<double>(byte) - 128) / 100;
}

// These touches have fixed frames and leave the writer's current frame alone. The indexes follow
// the order of the hot spot tables, so a row inserted there must be matched here.
void addMenuChoices(GameScript::Mode mode, ScriptWriter& writer) {
    auto choose = [&writer](long frame, Point at) {
        writer.touch(frame, InputKind::TouchBegan, 0, at);
        writer.touch(frame + 1, InputKind::TouchEnded, 0, at);
    };
    switch (mode) {
    case GameScript::Mode::challenge:
        choose(FIRST_CHOICE, PHONE_HOT_SPOTS[0]);
        choose(SECOND_CHOICE, PHONE_HOT_SPOTS[4]);
        break;
    case GameScript::Mode::tutorial:
        choose(FIRST_CHOICE, PHONE_HOT_SPOTS[0]);
        choose(SECOND_CHOICE, PHONE_HOT_SPOTS[3]);
        break;
    case GameScript::Mode::twoPlayer:
        choose(FIRST_CHOICE, PHONE_HOT_SPOTS[1]);
        break;
    case GameScript::Mode::party:
        choose(FIRST_CHOICE, TABLET_HOT_SPOTS[2]);
        break;
    case GameScript::Mode::menu:
        break;
    }
}

void addOperation(ByteReader& bytes, ScriptWriter& writer, const GameScript& script) {
    bool tablet = script.mode == GameScript::Mode::party;
    switch (bytes.byte() % OPERATIONS) {
    case wait:
        writer.advance(1 + bytes.byte());
        break;
    case tapHotSpot:
        writer.tap(hotSpot(bytes.byte(), tablet));
        break;
    case drag: {
        int id = bytes.byte() % TOUCH_IDS;
        Point from = gridPoint(bytes.byte(), script.size);
        Point to = gridPoint(bytes.byte(), script.size);
        writer.drag(id, from, to, 1 + bytes.byte() % LONGEST_DRAG);
        break;
    }
    case back:
        writer.add(writer.frame(), InputEvent::simple(InputKind::Back));
        break;
    case background:
        writer.add(writer.frame(), InputEvent::simple(InputKind::Background));
        // The return comes 1 to 30 frames later, but the current frame stays, so the next
        // operations can land while the game is in the background.
        writer.add(writer.frame() + 1 + bytes.byte() % LONGEST_BACKGROUND,
                   InputEvent::simple(InputKind::Foreground));
        break;
    case tilt: {
        // x is read in its own statement because function arguments are evaluated in no fixed
        // order, and the same bytes must give the same script.
        double x = tiltReading(bytes.byte());
        writer.add(writer.frame(), InputEvent::accel(x, tiltReading(bytes.byte()), REST_Z));
        break;
    }
    case shake:
        for (int jolt = 0; jolt < SHAKE_READINGS; ++jolt) {
            double x = 2 * tiltReading(bytes.byte());
            double y = 2 * tiltReading(bytes.byte());
            writer.add(writer.frame() + jolt, InputEvent::accel(x, y, REST_Z));
        }
        break;
    case rawTouch: {
        auto kind = static_cast<InputKind>(bytes.byte() % RAW_TOUCH_KINDS);
        int id = bytes.byte() % TOUCH_IDS;
        float x = static_cast<float>(bytes.int16()) * RAW_POSITION_STEP;
        writer.touch(writer.frame(), kind, id,
                     {x, static_cast<float>(bytes.int16()) * RAW_POSITION_STEP});
        break;
    }
    case rawAccel: {
        double x = bytes.int16() * RAW_ACCEL_STEP;
        double y = bytes.int16() * RAW_ACCEL_STEP;
        writer.add(writer.frame(), InputEvent::accel(x, y, bytes.int16() * RAW_ACCEL_STEP));
        break;
    }
    case tapGrid:
        writer.tap(gridPoint(bytes.byte(), script.size));
        break;
    default:
        break;
    }
}

void putInt16(std::vector<uint8_t>& bytes, double value) {
    // Values beyond 16 bits stop at the ends instead of wrapping: x = 5000 is 40000 eighths,
    // stored as 32767 and read back as 4095.875.
    long whole = std::clamp(std::lround(value), -32768L, 32767L);
    auto raw = static_cast<uint16_t>(static_cast<int16_t>(whole));
    bytes.push_back(static_cast<uint8_t>(raw & 0xff));
    bytes.push_back(static_cast<uint8_t>(raw >> 8));
}

} // namespace

GameScript GameScript::decode(const uint8_t* data, size_t size) {
    ByteReader bytes(data, size);
    GameScript script;
    script.mode = static_cast<Mode>(bytes.byte() % MODES);
    script.seed = bytes.byte();
    bool tablet = script.mode == Mode::party;
    script.size = tablet ? TABLET : PHONE;
    script.dpi = tablet ? TABLET_DPI : PHONE_DPI;
    // The menu mode has no choices to wait for and starts at frame 0, which lets encode place
    // events from the first frame on.
    ScriptWriter writer(script, script.mode == Mode::menu ? 0 : FIRST_OPERATION);
    addMenuChoices(script.mode, writer);
    // Each pass takes at least one byte, so the loop ends. The last operation may still write
    // events past MOST_FRAMES; the cap on script.frames leaves them unplayed.
    while (!bytes.atEnd() && writer.frame() < MOST_FRAMES) {
        addOperation(bytes, writer, script);
    }
    // Drags, shakes and backgrounds write ahead of the current frame, so events can be out of
    // order here. A stable sort keeps those of one frame in the order written.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    long last = script.events.empty() ? writer.frame() : script.events.back().frame;
    // A lone tap in menu mode presses at 0 and releases at 1, giving 1 + 90 = 91 frames unless
    // MOST_FRAMES is lower. The writer's frame counts too, so a trailing wait is played out.
    script.frames = std::min(MOST_FRAMES, std::max(last, writer.frame()) + TAIL);
    return script;
}

std::vector<uint8_t> GameScript::encode(const std::vector<InputEvent>& events, uint8_t seed) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(Mode::menu), seed};
    // Tracks the frame decode will be at, which works because the operations written here, apart
    // from wait, do not advance it. Events must come sorted by frame; one earlier than this gets
    // no wait and lands on the current frame.
    long frame = 0;
    for (const InputEvent& event : events) {
        for (long gap = event.frame - frame; gap > 0; gap = event.frame - frame) {
            // A gap of 300 becomes waits of 256 and 44, stored as 255 and 43 because addOperation
            // adds 1.
            long step = std::min(gap, 256L);
            bytes.push_back(wait);
            bytes.push_back(static_cast<uint8_t>(step - 1));
            frame += step;
        }
        switch (event.kind) {
        case InputKind::TouchBegan:
        case InputKind::TouchMoved:
        case InputKind::TouchEnded:
            bytes.push_back(rawTouch);
            bytes.push_back(static_cast<uint8_t>(event.kind));
            // Ids of 6 or more are folded, so 7 comes back as 1.
            bytes.push_back(static_cast<uint8_t>(event.touchId % TOUCH_IDS));
            putInt16(bytes, event.x / RAW_POSITION_STEP);
            putInt16(bytes, event.y / RAW_POSITION_STEP);
            break;
        case InputKind::Accel:
            bytes.push_back(rawAccel);
            putInt16(bytes, event.accelX / RAW_ACCEL_STEP);
            putInt16(bytes, event.accelY / RAW_ACCEL_STEP);
            putInt16(bytes, event.accelZ / RAW_ACCEL_STEP);
            break;
        case InputKind::Back:
            bytes.push_back(back);
            break;
        case InputKind::Background:
            bytes.push_back(background);
            // Decoding adds the return to the foreground itself, 1 + 29 = 30 frames later whatever
            // the gap in the events was, which is why Foreground events write nothing.
            bytes.push_back(LONGEST_BACKGROUND - 1);
            break;
        case InputKind::Foreground:
            break;
        }
    }
    return bytes;
}
