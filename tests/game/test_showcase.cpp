#include "GameTestEnvironment.h"
#include "common/ScreenSizing.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "play/CornerRenderer.h"
#include "play/StageHeader.h"
#include "presentation/GrainyTexture.h"
#include "presentation/LifeLostAnimation.h"
#include "presentation/Text.h"

#include <gtest/gtest.h>

namespace {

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
    engine::RefPtr<Text> text = Text::text();
    text->fontName = font;
    text->colour = colour;
    text->letterSpacing = font == "size16" ? 2 : 1;
    text->addText(words, true, 0, 0);
    text->setPosition(at);
    layer->addChild(text, 2);
}

// A picture for people to look at: the presentation pieces together on a
// 480 x 800 window, written next to the build as shell_showcase.png.
TEST(Showcase, WritesAPictureOfTheShellPieces) {
    if (!GameTestEnvironment::resourcesAvailable()) {
        GTEST_SKIP() << "fonts not built";
    }
    GameTestEnvironment env;
    engine::RefPtr<engine::Layer> layer = engine::Layer::create();
    layer->setScale(ScreenSizing::viewScaleFactor());
    engine::RefPtr<CornerRenderer> corners = CornerRenderer::create();
    for (int box = 0; box < 4; ++box) {
        addStaticBox(layer, box);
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
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
}

} // namespace
