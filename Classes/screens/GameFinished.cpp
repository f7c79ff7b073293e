/*
 * Shows the results of a finished game and leads back to the menu on a touch. Building comes
 * first: each line is made through addResult(), which records it with the frame it appears on.
 * hideResults() then stores the final heights and hides the lines, so it must run after all of
 * them are in place. From there update() counts frames, raises each line when its turn comes and
 * blinks the record line.
 */
#include "screens/GameFinished.h"

#include "common/Helpers.h"
#include "common/ScreenSizing.h"
#include "engine/Director.h"
#include "engine/Platform.h"
#include "play/MultiGame.h"
#include "presentation/TextColours.h"
#include "screens/MenuScreen.h"

namespace {
constexpr float AREA_WIDTH = 160;
constexpr float AREA_HEIGHT = 240;
constexpr engine::Point GAME_OVER_BLOCK{80, 160};
constexpr engine::Point LOWER_PLAYER_BLOCK{80, 95};
constexpr engine::Point UPPER_PLAYER_BLOCK{80, 145};
constexpr float UPSIDE_DOWN = 180;

constexpr int TITLE_FRAME = 10;
constexpr int TIME_LABEL_FRAME = 30;
constexpr int TIME_FRAME = 40;
constexpr int RECORD_FRAME = 60;
constexpr int PASSED_FRAME = 40;
constexpr int FAILED_FRAME = 50;
// A line shows up this many pixels low and rises one pixel a frame.
constexpr int RISE_FRAMES = 3;
constexpr int BLINK_FRAMES = 30;

constexpr engine::Point TIME_LABEL_AT{0, -30};
constexpr engine::Point TIME_AT{0, -50};
constexpr engine::Point RECORD_AT{0, -80};
constexpr engine::Point TIME_LINE_AT{-10, -30};
constexpr engine::Point PASSED_LINE_AT{25, -55};
constexpr engine::Point FAILED_LINE_AT{25, -68};
constexpr int VALUE_X = 10;

constexpr float MENU_FADE_SECONDS = 1;

void setColours(Text* text, engine::Color3B colour, engine::Color3B shadow) {
    text->colour = colour;
    text->shadowColour = shadow;
}

} // namespace

engine::RefPtr<GameFinished> GameFinished::create(MultiGame* game) {
    engine::RefPtr<GameFinished> layer(new GameFinished());
    layer->scheduleUpdate();
    layer->setTouchEnabled(true);
    layer->makeFromMultiGame(game);
    engine::Platform::trace("scene GameFinished");
    return layer;
}

void GameFinished::makeFromMultiGame(MultiGame* game) {
    placeContentArea();
    // Without a game no lines are built, and the screen still takes a touch back to the menu.
    if (game) {
        showResults(game->results(), game->timeString());
    }
    hideResults();
}

// Like the name screen, everything lives in a 160 x 240 area centred on whole pixels.
void GameFinished::placeContentArea() {
    float scale = ScreenSizing::viewScaleFactor();
    int wholeScale = static_cast<int>(scale);
    engine::Size window = ScreenSizing::windowSize();
    setScale(scale);
    setAnchorPoint({0, 0});
    setPosition(
        static_cast<float>(wholeScale * static_cast<int>((window.width - AREA_WIDTH) / 2)),
        static_cast<float>(wholeScale * static_cast<int>((window.height - AREA_HEIGHT) / 2)));
}

// Each player reads the other's rounds: the lower block faces player 0 and
// shows player 1's numbers, the upper block is turned round for player 1.
void GameFinished::showResults(const GameResults& results, const std::string& time) {
    switch (results.kind) {
    case GameResults::Kind::onePlayer:
        addGameOverBlock(time, results.newRecord);
        break;
    case GameResults::Kind::party:
        addGameOverBlock(time, false);
        break;
    case GameResults::Kind::twoPlayer:
        addPlayerBlock(LOWER_PLAYER_BLOCK, 0, time, results.roundsPassed[1],
                       results.roundsFailed[1]);
        addPlayerBlock(UPPER_PLAYER_BLOCK, UPSIDE_DOWN, time, results.roundsPassed[0],
                       results.roundsFailed[0]);
        break;
    case GameResults::Kind::none:
        break;
    }
}

void GameFinished::addGameOverBlock(const std::string& time, bool newRecord) {
    engine::Node* block = addBlock(GAME_OVER_BLOCK);
    addResult(block, {0, 0}, TITLE_FRAME)->addText("game over!", true, 0, 0);

    Text* label = addResult(block, TIME_LABEL_AT, TIME_LABEL_FRAME);
    setColours(label, TextColours::LABEL, TextColours::LABEL_SHADOW);
    label->addText("final time", true, 0, 0);

    Text* clock = addResult(block, TIME_AT, TIME_FRAME);
    clock->useLargeFont();
    setColours(clock, TextColours::WHITE, TextColours::WHITE_SHADOW);
    clock->addText(time, true, 0, 0);

    if (newRecord) {
        Text* record = addResult(block, RECORD_AT, RECORD_FRAME);
        setColours(record, TextColours::LABEL, TextColours::LABEL_SHADOW);
        record->addText("new record!!!", true, 0, 0);
        // Handing the line to advanceBlink() is what makes it blink; without a new record the
        // pointer is not set here and nothing blinks.
        blinkText = record;
    }
}

void GameFinished::addPlayerBlock(engine::Point at, float rotation, const std::string& time,
                                  int passed, int failed) {
    engine::Node* block = addBlock(at);
    // Turning the block turns its lines with it, so their offsets are written as if the player
    // were upright.
    block->setRotation(rotation);
    // A count equal to TERRIBLE_FAILED_ROUNDS already earns the harsher title.
    const char* title = failed < TERRIBLE_FAILED_ROUNDS ? "game over!" : "you were terrible!";
    addResult(block, {0, 0}, TITLE_FRAME)->addText(title, true, 0, 0);
    addLabelledLine(block, TIME_LINE_AT, TIME_LABEL_FRAME, "final time", time, true);
    addLabelledLine(block, PASSED_LINE_AT, PASSED_FRAME, "rounds passed", toString<int>(passed),
                    false);
    addLabelledLine(block, FAILED_LINE_AT, FAILED_FRAME, "rounds failed", toString<int>(failed),
                    false);
}

engine::Node* GameFinished::addBlock(engine::Point at) {
    engine::RefPtr<engine::Node> block = engine::Node::create();
    block->setPosition(at);
    addChild(block);
    return block.get();
}

Text* GameFinished::addResult(engine::Node* block, engine::Point at, int frame) {
    engine::RefPtr<Text> text = Text::text();
    text->setPosition(at);
    block->addChild(text);
    resultTexts.push_back(text.get());
    // Both records are needed: the list decides which texts are hidden and advanced, the map when
    // each one appears. A text added to a block in another way would be visible from the start.
    appearFrame[text.get()] = frame;
    return text.get();
}

// The label ends 10 pixels left of the line's reference, the value starts 10 pixels right of it.
void GameFinished::addLabelledLine(engine::Node* block, engine::Point at, int frame,
                                   const std::string& label, const std::string& value,
                                   bool largeValue) {
    Text* line = addResult(block, at, frame);
    setColours(line, TextColours::LABEL, TextColours::LABEL_SHADOW);
    line->addText(label, false, 0, 0);
    // Must come before the value is added, because it shifts every glyph the text holds. The
    // colour and font changes that follow leave the finished label as it is, since they apply only
    // to glyphs added afterwards.
    line->rightAlign();
    setColours(line, TextColours::WHITE, TextColours::WHITE_SHADOW);
    if (largeValue) {
        line->useLargeFont();
    }
    line->addText(value, false, VALUE_X, 0);
}

void GameFinished::hideResults() {
    for (Text* text : resultTexts) {
        text->setVisible(false);
        // The height to return to, taken before any rise has changed it.
        restY[text] = text->position().y;
    }
}

void GameFinished::update(float) {
    ++frameCount;
    for (Text* text : resultTexts) {
        advanceResult(text);
    }
    // Has to follow the loop: while the record line rises, advanceResult() makes it visible on
    // each frame, and the blink then overrides that.
    advanceBlink();
}

void GameFinished::advanceResult(Text* text) {
    int since = frameCount - appearFrame[text];
    // Outside these four frames the line is left alone. The title, due at frame 10, appears 3
    // pixels low, then 2, then 1, and rests from frame 13. Leaving it alone afterwards also lets
    // advanceBlink() control the record line's visibility.
    if (since < 0 || since > RISE_FRAMES) {
        return;
    }
    text->setVisible(true);
    text->setPosition(text->position().x, restY[text] + static_cast<float>(since - RISE_FRAMES));
}

void GameFinished::advanceBlink() {
    if (!blinkText) {
        return;
    }
    int appears = appearFrame[blinkText];
    // The record line, due at frame 60, is shown on even frames from 60 to 90. At frame 91 it is
    // made visible for good, and clearing the pointer ends the blinking.
    if (frameCount > appears + BLINK_FRAMES) {
        blinkText->setVisible(true);
        blinkText = nullptr;
    } else if (frameCount >= appears) {
        blinkText->setVisible(frameCount % 2 == 0);
    }
}

void GameFinished::onTouchesBegan(const std::vector<engine::Touch*>&) {
    // Ignores touches in the first frames of the screen, and further ones once the return to the
    // menu has begun.
    if (leaving_ || frameCount < TOUCHABLE_FROM_FRAME) {
        return;
    }
    returnToMenu();
}

void GameFinished::returnToMenu() {
    // Set first, so that another touch during the change of scene cannot build a second menu.
    leaving_ = true;
    engine::RefPtr<MenuScreen> menu = MenuScreen::create();
    menu->createMenu(menuMain);
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(menu);
    engine::Director::shared().replaceScene(scene, MENU_FADE_SECONDS);
    // The counter and the animation stop here, so the results stay as they are while the menu
    // takes over.
    unscheduleUpdate();
    setTouchEnabled(false);
}
