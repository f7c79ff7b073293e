#include "ModeLauncher.h"

#include "MenuScreen.h"
#include "OnePlayerMultiGame.h"
#include "ScreenSizing.h"
#include "Text.h"
#include "engine/Director.h"
#include "engine/Platform.h"

#include <string>

namespace {
// Stands in for a play mode that is not built yet: a notice that goes back
// to the main menu after a touch or two seconds.
class ComingSoonLayer : public engine::Layer {
public:
    static engine::RefPtr<engine::Layer> create(const std::string& modeName) {
        engine::RefPtr<ComingSoonLayer> layer(new ComingSoonLayer());
        layer->layOut(modeName);
        layer->scheduleUpdate();
        layer->setTouchEnabled(true);
        engine::Platform::trace("scene ComingSoon " + modeName);
        return layer;
    }

    void update(float) override {
        if (++frameCount_ >= SHOWN_FRAMES) {
            returnToMenu();
        }
    }

    void onTouchesBegan(const std::vector<engine::Touch*>&) override { returnToMenu(); }

private:
    static constexpr int SHOWN_FRAMES = 60;

    ComingSoonLayer() = default;

    void layOut(const std::string& modeName) {
        setScale(ScreenSizing::viewScaleFactor());
        setAnchorPoint({0, 0});
        engine::Size window = ScreenSizing::windowSize();
        engine::RefPtr<Text> text = Text::text();
        text->setPosition(static_cast<float>(static_cast<int>(window.width / 2)),
                          static_cast<float>(static_cast<int>(window.height / 2)));
        text->addText(modeName, true, 0, 6);
        text->addText("coming soon", true, 0, -6);
        addChild(text);
    }

    void returnToMenu() {
        if (leaving_) {
            return;
        }
        leaving_ = true;
        engine::RefPtr<MenuScreen> menu = MenuScreen::create();
        menu->createMenu(menuMain);
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        scene->addChild(menu);
        engine::Director::shared().replaceScene(scene, 0.5f);
    }

    int frameCount_ = 0;
    bool leaving_ = false;
};
} // namespace

engine::RefPtr<engine::Layer> createTutorialMode() {
    return ComingSoonLayer::create("tutorial");
}

engine::RefPtr<engine::Layer> createChallengeMode() {
    return OnePlayerMultiGame::create();
}

engine::RefPtr<engine::Layer> createTwoPlayerMode() {
    return ComingSoonLayer::create("2-player");
}

engine::RefPtr<engine::Layer> createPartyMode() {
    return ComingSoonLayer::create("party");
}
