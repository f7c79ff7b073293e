#pragma once

#include "engine/RenderBackend.h"

#include <cstdint>
#include <optional>
#include <vector>

// A texture (its texels) or an off-screen target (no texels) a frame uses.
struct RecordedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// One call a frame made on its backend; pictures are indices into the frame's
// list, -1 the screen (a target) or none (a texture).
struct RecordedCommand {
    enum class Kind { SelectTarget, Clear, Clip, Draw };
    Kind kind = Kind::Draw;
    int picture = -1;
    engine::Color4B colour;
    std::optional<engine::PixelRect> clip;
    engine::BlendMode blend = engine::BlendMode::Alpha;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
};

// The drawing calls of one display frame, with every picture they may use.
struct RecordedFrame {
    int width = 0;
    int height = 0;
    std::vector<RecordedPicture> pictures;
    std::vector<RecordedCommand> commands;
};
