// Sound decoding, mixer groups and source playback time.
#include "platform/Audio.h"

#include <cstdint>
#include <cstring>

#include "platform/VorbisDecoder.h"

namespace Platform {

namespace {
// Turns the bytes of a sound file into a mono float clip, keeps mixer groups and runs the playback
// clock of the sources. Decode looks at the first four bytes: RIFF goes to FromWav, the rest to
// the Vorbis decoder, and both ways end in samples plus a rate, from which the clip's length
// follows. A source holds only state: Play, Pause and Stop set it, and Advance moves the time,
// then wraps or ends it. The byte readers at the top are little-endian and check no bounds, so a
// caller must have made sure of the size.
std::uint32_t U32(const unsigned char* p) {
    // The top byte is widened to unsigned before its shift, as 128 or more shifted by 24 would not
    // fit a signed int. The bytes 44 AC 00 00 (hex) read as 0xAC44, which is 44100.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

bool AudioClip::IsSound(const std::vector<unsigned char>& bytes) {
    return bytes.size() >= 4 &&
           (std::memcmp(bytes.data(), "OggS", 4) == 0 || std::memcmp(bytes.data(), "RIFF", 4) == 0);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::vector<unsigned char> bytes, std::string name, std::string* error) {
    auto fail = [&](std::string reason) {
        if (error) *error = std::move(reason);
        return std::shared_ptr<AudioClip>();
    };
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        auto clip = FromWav(bytes, std::move(name));
        return clip ? clip : fail("not 16-bit PCM, or cut short");
    }
    std::string reason;
    auto decoder = VorbisDecoder::Open(std::move(bytes), &reason);
    if (!decoder) return fail(reason);
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = decoder->sampleRate();
    clip->samples.reserve(decoder->length());
    // The condition does the work. A false result means the end or a failure, and only the
    // decoder's error text, checked next, tells the two apart.
    while (decoder->DecodeSome(4096, clip->samples)) {
    }
    if (!decoder->error().empty()) return fail(decoder->error());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<unsigned char>& bytes, std::string name) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return nullptr;
    int channels = 0, rate = 0, bits = 0;
    // The first chunk follows the 12 bytes of "RIFF", a size and "WAVE".
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        const std::uint32_t size = U32(chunk + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) break;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (U16(chunk + 8) != 1) return nullptr;  // PCM only
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // These are still zero when no fmt chunk came before the data, so that order gives
            // null as well.
            if (channels <= 0 || bits != 16 || rate <= 0) return nullptr;
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::move(name);
            clip->sampleRate = rate;
            // A frame is one 16-bit sample per channel: 400 bytes of stereo are 400 / 4 = 100
            // frames. Bytes that do not fill a last frame are dropped.
            const std::size_t frames = size / (2u * static_cast<unsigned>(channels));
            clip->samples.resize(frames);
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0.0f;
                for (int c = 0; c < channels; ++c) {
                    const auto s = static_cast<std::int16_t>(U16(bytes.data() + body + (f * channels + c) * 2));
                    sum += static_cast<float>(s) / 32768.0f;
                }
                // The average, not the sum, keeps the result within -1..1 for any number of
                // channels.
                clip->samples[f] = sum / static_cast<float>(channels);
            }
            return clip;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte, so the next
        // chunk is 8 + 5 + 1 = 14 bytes on.
        at = body + size + (size & 1u);
    }
    return nullptr;
}

AudioMixerGroup& AudioMixer::AddGroup(std::string path) {
    // Each group has its own allocation, so the returned reference stays valid when the vector
    // grows.
    groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(path)));
    return *groups_.back();
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test
// on plain text: "Master" finds "Master2" too. The mixer keeps ownership of the groups returned.
std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view path) const {
    std::vector<AudioMixerGroup*> out;
    for (const auto& g : groups_)
        if (g->path().rfind(path, 0) == 0) out.push_back(g.get());
    return out;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

// Restarts a source that is already playing. Without a clip it stays stopped, yet the play id
// still rises.
void AudioSource::Play() {
    playing_ = clip != nullptr;
    paused_ = false;
    time_ = 0.0f;
    ++playId_;
}

void AudioSource::Pause() {
    // A stopped source ignores the call, so it cannot start out paused on a later Play.
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0f;
}

void AudioSource::Advance(float deltaTime) {
    if (!playing_ || paused_ || !clip || !clip->loaded) return;
    time_ += static_cast<double>(deltaTime);
    const double length = clip->length();
    if (time_ < length) return;
    // Wrapping subtracts the length and so keeps the overshoot: 2.1 s into a 2 s clip goes on at
    // 0.1 s. An empty clip would never leave the wrapping loop, so it stops even when set to loop.
    if (loop && length > 0.0) {
        while (time_ >= length) time_ -= length;
    } else {
        Stop();
    }
}

}  // namespace Platform
