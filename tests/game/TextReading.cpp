/*
 * Reads text back by comparing each glyph's current frame with the text's own frames for '!' to
 * '~'.
 */
#include "TextReading.h"

std::string drawnCharacters(const Text& text) {
    std::string drawn;
    for (const Text::BounceInfo& bounce : text.bounces) {
        for (int c = '!'; c <= '~'; ++c) {
            engine::SpriteFrame* frame = text.spriteFrameForCharacter(static_cast<char>(c));
            // Compares pointers; if characters share a frame, the lowest code wins.
            if (frame && frame == bounce.glyph->displayFrame()) {
                drawn += static_cast<char>(c);
                break;
            }
        }
    }
    return drawn;
}
