// Renders every written minigame's box as it looks in play after a chosen number of game
// frames, one 77 x 90 PNG per minigame, named after its tutorial card ("invaders.png").
// The minigame runs alone, as its box steps it, with a seeded random stream and no input.
#include "Image.h"
#include "PngFile.h"
#include "app/HelloWorld.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Platform.h"
#include "engine/RenderTexture.h"
#include "engine/SdlRenderBackend.h"
#include "engine/Sprite.h"
#include "minigames/MinigameCatalogue.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr int BOX_WIDTH = 77;
constexpr int BOX_HEIGHT = 90;
// The smallest window the game lays out for; the box sits in its bottom-left corner.
constexpr int WINDOW_WIDTH = 160;
constexpr int WINDOW_HEIGHT = 240;

sheets::Image boxFromScreen() {
    std::vector<uint8_t> pixels = engine::Director::shared().backend()->readPixels();
    sheets::Image box(BOX_WIDTH, BOX_HEIGHT);
    for (int y = 0; y < BOX_HEIGHT; ++y) {
        for (int x = 0; x < BOX_WIDTH; ++x) {
            std::size_t at =
                (static_cast<std::size_t>(WINDOW_HEIGHT - BOX_HEIGHT + y) * WINDOW_WIDTH +
                 static_cast<std::size_t>(x)) *
                4;
            box.set(x, y, {pixels[at], pixels[at + 1], pixels[at + 2], 255});
        }
    }
    return box;
}

// Steps one minigame `frames` game frames as the play layer does and draws it into the box.
sheets::Image shootBox(const MinigameCatalogueEntry& entry, int frames, long seed) {
    srand48(seed);
    engine::RefPtr<Minigame> minigame = minigameByIndex(entry.index);
    minigame->setup();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    engine::RefPtr<engine::RenderTexture> offscreen;
    if (minigame->drawsOffscreen) {
        offscreen = engine::RenderTexture::create(BOX_WIDTH, BOX_HEIGHT);
        offscreen->sprite()->setAnchorPoint({0, 1});
        offscreen->addChild(minigame);
        minigame->setVisible(false);
        scene->addChild(offscreen);
    } else {
        scene->addChild(minigame);
    }
    for (int frame = 0; frame < frames && !minigame->finished; ++frame) {
        ++minigame->frameCount;
        minigame->advance();
    }
    if (offscreen) {
        offscreen->begin();
        minigame->setVisible(true);
        offscreen->renderNode(minigame);
        minigame->setVisible(false);
        offscreen->end();
    }
    engine::Director::shared().runWithScene(scene);
    engine::Director::shared().drawFrame();
    return boxFromScreen();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: tumbletop-boxshots RESOURCES FRAME SEED OUT_DIR\n"
                     "Writes OUT_DIR/NAME.png: each written minigame's box after FRAME game "
                     "frames.\n";
        return 2;
    }
    engine::Platform::setResourceDirectory(argv[1]);
    engine::Director& director = engine::Director::shared();
    director.setBackend(engine::SdlRenderBackend::createSoftware(WINDOW_WIDTH, WINDOW_HEIGHT),
                        {WINDOW_WIDTH, WINDOW_HEIGHT});
    director.startAnimation();
    ScreenSizing::calculate();
    HelloWorld::loadSpriteSheets();
    HelloWorld::makeSharedAnimations();
    int frames = std::atoi(argv[2]);
    long seed = std::atol(argv[3]);
    try {
        for (const MinigameCatalogueEntry& entry : MINIGAME_CATALOGUE) {
            if (minigameIndexIsWritten(entry.index)) {
                sheets::PngFile::write(std::string(argv[4]) + "/" + entry.instructionName + ".png",
                                       shootBox(entry, frames, seed));
            }
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    director.end();
    return 0;
}
