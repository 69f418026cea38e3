// Synthesises the app's own music loops and interface sounds as 16-bit mono WAV files at 22050 Hz.
// Everything is computed from fixed seeds, so every build writes the same bytes.
//
// Usage: lumora_soundgen <audio folder>   (writes <folder>/Music/*.wav and <folder>/Sounds/*.wav)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

bool WriteWav(const std::filesystem::path& path, Buffer& b, double peakLevel) {
    auto& s = b.samples();
    double peak = 1e-9;
    for (const double v : s) peak = std::max(peak, std::fabs(v));
    const double gain = peakLevel / peak;

    std::vector<unsigned char> bytes;
    bytes.reserve(44 + s.size() * 2);
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFFu));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFFu));
        bytes.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(t[i]));
    };
    const auto dataSize = static_cast<std::uint32_t>(s.size() * 2);
    tag("RIFF");
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataSize);
    for (const double v : s) {
        const double clamped = std::clamp(v * gain, -1.0, 1.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767.0))));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "lumora_soundgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("lumora_soundgen: %s (%.2f s)\n", path.filename().string().c_str(),
                static_cast<double>(s.size()) / kRate);
    return true;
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
        for (int g = 0; g < 2; ++g) Bell(b, at + 0.6 + 1.4 * g + 0.3 * rng.Unit(), glints[rng.Below(6)], 0.05, 1.8);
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
            Bell(b, when, scale[rng.Below(9)], 0.13 + 0.05 * rng.Unit(), 1.3);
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumora_soundgen <audio folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    std::error_code ec;
    fs::create_directories(root / "Music", ec);
    fs::create_directories(root / "Sounds", ec);
    if (ec) {
        std::fprintf(stderr, "lumora_soundgen: cannot create %s: %s\n", root.string().c_str(), ec.message().c_str());
        return 1;
    }

    struct Output {
        const char* file;
        Buffer (*make)();
        double peak;
    };
    const Output outputs[] = {
        {"Music/MistyPads.wav", &MistyPads, 0.7},
        {"Music/MoonArpeggio.wav", &MoonArpeggio, 0.7},
        {"Music/StarBells.wav", &StarBells, 0.7},
        {"Sounds/ButtonClick.wav", &ButtonClick, 0.8},
        {"Sounds/PanelOpen.wav", [] { return Sweep(420.0, 880.0, 0.22, 0x4F50454Eu); }, 0.75},
        {"Sounds/PanelClose.wav", [] { return Sweep(820.0, 360.0, 0.2, 0x434C4F53u); }, 0.75},
        {"Sounds/AnswerReveal.wav", &AnswerReveal, 0.8},
        {"Sounds/SkinChosen.wav", &SkinChosen, 0.8},
    };
    bool ok = true;
    for (const Output& o : outputs) {
        Buffer b = o.make();
        ok = WriteWav(root / o.file, b, o.peak) && ok;
    }
    return ok ? 0 : 1;
}
