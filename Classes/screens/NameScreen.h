#pragma once

#include "engine/Layer.h"
#include "engine/Sprite.h"

#include <array>
#include <string>

// The maker's logo shown once at start-up: a face, then a name whose fifteen
// pieces flicker into view, then the hand-over to the title menu.
class NameScreen : public engine::Layer {
public:
    static constexpr int PIECE_COUNT = 15;
    static constexpr int HAND_OVER_FRAME = 140;

    struct NamePiece {
        engine::Sprite* sprite = nullptr;
        int delay = 0;
    };

    static engine::RefPtr<NameScreen> create();

    void update(float dt) override;

    engine::Sprite* logo() const { return logo_; }
    const NamePiece& namePiece(int index) const { return namePieces_[index]; }
    int frameCount() const { return frameCount_; }

private:
    NameScreen() = default;
    void layOut();
    engine::Sprite* addHiddenPicture(const std::string& frameName);
    void advancePiece(int index);
    void handOverToMenu();

    engine::Sprite* logo_ = nullptr;
    std::array<NamePiece, PIECE_COUNT> namePieces_;
    int frameCount_ = 0;
};
