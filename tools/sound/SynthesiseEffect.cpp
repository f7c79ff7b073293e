// Builds one effect: tumbletop_sfx SOURCE.sfx OUTPUT.wav

#include "EffectParser.h"
#include "EffectSynthesiser.h"
#include "WavWriter.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    // argv[0] counts too, so 3 means two arguments. Exit code 2 marks wrong usage, 1 a failed run.
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SOURCE.sfx OUTPUT.wav\n";
        return 2;
    }
    try {
        const sound::Effect effect = sound::EffectParser::parseFile(argv[1]);
        // The samples are computed before write is entered, so an exception in parsing or
        // synthesis leaves the output file untouched.
        sound::WavWriter::write(argv[2], sound::EffectSynthesiser::synthesise(effect),
                                sound::EffectSynthesiser::sampleRate);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
