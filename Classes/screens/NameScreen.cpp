/*
 * Plays a start-up animation timed by counting update() calls, not seconds. create() lays the
 * pictures out hidden and schedules updates; update() then plays sounds and reveals pictures at
 * fixed frame numbers. At the last of these it replaces the running scene with one holding the
 * menu.
 */
#include "screens/NameScreen.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "screens/MenuScreen.h"

#include <cstdlib>
#include <string>

namespace {
// The content is drawn for the smallest window the game supports.
constexpr float CONTENT_WIDTH = 160;
constexpr float CONTENT_HEIGHT = 240;
constexpr int FACE_SOUND_FRAME = 18;
constexpr int LOGO_FRAME = 20;
constexpr int NAME_FRAME = 30;
constexpr int FLICKER_FRAMES = 10;
constexpr float MENU_FADE_SECONDS = 0.2f;
} // namespace

engine::RefPtr<NameScreen> NameScreen::create() {
    engine::RefPtr<NameScreen> screen(new NameScreen());
    screen->layOut();
    screen->scheduleUpdate();
    engine::Platform::trace("scene NameScreen");
    return screen;
}

void NameScreen::layOut() {
    float scale = ScreenSizing::viewScaleFactor();
    engine::Size window = ScreenSizing::windowSize();
    int wholeScale = static_cast<int>(scale);
    setScale(scale);
    setAnchorPoint({0, 0});
    // The margin is cut to a whole number before it is multiplied by the whole scale: a window
    // width of 200 leaves 40 spare, so 20, and at scale 2 the layer sits at x 40.
    setPosition(
        static_cast<float>(wholeScale * static_cast<int>((window.width - CONTENT_WIDTH) / 2)),
        static_cast<float>(wholeScale * static_cast<int>((window.height - CONTENT_HEIGHT) / 2)));

    logo_ = addHiddenPicture("jory_logo");
    for (int i = 0; i < PIECE_COUNT; ++i) {
        namePieces_[i].sprite = addHiddenPicture("name_" + std::to_string(i + 1));
        // A random wait of 0 to 9 frames on top of the piece's place in the row.
        namePieces_[i].delay = static_cast<int>(lrand48() % 10);
    }
}

// The frames carry their own placement within the content area.
engine::Sprite* NameScreen::addHiddenPicture(const std::string& frameName) {
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(frameName);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    sprite->setVisible(false);
    addChild(sprite);
    // The local reference ends here, so the returned pointer lasts only while the sprite stays a
    // child of this layer.
    return sprite;
}

void NameScreen::update(float) {
    ++frameCount_;
    if (frameCount_ == FACE_SOUND_FRAME) {
        playSfx("name_face", false);
    }
    if (frameCount_ == LOGO_FRAME) {
        logo_->setVisible(true);
    }
    if (frameCount_ == NAME_FRAME) {
        playSfx("name_text", false);
    }
    for (int i = 0; i < PIECE_COUNT; ++i) {
        advancePiece(i);
    }
    if (frameCount_ == HAND_OVER_FRAME) {
        handOverToMenu();
    }
}

void NameScreen::advancePiece(int index) {
    const NamePiece& piece = namePieces_[index];
    // Frames since this piece's own start. The last piece (index 14) with the longest delay (9)
    // starts at frame 30 + 9 + 14 = 53 and is solid from frame 63, well before the hand-over at
    // 140.
    int t = frameCount_ - NAME_FRAME - piece.delay - index;
    if (t < 0) {
        return;
    }
    piece.sprite->setVisible(true);
    piece.sprite->setOpacity(t >= FLICKER_FRAMES ? 255 : static_cast<uint8_t>(lrand48() % 255));
}

void NameScreen::handOverToMenu() {
    unscheduleUpdate();
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createFirstMenu();
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(menu);
    engine::Director::shared().replaceScene(scene, MENU_FADE_SECONDS);
    updateMusic();
}
