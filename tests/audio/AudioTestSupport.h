// Shared by the audio tests: a temporary data folder with short effect files written by the test,
// in-memory music clips, and a headless engine with the mixer groups the scene would create.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Store.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "tests/platform/LogSearch.h"

namespace AudioTestSupport {

// Builds everything an audio test needs without a sound device: effect files written to a
// temporary folder, music clips made in memory, and a headless engine that reads that folder.
// AudioFixture sets these up in that order for each test, then MakeManager creates the manager and
// Step moves time on by this fixed frame length. Sound lengths therefore turn into whole numbers
// of frames that tests can count on.
constexpr float kFrame = 1.0f / 60.0f;

// A 16-bit mono WAV of silence lasting `seconds` at 1 kHz (small files, exact lengths).
inline void WriteWav(const std::filesystem::path& path, float seconds) {
    const int rate = 1000;
    // One sample frame is one millisecond at this rate: 0.1 seconds give 100 frames. A fraction of
    // a millisecond is dropped.
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<unsigned char> b;
    // WAV numbers are stored lowest byte first. Shifting the bytes out one by one gives that order
    // on every host: 36 becomes 36, 0, 0, 0.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(t[i]));
    };
    tag("RIFF");
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then 2 per sample. 100 frames give 236, in a file of 244 bytes.
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM; the next value is the number of channels.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second. It must agree with the rate, the 2 bytes per frame and the 16 bits per
    // sample written around it.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    b.resize(b.size() + frames * 2, 0);
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and the engine can read it at once.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline std::shared_ptr<const Platform::AudioClip> MusicClip(const std::string& name, float seconds) {
    auto clip = std::make_shared<Platform::AudioClip>();
    clip->name = name;
    clip->sampleRate = 100;
    // At 100 samples per second a clip of 0.2 seconds has 20 samples, which keeps even long
    // playlists small.
    clip->samples.assign(static_cast<std::size_t>(seconds * 100.0f), 0.0f);
    return clip;
}

// Effects on disk: "Short" lasts 0.1 s (6 frames), "Long" 5 s.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder is named after the test, so different tests running at the same time do not
        // share files. Names of parameterized tests contain slashes, which would otherwise turn
        // into subfolders.
        std::string id = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : id)
            if (c == '/') c = '_';
        dataFolder = std::filesystem::temp_directory_path() / ("lumora-audio-" + id);
        // Clears what an interrupted earlier run of the same test may have left behind.
        std::filesystem::remove_all(dataFolder);
        const auto sounds = dataFolder / "Resources/Media/Audio/Sounds";
        WriteWav(sounds / "Short.wav", 0.1f);
        WriteWav(sounds / "Long.wav", 5.0f);
        Platform::Headless::Options options;
        options.dataFolder = dataFolder.string();
        // A fixed seed, so that what the engine draws at random is the same in every run.
        options.seed = 7;
        engine = Platform::Headless::CreateEngine(options);
        ASSERT_TRUE(engine);
        if (withSfxGroup) {
            engine->audioMixer().AddGroup("Master");
            engine->audioMixer().AddGroup("Master/Music");
            engine->audioMixer().AddGroup("Master/SFX");
        }
    }
    void TearDown() override {
        // The engine goes first, so nothing it owns can still be using the folder when it is
        // deleted.
        engine.reset();
        std::filesystem::remove_all(dataFolder);
    }

    // The manager as the scene builds it: switched on once its fields are set. Not yet started.
    AudioManager& MakeManager(std::vector<float> musicSeconds = {1.0f, 1.0f, 1.0f}) {
        // Created switched off, so the manager does not wake up before musicSource and musicTracks
        // are filled in below.
        auto& object = engine->scene().CreateObject("AudioManager", nullptr, false);
        auto& music = object.AddComponent<Platform::AudioSource>();
        auto& manager = object.AddComponent<AudioManager>();
        manager.musicSource = &music;
        for (std::size_t i = 0; i < musicSeconds.size(); ++i)
            manager.musicTracks.push_back(MusicClip("M" + std::to_string(i), musicSeconds[i]));
        object.SetActive(true);
        // The scene owns the manager. The reference is good only until the object is destroyed or
        // the engine is reset.
        return manager;
    }
    // A manager after its first frame.
    AudioManager& StartedManager(std::vector<float> musicSeconds = {1.0f, 1.0f, 1.0f}) {
        AudioManager& manager = MakeManager(std::move(musicSeconds));
        Step();
        return manager;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    std::string Stored(const std::string& key) const { return engine->store().GetString(key); }

    // Read once in SetUp, so a derived fixture has to change it in its constructor.
    bool withSfxGroup = true;
    std::filesystem::path dataFolder;
    std::unique_ptr<Platform::Engine> engine;
};

}  // namespace AudioTestSupport
