// Ogg Vorbis encoding through vorbisenc: headers first, then the samples in blocks, then the end of
// stream, every finished page appended to the output.
#include "OggVorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstddef>

namespace SoundGen {

// Turns one mono buffer into a complete Ogg stream in memory. Samples become floats, which
// libvorbis cuts into overlapping blocks and codes as packets, and libogg gathers the packets into
// pages that are appended to the result. All encoder state is local to the call. An empty result
// means that libvorbis refused the rate or quality; even empty input otherwise yields the headers.
std::vector<unsigned char> EncodeOggVorbis(const std::vector<std::int16_t>& samples, int sampleRate, float quality) {
    std::vector<unsigned char> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "lumora_soundgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4C554D4F);  // fixed, unlike a random serial, so builds repeat byte for byte

    ogg_page page;
    auto append = [&](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // A decoder needs these three packets, in this order, before any audio.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    constexpr std::size_t kBlock = 1024;
    std::size_t at = 0;
    bool ended = false;
    while (!ended) {
        // The last block may be short, and one more pass with a count of 0 ends the stream: 2500
        // samples go in as 1024, 1024, 452 and 0.
        const std::size_t count = std::min(kBlock, samples.size() - at);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
            for (std::size_t i = 0; i < count; ++i) buffer[0][i] = static_cast<float>(samples[at + i]) / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        // One write may complete no block or several, so blocks are drained until none is ready.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is taken here, because the bitrate manager below hands them out.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no page marked as last has come out yet; the flush below writes
        // what remains.
        if (count == 0) ended = true;
    }
    while (ogg_stream_flush(&stream, &page) != 0) append(page);

    // Cleared in reverse order of set-up, with info last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace SoundGen
