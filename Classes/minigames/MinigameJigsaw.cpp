/*
 * Lets the player drag loose puzzle pieces home one at a time. currentPiece is dragged, snaps and
 * glides home before offerNextPiece picks another; pieceJustPlaced marks the time between snap and
 * offer. Dragging changes only piece.position, which advance tests against the home and copies to
 * the sprite. The win comes in the frame in which the last piece snaps.
 */
#include "minigames/MinigameJigsaw.h"

#include "common/Helpers.h"

#include <algorithm>

namespace {
// Where each piece's centre lies when it is in: top left, top right, bottom
// left, bottom right.
constexpr std::array<engine::Point, 4> PIECE_HOMES{
    {{20.5f, 62}, {52, 57}, {20.5f, 30.5f}, {52, 25.5f}}};
constexpr engine::Point OFFER_POINT{38, 45};
constexpr int PLACED_Z = 1;
constexpr int OFFERED_Z = 2;
// Drawn a hair off the half pixels so the pieces never round two ways.
constexpr engine::Point DRAW_NUDGE{0.04f, 0.04f};

// Compared with a squared distance, so a piece snaps when less than 3 pixels from home.
constexpr float SNAP_DISTANCE_SQUARED = 9;
constexpr float GLIDE = 0.5f;
constexpr int FRAMES_BEFORE_NEXT_PIECE = 10;

constexpr float LEFTMOST = 8;
constexpr float RIGHTMOST = 68;
constexpr float LOWEST = 5;
constexpr float HIGHEST = 85;

bool isLeftPiece(int index) {
    return index % 2 == 0;
}

bool isTopPiece(int index) {
    return index < 2;
}

std::string pieceFrame(const char* prefix, int index) {
    return prefix + toString<int>(index + 1);
}
} // namespace

engine::RefPtr<MinigameJigsaw> MinigameJigsaw::make() {
    return makeMinigame<MinigameJigsaw>();
}

void MinigameJigsaw::setup() {
    targets[0] = FULL_CLICK_TARGET;
    succeeded = false;
    drawsOffscreen = true;
    addSprite(this, "jigsaw_bg", {0, 0});

    // The two draws may agree, which leaves three pieces to place instead of two. At most two of
    // the four are ruled out, so the loop below can end.
    int firstInPlace = randomInt(4);
    int secondInPlace = randomInt(4);
    do {
        currentPiece = randomInt(4);
    } while (currentPiece == firstInPlace || currentPiece == secondInPlace);

    for (int i = 0; i < 4; ++i) {
        Piece& piece = pieces[static_cast<size_t>(i)];
        piece.placed = i == firstInPlace || i == secondInPlace;
        piece.position = piece.placed ? PIECE_HOMES[static_cast<size_t>(i)] : OFFER_POINT;
        const char* prefix = piece.placed ? "jigsaw_piece" : "jigsaw_piecelit";
        piece.sprite = addSprite(this, pieceFrame(prefix, i).c_str(), piece.position,
                                 piece.placed ? PLACED_Z : OFFERED_Z, {0.5f, 0.5f});
        // The other loose pieces wait unseen at OFFER_POINT, so offerNextPiece only has to show
        // one.
        piece.sprite->setVisible(piece.placed || i == currentPiece);
    }
    pieceJustPlaced = false;
    makeAnimation("jigsaw_piece", 1, 4, "jigsaw_piece");
    makeAnimation("jigsaw_piecelit", 1, 4, "jigsaw_piecelit");
}

void MinigameJigsaw::advance() {
    for (int i = 0; i < 4; ++i) {
        Piece& piece = pieces[static_cast<size_t>(i)];
        if (i == currentPiece) {
            advanceCurrentPiece(i);
        }
        piece.sprite->setPosition(piece.position + DRAW_NUDGE);
    }
    // snapIntoPlace sets 10 and the countdown starts in that same frame, so the next piece comes
    // nine frames after the snap. The allPlaced test is essential: with no loose piece left, the
    // loop in offerNextPiece would never end.
    if (pieceJustPlaced && --placeDelay < 1 && !allPlaced()) {
        offerNextPiece();
    }
    succeeded = allPlaced();
    ending = succeeded;
}

void MinigameJigsaw::holdTarget(int /*target*/, int /*x*/, int /*y*/) {
    if (acceptsInput()) {
        playSfx("jigsaw_grab", false);
    }
}

// The piece follows the finger's movement, not where the finger is.
void MinigameJigsaw::moveTarget(int target, int /*x*/, int /*y*/) {
    if (!acceptsInput()) {
        return;
    }
    const ClickTarget& finger = targets[static_cast<size_t>(target)];
    Piece& piece = pieces[static_cast<size_t>(currentPiece)];
    piece.position.x =
        limitf(piece.position.x + static_cast<float>(finger.dx), LEFTMOST, RIGHTMOST);
    piece.position.y = limitf(piece.position.y + static_cast<float>(finger.dy), LOWEST, HIGHEST);
}

// Without the first test a finger could drag a placed piece away while it glides home.
bool MinigameJigsaw::acceptsInput() const {
    return !pieceJustPlaced && !succeeded;
}

void MinigameJigsaw::advanceCurrentPiece(int index) {
    Piece& piece = pieces[static_cast<size_t>(index)];
    engine::Point home = PIECE_HOMES[static_cast<size_t>(index)];
    if (piece.placed) {
        // Halves the gap each frame; the nine halvings before the next offer leave 1/512 of it.
        piece.position = {lerp(piece.position.x, home.x, GLIDE),
                          lerp(piece.position.y, home.y, GLIDE)};
        return;
    }
    // Overshooting the corner, past the home and away from the picture's
    // middle, counts as being there.
    float dx = piece.position.x - home.x;
    float dy = piece.position.y - home.y;
    // For the top left piece, home (20.5, 62), a position of (10, 70) gives 0 and 0 and snaps. At
    // (22, 60) the sum is 2.25 + 4 = 6.25, under 9, so it snaps too; at (23, 60) it is 10.25 and
    // does not.
    dx = isLeftPiece(index) ? std::max(dx, 0.0f) : std::min(dx, 0.0f);
    dy = isTopPiece(index) ? std::min(dy, 0.0f) : std::max(dy, 0.0f);
    if (dx * dx + dy * dy < SNAP_DISTANCE_SQUARED) {
        snapIntoPlace(index);
    }
}

void MinigameJigsaw::snapIntoPlace(int index) {
    Piece& piece = pieces[static_cast<size_t>(index)];
    piece.placed = true;
    animateSprite(piece.sprite, "jigsaw_piece", index);
    // Lowered so that the next offered piece is drawn over this one.
    piece.sprite->setZOrder(PLACED_Z);
    pieceJustPlaced = true;
    placeDelay = FRAMES_BEFORE_NEXT_PIECE;
    playSfx("jigsaw_place", false);
}

void MinigameJigsaw::offerNextPiece() {
    do {
        currentPiece = randomInt(4);
    } while (pieces[static_cast<size_t>(currentPiece)].placed);
    pieceJustPlaced = false;
    pieces[static_cast<size_t>(currentPiece)].sprite->setVisible(true);
}

bool MinigameJigsaw::allPlaced() const {
    return std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.placed; });
}
