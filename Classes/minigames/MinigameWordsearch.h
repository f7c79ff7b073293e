#pragma once

#include "engine/Sprite.h"
#include "minigames/Minigame.h"
#include "presentation/Text.h"

#include <array>
#include <string>

// A 4 x 4 grid of capitals on newsprint hides the word printed under it,
// across, down or diagonally and maybe backwards. Dragging a line from one
// end of the word to the other wins at once; a wrong drag buzzes and shakes
// the word, a tap shows how to play. Lost when time runs out.
class MinigameWordsearch : public Minigame {
public:
    static constexpr int GRID_SIZE = 4;
    static constexpr int LINE_SEGMENTS = GRID_SIZE - 1;

    static engine::RefPtr<MinigameWordsearch> make();

    void setup() override;
    void advance() override;
    void holdTarget(int target, int x, int y) override;
    void moveTarget(int target, int x, int y) override;
    void releaseTarget(int target) override;
    // Shows the highlight from the drag start to the drag end while the finger is down.
    void redrawLine();

    // [column][row], row 0 at the top.
    std::array<std::array<Text*, GRID_SIZE>, GRID_SIZE> letterTexts{};
    Text* wordText = nullptr;
    std::array<engine::Sprite*, LINE_SEGMENTS> lineSprites{};
    int dragStartColumn = 0;
    int dragStartRow = 0;
    int dragEndColumn = 0;
    int dragEndRow = 0;
    // The word's first and last cells as written into the grid (after any reversal).
    int wordStartColumn = 0;
    int wordStartRow = 0;
    int wordEndColumn = 0;
    int wordEndRow = 0;
    int shakeFrames = 0;
    int hintFrames = 0;
    engine::Node* hintNode = nullptr;
    // The press now down closed the hint, so its tap does not reopen it.
    bool hintDismissedByPress = false;

private:
    struct Cell {
        int column = 0;
        int row = 0;
        bool operator==(const Cell&) const = default;
    };
    // Where the word goes: its first cell and the step to each next letter.
    struct Placement {
        Cell start;
        int columnStep = 0;
        int rowStep = 0;
    };

    // One string of letters per column, top to bottom.
    using Letters = std::array<std::string, GRID_SIZE>;

    static Letters randomLetters();
    void hideWord(Letters& letters, const std::string& word);
    void addLetters(const Letters& letters);
    static Placement placeShortWord();
    static Placement placeLongWord();
    void addBackground();
    void addLineSprites();
    // Centred on `position`, without a shadow.
    Text* addInkText(const std::string& text, engine::Point position, engine::Color3B colour);
    void addHint();
    void hideHint();
    bool dragCoversTheWord() const;
    void showSegment(int index, engine::Point position, int frame);
    void advanceShake();
    void advanceHint();
};
