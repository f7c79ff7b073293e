#pragma once

#include "Score.h"

#include <vector>

namespace sound {

// Plays a score into exactly one pass of samples. Whatever rings on past the end (a last
// note's release) wraps round onto the beginning, so the tune loops without a seam.
class MusicRenderer {
public:
    static std::vector<float> render(const Score& score);

private:
    static std::vector<Layer> noteLayers(const Score& score, const NoteEvent& event);
};

} // namespace sound
