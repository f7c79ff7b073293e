/*
 * Feeds mono float samples to libvorbis and writes the resulting Ogg pages to a file. The stream
 * object must write its headers first, then the samples in chunks, then finish, since a decoder
 * needs the headers before any audio. After every submission the encoder is drained, so finished
 * pages go to disk as they come and little stays in memory.
 */
#include "OggEncoder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <vorbis/vorbisenc.h>

namespace sound {

namespace {

// Owns the libvorbis and libogg state of one encoding, freed in reverse order.
class VorbisStream {
public:
    // Each state is built on the one before, so the order matters. If the settings are refused the
    // destructor will not run, which is why the info is cleared by hand before the throw.
    VorbisStream(int sampleRate, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
            vorbis_info_clear(&info);
            throw std::runtime_error("the Vorbis encoder refused the rate or quality");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "TITLE", "Tumbletop");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // A fixed serial number keeps the file identical from build to build.
        ogg_stream_init(&stream, 0x7475);
    }
    ~VorbisStream() {
        ogg_stream_clear(&stream);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // The libvorbis states point at one another, and a copy would also free them twice.
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    void writeHeaders(std::ofstream& file) {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        // Flushing forces the headers out even on a part-filled page, so that audio starts on a
        // new page as the Vorbis format requires.
        while (ogg_stream_flush(&stream, &page) != 0) {
            writePage(file, page);
        }
    }

    void writeSamples(std::ofstream& file, const float* samples, int count) {
        // The encoder lends the buffer; with one channel only the first pointer is used, and the
        // next call says how much was filled.
        float** buffer = vorbis_analysis_buffer(&dsp, count);
        std::copy(samples, samples + count, buffer[0]);
        vorbis_analysis_wrote(&dsp, count);
        drain(file);
    }

    // Writing no samples marks the end of the stream, which flushes the last pages.
    void finish(std::ofstream& file) {
        vorbis_analysis_wrote(&dsp, 0);
        drain(file);
    }

private:
    // Samples become blocks, blocks become packets and packets become pages. Samples too few for a
    // block, and packets too few for a page, wait inside the library for a later call.
    void drain(std::ofstream& file) {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(file, page);
                }
            }
        }
    }

    static void writePage(std::ofstream& file, const ogg_page& page) {
        // The header must come directly before its body.
        file.write(reinterpret_cast<const char*>(page.header), page.header_len);
        file.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
};

} // namespace

void OggEncoder::write(const std::string& path, const std::vector<float>& samples, int sampleRate,
                       float quality) {
    std::ofstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(path + ": cannot write the file");
    }
    VorbisStream stream(sampleRate, quality);
    stream.writeHeaders(file);
    constexpr int chunk = 4096;
    // 10000 samples go in as 4096, 4096 and 1808. With no samples the loop is skipped, yet headers
    // and end are still written.
    for (std::size_t start = 0; start < samples.size(); start += chunk) {
        const int count = static_cast<int>(std::min<std::size_t>(chunk, samples.size() - start));
        stream.writeSamples(file, samples.data() + start, count);
    }
    stream.finish(file);
    if (!file) {
        throw std::runtime_error(path + ": cannot write the file");
    }
}

} // namespace sound
