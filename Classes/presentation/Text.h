#pragma once

#include "engine/Node.h"
#include "engine/Sprite.h"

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

    static engine::RefPtr<Text> text();
    ~Text() override;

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
    Text() = default;
    engine::Sprite* addGlyphSprite(engine::SpriteFrame* frame, engine::Point position,
                                   engine::Color3B tint, int z);
    void shiftLeft(const std::vector<engine::Sprite*>& sprites, int distance);
};
