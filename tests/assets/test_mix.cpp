/*
 * Measures the built sounds and the music score to keep the mix balanced. Effects are read from
 * WAV files and the music from an Ogg file, both as floats around zero, and the helpers turn them
 * into a level in decibels or a spectrum. One test compares levels, one compares spectra, and the
 * last works on the parsed score without touching any audio.
 */
#include "Loudness.h"
#include "ScoreParser.h"
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <numbers>
#include <string>
#include <vector>
#include <vorbis/vorbisfile.h>

// How the sounds sit together: the music under the effects, the arrival cue apart from the
// jingles that mean success, and a loop that does not drone one phrase.

namespace {

const std::filesystem::path resourceDirectory = TUMBLETOP_RESOURCE_DIR;
// Goes up two levels from the palette file and into "sound": a palette at x/art/palette.txt leads
// to x/sound.
const std::filesystem::path soundSources =
    std::filesystem::path(TUMBLETOP_PALETTE).parent_path().parent_path() / "sound";
constexpr int effectRate = 22050;

// Returns an empty list when the file is missing or has no samples after the header; a lone last
// byte is dropped.
std::vector<float> readEffect(const std::string& name) {
    std::ifstream input(resourceDirectory / (name + ".wav"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(input)), {});
    std::vector<float> samples;
    // The synthesiser writes a plain 44-byte header before the samples.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
        // Samples are 16 bits, low byte first. Going through unsigned char stops a low byte above
        // 127 from spreading its sign over the high byte. Bytes 0x00 and 0xC0 make 0xC000, which
        // is -16384 as a signed value and -0.5 after the division.
        auto low = static_cast<unsigned char>(bytes[at]);
        auto high = static_cast<unsigned char>(bytes[at + 1]);
        samples.push_back(static_cast<std::int16_t>(low | high << 8) / 32768.0f);
    }
    return samples;
}

// Keeps the first channel alone. The rate is written once the file has opened, so after a failure
// the caller's value stands and the list is empty.
std::vector<float> readMusic(int& rate) {
    OggVorbis_File file;
    std::vector<float> samples;
    if (ov_fopen((resourceDirectory / "music.ogg").c_str(), &file) != 0) {
        ADD_FAILURE() << "music.ogg does not open";
        return samples;
    }
    rate = static_cast<int>(ov_info(&file, -1)->rate);
    for (;;) {
        float** channels = nullptr;
        int section = 0;
        long count = ov_read_float(&file, &channels, 4096, &section);
        // Zero marks the end of the stream and a negative count an error; both end the loop with
        // the samples read so far.
        if (count <= 0) {
            break;
        }
        // The decoder owns the channel buffers and reuses them, so the samples are copied out
        // before the next read.
        samples.insert(samples.end(), channels[0], channels[0] + count);
    }
    ov_clear(&file);
    return samples;
}

// A gain of 1 is 0 dB and a gain of 0.5 about -6 dB.
double decibels(double gain) {
    return 20 * std::log10(gain);
}

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float sample : samples) {
        sum += static_cast<double>(sample) * sample;
    }
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The sound's energy in 48 bands, a third of an octave wide from 80 Hz up, summed over
// 1024-sample windows: what the ear tells two cues apart by, whatever their rhythm.
std::vector<double> bandSpectrum(const std::vector<float>& samples) {
    constexpr std::size_t window = 1024;
    // The factors repeat after a full turn, so one table of 1024 serves each bin through bin * i %
    // window, with no sine or cosine worked out in the inner loop.
    std::vector<std::complex<double>> turn(window);
    std::vector<double> hann(window);
    for (std::size_t i = 0; i < window; ++i) {
        double angle = 2 * std::numbers::pi * static_cast<double>(i) / window;
        turn[i] = std::polar(1.0, -angle);
        hann[i] = 0.5 - 0.5 * std::cos(angle);
    }
    std::vector<double> bands(48, 0);
    // Windows overlap by half, because the Hann curve fades each one out at its ends. The last
    // window may run past the sound, and the absent samples count as zero.
    for (std::size_t start = 0; start + window / 2 < samples.size(); start += window / 2) {
        for (std::size_t bin = 1; bin < window / 2; ++bin) {
            std::complex<double> sum = 0;
            for (std::size_t i = 0; i < window && start + i < samples.size(); ++i) {
                sum += hann[i] * samples[start + i] * turn[bin * i % window];
            }
            double frequency = static_cast<double>(bin) * effectRate / window;
            // Three bands to the octave: 80 Hz falls in band 0 and 160 Hz in band 3. Bins lie
            // about 21.5 Hz apart, so the first three are under 80 Hz, get a negative band and are
            // skipped.
            int band = static_cast<int>(std::floor(3 * std::log2(frequency / 80)));
            if (band >= 0 && band < static_cast<int>(bands.size())) {
                bands[static_cast<std::size_t>(band)] += std::abs(sum);
            }
        }
    }
    return bands;
}

// Cosine of the angle between the two spectra: 1 for the same shape, 0 for no shared band. Overall
// loudness cancels out. An all-zero spectrum gives 0 / 0, a NaN, which also fails the "less than"
// check in the test.
double similarity(const std::vector<double>& a, const std::vector<double>& b) {
    double dot = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        dot += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return dot / std::sqrt(aa * bb);
}

} // namespace

TEST(Mix, TheMusicPlaysAboutEightDecibelsUnderTheEffects) {
    int rate = 0;
    std::vector<float> music = readMusic(rate);
    ASSERT_FALSE(music.empty());
    // Adding decibels multiplies the gains, so this is the music's level after the mixer has
    // turned it down.
    double musicInMix = decibels(rms(music)) + decibels(engine::AudioMix::standard().music);
    double effects = 0;
    const std::vector<std::string> effectNames = {"invaders_shoot", "zombies_kill",
                                                  "flasks_land",    "island_interrupt",
                                                  "simon_one",      "heart_pickup"};
    for (const std::string& name : effectNames) {
        effects += decibels(sound::Loudness::shortTermRms(readEffect(name), effectRate));
    }
    effects /= static_cast<double>(effectNames.size());
    RecordProperty("music_rms_in_mix_dbfs", std::to_string(musicInMix));
    RecordProperty("effects_rms_dbfs", std::to_string(effects));
    std::cout << "music " << musicInMix << " dBFS in the mix, effects " << effects << " dBFS\n";
    EXPECT_NEAR(effects - musicInMix, 8, 3);
}

TEST(Mix, ABoxOpeningSoundsUnlikeTheSuccessAndStartJingles) {
    std::vector<double> arrival = bandSpectrum(readEffect("multigame_roundstart"));
    for (const char* jingle : {"magician_success", "maze_finish", "fruit_finish", "wordsearch_pass",
                               "blackboard_success", "columns_match", "heart_pickup",
                               "stage_header", "menu_startgame", "tap_to_start"}) {
        double alike = similarity(arrival, bandSpectrum(readEffect(jingle)));
        std::cout << "multigame_roundstart ~ " << jingle << ": " << alike << "\n";
        EXPECT_LT(alike, 0.6) << jingle;
    }
}

// Every bar-aligned stretch of 8 bars is compared, notes, lengths and instruments alike.
TEST(Mix, TheMusicRepeatsNoEightBarPhraseUnchangedMoreThanTwice) {
    sound::Score score = sound::ScoreParser::parseFile((soundSources / "music.score").string());
    // A bar is four beats. With 4 steps to a beat, a bar is 16 steps and a phrase 128.
    const std::size_t bar = static_cast<std::size_t>(score.stepsPerBeat) * 4;
    const std::size_t phrase = 8 * bar;
    std::map<std::vector<std::vector<double>>, std::vector<std::size_t>> startsOfPhrase;
    for (std::size_t start = 0; start + phrase <= score.lengthInSteps; start += bar) {
        std::vector<std::vector<double>> notes;
        for (const sound::NoteEvent& event : score.events) {
            // A note belongs to the stretch it starts in and keeps its full length even if it
            // rings past the end. Its step is stored relative to the start, so the same phrase at
            // two places gives equal keys.
            if (event.step >= start && event.step < start + phrase) {
                std::vector<double> note = {static_cast<double>(event.step - start),
                                            static_cast<double>(event.lengthInSteps),
                                            static_cast<double>(event.instrument)};
                note.insert(note.end(), event.frequencies.begin(), event.frequencies.end());
                notes.push_back(std::move(note));
            }
        }
        // Events may come in any order in the score; sorting makes the key depend on the notes
        // alone.
        std::sort(notes.begin(), notes.end());
        startsOfPhrase[notes].push_back(start / bar);
    }
    for (const auto& [notes, starts] : startsOfPhrase) {
        std::size_t apart = 0;
        std::size_t last = 0;
        for (std::size_t start : starts) {
            // Counts repeats that do not overlap: starts at bars 0, 4, 8 and 20 count as three,
            // since bar 4 lies within the phrase from bar 0. The test for zero lets the first
            // start in, as last has no meaning until then.
            if (apart == 0 || start >= last + 8) {
                ++apart;
                last = start;
            }
        }
        EXPECT_LE(apart, 2u) << "the 8 bars from bar " << starts.front() << " come back " << apart
                             << " times";
    }
}
