/*
 * Tests the game's sounds at two levels. The first half reads the built WAV and Ogg files from the
 * resource directory and measures them: format, loudness, loop joins, rising pitch and length. The
 * second half writes small effect and score sources to temporary files, checks that faulty ones
 * are refused with file and line, and checks the samples synthesised from valid ones. Text lists
 * beside this source name the sounds that the parameterised tests cover.
 */
#include "EffectParser.h"
#include "EffectSynthesiser.h"
#include "ParseError.h"
#include "ScoreParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include <vorbis/vorbisfile.h>

namespace {

// The name lists are found through the path this source was compiled from, so they are read from
// the source tree and not from the resource directory.
const std::filesystem::path testDirectory = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path resourceDirectory = TUMBLETOP_RESOURCE_DIR;

// Gives one name per non-blank line, in file order. A list that can't be opened gives no names.
std::vector<std::string> readNames(const std::string& listName) {
    std::ifstream list(testDirectory / listName);
    std::vector<std::string> names;
    for (std::string name; std::getline(list, name);) {
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// Reads `count` bytes, at most 4, from the last to the first, so the last one ends up highest. The
// bytes 0x22 0x56 give 0x5622, which is 22050. at() throws if the range leaves the string.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and
        // overwrite the higher bits.
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// Stays all zero and empty where the file lacks the chunk, so the expectations on it fail instead
// of reading stray values.
struct WavFile {
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks the way a strict loader would, so a misplaced header shows up here.
WavFile readWav(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(input)), {});
    WavFile wav;
    // The 12-byte header is "RIFF", a 4-byte size and "WAVE"; the chunks start right after it.
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        ADD_FAILURE() << path << " is not a RIFF WAVE file";
        return wav;
    }
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = littleEndian(bytes, at + 4, 4);
        // Checked before any of the chunk's content is read, because the size comes from the file
        // and may point past its end.
        if (at + 8 + size > bytes.size()) {
            ADD_FAILURE() << path << ": chunk '" << id << "' runs past the end of the file";
            break;
        }
        // Offsets count from the chunk's start, whose first 8 bytes are its id and size. The jump
        // from 12 to 22 passes over the byte rate and block alignment, which aren't tested.
        if (id == "fmt ") {
            wav.format = littleEndian(bytes, at + 8, 2);
            wav.channels = littleEndian(bytes, at + 10, 2);
            wav.sampleRate = littleEndian(bytes, at + 12, 4);
            wav.bitsPerSample = littleEndian(bytes, at + 22, 2);
        } else if (id == "data") {
            // The condition needs both bytes of a sample, so an odd last byte is dropped.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(
                    static_cast<std::int16_t>(littleEndian(bytes, at + 8 + i, 2)));
            }
        }
        // RIFF pads chunks to an even length without counting the pad byte in the size: a chunk of
        // size 5 takes 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return wav;
}

// Works in int because the magnitude of -32768 does not fit in 16 bits. Returns 0 for no samples.
int peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t sample : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

// Names each test case after its sound instead of a number. GoogleTest accepts only letters,
// digits and underscores here, so the names in the lists must keep to those.
std::string soundName(const testing::TestParamInfo<std::string>& info) {
    return info.param;
}

class RequiredSound : public testing::TestWithParam<std::string> {};

TEST_P(RequiredSound, IsAudibleUnclippedMonoAt22050Hz) {
    const std::filesystem::path path = resourceDirectory / (GetParam() + ".wav");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const WavFile wav = readWav(path);
    EXPECT_EQ(wav.format, 1u) << "PCM";
    EXPECT_EQ(wav.channels, 1u);
    EXPECT_EQ(wav.sampleRate, 22050u);
    EXPECT_EQ(wav.bitsPerSample, 16u);
    ASSERT_FALSE(wav.samples.empty());
    const int peak = peakOf(wav.samples);
    EXPECT_GT(peak, 3000) << "practically silent";
    // 32767 is the highest 16-bit sample. A lowest sample of -32768 gives a peak of 32768 and
    // fails as well.
    EXPECT_LT(peak, 32767) << "clipped";
}

INSTANTIATE_TEST_SUITE_P(Resources, RequiredSound,
                         testing::ValuesIn(readNames("required_sounds.txt")), soundName);

class LoopingSound : public testing::TestWithParam<std::string> {};

// The engine repeats the file end to start; a jump there larger than nearly every step inside
// the sound is heard as a click on every turn.
TEST_P(LoopingSound, JoinsItsStartWithoutAClick) {
    const WavFile wav = readWav(resourceDirectory / (GetParam() + ".wav"));
    // Keeps the percentile below meaningful and makes front() and back() valid.
    ASSERT_GT(wav.samples.size(), 1000u);
    std::vector<int> steps;
    for (std::size_t i = 1; i < wav.samples.size(); ++i) {
        steps.push_back(std::abs(wav.samples[i] - wav.samples[i - 1]));
    }
    std::sort(steps.begin(), steps.end());
    // The step that about 99 in 100 steps don't exceed: with 1000 sorted steps it is the one at
    // index 990. Taking the largest step instead would let a single sharp jump inside the sound
    // excuse a click at the join.
    const int typicalLargeStep = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), typicalLargeStep);
}

INSTANTIATE_TEST_SUITE_P(Resources, LoopingSound,
                         testing::ValuesIn(readNames("looping_sounds.txt")), soundName);

// The menu plays the fifteen title hits in order as the title builds, so each must sound
// higher than the one before; sign changes after the opening click follow the pitch.
TEST(TitleHits, ClimbInPitch) {
    // The window runs from 40 to 140 milliseconds, which is samples 882 to 3087 at 22050 Hz. Being
    // equally long for every hit, it makes the crossing counts comparable.
    constexpr std::size_t afterClick = 22050 * 40 / 1000;
    constexpr std::size_t end = 22050 * 140 / 1000;
    int previousCrossings = 0;
    for (int hit = 1; hit <= 15; ++hit) {
        SCOPED_TRACE("title_" + std::to_string(hit));
        const WavFile wav = readWav(resourceDirectory / ("title_" + std::to_string(hit) + ".wav"));
        // The loop below indexes up to end - 1, so a shorter file has to stop the test here.
        ASSERT_GE(wav.samples.size(), end);
        int crossings = 0;
        for (std::size_t i = afterClick + 1; i < end; ++i) {
            // Counts a change between negative and non-negative, with zero as non-negative. A
            // plain 440 Hz tone changes sign twice per cycle, about 88 times in this tenth of a
            // second.
            crossings += (wav.samples[i] < 0) != (wav.samples[i - 1] < 0) ? 1 : 0;
        }
        EXPECT_GT(crossings, previousCrossings);
        previousCrossings = crossings;
    }
}

TEST(Music, DecodesToOneToTwoMinutesOfSound) {
    const std::filesystem::path path = resourceDirectory / "music.ogg";
    OggVorbis_File file;
    ASSERT_EQ(ov_fopen(path.c_str(), &file), 0) << path;
    const vorbis_info* info = ov_info(&file, -1);
    // The link number -1 asks for the total over the whole file, in samples per channel, so
    // dividing by the rate gives seconds whatever the channel count.
    const double seconds = static_cast<double>(ov_pcm_total(&file, -1)) / info->rate;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    float loudest = 0;
    long decoded = 0;
    for (;;) {
        float** channels = nullptr;
        int section = 0;
        // Returns how many samples per channel were decoded, which may be fewer than 4096; 0 means
        // the end and a negative count an error, hence the check before leaving the loop.
        const long count = ov_read_float(&file, &channels, 4096, &section);
        if (count <= 0) {
            EXPECT_EQ(count, 0) << "decoding error";
            break;
        }
        for (long i = 0; i < count; ++i) {
            // Only the first channel is measured, which exists whether the music is mono or
            // stereo.
            loudest = std::max(loudest, std::abs(channels[0][i]));
        }
        decoded += count;
    }
    // A stream that breaks off early would decode fewer samples than its total promises.
    EXPECT_EQ(decoded, ov_pcm_total(&file, -1));
    EXPECT_GT(loudest, 0.2f);
    // Also closes the file that ov_fopen opened.
    ov_clear(&file);
}

// A faulty source text, the line counted from 1 that the error must name, and a fragment its
// message must contain.
struct MalformedSource {
    const char* text;
    int line;
    const char* complaint;
};

class SoundSourceTest : public testing::Test {
protected:
    // Puts the process id in front of the name to keep parallel runs apart, and records the path
    // for TearDown. Writing the same name again replaces the file and records it twice; the second
    // removal then finds nothing, which is not an error.
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
        std::ofstream(path) << text;
        written.push_back(path);
        return path.string();
    }
    void TearDown() override {
        for (const auto& path : written) {
            std::filesystem::remove(path);
        }
    }

    // Each source, written to `file`, is refused by `parse` with a message
    // that starts with the file and line and says what is wrong.
    template <size_t N, typename Parse>
    void expectRefused(const std::string& file, const MalformedSource (&cases)[N], Parse parse) {
        for (const MalformedSource& source : cases) {
            const std::string path = write(file, source.text);
            try {
                parse(path);
                // Reached only when the parser did not throw. The failure is recorded without
                // stopping, so the remaining cases still run.
                ADD_FAILURE() << "accepted: " << source.text;
            } catch (const sound::ParseError& error) {
                const std::string message = error.what();
                EXPECT_EQ(message.rfind(path + ":" + std::to_string(source.line) + ": ", 0), 0u)
                    << message;
                EXPECT_NE(message.find(source.complaint), std::string::npos) << message;
            }
        }
    }

private:
    std::vector<std::filesystem::path> written;
};

// Complete as it stands and ending in a newline, so a test can append further keys of the same
// layer.
const std::string validLayer = "layer\n  wave square\n  pitch A4\n  length 0.1\n";

TEST_F(SoundSourceTest, EffectFaultsNameTheFileAndLine) {
    const MalformedSource cases[] = {
        {"seed 1\nwave square\n", 2, "comes before the first 'layer'"},
        {"layer\n  wobble 3\n", 2, "unknown key 'wobble'"},
        {"layer\n  wave organ\n", 2, "unknown wave 'organ'"},
        {"layer\n  pitch 440 660 880\n", 2, "takes 1 to 2 values"},
        {"layer\n  pitch H4\n", 2, "neither a note name nor a frequency"},
        {"layer\n  length 0.1x\n", 2, "'0.1x' is not a number"},
        {"layer\n  duty 1.5\n  length 0.1\n", 2, "from 0.01 to 0.99"},
        {"level 3 # fine\nlayer\n  env 0.1 0.1 0.5 0.1\n  length 0.2\n", 2, "envelope"},
        {"seed 1\n", 1, "no layer"},
        {"loop 0.5\necho 0.1 0.5 2\nlayer\n", 2, "cannot echo"},
    };
    expectRefused("malformed.sfx", cases,
                  [](const std::string& path) { sound::EffectParser::parseFile(path); });
}

TEST_F(SoundSourceTest, ScoreFaultsNameTheFileAndLine) {
    const std::string instrument = "instrument beep\n  wave square\n";
    const MalformedSource cases[] = {
        {"pattern a nobody\n", 1, "unknown instrument 'nobody'"},
        {"instrument beep\ninstrument beep\n", 2, "defined twice"},
        {"instrument beep\n  wave square\npattern a beep\n  C4 . X9 .\n", 4, "'X9' is not a note"},
        {"instrument beep\n  wave square\npattern a drums\n  k\n", 4, "unknown drum 'k'"},
        {"instrument beep\n  wave square\npattern a beep\n  C4 . .\npattern b beep\n  C4 .\n"
         "play a b\n",
         7, "must divide"},
        {"instrument beep\n  wave square\ntempo 120\n", 3, "before the instruments"},
        {"instrument beep\n  wave square\n", 1, "plays nothing"},
    };
    expectRefused("malformed.score", cases,
                  [](const std::string& path) { sound::ScoreParser::parseFile(path); });
}

TEST_F(SoundSourceTest, NoiseIsTheSameOnEveryBuild) {
    const std::string path =
        write("noise.sfx", "seed 9\nlayer\n  wave noise\n  pitch 22050\n  length 0.2\n");
    const std::vector<float> first =
        sound::EffectSynthesiser::synthesise(sound::EffectParser::parseFile(path));
    const std::vector<float> second =
        sound::EffectSynthesiser::synthesise(sound::EffectParser::parseFile(path));
    // Exact equality is intended, with no tolerance: the same seed has to repeat the noise sample
    // for sample, across two separate parses.
    EXPECT_EQ(first, second);
    // Differs from the first source only in its seed, which shows that the seed really drives the
    // noise.
    const std::string reseeded =
        write("reseeded.sfx", "seed 10\nlayer\n  wave noise\n  pitch 22050\n  length 0.2\n");
    EXPECT_NE(first,
              sound::EffectSynthesiser::synthesise(sound::EffectParser::parseFile(reseeded)));
}

TEST_F(SoundSourceTest, LoopIsExactlyItsLengthAndLouderSoundsAreLevelled) {
    // At 301 Hz half a second holds 150.5 cycles, so a length rounded to whole cycles would miss
    // the expected 0.5 * 22050 = 11025 samples.
    const std::string loop = write("loop.sfx", "loop 0.5\nlayer\n  wave sine\n  pitch 301\n");
    const std::vector<float> samples =
        sound::EffectSynthesiser::synthesise(sound::EffectParser::parseFile(loop));
    EXPECT_EQ(samples.size(), 11025u);

    // The two volumes differ by a factor of 400, yet the results must agree closely, so the final
    // level doesn't depend on a lone layer's volume.
    const std::string loud = write("loud.sfx", validLayer + "  volume 4\n");
    const std::string quiet = write("quiet.sfx", validLayer + "  volume 0.01\n");
    const std::vector<float> loudSamples =
        sound::EffectSynthesiser::synthesise(sound::EffectParser::parseFile(loud));
    const std::vector<float> quietSamples =
        sound::EffectSynthesiser::synthesise(sound::EffectParser::parseFile(quiet));
    // The loop indexes both vectors by the size of the first, so unequal sizes must stop the test.
    ASSERT_EQ(loudSamples.size(), quietSamples.size());
    for (std::size_t i = 0; i < loudSamples.size(); ++i) {
        EXPECT_NEAR(loudSamples[i], quietSamples[i], 1e-4);
        // Samples are floats with full scale at 1, which even the loud source must stay under.
        EXPECT_LT(std::abs(loudSamples[i]), 1.0f);
    }
}

} // namespace
