// The one place stb_vorbis is compiled; everything else sees only VorbisDecoder.
#include "platform/VorbisDecoder.h"

#include <algorithm>
#include <cstring>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace Platform {

// Decodes an Ogg Vorbis stream held in memory into mono floats, piece by piece. Open checks the
// container, gives the bytes to stb_vorbis and records the stream's figures; DecodeSome then
// continues from wherever the last call stopped. The decoder owns both the bytes and the library
// handle, and the bytes have to outlive the handle. A decoding error is kept in error_ and makes
// every later call return false at once.
struct VorbisDecoder::Handle {
    stb_vorbis* vorbis = nullptr;
};

namespace {
// stb_vorbis plays a stream cut short up to the cut without a word; an Ogg stream ends with a whole
// page that carries the end-of-stream flag, so look for it.
bool EndsWithLastPage(const std::vector<unsigned char>& bytes) {
    // An Ogg page header has 27 fixed bytes; this test also keeps the subtraction below from
    // wrapping.
    if (bytes.size() < 27) return false;
    for (std::size_t at = bytes.size() - 27;; --at) {
        const unsigned char* page = bytes.data() + at;
        // Byte 26 counts the entries of the segment table, which must fit in the data before it is
        // read.
        if (std::memcmp(page, "OggS", 4) == 0 && at + 27 + page[26] <= bytes.size()) {
            std::size_t end = at + 27 + page[26];
            // The table's entries add up to the body's size: two entries of 255 and 10 put the end
            // at 27 + 2 + 265 = 294 bytes past the page's start.
            for (std::size_t i = 0; i < page[26]; ++i) end += page[27 + i];
            // "OggS" inside a page's body is no page: go on looking further back.
            if (end == bytes.size()) return (page[5] & 0x04) != 0;
        }
        // Tested before the decrement, since an unsigned offset would wrap below zero.
        if (at == 0) return false;
    }
}
}  // namespace

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(std::vector<unsigned char> bytes, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return std::unique_ptr<VorbisDecoder>();
    };
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return fail("not an Ogg stream");
    if (!EndsWithLastPage(bytes)) return fail("the stream is cut short");
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder());
    // Moved before opening, because the library keeps a pointer into this buffer.
    decoder->bytes_ = std::move(bytes);
    int code = 0;
    stb_vorbis* vorbis =
        stb_vorbis_open_memory(decoder->bytes_.data(), static_cast<int>(decoder->bytes_.size()), &code, nullptr);
    if (!vorbis) return fail("not a Vorbis stream it can read (code " + std::to_string(code) + ")");
    // From here the destructor closes the stream, so the failure return below releases it too.
    decoder->handle_ = new Handle{vorbis};
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels <= 0 || info.sample_rate == 0) return fail("no channels or no sample rate");
    decoder->sampleRate_ = static_cast<int>(info.sample_rate);
    decoder->channels_ = info.channels;
    decoder->length_ = stb_vorbis_stream_length_in_samples(vorbis);
    return decoder;
}

VorbisDecoder::~VorbisDecoder() {
    // Members are destroyed after this body, so bytes_ still exists while the library closes.
    if (handle_) stb_vorbis_close(handle_->vorbis);
    delete handle_;
}

bool VorbisDecoder::DecodeSome(std::size_t frames, std::vector<float>& out) {
    if (!handle_ || !error_.empty()) return false;
    std::size_t done = 0;
    // The library hands over pieces of its own size and each is appended whole, so a call can add
    // more than `frames`: asking for 1000 with pieces of 576 adds 1152.
    while (done < frames) {
        float** channels = nullptr;
        int count = 0;
        const int got = stb_vorbis_get_frame_float(handle_->vorbis, &count, &channels);
        // What this call appended before the end stays in `out`, so a false result can still come
        // with samples.
        if (got <= 0) {
            const int code = stb_vorbis_get_error(handle_->vorbis);
            if (code != VORBIS__no_error && code != VORBIS_need_more_data)
                error_ = "the stream breaks off (code " + std::to_string(code) + ")";
            return false;
        }
        // Averaging keeps the mix within the channels' own range: 0.6 and 0.2 give 0.4.
        const float scale = 1.0f / static_cast<float>(count);
        for (int i = 0; i < got; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < count; ++c) sum += channels[c][i];
            out.push_back(sum * scale);
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace Platform
