// Audio: sources advance by frame time and end on the right frame, loop, pause; mixer groups by path;
// WAV decoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Audio.h"

namespace PlatformTest {
namespace {

using Platform::AudioClip;
using Platform::AudioSource;

// Drives audio sources through a headless engine one fixed frame at a time and checks when they
// play, wrap, pause and end; mixer lookup and WAV decoding follow. Clips made here are silence,
// because only their length, samples divided by rate, matters. The Source helper puts a source on
// a new object, and time passes for it only through Frames, so its time moves in steps of kFrame.
// The WAV tests need no engine: a WavShape describes a file, Wav turns it into bytes, and
// AudioClip::FromWav gives back a clip or null.
std::shared_ptr<AudioClip> Clip(int samples, int sampleRate = 44100) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = sampleRate;
    clip->samples.assign(static_cast<std::size_t>(samples), 0.0f);
    return clip;
}

class AudioTest : public EngineFixture {
protected:
    AudioSource& Source(std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto& source = Object("source").AddComponent<AudioSource>();
        source.clip = std::move(clip);
        source.loop = loop;
        return source;
    }
};

struct LengthCase {
    int samples;
    int sampleRate;
    int framesPlaying;  // frames at 1/60 s after which the sound has ended
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LengthCase; without it a failing case is printed as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.samples << " samples at " << c.sampleRate << " Hz"; }

// AudioTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AudioLengthTest : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioLengthTest, SoundEndsOnTheFrameItsLengthIsReached) {
    auto& source = Source(Clip(GetParam().samples, GetParam().sampleRate));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    // The 800-sample case lasts one frame, so this runs no frame at all and the next check only
    // repeats the one after Play.
    Frames(GetParam().framesPlaying - 1);
    EXPECT_TRUE(source.isPlaying()) << "ended early";
    Frames(1);
    EXPECT_FALSE(source.isPlaying()) << "still playing";
    EXPECT_EQ(source.time(), 0.0f);
}

// The frame count is the length rounded up to whole frames. 4410 / 44100 is 0.1 s, exactly 6
// frames; 4900 / 48000 is about 0.1021 s, or 6.125 frames, so the sound lasts into the 7th. Exact
// multiples are the delicate cases, since a rounding error in the summed frame times could move
// the end by a frame.
INSTANTIATE_TEST_SUITE_P(Clips, AudioLengthTest,
                         ::testing::Values(LengthCase{4410, 44100, 6}, LengthCase{2205, 44100, 3},
                                           LengthCase{4800, 48000, 6}, LengthCase{4900, 48000, 7},
                                           LengthCase{800, 48000, 1}, LengthCase{44100, 44100, 60}));

TEST_F(AudioTest, LoopingSoundWrapsAndKeepsPlaying) {
    auto& source = Source(Clip(4410), true);
    source.Play();
    Frames(7);
    EXPECT_TRUE(source.isPlaying());
    // Seven frames are about 0.1167 s, so 0.0167 s is left after one pass of 0.1 s: the wrap
    // carries the overshoot over instead of restarting at 0.
    EXPECT_NEAR(source.time(), 7 * kFrame - 0.1f, 1e-5f);
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        ASSERT_TRUE(source.isPlaying());
        ASSERT_GE(source.time(), 0.0f);
        // The upper bound is exclusive: a time equal to the clip's length must already have
        // wrapped to the start.
        ASSERT_LT(source.time(), 0.1f);
    }
}

TEST_F(AudioTest, PauseHoldsThePlaceAndStopRewinds) {
    auto& source = Source(Clip(44100));
    source.Play();
    Frames(3);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    Frames(10);
    EXPECT_NEAR(source.time(), 3 * kFrame, 1e-6f);
    source.UnPause();
    Frames(2);
    EXPECT_NEAR(source.time(), 5 * kFrame, 1e-6f);
    const unsigned firstPlay = source.playId();
    // Play on a source that is already running starts it again from 0 and counts as a new play.
    source.Play();
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_NE(source.playId(), firstPlay) << "backends restart their voice on a new play";
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Pause();
    EXPECT_FALSE(source.isPaused()) << "a stopped sound cannot be paused";
}

TEST_F(AudioTest, SourceWithoutASoundNeverPlays) {
    auto& source = Source(nullptr);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    Frames(2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenTheObjectFirstWakesAndSwitchedOffSoundsDoNotAdvance) {
    // Created switched off, so that the clip and playOnAwake are in place before SetActive wakes
    // the object.
    auto& object = Object("music", nullptr, false);
    auto& source = object.AddComponent<AudioSource>();
    source.clip = Clip(44100);
    source.playOnAwake = true;
    EXPECT_FALSE(source.isPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    Frames(2);
    object.SetActive(false);
    Frames(5);
    EXPECT_NEAR(source.time(), 2 * kFrame, 1e-6f);
}

TEST_F(AudioTest, MixerGroupsAreFoundByTheStartOfTheirPathInCreationOrder) {
    auto& mixer = engine->audioMixer();
    auto& master = mixer.AddGroup("Master");
    auto& sfx = mixer.AddGroup("Master/SFX");
    auto& music = mixer.AddGroup("Master/Music");
    mixer.AddGroup("Voice");
    // Pointers are compared, so the references from AddGroup must stay valid while later groups
    // are added. "SFX" finds nothing below because it stands in the middle of a path, and "master"
    // because case counts.
    EXPECT_EQ(mixer.FindMatchingGroups("Master"), (std::vector<Platform::AudioMixerGroup*>{&master, &sfx, &music}));
    EXPECT_EQ(mixer.FindMatchingGroups("Master/SFX"), (std::vector<Platform::AudioMixerGroup*>{&sfx}));
    EXPECT_TRUE(mixer.FindMatchingGroups("SFX").empty());
    EXPECT_TRUE(mixer.FindMatchingGroups("master").empty());
}

// --- WAV files ---

void Put16(std::vector<unsigned char>& out, unsigned v) {
    // Low byte first, as WAV stores numbers: 8000 is 0x1F40 and is written as 40 1F.
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Copies exactly four characters and no terminator, which is why "fmt " carries a trailing space.
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct WavShape {
    unsigned format = 1;  // PCM
    unsigned channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    std::vector<std::int16_t> samples;  // interleaved
    bool oddChunkFirst = false;         // a padded chunk the reader must step over
    std::size_t cutBytes = 0;           // bytes cut from the end
};

std::vector<unsigned char> Wav(const WavShape& s) {
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    Put32(out, 0);  // readers ignore the RIFF size
    PutTag(out, "WAVE");
    if (s.oddChunkFirst) {
        PutTag(out, "LIST");
        // The size says 3 but four bytes follow: RIFF pads chunks to an even length without
        // counting the pad. A reader that skips only 3 bytes would look for the next tag one byte
        // too early.
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, s.format);
    Put16(out, s.channels);
    Put32(out, s.rate);
    Put32(out, s.rate * s.channels * s.bits / 8);
    Put16(out, s.channels * s.bits / 8);
    Put16(out, s.bits);
    PutTag(out, "data");
    // Counts two bytes per sample whatever `bits` says, and is written before the cut below, so a
    // shortened file still claims its full data size.
    Put32(out, static_cast<std::uint32_t>(s.samples.size() * 2));
    for (std::int16_t v : s.samples) Put16(out, static_cast<std::uint16_t>(v));
    out.resize(out.size() - s.cutBytes);
    return out;
}

TEST(Wav, MonoSamplesAreReadAsTheyAre) {
    WavShape shape;
    shape.samples = {0, 16384, -32768, 32767};
    const auto clip = AudioClip::FromWav(Wav(shape), "beep");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate, 8000);
    ASSERT_EQ(clip->samples.size(), 4u);
    // Samples are scaled by 1/32768: 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[2], -1.0f);
    EXPECT_FLOAT_EQ(clip->length(), 4.0f / 8000.0f);
}

TEST(Wav, StereoIsMixedDownAndPaddedChunksAreSkipped) {
    WavShape shape;
    shape.channels = 2;
    shape.oddChunkFirst = true;
    shape.samples = {16384, 0, -16384, -16384, 8000, 8000};
    const auto clip = AudioClip::FromWav(Wav(shape), "stereo");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->samples.size(), 3u);
    // Six interleaved values make three stereo frames, each averaged: (16384 + 0) / 2 = 8192,
    // which is 0.25 after scaling.
    EXPECT_FLOAT_EQ(clip->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.5f);
}

TEST(Wav, FilesItCannotPlayAreRefused) {
    WavShape eightBit;
    eightBit.bits = 8;
    eightBit.samples = {1, 2};
    WavShape compressed;
    compressed.format = 3;
    compressed.samples = {1, 2};
    WavShape truncated;
    truncated.samples = {1, 2, 3, 4};
    // Four samples take 8 bytes, of which 5 remain. The file is refused as a whole, not played up
    // to the cut.
    truncated.cutBytes = 3;
    WavShape noChannels;
    noChannels.channels = 0;
    noChannels.samples = {1};
    const std::vector<std::vector<unsigned char>> files = {Wav(eightBit),
                                                           Wav(compressed),
                                                           Wav(truncated),
                                                           Wav(noChannels),
                                                           {},
                                                           {'R', 'I', 'F', 'F'},
                                                           std::vector<unsigned char>(64, 'x')};
    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(AudioClip::FromWav(files[i], "bad"), nullptr) << "file " << i;
}

}  // namespace
}  // namespace PlatformTest
