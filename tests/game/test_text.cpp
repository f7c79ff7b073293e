/*
 * Exercises Text, which turns strings into glyph sprites looked up by name in the shared
 * SpriteFrameCache. The fixture registers frames of chosen widths first, so pen positions can be
 * worked out by hand: a drawn character moves the pen by its frame width plus the letter spacing.
 * The tests follow three pieces of state that addText leaves behind: the pen, the list of sprites
 * and the bounce records with their rest positions. Alignment, clearing, show and bouncing are
 * then checked against that state.
 */
#include "GameTestEnvironment.h"
#include "engine/SpriteFrameCache.h"
#include "presentation/Text.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A font of our own, so that every width is known: glyph cells of
// different widths cut from one white texture.
class TextTest : public ::testing::Test {
protected:
    TextTest() : env({.loadSheets = false}) {
        std::vector<uint8_t> white(64 * 16 * 4, 255);
        texture = engine::Texture::createWithPixels(64, 16, white.data());
        addGlyph("alphabet_a", 3);
        addGlyph("alphabet_b", 4);
        addGlyph("alphabet_upper_a", 5);
        addGlyph("alphabet_7", 2);
        addGlyph("size16_a", 8);
        // Name endings for the punctuation characters, since a character such as '/' is looked up
        // by a word and not by itself. They share the width 6.
        const char* named[] = {"exclamation", "ampersand",   "apostrophe", "times", "plus",
                               "hyphen",      "stop",        "slash",      "colon", "lessthan",
                               "equals",      "greaterthan", "question",   "heart"};
        for (const char* suffix : named) {
            addGlyph(std::string("alphabet_") + suffix, 6);
        }
    }

    // The frames share one corner of the texture and differ only in width and name. Tests compare
    // frame pointers, so two names of equal width still count as different glyphs.
    void addGlyph(const std::string& name, int width) {
        engine::SpriteFrameCache::shared().addSpriteFrame(
            engine::SpriteFrame::create(texture, {0, 0, static_cast<float>(width), 7}), name);
    }
    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::shared().spriteFrameByName(name);
    }

    // Declared before the texture so that the environment exists when the texture is created and
    // outlives it at destruction.
    GameTestEnvironment env;
    engine::RefPtr<engine::Texture> texture;
};

TEST_F(TextTest, CharactersMapToTheirFrameNames) {
    engine::RefPtr<Text> text = Text::text();
    const std::pair<char, const char*> cases[] = {
        {'a', "alphabet_a"},           {'A', "alphabet_upper_a"},   {'7', "alphabet_7"},
        {'!', "alphabet_exclamation"}, {'&', "alphabet_ampersand"}, {'\'', "alphabet_apostrophe"},
        {'*', "alphabet_times"},       {'+', "alphabet_plus"},      {'-', "alphabet_hyphen"},
        {'.', "alphabet_stop"},        {'/', "alphabet_slash"},     {':', "alphabet_colon"},
        {'<', "alphabet_lessthan"},    {'=', "alphabet_equals"},    {'>', "alphabet_greaterthan"},
        {'?', "alphabet_question"},    {'^', "alphabet_heart"},
    };
    for (auto [c, name] : cases) {
        EXPECT_EQ(text->spriteFrameForCharacter(c), frame(name)) << c;
        // Without this check a misspelt name would pass, as a missing frame on both sides would
        // compare equal.
        EXPECT_NE(frame(name), nullptr);
    }
    EXPECT_EQ(text->spriteFrameForCharacter(' '), nullptr);
    // No frame was registered for an upper case b, so the lookup gives null just as it does for a
    // space.
    EXPECT_EQ(text->spriteFrameForCharacter('B'), nullptr);
    // The font name is the front part of the frame name and is read at each lookup, so changing it
    // takes effect at once.
    text->fontName = "size16";
    EXPECT_EQ(text->spriteFrameForCharacter('a'), frame("size16_a"));
}

TEST_F(TextTest, EachGlyphGetsAShadowOnePixelLowerBehindIt) {
    engine::RefPtr<Text> text = Text::text();
    text->addText("Ab", false, 10, 20);
    ASSERT_EQ(text->glyphs.size(), 4u);
    ASSERT_EQ(text->bounces.size(), 2u);
    // The start, then 5 + 1 for the upper case letter and 4 + 1 for the b: the pen ends at 21,
    // with spacing after the last letter too.
    EXPECT_EQ(text->penX, 10 + 5 + 1 + 4 + 1);

    engine::Sprite* upperA = text->bounces[0].glyph;
    engine::Sprite* shadow = text->bounces[0].shadow;
    EXPECT_EQ(upperA->displayFrame(), frame("alphabet_upper_a"));
    EXPECT_EQ(upperA->position(), engine::Point(10, 20));
    EXPECT_EQ(upperA->anchorPoint(), engine::Point(0, 0));
    EXPECT_EQ(upperA->colour(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(upperA->zOrder(), 0);
    EXPECT_EQ(shadow->position(), engine::Point(10, 19));
    EXPECT_EQ(shadow->colour(), (engine::Color3B{64, 64, 64}));
    EXPECT_EQ(shadow->zOrder(), -1);
    EXPECT_EQ(text->bounces[1].glyph->displayFrame(), frame("alphabet_b"));
    // The second letter rests where the first left the pen: 10 + 5 + 1 = 16.
    EXPECT_EQ(text->bounces[1].restPosition, engine::Point(16, 20));
    // Each glyph is followed directly by its shadow in the list, so two letters give four entries.
    EXPECT_EQ(text->glyphs, (std::vector<engine::Sprite*>{upperA, shadow, text->bounces[1].glyph,
                                                          text->bounces[1].shadow}));
}

TEST_F(TextTest, WithoutShadowsOneSpritePerDrawableCharacter) {
    engine::RefPtr<Text> text = Text::text();
    text->hasShadow = false;
    // The space takes up room but makes no sprite, so three characters leave two.
    text->addText("a b", false, 0, 0);
    EXPECT_EQ(text->glyphs.size(), 2u);
    EXPECT_EQ(text->bounces[0].shadow, nullptr);
    EXPECT_EQ(text->children().size(), 2u);
}

TEST_F(TextTest, EmptyAndUndrawableStringsOnlyMoveThePen) {
    // With the default spacing a character without a frame moves the pen by 4: three spaces take
    // it from 7 to 19, two undrawable letters from 7 to 15.
    const std::pair<const char*, int> cases[] = {{"", 7}, {"   ", 7 + 12}, {"BB", 7 + 8}};
    for (auto [string, pen] : cases) {
        engine::RefPtr<Text> text = Text::text();
        text->addText(string, false, 7, 3);
        EXPECT_EQ(text->penX, pen) << '"' << string << '"';
        EXPECT_TRUE(text->glyphs.empty());
        EXPECT_TRUE(text->bounces.empty());
    }
}

TEST_F(TextTest, MeasureXIsThePenOfTheSameTextFromZero) {
    // Covers the empty string, spaces, punctuation and letters with no frame, because measuring
    // and drawing must treat undrawable characters alike.
    const char* strings[] = {"", "a", "Ab", "a a", "^7!", "ab?", "xyz"};
    for (int spacing : {1, 2}) {
        for (const char* string : strings) {
            engine::RefPtr<Text> text = Text::text();
            text->letterSpacing = spacing;
            int measured = text->measureX(string);
            text->addText(string, false, 0, 0);
            EXPECT_EQ(measured, text->penX) << '"' << string << "\" spacing " << spacing;
        }
    }
}

TEST_F(TextTest, LetterSpacingAndFontApplyToLaterCalls) {
    engine::RefPtr<Text> text = Text::text();
    text->fontName = "size16";
    text->letterSpacing = 2;
    text->addText("aa", false, 0, 0);
    // Each letter takes 8 + 2 = 10, so the second rests at 10 and the pen ends at 20.
    EXPECT_EQ(text->penX, 20);
    EXPECT_EQ(text->bounces[1].restPosition.x, 10);
}

TEST_F(TextTest, CentringMovesThisCallsGlyphsLeftByHalfThePen) {
    engine::RefPtr<Text> text = Text::text();
    // Five b (5 each) and four a (4 each): a pen of 41.
    text->addText("bbbbbaaaa", true, 0, 0);
    // Centring shifts the sprites but leaves the pen where it was. Half of 41 is cut to 20, which
    // keeps the glyphs on whole points.
    EXPECT_EQ(text->penX, 41);
    EXPECT_EQ(text->bounces[0].glyph->position(), engine::Point(-20, 0));
    EXPECT_EQ(text->bounces[0].shadow->position(), engine::Point(-20, -1));
    // The rest position has to shift along with the sprite, or the first bounce step would throw
    // the letter back to its uncentred place.
    EXPECT_EQ(text->bounces[0].restPosition, engine::Point(-20, 0));
    // The ninth letter starts after five b and three a: 25 + 12 = 37, and then 20 to the left.
    EXPECT_EQ(text->bounces[8].glyph->position(), engine::Point(37 - 20, 0));
}

TEST_F(TextTest, RightAlignmentEndsTheTextAtZero) {
    engine::RefPtr<Text> text = Text::text();
    text->addText("aAb", false, 0, 0);
    text->rightAlign();
    engine::Sprite* last = text->bounces.back().glyph;
    // The advances are 4, 6 and 5, a pen of 15. The last letter moves from 10 to -5, and its width
    // 4 plus the spacing 1 reach 0, so the trailing spacing counts as part of the line.
    EXPECT_EQ(last->position().x + last->contentSize().width + text->letterSpacing, 0);
    EXPECT_EQ(text->bounces.back().shadow->position().x, last->position().x);
    EXPECT_EQ(text->bounces.front().restPosition.x, -text->penX);
}

TEST_F(TextTest, ColoursCanChangeBetweenCallsThatContinueAtThePen) {
    engine::RefPtr<Text> text = Text::text();
    text->addText("a", false, 0, 0);
    text->colour = {255, 0, 0};
    text->shadowColour = {80, 0, 0};
    // Passing the old pen as the new start joins the two calls into one line; the colours set in
    // between reach only the glyphs made afterwards.
    text->addText("b", false, text->penX, 0);
    EXPECT_EQ(text->bounces[0].glyph->colour(), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(text->bounces[1].glyph->colour(), (engine::Color3B{255, 0, 0}));
    EXPECT_EQ(text->bounces[1].shadow->colour(), (engine::Color3B{80, 0, 0}));
    EXPECT_EQ(text->bounces[1].glyph->position().x, 4);
}

TEST_F(TextTest, OpacityTakesTheLowByte) {
    engine::RefPtr<Text> text = Text::text();
    text->addText("ab", false, 0, 0);
    // 384 is 256 + 128; only the remainder 128 is kept.
    text->setOpacity(256 + 128);
    for (engine::Sprite* sprite : text->glyphs) {
        EXPECT_EQ(sprite->opacity(), 128);
    }
}

TEST_F(TextTest, AClearedTextRefillsLikeANewOne) {
    engine::RefPtr<Text> reused = Text::text();
    reused->addText("Abba", true, 5, 5);
    reused->clear();
    EXPECT_TRUE(reused->children().empty());
    EXPECT_TRUE(reused->bounces.empty());
    // Clearing removes sprites and bounces but leaves the pen at 5 + 20 = 25. The refill below is
    // unaffected, because addText starts from the x it is given.
    EXPECT_EQ(reused->penX, reused->measureX("Abba") + 5);
    reused->addText("a!b", false, 0, 0);

    engine::RefPtr<Text> fresh = Text::text();
    fresh->addText("a!b", false, 0, 0);
    ASSERT_EQ(reused->glyphs.size(), fresh->glyphs.size());
    for (size_t i = 0; i < fresh->glyphs.size(); ++i) {
        EXPECT_EQ(reused->glyphs[i]->position(), fresh->glyphs[i]->position()) << i;
        EXPECT_EQ(reused->glyphs[i]->displayFrame(), fresh->glyphs[i]->displayFrame()) << i;
        EXPECT_EQ(reused->glyphs[i]->colour(), fresh->glyphs[i]->colour()) << i;
    }
    EXPECT_EQ(reused->penX, fresh->penX);
}

// Showing the same line again keeps the very same sprites; any change of
// words, colour or alignment, or a change made around show(), rebuilds.
TEST_F(TextTest, ShowingTheWordsAlreadyShownDoesNothing) {
    engine::RefPtr<Text> text = Text::text();
    text->show("ab", Text::Alignment::right);
    // Copies the pointers, so the comparison after the second call is about the same sprite
    // objects and not just equal looking ones.
    std::vector<engine::Sprite*> first = text->glyphs;
    text->show("ab", Text::Alignment::right);
    EXPECT_EQ(text->glyphs, first);
    // The last entry is the shadow of the b, which shares its x. The pen is 9, so it stands at 4 -
    // 9 = -5; a second shift would move it to -14.
    EXPECT_EQ(first.back()->position().x + first.back()->contentSize().width + text->letterSpacing,
              0)
        << "shifted once, not twice";

    struct Change {
        const char* what;
        std::function<void(Text&)> make;
    };
    // The changes run one after another on the same Text. From the colour change on, words and
    // alignment repeat the previous show, so the named change alone has to cause the rebuild.
    for (const Change& change :
         {Change{"words", [](Text& t) { t.show("ba", Text::Alignment::right); }},
          Change{"alignment", [](Text& t) { t.show("ab", Text::Alignment::centred); }},
          Change{"colour",
                 [](Text& t) {
                     t.colour = {255, 0, 0};
                     t.show("ab", Text::Alignment::centred);
                 }},
          Change{"opacity",
                 [](Text& t) {
                     t.setOpacity(10);
                     t.show("ab", Text::Alignment::centred);
                 }},
          Change{"clear", [](Text& t) {
                     t.clear();
                     t.show("ab", Text::Alignment::centred);
                 }}}) {
        // Held, so that new sprites cannot take the old ones' addresses.
        std::vector<engine::RefPtr<engine::Sprite>> before(text->glyphs.begin(),
                                                           text->glyphs.end());
        change.make(*text);
        EXPECT_NE(text->glyphs.front(), before.front().get()) << change.what;
        EXPECT_EQ(text->glyphs.size(), 4u) << change.what;
    }
    // A rebuild makes fully opaque sprites, so the opacity of 10 does not survive. The red does,
    // because colour is a setting of the Text that neither show nor clear resets.
    EXPECT_EQ(text->glyphs.front()->opacity(), 255);
    EXPECT_EQ(text->glyphs.front()->colour(), (engine::Color3B{255, 0, 0}));
}

TEST_F(TextTest, ABouncingLetterFallsAndSettlesWithItsShadow) {
    engine::RefPtr<Text> text = Text::text();
    text->addText("a", false, 0, 10);
    // A reference into the vector, valid only as long as no further letters are added.
    Text::BounceInfo& bounce = text->bounces[0];
    bounce.speed = 2;
    // Heights 2, 3.5, 4.5, 5, 5, 4.5, 3.5, 2, 0 (then a 30 % rebound).
    const int lifted[] = {2, 4, 5, 5, 5, 5, 4, 2, 0};
    for (int expected : lifted) {
        text->advanceBounce();
        EXPECT_EQ(bounce.glyph->position(), engine::Point(0, 10.0f + expected));
        EXPECT_EQ(bounce.shadow->position(), engine::Point(0, 9.0f + expected));
    }
    for (int i = 0; i < 50; ++i) {
        text->advanceBounce();
    }
    // A height under 0.5 rounds to no lift, so the letter is drawn at its rest position even if a
    // trace of movement is left.
    EXPECT_LT(bounce.height, 0.5f);
}

} // namespace
