// Builds the music: tumbletop_music SCORE.score OUTPUT.ogg

#include "MusicRenderer.h"
#include "OggEncoder.h"
#include "ScoreParser.h"

#include <exception>
#include <iostream>

// Parses the score, renders it and encodes it at the score's own sample rate. It exits with 2 for
// a wrong argument count and 1 for an exception, whose message goes to standard error.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SCORE.score OUTPUT.ogg\n";
        return 2;
    }
    try {
        const sound::Score score = sound::ScoreParser::parseFile(argv[1]);
        sound::OggEncoder::write(argv[2], sound::MusicRenderer::render(score), score.sampleRate,
                                 0.4f);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
