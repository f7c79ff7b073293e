/*
 * Checks how a box picture is reduced to one mean hue and lightness, when two such colours count
 * as the same family, and how a card looks once dimmed. The pictures are small images built in
 * memory by one helper, so no files are read. Expected values can be worked out by hand from the
 * pixel colours.
 */
#include "BoxSheet.h"

#include <gtest/gtest.h>

namespace {

sheets::Image filled(sheets::Rgba colour, int width = 4, int height = 4) {
    sheets::Image image(width, height);
    for (sheets::Rgba& pixel : image.mutablePixels()) {
        pixel = colour;
    }
    return image;
}

} // namespace

TEST(BoxSheet, MeanColourGivesHueAndLightnessOfTheAverage) {
    struct Case {
        sheets::Rgba colour;
        double hue, lightness;
    };
    // For {40, 44, 80} blue is the largest channel and the spread is 40, so the hue is 240 + 60 *
    // (40 - 44) / 40 = 234 and the lightness (80 + 40) / 2 / 255, about 0.24. Grey has no hue and
    // is expected to report 0.
    const Case cases[] = {{{255, 0, 0, 255}, 0, 0.5},
                          {{0, 0, 255, 255}, 240, 0.5},
                          {{40, 44, 80, 255}, 234, 0.24},
                          {{128, 128, 128, 255}, 0, 0.5}};
    for (const Case& c : cases) {
        sheets::BoxColour colour = sheets::BoxSheet::meanColour(filled(c.colour));
        EXPECT_NEAR(colour.hue, c.hue, 1) << int(c.colour.r) << "," << int(c.colour.g);
        EXPECT_NEAR(colour.lightness, c.lightness, 0.01);
    }
    sheets::Image halves = filled({255, 0, 0, 255});
    for (int y = 0; y < 4; ++y) {
        halves.set(0, y, {0, 0, 255, 255});
        halves.set(1, y, {0, 0, 255, 255});
    }
    EXPECT_NEAR(sheets::BoxSheet::meanColour(halves).hue, 300, 1)
        << "red and blue average to magenta";
}

// Hue is a circle: 355 and 10 are 15 degrees apart, though 345 apart as plain numbers. The lighter
// box has the same hue as b and fails on lightness alone, 0.60 against 0.40.
TEST(BoxSheet, TwoBoxesCloseInHueAcrossRedAndInLightnessAreOneFamily) {
    sheets::BoxColour a{355, 0.40, 0.5};
    sheets::BoxColour b{10, 0.45, 0.5};
    sheets::BoxColour lighter{10, 0.60, 0.5};
    sheets::BoxColour green{120, 0.40, 0.5};
    EXPECT_TRUE(sheets::BoxSheet::sameFamily(a, b));
    EXPECT_FALSE(sheets::BoxSheet::sameFamily(a, lighter));
    EXPECT_FALSE(sheets::BoxSheet::sameFamily(a, green));

    std::vector<sheets::BoxPicture> boxes = {{"fire", filled({230, 40, 30, 255})},
                                             {"lava", filled({220, 50, 40, 255})},
                                             {"sea", filled({30, 60, 200, 255})}};
    EXPECT_EQ(sheets::BoxSheet::familyClashes(boxes), std::vector<std::string>{"fire and lava"});
}

TEST(BoxSheet, ACardIsDimmedAsTheGameTintsItOverTheStatic) {
    sheets::Image card = filled({255, 255, 255, 255}, 2, 1);
    card.set(1, 0, {});
    sheets::Image dimmed = sheets::BoxSheet::dimmedCard(card);
    EXPECT_EQ(dimmed.get(0, 0), (sheets::Rgba{96, 96, 96, 255}));
    EXPECT_EQ(dimmed.get(1, 0), (sheets::Rgba{24, 24, 24, 255})) << "the static shows through";
}
