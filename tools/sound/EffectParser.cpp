/*
 * Reads an effect source line by line into an Effect. A "layer" line opens a new layer, and later
 * lines are offered to that layer first and to the effect second, so effect keys may stand
 * anywhere. Lengths are filled in and layers checked only after the last line, because a "loop"
 * line may follow the layers it affects.
 */
#include "EffectParser.h"

#include "EffectSynthesiser.h"
#include "LayerParser.h"
#include "ParseError.h"
#include "SourceLine.h"

namespace sound {

namespace {

// Loop layers without a length of their own run under the whole loop and its crossfade.
double loopRenderLength(const Effect& effect) {
    // With loopTail at 0.25, a 2 second loop is rendered for 2.5 seconds.
    return effect.loopLength * (1.0 + EffectSynthesiser::loopTail);
}

// Returns false only for an unknown key; wrong values are reported through the line itself.
bool applyEffectKey(const SourceLine& line, Effect& effect) {
    const std::string& key = line.keyword();
    if (key == "seed") {
        line.expectArguments(1, 1);
        effect.seed = static_cast<std::uint32_t>(line.wholeNumber(0, 0, 1 << 30));
    } else if (key == "level") {
        line.expectArguments(1, 1);
        effect.levelDecibels = line.numberBetween(0, -30, 12);
    } else if (key == "loop") {
        line.expectArguments(1, 1);
        effect.loopLength = line.numberBetween(0, 0.05, 30);
    } else if (key == "echo") {
        line.expectArguments(3, 3);
        effect.echo = {line.positiveNumber(0), line.numberBetween(1, 0, 1),
                       line.wholeNumber(2, 1, 16)};
    } else {
        return false;
    }
    return true;
}

void finishLayers(const std::vector<SourceLine>& starts, Effect& effect) {
    for (std::size_t i = 0; i < effect.layers.size(); ++i) {
        Layer& layer = effect.layers[i];
        // Must come before the check, which refuses a layer without a length.
        if (effect.loops() && layer.soundingLength() <= 0) {
            layer.length = loopRenderLength(effect);
        }
        LayerParser::check(starts[i], layer);
    }
}

bool isLayerKey(const SourceLine& line) {
    Layer scratch;
    // Tries the line on a throwaway layer, so the effect stays untouched.
    return LayerParser::apply(line, scratch);
}

} // namespace

Effect EffectParser::parseFile(const std::string& path) {
    Effect effect;
    std::vector<SourceLine> layerStarts;
    for (const SourceLine& line : SourceLine::readFile(path)) {
        if (line.keyword() == "layer") {
            line.expectArguments(0, 0);
            effect.layers.emplace_back();
            // Kept in step with effect.layers, one line per layer, so that a later fault can point
            // at the layer's start.
            layerStarts.push_back(line);
        } else if (!layerStarts.empty() && LayerParser::apply(line, effect.layers.back())) {
            continue;
        } else if (!applyEffectKey(line, effect)) {
            line.fail(layerStarts.empty() && isLayerKey(line)
                          ? "'" + line.keyword() + "' comes before the first 'layer'"
                          : "unknown key '" + line.keyword() + "'");
        } else if (effect.loops() && effect.echo.count > 0) {
            // Tested after each effect key, so whichever of "loop" and "echo" comes second gets
            // the error.
            line.fail("a looping effect cannot echo");
        }
    }
    if (effect.layers.empty()) {
        throw ParseError(path + ":1: the effect has no layer");
    }
    finishLayers(layerStarts, effect);
    return effect;
}

} // namespace sound
