// Synthesises the app's own music loops and interface sounds at 22050 Hz mono and writes them as Ogg
// Vorbis. Everything is computed from fixed seeds in a fixed order, so every build writes the same bytes.
// 22050 Hz carries all there is: every voice lies under a low-pass of 6 kHz at most. Mono, because
// nothing here is placed in space; a second channel would only double the bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "OggVorbisEncoder.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// A small generator of our own: the standard distributions differ between libraries.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    std::uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Unit() { return static_cast<double>(Next() >> 8) / static_cast<double>(1u << 24); }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint32_t state_;
};

double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A mono buffer. In loop mode every write past the end wraps to the start, so note tails and echoes
// that run over the seam sound at the beginning and the file repeats without a click.
class Buffer {
public:
    Buffer(double seconds, bool loop) : samples_(static_cast<std::size_t>(seconds * kRate), 0.0), loop_(loop) {}
    std::size_t size() const { return samples_.size(); }
    std::vector<double>& samples() { return samples_; }

    void Add(long long at, double value) {
        const auto n = static_cast<long long>(samples_.size());
        if (loop_) {
            samples_[static_cast<std::size_t>(((at % n) + n) % n)] += value;
        } else if (at >= 0 && at < n) {
            samples_[static_cast<std::size_t>(at)] += value;
        }
    }

    // Renders `voice(t)` for t in [0, duration) seconds, starting at `start` seconds.
    void Render(double start, double duration, const std::function<double(double)>& voice) {
        const auto first = static_cast<long long>(std::llround(start * kRate));
        const auto count = static_cast<long long>(duration * kRate);
        for (long long i = 0; i < count; ++i) Add(first + i, voice(static_cast<double>(i) / kRate));
    }

private:
    std::vector<double> samples_;
    bool loop_;
};

// Attack, hold, then release to silence at `length`; smooth (raised cosine) edges.
double Envelope(double t, double attack, double release, double length) {
    if (t < 0.0 || t >= length) return 0.0;
    double a = 1.0;
    if (t < attack) a = 0.5 - 0.5 * std::cos(kPi * t / attack);
    const double untilEnd = length - t;
    if (untilEnd < release) a *= 0.5 - 0.5 * std::cos(kPi * untilEnd / release);
    return a;
}

// Warm pad: three slightly detuned voices of a soft, few-harmonic wave with a slow swell.
void Pad(Buffer& out, double start, double length, double note, double amp) {
    const double f = MidiToHz(note);
    out.Render(start, length, [=](double t) {
        const double env = Envelope(t, std::min(1.6, length * 0.4), std::min(2.2, length * 0.5), length);
        double v = 0.0;
        for (const double detune : {-0.0035, 0.0, 0.0041}) {
            const double ph = kTwoPi * f * (1.0 + detune) * t;
            v += std::sin(ph) + 0.28 * std::sin(2.0 * ph + 0.4) + 0.09 * std::sin(3.0 * ph + 1.1);
        }
        const double tremolo = 1.0 + 0.08 * std::sin(kTwoPi * 0.23 * t);
        return amp * env * tremolo * v / 3.0;
    });
}

// Plucked tone: fast attack, exponential decay, a touch of octave for brightness.
void Pluck(Buffer& out, double start, double note, double amp, double decay = 0.55) {
    const double f = MidiToHz(note);
    const double length = decay * 6.0;
    out.Render(start, length, [=](double t) {
        const double env = std::min(1.0, t / 0.004) * std::exp(-t / decay) * Envelope(t, 0.0001, 0.05, length);
        const double ph = kTwoPi * f * t;
        return amp * env * (std::sin(ph) + 0.25 * std::exp(-t / (decay * 0.3)) * std::sin(2.0 * ph));
    });
}

// Bell: frequency modulation with an inharmonic ratio whose depth fades faster than the tone.
void Bell(Buffer& out, double start, double note, double amp, double decay = 1.4) {
    const double f = MidiToHz(note);
    const double length = decay * 5.0;
    out.Render(start, length, [=](double t) {
        const double env = std::min(1.0, t / 0.003) * std::exp(-t / decay) * Envelope(t, 0.0001, 0.1, length);
        // High bells get a closer ratio and a shallower modulation: their sidebands stay soft and far
        // below the Nyquist frequency instead of turning shrill.
        const double ratio = f < 1000.0 ? 3.5 : 1.41;
        const double index = 2.2 * std::min(1.0, 900.0 / f) * std::exp(-t / (decay * 0.35));
        const double modulator = std::sin(kTwoPi * f * ratio * t);
        return amp * env * std::sin(kTwoPi * f * t + index * modulator);
    });
}

// Gentle one-pole low-pass over the whole buffer, run twice round a loop so the seam carries the state.
void LowPass(Buffer& b, double cutoffHz, bool loop) {
    const double k = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
    auto& s = b.samples();
    double y = 0.0;
    const int laps = loop ? 2 : 1;
    std::vector<double> out(s.size());
    for (int lap = 0; lap < laps; ++lap)
        for (std::size_t i = 0; i < s.size(); ++i) out[i] = y += k * (s[i] - y);
    s = std::move(out);
}

// A soft room: a few feedback delays mixed under the dry sound; circular for loops.
void Echo(Buffer& b, double wet, bool loop) {
    auto& s = b.samples();
    const std::vector<double> dry = s;
    const double delays[] = {0.0297, 0.0371, 0.0411, 0.0437};
    const double feedback = 0.78;
    std::vector<double> sum(s.size(), 0.0);
    for (const double d : delays) {
        const auto lag = static_cast<std::size_t>(d * kRate * 7.0);  // long combs: a spacious, slow tail
        std::vector<double> line(s.size(), 0.0);
        const int laps = loop ? 3 : 1;
        for (int lap = 0; lap < laps; ++lap) {
            for (std::size_t i = 0; i < s.size(); ++i) {
                double past = 0.0;
                if (i >= lag)
                    past = line[i - lag];
                else if (loop)
                    past = line[i + s.size() - lag];
                line[i] = dry[i] + feedback * past;
            }
        }
        for (std::size_t i = 0; i < s.size(); ++i) sum[i] += line[i] - dry[i];
    }
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = dry[i] + wet * sum[i] / 4.0;
}

// Effects end in silence even when an echo still rings at the end of their buffer.
void FadeOut(Buffer& b, double seconds) {
    auto& s = b.samples();
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * x);
    }
}

// Scales the buffer to its peak level and rounds it to 16 bits.
std::vector<std::int16_t> Quantize(Buffer& b, double peakLevel) {
    auto& s = b.samples();
    double peak = 1e-9;
    for (const double v : s) peak = std::max(peak, std::fabs(v));
    const double gain = peakLevel / peak;
    std::vector<std::int16_t> pcm(s.size());
    for (std::size_t i = 0; i < s.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(s[i] * gain, -1.0, 1.0) * 32767.0));
    return pcm;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "lumora_soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// FNV-1a over little-endian samples: a fingerprint that any compiler computes the same way.
std::uint64_t Fingerprint(const std::vector<std::int16_t>& pcm, std::size_t count, std::uint64_t hash) {
    for (std::size_t i = 0; i < std::min(count, pcm.size()); ++i) {
        const auto v = static_cast<std::uint16_t>(pcm[i]);
        for (const unsigned char byte : {static_cast<unsigned char>(v & 0xFFu), static_cast<unsigned char>(v >> 8)}) {
            hash ^= byte;
            hash *= 0x100000001B3ull;
        }
    }
    return hash;
}

// --- Music -------------------------------------------------------------------------------------------

// Slow chords in A minor with a low root and sparse high glints: 8 chords of 3.5 s.
Buffer MistyPads() {
    constexpr double chordLength = 3.5;
    Buffer b(8 * chordLength, true);
    Rng rng(0x4D495354u);
    const std::vector<std::vector<int>> chords = {
        {57, 60, 64, 71}, {53, 57, 60, 64}, {48, 55, 59, 64}, {55, 59, 62, 69},
        {57, 60, 64, 67}, {50, 57, 60, 65}, {53, 57, 60, 67}, {52, 56, 59, 64},
    };
    const int glints[] = {76, 79, 81, 84, 86, 88};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = static_cast<double>(c) * chordLength;
        for (const int note : chords[c]) Pad(b, at, chordLength + 1.6, note, 0.22);
        Pad(b, at, chordLength + 1.2, chords[c][0] - 12, 0.30);
        for (int g = 0; g < 2; ++g) {
            // One draw per statement: the order of calls within one argument list is unspecified.
            const double jitter = 0.3 * rng.Unit();
            const int glint = glints[rng.Below(6)];
            Bell(b, at + 0.6 + 1.4 * g + jitter, glint, 0.05, 1.8);
        }
    }
    LowPass(b, 2600.0, true);
    Echo(b, 0.35, true);
    return b;
}

// An eighth-note arpeggio over a dorian progression with a drone: 12 bars at 100 beats a minute.
Buffer MoonArpeggio() {
    constexpr double beat = 0.6;
    constexpr double bar = 4 * beat;
    Buffer b(12 * bar, true);
    const std::vector<std::vector<int>> chords = {
        {62, 65, 69, 72}, {58, 62, 65, 69}, {65, 69, 72, 76}, {60, 64, 67, 71}, {62, 65, 69, 74}, {55, 59, 62, 67},
    };
    const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};  // up and down across the chord and its octave
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double at = static_cast<double>(c) * 2 * bar;
        const auto& chord = chords[c];
        Pad(b, at, 2 * bar + 1.5, chord[0] - 12, 0.26);
        Pad(b, at, 2 * bar + 1.5, chord[2] - 12, 0.14);
        for (int step = 0; step < 16; ++step) {
            const int p = pattern[step % 8];
            const int note = p < 4 ? chord[static_cast<std::size_t>(p)] : chord[0] + 12;
            const double accent = step % 4 == 0 ? 1.0 : 0.72;
            Pluck(b, at + step * beat * 0.5, note + 12, 0.16 * accent, 0.42);
        }
    }
    Pad(b, 0.0, 12 * bar, 38, 0.12);  // the drone runs the whole loop, swelling in over the seam
    LowPass(b, 3200.0, true);
    Echo(b, 0.45, true);
    return b;
}

// Bells on an E major pentatonic, drawn from a seeded sequence, over slow chords: 10 phrases of 3 s.
Buffer StarBells() {
    constexpr double phrase = 3.0;
    Buffer b(10 * phrase, true);
    Rng rng(0x53544152u);
    const int scale[] = {64, 66, 68, 71, 73, 76, 78, 80, 83};
    const std::vector<std::vector<int>> chords = {
        {52, 59, 64, 68}, {49, 56, 61, 64}, {45, 52, 57, 61}, {47, 54, 59, 63}};
    for (int p = 0; p < 10; ++p) {
        const double at = p * phrase;
        for (const int note : chords[static_cast<std::size_t>(p % 4)]) Pad(b, at, phrase + 1.8, note, 0.16);
        const int count = 3 + rng.Below(2);
        for (int n = 0; n < count; ++n) {
            const double when = at + n * (phrase / count) + 0.12 * rng.Unit();
            const int note = scale[rng.Below(9)];
            const double amp = 0.13 + 0.05 * rng.Unit();
            Bell(b, when, note, amp, 1.3);
        }
    }
    LowPass(b, 3600.0, true);
    Echo(b, 0.5, true);
    return b;
}

// --- Interface sounds ---------------------------------------------------------------------------------

Buffer ButtonClick() {
    Buffer b(0.08, false);
    Rng rng(0x434C4943u);
    b.Render(0.0, 0.08, [&](double t) {
        const double f = 1200.0 + 700.0 * std::exp(-t / 0.01);
        const double tone = std::sin(kTwoPi * f * t) * std::exp(-t / 0.014);
        const double tick = (rng.Unit() * 2.0 - 1.0) * std::exp(-t / 0.0015);
        return (0.8 * tone + 0.35 * tick) * std::min(1.0, t / 0.0008);
    });
    LowPass(b, 6000.0, false);
    return b;
}

// A glide between two pitches with a breath of filtered noise, for panels that open or close.
Buffer Sweep(double fromHz, double toHz, double length, std::uint32_t seed) {
    Buffer b(length + 0.25, false);
    Rng rng(seed);
    double phase = 0.0;
    double noise = 0.0;
    b.Render(0.0, length + 0.25, [&](double t) {
        const double x = std::min(1.0, t / length);
        const double eased = x * x * (3.0 - 2.0 * x);
        const double f = fromHz * std::pow(toHz / fromHz, eased);
        phase += kTwoPi * f / kRate;
        const double env = Envelope(t, 0.012, 0.22, length + 0.25);
        noise += 0.08 * ((rng.Unit() * 2.0 - 1.0) - noise);
        return env * (0.6 * std::sin(phase) + 0.18 * std::sin(2.0 * phase) + 0.5 * noise * (1.0 - x));
    });
    Echo(b, 0.2, false);
    FadeOut(b, 0.12);
    return b;
}

Buffer AnswerReveal() {
    Buffer b(2.2, false);
    const int notes[] = {81, 85, 88, 93};
    for (int i = 0; i < 4; ++i) Bell(b, 0.02 + 0.085 * i, notes[i], 0.22, 0.5);
    Pad(b, 0.0, 1.6, 69, 0.2);
    Pad(b, 0.0, 1.6, 76, 0.12);
    LowPass(b, 5000.0, false);
    Echo(b, 0.4, false);
    FadeOut(b, 0.6);
    return b;
}

Buffer SkinChosen() {
    Buffer b(0.9, false);
    Pluck(b, 0.0, 88, 0.45, 0.16);
    Pluck(b, 0.09, 95, 0.5, 0.22);
    Bell(b, 0.09, 95, 0.08, 0.18);
    LowPass(b, 6000.0, false);
    Echo(b, 0.25, false);
    FadeOut(b, 0.25);
    return b;
}

// Vorbis quality on libvorbis's scale (-0.1 to 1.0), measured on these sounds at 22050 Hz mono by
// decoding each setting and comparing it with the 16-bit source (waveform SNR; SNR of the first
// difference for the upper band, where coding noise shows first):
//   q0    music 210 KB, 20-21 dB (upper band 16 dB); the click 14 dB
//   q0.2  music 263 KB, 24-26 dB (upper band 20 dB); the click 23 dB
//   q0.4  music 325 KB, 27-28 dB (upper band 24 dB); the click 27 dB
// The loops are soft pads and bells under a 2.6-3.6 kHz low-pass, where Vorbis is at its best; the
// upper band, which carries the bell attacks and the glints' shimmer, gains 4 dB from q0 to q0.2
// for 25% more bytes, and 4 dB more from q0.4 for another 25%. q0.2 keeps the music set near 260 KB,
// well inside what the web may fetch after the first frame. The effects are tiny and all attack
// (the click's noise tick loses most at low settings), so they get q0.4 for a few KB.
constexpr float kMusicQuality = 0.2f;
constexpr float kEffectQuality = 0.4f;

}  // namespace

// Usage: lumora_soundgen <audio folder> [--quality Q] writes <folder>/Music/*.ogg and <folder>/Sounds/*.ogg;
//        lumora_soundgen --fingerprint SECONDS prints a hash of the first SECONDS of every sound's samples.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::string folder;
    float quality = -1.0f;  // each kind of sound at its own setting
    double fingerprintSeconds = -1.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quality" && i + 1 < argc) {
            quality = std::strtof(argv[++i], nullptr);
        } else if (arg == "--fingerprint" && i + 1 < argc) {
            fingerprintSeconds = std::strtod(argv[++i], nullptr);
        } else if (folder.empty() && arg.rfind("--", 0) != 0) {
            folder = arg;
        } else {
            folder.clear();
            fingerprintSeconds = -1.0;
            break;
        }
    }
    if (folder.empty() == (fingerprintSeconds < 0.0)) {
        std::fprintf(stderr, "usage: lumora_soundgen <audio folder> [--quality Q] | --fingerprint SECONDS\n");
        return 2;
    }

    struct Output {
        const char* file;
        Buffer (*make)();
        double peak;
        float quality;
    };
    const Output outputs[] = {
        {"Music/MistyPads", &MistyPads, 0.7, kMusicQuality},
        {"Music/MoonArpeggio", &MoonArpeggio, 0.7, kMusicQuality},
        {"Music/StarBells", &StarBells, 0.7, kMusicQuality},
        {"Sounds/ButtonClick", &ButtonClick, 0.8, kEffectQuality},
        {"Sounds/PanelOpen", [] { return Sweep(420.0, 880.0, 0.22, 0x4F50454Eu); }, 0.75, kEffectQuality},
        {"Sounds/PanelClose", [] { return Sweep(820.0, 360.0, 0.2, 0x434C4F53u); }, 0.75, kEffectQuality},
        {"Sounds/AnswerReveal", &AnswerReveal, 0.8, kEffectQuality},
        {"Sounds/SkinChosen", &SkinChosen, 0.8, kEffectQuality},
    };

    if (fingerprintSeconds >= 0.0) {
        std::uint64_t hash = 0xCBF29CE484222325ull;
        for (const Output& o : outputs) {
            Buffer b = o.make();
            hash = Fingerprint(Quantize(b, o.peak), static_cast<std::size_t>(fingerprintSeconds * kRate), hash);
        }
        std::printf("%016llx\n", static_cast<unsigned long long>(hash));
        return 0;
    }

    const fs::path root = folder;
    std::error_code ec;
    fs::create_directories(root / "Music", ec);
    if (!ec) fs::create_directories(root / "Sounds", ec);
    if (ec) {
        std::fprintf(stderr, "lumora_soundgen: cannot create %s: %s\n", root.string().c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const Output& o : outputs) {
        Buffer b = o.make();
        const std::vector<std::int16_t> pcm = Quantize(b, o.peak);
        const std::vector<unsigned char> ogg =
            SoundGen::EncodeOggVorbis(pcm, kRate, quality >= -0.1f ? quality : o.quality);
        if (ogg.empty()) {
            std::fprintf(stderr, "lumora_soundgen: the encoder refused %s\n", o.file);
            ok = false;
            continue;
        }
        ok = WriteFile(root / (std::string(o.file) + ".ogg"), ogg) && ok;
    }
    return ok ? 0 : 1;
}
