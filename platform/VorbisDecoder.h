// Ogg Vorbis decoding with stb_vorbis, a piece at a time, so that a long track can be spread over
// frames instead of stalling one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class VorbisDecoder {
public:
    // Null, with the reason in `error`, when the bytes are not a whole Ogg Vorbis stream (a damaged
    // header, or a file cut short before its last page).
    static std::unique_ptr<VorbisDecoder> Open(std::vector<unsigned char> bytes, std::string* error);
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;
    ~VorbisDecoder();

    int sampleRate() const { return sampleRate_; }
    // Frames the stream says it holds.
    std::size_t length() const { return length_; }
    // Appends up to `frames` more frames, mixed down to mono, to `out`. False once the stream is over
    // or broken; `error()` tells which.
    bool DecodeSome(std::size_t frames, std::vector<float>& out);
    const std::string& error() const { return error_; }

private:
    VorbisDecoder() = default;
    std::vector<unsigned char> bytes_;  // stb_vorbis reads from them until it is closed
    struct Handle;
    Handle* handle_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t length_ = 0;
    std::string error_;
};

}  // namespace Platform
