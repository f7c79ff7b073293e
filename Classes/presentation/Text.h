#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

#include <optional>
#include <string>
#include <vector>

// One line of bitmap-font characters, one sprite per glyph plus a darker
// copy one pixel lower as its shadow. Callers set the public settings
// between addText calls (a text of several colours continues at penX).
class Text : public engine::Node {
public:
    struct BounceInfo {
        engine::Sprite* glyph = nullptr;
        engine::Sprite* shadow = nullptr;
        engine::Point restPosition;
        float height = 0;
        float speed = 0;
    };

    enum class Alignment { left, centred, right };

    static engine::RefPtr<Text> text();
    ~Text() override;

    // Replaces what the text shows by one line of `words` from x = 0 (ending
    // there when right-aligned). Nothing happens when it already shows
    // these words in the same font, colours and alignment.
    void show(const std::string& words, Alignment alignment = Alignment::left);

    // Adds the characters from pen x on baseline y; centred shifts this
    // call's glyphs left by half their width.
    void addText(const std::string& text, bool centred, int x, int y);
    // The width addText would give the string, trailing spacing included.
    int measureX(const std::string& text) const;
    // Shifts everything added so far so that the text ends at x = 0.
    void rightAlign();
    // Switches to the large font of clocks, lives and times, with its wider spacing.
    void useLargeFont();
    void setOpacity(int opacity);
    // Removes the glyphs; the settings and penX stay.
    void clear();
    // A letter jumps now and then and settles under gravity; once per frame.
    void advanceBounce();
    // Null when the font has no glyph for the character.
    engine::SpriteFrame* spriteFrameForCharacter(char c) const;

    std::vector<engine::Sprite*> glyphs;
    std::string fontName = "alphabet";
    engine::Color3B colour{255, 255, 255};
    engine::Color3B shadowColour{64, 64, 64};
    bool hasShadow = true;
    int penX = 0;
    int letterSpacing = 1;
    std::vector<BounceInfo> bounces;

private:
    // What show() last put up, with everything that decides its look.
    struct ShownLine {
        std::string words;
        Alignment alignment;
        std::string fontName;
        engine::Color3B colour;
        engine::Color3B shadowColour;
        bool hasShadow;
        int letterSpacing;
        bool operator==(const ShownLine&) const = default;
    };

    Text() = default;
    ShownLine lineFor(const std::string& words, Alignment alignment) const;
    engine::Sprite* addGlyphSprite(engine::SpriteFrame* frame, engine::Point position,
                                   engine::Color3B tint, int z);
    void shiftLeft(const std::vector<engine::Sprite*>& sprites, int distance);

    // Forgotten by any other change of the glyphs.
    std::optional<ShownLine> shown_;
};
