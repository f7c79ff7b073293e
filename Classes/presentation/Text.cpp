/*
 * Lays out a line of text as sprites, one frame lookup per character, with a pen that moves right
 * after each. show() replaces the line and remembers what it put up, so that repeating the same
 * request does nothing. The methods that alter the glyphs forget that memory, which makes the next
 * show() rebuild. The glyph list and the bounce records point to the same sprites, which the node
 * tree owns, so they have to be emptied together.
 */
#include "presentation/Text.h"

#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr int MISSING_GLYPH_WIDTH = 4;
constexpr int SHADOW_Z = -1;
constexpr long BOUNCE_CHANCE = 1000;
constexpr float BOUNCE_KICK = 2;
constexpr float BOUNCE_GRAVITY = 0.5f;
constexpr float BOUNCE_REBOUND = 0.3f;

struct NamedCharacter {
    char character;
    const char* suffix;
};

constexpr NamedCharacter NAMED_CHARACTERS[] = {
    {'!', "exclamation"}, {'&', "ampersand"}, {'\'', "apostrophe"}, {'*', "times"},
    {'+', "plus"},        {'-', "hyphen"},    {'.', "stop"},        {'/', "slash"},
    {':', "colon"},       {'<', "lessthan"},  {'=', "equals"},      {'>', "greaterthan"},
    {'?', "question"},    {'^', "heart"},
};

// Turns a character into the end of its frame name: 'A' becomes "upper_a", '^' becomes "heart",
// and a character outside both rules, such as '7', stands for itself. In the default font that
// gives "alphabet_upper_a" and "alphabet_7".
std::string frameSuffix(char c) {
    for (const NamedCharacter& named : NAMED_CHARACTERS) {
        if (named.character == c) {
            return named.suffix;
        }
    }
    if (c >= 'A' && c <= 'Z') {
        return std::string("upper_") + static_cast<char>(c - 'A' + 'a');
    }
    return std::string(1, c);
}

int frameWidth(engine::SpriteFrame* frame) {
    return static_cast<int>(frame->rect().size.width);
}
} // namespace

engine::RefPtr<Text> Text::text() {
    return engine::RefPtr<Text>(new Text());
}

Text::~Text() = default;

engine::SpriteFrame* Text::spriteFrameForCharacter(char c) const {
    return engine::SpriteFrameCache::shared().spriteFrameByName(fontName + "_" + frameSuffix(c));
}

void Text::show(const std::string& words, Alignment alignment) {
    ShownLine line = lineFor(words, alignment);
    if (shown_ == line) {
        return;
    }
    clear();
    addText(words, alignment == Alignment::centred, 0, 0);
    if (alignment == Alignment::right) {
        rightAlign();
    }
    // Stored last, because clear(), addText() and rightAlign() each reset it.
    shown_ = line;
}

Text::ShownLine Text::lineFor(const std::string& words, Alignment alignment) const {
    return {words, alignment, fontName, colour, shadowColour, hasShadow, letterSpacing};
}

void Text::addText(const std::string& text, bool centred, int x, int y) {
    shown_.reset();
    std::vector<engine::Sprite*> added;
    for (char c : text) {
        engine::SpriteFrame* frame = spriteFrameForCharacter(c);
        if (!frame) {
            // A character without a frame leaves a gap of 4 pixels and no sprite; letterSpacing is
            // not added to it.
            x += MISSING_GLYPH_WIDTH;
            continue;
        }
        engine::Point rest(static_cast<float>(x), static_cast<float>(y));
        BounceInfo bounce;
        bounce.glyph = addGlyphSprite(frame, rest, colour, 0);
        added.push_back(bounce.glyph);
        if (hasShadow) {
            bounce.shadow =
                addGlyphSprite(frame, rest - engine::Point(0, 1), shadowColour, SHADOW_Z);
            added.push_back(bounce.shadow);
        }
        bounce.restPosition = rest;
        bounces.push_back(bounce);
        x += static_cast<int>(bounce.glyph->contentSize().width) + letterSpacing;
    }
    penX = x;
    if (centred) {
        // Three glyphs 6 wide with spacing 1, starting at x = 0, leave penX at 21 and move left by
        // 10. penX itself keeps the value from before the shift.
        shiftLeft(added, penX / 2);
    }
}

engine::Sprite* Text::addGlyphSprite(engine::SpriteFrame* frame, engine::Point position,
                                     engine::Color3B tint, int z) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrame(frame);
    // Anchored at the lower left corner, so that the pen position is the glyph's left edge on the
    // baseline.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(position);
    sprite->setColour(tint);
    addChild(sprite, z);
    glyphs.push_back(sprite.get());
    return sprite.get();
}

// The rest positions of every bounce record move too, so that a bouncing
// letter lands where its sprite now sits.
void Text::shiftLeft(const std::vector<engine::Sprite*>& sprites, int distance) {
    float dx = static_cast<float>(distance);
    for (engine::Sprite* sprite : sprites) {
        sprite->setPosition(sprite->position() - engine::Point(dx, 0));
    }
    for (BounceInfo& bounce : bounces) {
        bounce.restPosition.x -= dx;
    }
}

// Repeats the pen arithmetic of addText() without making sprites, so a change to the advance in
// one must be made in the other.
int Text::measureX(const std::string& text) const {
    int width = 0;
    for (char c : text) {
        engine::SpriteFrame* frame = spriteFrameForCharacter(c);
        width += frame ? frameWidth(frame) + letterSpacing : MISSING_GLYPH_WIDTH;
    }
    return width;
}

void Text::useLargeFont() {
    // Affects only glyphs added later, so one text can mix both fonts.
    fontName = "size16";
    letterSpacing = 2;
}

void Text::rightAlign() {
    shown_.reset();
    // Moves all glyphs but leaves penX alone, so a second call would shift the line again.
    shiftLeft(glyphs, penX);
}

void Text::setOpacity(int opacity) {
    shown_.reset();
    for (engine::Sprite* sprite : glyphs) {
        // Only the low eight bits count: 255 is opaque, 256 wraps to 0.
        sprite->setOpacity(static_cast<uint8_t>(opacity & 0xff));
    }
}

void Text::clear() {
    shown_.reset();
    while (!glyphs.empty()) {
        engine::Sprite* newest = glyphs.back();
        glyphs.pop_back();
        newest->removeFromParent(true);
    }
    // The records hold pointers to the sprites just removed, so advanceBounce() must not find them
    // again.
    bounces.clear();
}

void Text::advanceBounce() {
    shown_.reset();
    for (BounceInfo& bounce : bounces) {
        if (lrand48() % BOUNCE_CHANCE == 0) {
            bounce.speed = BOUNCE_KICK;
        }
        // A kick from height 0 gives heights 2, 3.5, 4.5, 5, 5, 4.5, 3.5, 2 and 0. The next step
        // would reach -2.5, so the letter is put back at 0 with a speed of 2.5 * 0.3 = 0.75 for a
        // smaller hop.
        bounce.height += bounce.speed;
        if (bounce.height < 0) {
            bounce.height = 0;
            bounce.speed = std::fabs(bounce.speed) * BOUNCE_REBOUND;
        } else {
            bounce.speed -= BOUNCE_GRAVITY;
        }
        engine::Point lifted =
            bounce.restPosition +
            engine::Point(0, static_cast<float>(static_cast<int>(bounce.height + 0.5f)));
        bounce.glyph->setPosition(lifted);
        if (bounce.shadow) {
            bounce.shadow->setPosition(lifted - engine::Point(0, 1));
        }
    }
}
