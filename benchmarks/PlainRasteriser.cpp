/*
 * Replays recorded commands into images in memory. run() keeps the current target and clip, which
 * later draws use, and draw() cuts an index list into triangles. For each row, fillTriangle() gets
 * the covered columns from spanOfRow(), keeps those inside the clip and walks them, blending one
 * texel into each pixel. Pixels are sampled at their centres, half a unit in from the corner.
 */
#include "PlainRasteriser.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t mix(int source, int destination, int alpha) {
    // Adding 127 before the division rounds to the nearest value: 200 over 100 at alpha 128 is
    // (25600 + 12700 + 127) / 255 = 150.
    return static_cast<uint8_t>((source * alpha + destination * (255 - alpha) + 127) / 255);
}

uint8_t add(int destination, int source) {
    return static_cast<uint8_t>(std::min(255, destination + source));
}

void blendPixel(uint8_t* dst, const uint8_t* texel, engine::Color4B colour,
                engine::BlendMode blend) {
    const int r = texel[0] * colour.r / 255;
    const int g = texel[1] * colour.g / 255;
    const int b = texel[2] * colour.b / 255;
    const int a = texel[3] * colour.a / 255;
    if (blend == engine::BlendMode::Additive) {
        // The source is scaled by the texel's alpha before it is added, so a transparent texel
        // adds nothing, and add() stops the sum at 255.
        dst[0] = add(dst[0], r * texel[3] / 255);
        dst[1] = add(dst[1], g * texel[3] / 255);
        dst[2] = add(dst[2], b * texel[3] / 255);
        dst[3] = add(dst[3], a);
        return;
    }
    // This exit and the one for 255 are shortcuts: the general formulas below give the same bytes
    // for both alphas.
    if (a == 0) {
        return;
    }
    if (a == 255) {
        dst[0] = static_cast<uint8_t>(r);
        dst[1] = static_cast<uint8_t>(g);
        dst[2] = static_cast<uint8_t>(b);
        dst[3] = 255;
        return;
    }
    dst[0] = mix(r, dst[0], a);
    dst[1] = mix(g, dst[1], a);
    dst[2] = mix(b, dst[2], a);
    // Coverage builds up: 128 over 128 gives 128 + 128 * 127 / 255 = 191.
    dst[3] = static_cast<uint8_t>(a + dst[3] * (255 - a) / 255);
}

int64_t toFixed(float texCoord, int size) {
    // The upper bits hold the texel and the lower 16 the fraction: 0.5 across 64 texels is
    // 2097152, which shifted right by 16 is 32.
    return std::llround(static_cast<double>(texCoord) * size * 65536);
}

// Twice the signed area of the triangle p, q, (x, y). It is zero on the line through p and q, and
// its sign tells the side.
float edge(const engine::Vertex& p, const engine::Vertex& q, float x, float y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
}

// The columns whose centres lie on the inner side of all three edges on the
// row whose centres are at `py`.
PlainRasteriser::Span spanOfRow(const engine::Vertex& a, const engine::Vertex& b,
                                const engine::Vertex& c, float area, float py) {
    float from = -1e9f;
    float to = 1e9f;
    const auto narrow = [&](const engine::Vertex& p, const engine::Vertex& q) {
        // The edge function, made positive inside, is slope * x + offset.
        const float sign = area > 0 ? 1.0f : -1.0f;
        const float slope = -(q.y - p.y) * sign;
        const float offset = ((q.x - p.x) * (py - p.y) + (q.y - p.y) * p.x) * sign;
        // A rising edge function bounds the span on the left, a falling one on the right. An edge
        // level with the row has no slope, so it either leaves the span alone or empties it.
        if (slope > 0) {
            from = std::max(from, -offset / slope);
        } else if (slope < 0) {
            to = std::min(to, -offset / slope);
        } else if (offset < 0) {
            to = from - 1;
        }
    };
    narrow(a, b);
    narrow(b, c);
    narrow(c, a);
    if (from > to) {
        return {0, -1};
    }
    // Turns bounds on centres into whole columns: 2.3 to 5.2 gives ceil(1.8) = 2 to floor(4.7) =
    // 4, with centres 2.5 to 4.5. The limits of a million keep the conversion to int in range.
    return {static_cast<int>(std::ceil(std::max(from, -1e6f) - 0.5f)),
            static_cast<int>(std::floor(std::min(to, 1e6f) - 0.5f))};
}

} // namespace

PlainRasteriser::PlainRasteriser(const RecordedFrame& frame)
    : frame_(frame), screen_(frame.width, frame.height) {
    for (const RecordedPicture& picture : frame.pictures) {
        engine::PixelImage image(picture.width, picture.height);
        // A target has no recorded texels, so it keeps the image's initial contents. Every picture
        // is still added, as commands find pictures by position.
        if (!picture.rgba.empty()) {
            image.rgba = picture.rgba;
        }
        pictures_.push_back(std::move(image));
    }
}

void PlainRasteriser::replay() {
    // Only the target and clip are reset. The screen and the off-screen pictures keep the pixels
    // of the last replay until commands overwrite them.
    target_ = &screen_;
    clip_ = {0, 0, screen_.width, screen_.height};
    for (const RecordedCommand& command : frame_.commands) {
        run(command);
    }
}

void PlainRasteriser::run(const RecordedCommand& command) {
    switch (command.kind) {
    case RecordedCommand::Kind::SelectTarget:
        target_ = command.picture < 0 ? &screen_ : &pictures_[command.picture];
        // Choosing a target drops the old clip, whose rectangle belonged to another image and
        // could reach outside this one.
        clip_ = {0, 0, target_->width, target_->height};
        break;
    case RecordedCommand::Kind::Clear:
        // A clear fills the whole target, whatever the clip.
        for (size_t offset = 0; offset < target_->rgba.size(); offset += 4) {
            target_->rgba[offset] = command.colour.r;
            target_->rgba[offset + 1] = command.colour.g;
            target_->rgba[offset + 2] = command.colour.b;
            target_->rgba[offset + 3] = command.colour.a;
        }
        break;
    case RecordedCommand::Kind::Clip: {
        const engine::PixelRect whole{0, 0, target_->width, target_->height};
        // Cutting the clip to the target keeps every later pixel write inside the image, as
        // fillTriangle() checks against the clip alone.
        clip_ = command.clip ? command.clip->intersection(whole) : whole;
        break;
    }
    case RecordedCommand::Kind::Draw:
        draw(command);
        break;
    }
}

void PlainRasteriser::draw(const RecordedCommand& command) {
    const engine::PixelImage* texture = command.picture < 0 ? nullptr : &pictures_[command.picture];
    const std::vector<engine::Vertex>& vertices = command.vertices;
    // One or two indices left over at the end are ignored: seven indices draw two triangles.
    for (size_t i = 0; i + 2 < command.indices.size(); i += 3) {
        fillTriangle(vertices[command.indices[i]], vertices[command.indices[i + 1]],
                     vertices[command.indices[i + 2]], texture, command.blend);
    }
}

void PlainRasteriser::fillTriangle(const engine::Vertex& a, const engine::Vertex& b,
                                   const engine::Vertex& c, const engine::PixelImage* texture,
                                   engine::BlendMode blend) {
    const float area = edge(a, b, c.x, c.y);
    // A triangle with no area covers nothing, and going on would divide by zero.
    if (area == 0) {
        return;
    }
    // Barycentric weights of b and c, and the texture coordinates, change
    // linearly with x and y.
    const float perArea = 1 / area;
    const float wbPerX = (c.y - a.y) * perArea;
    const float wcPerX = (a.y - b.y) * perArea;
    const float uPerX = wbPerX * (b.u - a.u) + wcPerX * (c.u - a.u);
    const float vPerX = wbPerX * (b.v - a.v) + wcPerX * (c.v - a.v);
    // The range may include a row too many at either end; spanOfRow() returns an empty span where
    // no centre is inside.
    const int top = std::max(clip_.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int bottom =
        std::min(clip_.y + clip_.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const uint8_t white[4] = {255, 255, 255, 255};
    for (int y = top; y <= bottom; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const Span span = spanOfRow(a, b, c, area, py);
        const int from = std::max(clip_.x, span.from);
        const int to = std::min(clip_.x + clip_.w - 1, span.to);
        if (from > to) {
            continue;
        }
        // Weights and texture coordinates are worked out at the first column left after clipping,
        // so a triangle cut off on the left keeps its texture in place.
        const float px = static_cast<float>(from) + 0.5f;
        const float wb = edge(c, a, px, py) * perArea;
        const float wc = edge(a, b, px, py) * perArea;
        // The weight of a is whatever b and c leave, so only differences from a are needed: with u
        // 0, 1 and 0 at a, b and c and both weights 0.25, u is 0.25.
        const float u = a.u + wb * (b.u - a.u) + wc * (c.u - a.u);
        const float v = a.v + wb * (b.v - a.v) + wc * (c.v - a.v);
        const int width = texture ? texture->width : 1;
        const int height = texture ? texture->height : 1;
        // Texels in 16.16 fixed point.
        int64_t column = toFixed(u, width);
        int64_t row = toFixed(v, height);
        // How far one pixel moves through the texture: 64 texels spread over 128 pixels step by
        // 32768, half a texel.
        const int64_t columnStep = toFixed(uPerX, width);
        const int64_t rowStep = toFixed(vPerX, height);
        for (int x = from; x <= to; ++x, column += columnStep, row += rowStep) {
            const uint8_t* texel = white;
            // Without a texture the white texel leaves the vertex colour unchanged in
            // blendPixel().
            if (texture) {
                texel = texture->at(std::clamp(static_cast<int>(column >> 16), 0, width - 1),
                                    std::clamp(static_cast<int>(row >> 16), 0, height - 1));
            }
            blendPixel(target_->at(x, y), texel, a.colour, blend);
        }
    }
}
