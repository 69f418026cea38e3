// Sound through OpenAL, rendered into memory by a loopback device: what the scene's sources play.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/backends/glfw/AudioOutput.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace RenderTest {
namespace {

using Platform::Desktop::AudioOutput;
using Platform::OpenAl::Voices;

// Plays a scene's audio source through a loopback output and judges by the level of the rendered
// samples whether, and how loudly, it is heard. A test changes the source, its object or its mixer
// groups, calls Sync to bring the voices in line with the engine, and then calls Render, which
// moves playback on and returns the samples. Loudness bundles those steps. The gain test asks
// EffectiveGain directly and renders nothing.
constexpr int kRate = 48000;

// A 440 Hz sine with a peak of 0.5, so its own RMS is 0.5 / √2, about 0.35. The tests take more
// than 0.2 as heard and less than 0.0001 as silent.
std::shared_ptr<Platform::AudioClip> Tone(float seconds) {
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = "tone";
    clip->sampleRate = kRate;
    clip->samples.resize(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / kRate);
    return clip;
}

float Rms(const std::vector<float>& samples) {
    // The squares are summed in double so that thousands of small terms don't lose precision; no
    // samples count as silence instead of dividing by zero.
    double sum = 0.0;
    for (float s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Headless::Options options;
        options.dataFolder = LUMORA_TEST_DATA;
        engine = Platform::Headless::CreateEngine(options);
        std::string error;
        output = AudioOutput::OpenLoopback(kRate, &error);
        ASSERT_NE(output, nullptr) << error;
        master = &engine->audioMixer().AddGroup("Master");
        // The path makes this group a child of "Master", so both groups' volumes and mutes act on
        // the source.
        effects = &engine->audioMixer().AddGroup("Master/SFX");
        object = &engine->scene().CreateObject("Speaker");
        source = &object->AddComponent<Platform::AudioSource>();
        source->clip = Tone(0.5f);
        source->outputAudioMixerGroup = effects;
    }
    void TearDown() override {
        // The output goes first, while the engine it was synced with still exists.
        output.reset();
        engine.reset();
    }
    // Syncs the voices and measures 50 ms, after the 20 ms over which OpenAL glides to a new gain.
    float Loudness() {
        // Each call moves playback on by 70 ms (960 frames dropped, 2400 measured), so a
        // half-second tone that doesn't loop lasts for about seven calls.
        output->Sync(*engine);
        output->Render(kRate / 50);
        return Rms(output->Render(kRate / 20));
    }

    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<AudioOutput> output;
    Platform::AudioMixerGroup* master = nullptr;
    Platform::AudioMixerGroup* effects = nullptr;
    Platform::GameObject* object = nullptr;
    Platform::AudioSource* source = nullptr;
};

TEST_F(AudioOutputTest, APlayingSourceIsHeardUntilItStops) {
    EXPECT_LT(Loudness(), 1e-4f);
    source->Play();
    EXPECT_GT(Loudness(), 0.2f);
    source->Stop();
    EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(AudioOutputTest, GainFollowsVolumeMuteAndTheGroupChain) {
    struct Case {
        float volume;
        bool mute;
        float groupVolume, masterVolume;
        bool groupMute, masterMute;
        float gain;
    };
    // The volumes multiply along the chain: 0.5 for the source, 0.5 for its group and 0.5 for the
    // master give 0.125. A mute at any of the three levels gives zero, whatever the volumes are.
    const Case cases[] = {
        {1.0f, false, 1.0f, 1.0f, false, false, 1.0f}, {0.5f, false, 0.5f, 0.5f, false, false, 0.125f},
        {0.8f, true, 1.0f, 1.0f, false, false, 0.0f},  {0.8f, false, 1.0f, 1.0f, true, false, 0.0f},
        {0.8f, false, 1.0f, 1.0f, false, true, 0.0f},  {0.8f, false, 0.0f, 1.0f, false, false, 0.0f},
    };
    for (const auto& c : cases) {
        source->volume = c.volume;
        source->mute = c.mute;
        effects->volume = c.groupVolume;
        effects->mute = c.groupMute;
        master->volume = c.masterVolume;
        master->mute = c.masterMute;
        EXPECT_FLOAT_EQ(Voices::EffectiveGain(*source, engine->audioMixer()), c.gain)
            << c.volume << " " << c.mute << " " << c.groupVolume << " " << c.masterVolume;
    }
    // Without a group only the source's own volume counts, so the 0.8 of the last case comes
    // through although its group's volume is still zero.
    source->outputAudioMixerGroup = nullptr;
    EXPECT_FLOAT_EQ(Voices::EffectiveGain(*source, engine->audioMixer()), 0.8f);
    // A group that only shares the beginning of the path is no parent; and nothing plays above full.
    auto& loud = engine->audioMixer().AddGroup("Master/SFXLoud");
    loud.volume = 0.1f;
    master->volume = 0.5f;
    master->mute = false;
    effects->volume = 1.0f;
    effects->mute = false;
    source->mute = false;
    source->outputAudioMixerGroup = effects;
    // 0.8 × 1.0 × 0.5 gives 0.4; had "Master/SFXLoud" been taken for a parent, its 0.1 would have
    // brought this down to 0.04.
    EXPECT_FLOAT_EQ(Voices::EffectiveGain(*source, engine->audioMixer()), 0.4f);
    source->volume = 3.0f;
    master->volume = 1.0f;
    // The product here is 3.0, which is held to 1.0.
    EXPECT_FLOAT_EQ(Voices::EffectiveGain(*source, engine->audioMixer()), 1.0f);
}

TEST_F(AudioOutputTest, AMutedGroupIsSilentAndComesBack) {
    // Looping keeps the tone from running out, so the silence below can only come from the mute.
    source->loop = true;
    source->Play();
    const float full = Loudness();
    effects->mute = true;
    EXPECT_LT(Loudness(), 1e-4f);
    effects->mute = false;
    effects->volume = 0.5f;
    EXPECT_NEAR(Loudness(), full * 0.5f, full * 0.1f);
}

TEST_F(AudioOutputTest, PauseHoldsTheSoundAndUnPauseResumesIt) {
    // The three measurements take 210 ms of a 500 ms tone that doesn't loop, so the silence in the
    // middle is the pause and not the end of the clip.
    source->Play();
    EXPECT_GT(Loudness(), 0.2f);
    source->Pause();
    EXPECT_LT(Loudness(), 1e-4f);
    source->UnPause();
    EXPECT_GT(Loudness(), 0.2f);
}

TEST_F(AudioOutputTest, ASoundEndsUnlessItLoopsAndPlayStartsItAgain) {
    source->clip = Tone(0.1f);
    source->Play();
    output->Sync(*engine);
    output->Render(kRate / 5);  // well past its end
    EXPECT_LT(Rms(output->Render(kRate / 20)), 1e-4f);
    source->Play();  // the same clip again: a new start
    EXPECT_GT(Loudness(), 0.2f);
    source->loop = true;
    source->Play();
    output->Sync(*engine);
    // Half a second is five times the clip's length, so whatever is heard after it comes from
    // looping.
    output->Render(kRate / 2);
    EXPECT_GT(Rms(output->Render(kRate / 20)), 0.2f);
}

TEST_F(AudioOutputTest, SourcesSwitchedOffOrDestroyedFallSilentAndLoseTheirVoices) {
    source->loop = true;
    source->Play();
    EXPECT_GT(Loudness(), 0.2f);
    EXPECT_EQ(output->voiceCount(), 1u);
    object->SetActive(false);
    EXPECT_LT(Loudness(), 1e-4f);
    // The voice is given up in the Sync inside Loudness, which is why the count is read after it.
    EXPECT_EQ(output->voiceCount(), 0u);
    object->SetActive(true);
    source->Play();
    EXPECT_GT(Loudness(), 0.2f);
    engine->scene().Destroy(*object);
    // A frame runs between Destroy and the next Sync; object and source are not used again after
    // this point.
    engine->Step(1.0f / 60.0f);
    EXPECT_LT(Loudness(), 1e-4f);
    EXPECT_EQ(output->voiceCount(), 0u);
}

}  // namespace
}  // namespace RenderTest
