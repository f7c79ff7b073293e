/*
 * Walks a node tree depth first and feeds its values into one running hash. Every value passes
 * through Hasher as eight bytes, floats after rounding to a fixed grid. The order of the add calls
 * is part of the result: adding, dropping or moving one changes the checksums, and stored traces
 * holding them no longer match.
 */
#include "StateChecksum.h"

#include "engine/Layer.h"
#include "engine/Sprite.h"

#include <cmath>
#include <cstdio>

namespace {

// 64-bit FNV-1a.
class Hasher {
public:
    // Takes the bytes by shifting, lowest first, so the machine's byte order has no influence.
    // Bools and ints need a cast at the call, since they would convert equally well to int64_t and
    // float.
    void add(int64_t value) {
        for (int byte = 0; byte < 8; ++byte) {
            hash_ ^= static_cast<uint64_t>(value >> (8 * byte)) & 0xff;
            hash_ *= 0x100000001b3ULL;
        }
    }
    // 1.5 becomes 1536, while 10 and 10.0001 both become 10240. Infinities and NaN have no
    // meaningful rounding, so they share one marker value.
    void add(float value) {
        constexpr int64_t NOT_FINITE = INT64_MIN;
        add(std::isfinite(value)
                ? static_cast<int64_t>(std::llround(static_cast<double>(value) * 1024))
                : NOT_FINITE);
    }
    void add(engine::Point p) {
        add(p.x);
        add(p.y);
    }
    void add(engine::Size s) {
        add(s.width);
        add(s.height);
    }
    // One byte for each channel: red 1, green 2, blue 3 gives 0x010203.
    void add(engine::Color3B c) {
        add(static_cast<int64_t>(c.r) << 16 | static_cast<int64_t>(c.g) << 8 | c.b);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void addSprite(Hasher& hasher, const engine::Sprite& sprite) {
    engine::Rect rect = sprite.textureRect();
    hasher.add(rect.origin);
    hasher.add(rect.size);
    // Bit 0 is the X flip and bit 1 the Y flip, so both together give 3.
    hasher.add(static_cast<int64_t>(sprite.isFlipX()) | static_cast<int64_t>(sprite.isFlipY())
                                                            << 1);
    hasher.add(sprite.colour());
    hasher.add(static_cast<int64_t>(sprite.opacity()));
}

void addNode(Hasher& hasher, const engine::Node& node) {
    hasher.add(node.position());
    hasher.add(node.anchorPoint());
    hasher.add(node.contentSize());
    hasher.add(node.scaleX());
    hasher.add(node.scaleY());
    hasher.add(node.rotation());
    hasher.add(static_cast<int64_t>(node.isVisible()));
    hasher.add(static_cast<int64_t>(node.zOrder()));
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        addSprite(hasher, *sprite);
    } else if (auto* colour = dynamic_cast<const engine::LayerColor*>(&node)) {
        hasher.add(colour->colour());
        hasher.add(static_cast<int64_t>(colour->opacity()));
    }
    // The count keeps the tree's shape in the hash; without it, two leaf children and a child with
    // its own child would feed in the same sequence.
    hasher.add(static_cast<int64_t>(node.children().size()));
    for (const auto& child : node.children()) {
        addNode(hasher, *child);
    }
}

} // namespace

uint64_t StateChecksum::of(const engine::Node& root) {
    Hasher hasher;
    addNode(hasher, root);
    return hasher.value();
}

std::string StateChecksum::hex(uint64_t checksum) {
    // Sixteen digits and the terminating zero; leading zeros are kept, so 255 ends in "00ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(checksum));
    return text;
}
