#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "screens/MenuType.h"

#include <array>
#include <string>
#include <vector>

class Text;

// The title screen and main menu: the fifteen-layer title, the scrolling
// banner strips, the sound popup, the version number and one menu at a time
// sliding up from the bottom. Every mode starts from here.
class MenuScreen : public engine::Layer {
public:
    static constexpr int ITEM_SLOTS = 4;
    static constexpr int TITLE_LAYERS = 15;

    enum class ItemSound { forward, startGame, back };

    struct MenuItem {
        engine::Sprite* icon = nullptr;
        Text* label = nullptr;
        // A touch hits the item when its y lies in rowBottom..rowTop, whatever its x.
        int rowBottom = 0;
        int rowTop = 0;
        bool active = false;
        ItemSound sound = ItemSound::forward;
    };

    static engine::RefPtr<MenuScreen> create();

    // The title alone for a moment, then the main menu (after the name screen).
    void createFirstMenu();
    void createMenu(MenuType type);
    void destroyMenu();
    // Chooses an item; ignored while another choice is under way.
    void select(int index);
    void fillSoundPopupToggles();
    // Redraws one sound toggle: its name, and "on" or "off" below it. The
    // pause menu's toggles look the same.
    static void fillToggle(Text* toggle, const std::string& name, bool on);
    static std::string formatSecondsAsTime(int seconds);

    void startTutorial();
    void start1PGame();
    void start2PGame();
    void startPartyGame();

    void update(float dt) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches) override;
    void onBackKey() override;

    MenuType menuType() const { return menuType_; }
    const MenuItem& item(int index) const { return items_[index]; }
    int selected() const { return selected_; }
    float menuSlide() const { return menuSlide_; }
    engine::Node* menuNode() const { return menuNode_; }
    engine::Node* titleNode() const { return titleNode_; }
    engine::Sprite* titleLayer(int index) const { return titleLayers_[index].sprite; }
    engine::Sprite* soundButton() const { return soundButton_; }
    engine::Node* soundPopup() const { return soundPopup_; }
    Text* musicToggle() const { return musicToggle_; }
    Text* sfxToggle() const { return sfxToggle_; }
    Text* versionText() const { return versionText_; }
    engine::Sprite* banner(int index) const { return banners_[index]; }

private:
    struct TitleLayer {
        engine::Sprite* sprite = nullptr;
        float shift = 0;
        float speed = 0;
    };

    MenuScreen() = default;

    void buildFixedParts();
    void buildBanners();
    void buildSoundButton();
    void buildTitle();
    void buildVersionText();
    void buildSoundPopup();

    void buildMainMenu(MenuType type);
    void buildOnePlayerMenu();
    void buildCreditsMenu();
    void buildBackItem();
    void useSlot(int index, engine::Sprite* icon, Text* label, int rowBottom, int rowTop,
                 ItemSound sound);
    engine::Sprite* addIcon(const std::string& frameName, engine::Point anchor, int x, int y);
    Text* addMenuText(int x, int y);

    bool touchSoundPopup(engine::Point touch);
    bool touchSoundButton(engine::Point touch);
    bool touchItems(engine::Point touch);
    void handleTouch(engine::Point touch);

    void advanceBanners();
    void advanceSelection();
    void runSelectedAction();
    void advanceTitleHeight();
    void playTitleSounds();
    void advanceTitleLayers();
    void advanceSoundButton();
    void advanceVersionText();
    void setItemShown(int index, bool shown);
    void startMode(engine::RefPtr<engine::Layer> (*createMode)());

    int frameCount_ = 0;
    MenuType menuType_ = menuNone;
    engine::Node* menuNode_ = nullptr;
    std::array<MenuItem, ITEM_SLOTS> items_;
    std::vector<Text*> bouncingTexts_;
    int selected_ = -1;
    int selectTimer_ = 0;
    float menuSlide_ = 0;
    engine::Node* titleNode_ = nullptr;
    std::array<TitleLayer, TITLE_LAYERS> titleLayers_;
    float titleRaise_ = 0;
    float titleDrop_ = 0;
    std::array<engine::Sprite*, 6> banners_{};
    float bannerSlide_ = 0;
    int bannerScroll_ = 0;
    engine::Sprite* soundButton_ = nullptr;
    engine::Node* soundPopup_ = nullptr;
    Text* musicToggle_ = nullptr;
    Text* sfxToggle_ = nullptr;
    Text* versionText_ = nullptr;
    bool starting_ = false;
};
