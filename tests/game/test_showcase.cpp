/*
 * Builds one layer out of grainy boxes, corner pieces, a failure animation, two lines of text and
 * a stage header, draws it for one frame and inspects the resulting pixels. The pieces are placed
 * in design points, and the layer's scale turns these into window pixels. Animations are advanced
 * by hand before the layer runs, so the single frame shows them part way through. DrawnPicture
 * then counts matching colours in rectangles given in the same design points, so the checks can
 * reuse the positions used for placing.
 */
#include "GameTestEnvironment.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "play/CornerRenderer.h"
#include "play/StageHeader.h"
#include "presentation/GrainyTexture.h"
#include "presentation/LifeLostAnimation.h"
#include "presentation/Text.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

// The returned pointer does not own the sprite; the layer's child list keeps it alive. The anchor
// is the bottom left corner because the box positions name that corner.
engine::Sprite* addStaticBox(engine::Node* layer, int box) {
    engine::RefPtr<engine::Sprite> grain = engine::Sprite::createWithSpriteFrame(
        GrainyTexture::sharedTexture()->randomSpriteFrame(77, 90));
    grain->setAnchorPoint({0, 0});
    grain->setPosition(ScreenSizing::getPositionOfMinigame1P(box));
    layer->addChild(grain);
    return grain.get();
}

void addText(engine::Node* layer, const std::string& words, const std::string& font,
             engine::Color3B colour, engine::Point at) {
    // Font, colour and spacing must be set before addText, which reads them while it makes the
    // glyphs. Centring around 0 makes the node's own position the middle of the line.
    engine::RefPtr<Text> text = Text::text();
    text->fontName = font;
    text->colour = colour;
    text->letterSpacing = font == "size16" ? 2 : 1;
    text->addText(words, true, 0, 0);
    text->setPosition(at);
    layer->addChild(text, 2);
}

// The last drawn frame, asked about rectangles given in design points.
class DrawnPicture {
public:
    // Keeps its own pixel buffer, so it must be built after the frame to be examined has been
    // drawn.
    explicit DrawnPicture(GameTestEnvironment& env)
        : rgba_(env.screenPixels()),
          width_(static_cast<int>(engine::Director::shared().winSize().width)),
          height_(static_cast<int>(engine::Director::shared().winSize().height)),
          scale_(ScreenSizing::viewScaleFactor()) {}

    // Pixels whose colour `matches`, in the design rectangle from `corner`
    // (bottom left) of `size`.
    template <typename Match>
    int count(engine::Point corner, engine::Size size, Match matches) const {
        // Design y grows upwards while pixel rows run downwards, so the rectangle is flipped and
        // then clipped to the window. Box 1 at (83, 20), 77 x 90 in size and at scale 3, becomes
        // columns 249 to 479 and rows 470 to 739.
        int left = std::max(0, static_cast<int>(corner.x * scale_));
        int right = std::min(width_, static_cast<int>((corner.x + size.width) * scale_));
        int top = std::max(0, height_ - static_cast<int>((corner.y + size.height) * scale_));
        int bottom = std::min(height_, height_ - static_cast<int>(corner.y * scale_));
        int found = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const uint8_t* pixel = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
                found += matches(pixel[0], pixel[1], pixel[2]) ? 1 : 0;
            }
        }
        return found;
    }

    std::set<int> greysIn(engine::Point corner, engine::Size size) const {
        std::set<int> greys;
        // Uses count as a plain walk over the pixels: the matcher stores each red value and the
        // total is ignored. Red alone is enough where the three channels are equal.
        count(corner, size, [&](int r, int, int) { return greys.insert(r).second; });
        return greys;
    }

private:
    std::vector<uint8_t> rgba_;
    int width_;
    int height_;
    float scale_;
};

bool near(int value, int wanted) {
    return std::abs(value - wanted) <= 12;
}

// The presentation pieces together on a 480 x 800 window, checked where each
// should show, and written next to the build as shell_showcase.png for people
// to look at.
TEST(Showcase, TheShellPiecesDrawWhereTheyStand) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "fonts not built";
    }
    GameTestEnvironment env;
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    // The children stand in design points; the factor, 3 for this window, enlarges them to pixels.
    layer->setScale(ScreenSizing::viewScaleFactor());
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    for (int box = 0; box < 4; ++box) {
        addStaticBox(layer, box);
        // The last two arguments are true where a side is clear of the screen edge. At design
        // width 160 the left boxes pass false and true, the right ones true and false.
        corners->addMinigameAt(ScreenSizing::getPositionOfMinigame1P(box), 0,
                               !ScreenSizing::getMinigameTouchingEdge1P(box, false),
                               !ScreenSizing::getMinigameTouchingEdge1P(box, true));
    }
    layer->addChild(corners, 1);

    engine::RefPtr<LifeLostAnimation> fail = LifeLostAnimation::create();
    fail->setPosition(ScreenSizing::getPositionOfMinigame1P(1));
    layer->addChild(fail, 1);
    for (int step = 0; step < 8; ++step) {
        fail->advance();
    }

    float middle = ScreenSizing::windowSize().width / 2;
    // The scoreboard starts at 230 here, above the upper boxes, which end at 120 + 90 = 210, so
    // the text lines do not cover them.
    float top = static_cast<float>(ScreenSizing::getHeightOfScoreboard1P());
    addText(layer, "Tumbletop: 0123456789 ^!?", "alphabet", {255, 255, 255}, {middle, top + 20});
    addText(layer, "^10 01:05", "size16", {250, 210, 60}, {middle, top + 4});

    engine::RefPtr<StageHeader> header = StageHeader::create();
    header->setTitle("challenge mode");
    layer->addChild(header, 3);
    for (int step = 0; step < 60; ++step) {
        header->advance();
    }

    env.runLayer(layer);
    env.stepFrames(1);
    std::filesystem::path picture =
        std::filesystem::path(TUMBLETOP_TEST_OUTPUT_DIR) / "shell_showcase.png";
    ASSERT_TRUE(env.writeScreenshot(picture));

    DrawnPicture drawn(env);
    const engine::Size BOX{77, 90};
    // Box 1 is left out because the failure animation lies over it. A flat fill would give a
    // single grey, so eight different ones show that the grain was drawn.
    for (int box : {0, 2, 3}) {
        EXPECT_GE(drawn.greysIn(ScreenSizing::getPositionOfMinigame1P(box), BOX).size(), 8u)
            << "box " << box << " shows no static";
    }
    auto orange = [](int r, int g, int b) { return r > 200 && g > 70 && g < 150 && b < 90; };
    EXPECT_GT(drawn.count(ScreenSizing::getPositionOfMinigame1P(1), BOX, orange), 1000)
        << "the failure bar is missing over box 1";
    // A band is centred on its line's y. The alphabet line at 250 covers 244 to 256 and the clock
    // at 234 covers 228 to 240, so neither count can pick up the other line.
    const float TEXT_BAND = 12;
    auto white = [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; };
    EXPECT_GT(drawn.count({0, top + 20 - TEXT_BAND / 2}, {middle * 2, TEXT_BAND}, white), 100)
        << "the alphabet line is missing";
    // Allows 12 either way in each channel around the colour given to the clock line.
    auto clockYellow = [](int r, int g, int b) {
        return near(r, 250) && near(g, 210) && near(b, 60);
    };
    EXPECT_GT(drawn.count({0, top + 4 - TEXT_BAND / 2}, {middle * 2, TEXT_BAND}, clockYellow), 100)
        << "the clock line is missing";
}

} // namespace
