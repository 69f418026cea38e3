// Sounds fetched after the first frame: the source waits for its clip, the decoding is spread over
// frames, and a refused or damaged fetch leaves one error and a silent clip behind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/Audio.h"
#include "platform/AudioClipLoader.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace PlatformTest {
namespace {

// Reads the built track byte for byte; stream buffer iterators do not skip whitespace as formatted
// reading would. A missing file gives an empty text, which the size check in the first test
// catches.
std::string BuiltMusic(const std::string& name) {
    std::ifstream in(std::string(LUMORA_BUILT_DATA) + "/Resources/Media/Audio/Music/" + name + ".ogg",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fetcher is replaced by one that only collects requests. The test decides when each is
// answered and with what, so waiting, success and failure can be stepped through frame by frame.
class AudioClipLoaderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The fetcher has to be in place before a loader asks for anything, or the request would
        // go elsewhere.
        engine->rawAssets().SetFetcher([this](std::shared_ptr<Platform::WebRequest> r) { asked.push_back(r); });
        loader = &Object("music").AddComponent<Platform::AudioClipLoader>();
        source = &loader->gameObject().AddComponent<Platform::AudioSource>();
    }
    // Shared handles keep each request alive until the test completes it.
    std::vector<std::shared_ptr<Platform::WebRequest>> asked;
    Platform::AudioClipLoader* loader = nullptr;
    Platform::AudioSource* source = nullptr;
};

TEST_F(AudioClipLoaderTest, ATrackIsAskedForAfterTheFirstFrameAndPlaysOnceDecoded) {
    const std::string ogg = BuiltMusic("MoonArpeggio");
    ASSERT_GT(ogg.size(), 10000u);
    // Request returns the clip at once, named but not loaded, so it can be handed to a source
    // before any data exists.
    const auto clip = loader->Request("RawAssets/Music/MoonArpeggio.ogg", "MoonArpeggio");
    EXPECT_FALSE(clip->loaded);
    EXPECT_EQ(clip->name, "MoonArpeggio");
    source->clip = clip;
    source->Play();
    Frames(1);
    EXPECT_TRUE(asked.empty()) << "the first frame goes out before any fetch";
    Frames(1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->url(), "RawAssets/Music/MoonArpeggio.ogg");
    Frames(30);
    // The source counts as playing while it waits and its time stays at 0. Code that moves on when
    // playing stops will therefore not skip a track that is still being fetched.
    EXPECT_TRUE(source->isPlaying()) << "it waits for its sound";
    EXPECT_EQ(source->time(), 0.0f);

    // Completes the request with the file's bytes; the empty second argument means that there was
    // no error.
    asked[0]->Complete(ogg, "");
    int frames = 0;
    // The limit turns a decoder that does not finish into a failed assertion instead of a hang.
    while (!clip->loaded && frames < 1000) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(clip->loaded);
    // 28.8 s at 22050 Hz, 22050 frames of sound per frame: decoded over about 29 frames, none stalled.
    EXPECT_GE(frames, 28);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_NEAR(clip->length(), 28.8f, 0.01f);
    EXPECT_EQ(loader->pending(), 0u);
    EXPECT_EQ(engine->log().CountErrors(), 0u);
    const auto shipped = engine->resources().LoadAudio("Media/Audio/Music/MoonArpeggio");
    ASSERT_NE(shipped, nullptr);
    // Sample for sample equality shows that decoding in pieces leaves no gap or overlap where the
    // pieces meet.
    EXPECT_EQ(clip->samples, shipped->samples) << "the same track as the desktop plays";
    EXPECT_LE(source->time(), 1.0f / 60.0f + 1e-4f) << "starts from its beginning in the frame it is there";
    Frames(60);
    // One frame of playing from the moment the clip was ready plus the 60 run here make 61
    // sixtieths of a second.
    EXPECT_NEAR(source->time(), 61.0f / 60.0f, 1e-3f);
}

TEST_F(AudioClipLoaderTest, ARefusedOrDamagedTrackLogsOnceAndEndsSoThePlaylistGoesOn) {
    const std::string ogg = BuiltMusic("StarBells");
    // The first case fails in the fetch itself and carries an error. The other two arrive without
    // one and fail only in decoding: one holds the first third of a real track, the other is a web
    // page.
    const struct {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"refused", "", "HTTP/1.1 403 Forbidden"},
        {"cut short", ogg.substr(0, ogg.size() / 3), ""},
        {"not a sound", "<html>offline</html>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the request list are emptied for each case, so the counts of one below
        // belong to this case alone.
        engine->log().ClearCapture();
        asked.clear();
        const auto clip = loader->Request(std::string("Music/") + c.what, c.what);
        source->clip = clip;
        source->Play();
        Frames(2);
        ASSERT_EQ(asked.size(), 1u);
        asked[0]->Complete(c.text, c.error);
        Frames(2);
        // loaded means that the loader is done with the clip, even when it failed. Were it left
        // false, the source would wait on this track without end.
        EXPECT_TRUE(clip->loaded);
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_FALSE(source->isPlaying()) << "an empty track ends, and the next one can start";
        EXPECT_EQ(engine->log().CountErrors(), 1u);
        // Further frames would reveal a retry or an error repeated each frame.
        Frames(10);
        EXPECT_EQ(engine->log().CountErrors(), 1u) << "logged once";
        EXPECT_EQ(asked.size(), 1u) << "not asked again";
    }
}

}  // namespace
}  // namespace PlatformTest
