// Read-only resources by path without extension, and the raw-asset folder with its asynchronous request.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "EngineFixture.h"
#include "TempFolder.h"
#include "platform/Audio.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace PlatformTest {
namespace {

// 16-bit mono PCM at 8 kHz holding `frames` silent samples.
std::string SilentWav(unsigned frames) {
    // The bytes are written lowest first, as WAV requires, whatever the machine's own order: 8000
    // is 0x1F40 and comes out as 40 1F 00 00.
    auto u32 = [](unsigned v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    };
    auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; };
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the
    // samples, so 800 frames give 1636. At 2 bytes per frame, 8000 frames a second make the 16000
    // bytes per second stated after the rate.
    return "RIFF" + u32(36 + frames * 2) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(16000) +
           u16(2) + u16(16) + "data" + u32(frames * 2) + std::string(frames * 2, '\0');
}

class ResourcesTest : public EngineFixture {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs against a
        // folder that could not be made.
        ASSERT_TRUE(data.ok());
        data.Write("Resources/Settings/RateData.json", R"({"isEnabled": true})");
        data.Write("Resources/Settings/Notes.txt", "plain");
        data.Write("Resources/Media/Audio/Sounds/click.wav", SilentWav(800));
        data.Write("Resources/Media/Audio/Sounds/broken.wav", "not a sound");
        data.Write("RawAssets/localizedText_ENGLISH.json", R"({"items": []})");
        // Lies beside the Resources folder, not in it, as the target of the lookup that tries to
        // climb out.
        data.Write("Secret.json", "{}");
        // Called last, so the folder is already filled when the base class does its own setup.
        EngineFixture::SetUp();
    }
    Platform::Headless::Options MakeOptions() const override {
        auto options = EngineFixture::MakeOptions();
        // Points the engine at this test's own folder and keeps the other options of the base
        // fixture.
        options.dataFolder = data.path();
        return options;
    }
    TempFolder data;
};

TEST_F(ResourcesTest, TextAndSoundsAreFoundByPathWithoutExtension) {
    auto& resources = engine->resources();
    const auto rate = resources.LoadText("Settings/RateData");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->text, R"({"isEnabled": true})");
    // The name is the last part of the path, without folders or extension.
    EXPECT_EQ(rate->name, "RateData");
    ASSERT_NE(resources.LoadText("Settings/Notes"), nullptr);
    EXPECT_EQ(resources.LoadText("Settings/Notes")->text, "plain");
    const auto click = resources.LoadAudio("Media/Audio/Sounds/click");
    ASSERT_NE(click, nullptr);
    // 800 frames at 8000 per second last 0.1 seconds.
    EXPECT_FLOAT_EQ(click->length(), 0.1f);
    // This compares the objects, not their text. The first one is still held in rate, so a second
    // load that read the file again would give a different pointer.
    EXPECT_EQ(resources.LoadText("Settings/RateData"), rate) << "loaded once, then shared";
}

TEST_F(ResourcesTest, MissingWrongKindAndEscapingPathsGiveNull) {
    auto& resources = engine->resources();
    EXPECT_EQ(resources.LoadText("Settings/Missing"), nullptr);
    EXPECT_EQ(resources.LoadText("Nowhere/RateData"), nullptr);
    // The file exists, but the extension is not part of a resource's path, so naming it finds
    // nothing.
    EXPECT_EQ(resources.LoadText("Settings/RateData.json"), nullptr);
    // The next two lookups name existing files of the other kind: text asked for as sound, then
    // sound asked for as text.
    EXPECT_EQ(resources.LoadAudio("Settings/RateData"), nullptr);
    EXPECT_EQ(resources.LoadText("Media/Audio/Sounds/click"), nullptr);
    // Secret.json really exists at that place, so null here shows that the path was refused and
    // not merely that nothing was there.
    EXPECT_EQ(resources.LoadText("../Secret"), nullptr);
    EXPECT_EQ(resources.LoadText(""), nullptr);
}

// A sound the build made, as it ships.
std::string BuiltSound(const std::string& name) {
    // Binary mode keeps the bytes as they are; on Windows, text mode would alter line endings
    // inside the compressed data.
    std::ifstream in(std::string(LUMORA_BUILT_DATA) + "/Resources/Media/Audio/Sounds/" + name + ".ogg",
                     std::ios::binary);
    // A file that cannot be opened gives an empty string rather than an error, which is why the
    // callers check the size before they use it.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ResourcesTest, BuiltSoundsAreFoundAfterTheDataFolderAndKnownByTheirContent) {
    const std::string ogg = BuiltSound("ButtonClick");
    ASSERT_GT(ogg.size(), 1000u);
    const auto built = engine->resources().LoadAudio("Media/Audio/Sounds/ButtonClick");
    ASSERT_NE(built, nullptr) << "the data folder has no such sound; the build's has";
    EXPECT_EQ(built->sampleRate, 22050);
    EXPECT_NEAR(built->length(), 0.08f, 0.001f);
    // A decoder that returned silence of the right length would pass the checks above, so the peak
    // must show real sound.
    EXPECT_GT(*std::max_element(built->samples.begin(), built->samples.end()), 0.3f);
    // The same bytes under a name that says nothing of what they are.
    data.Write("Resources/Media/Audio/Sounds/Renamed.bin", ogg);
    // The file was written while the engine was already running, and its extension names no sound
    // format, so it has to be found at load time and recognized by its bytes.
    const auto renamed = engine->resources().LoadAudio("Media/Audio/Sounds/Renamed");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->samples, built->samples);
    EXPECT_EQ(engine->log().CountErrors(), 0u);
}

TEST_F(ResourcesTest, ADamagedSoundLogsOneErrorAndLoadsAsSilence) {
    const std::string ogg = BuiltSound("AnswerReveal");
    // Also keeps the changes below in bounds, as they touch bytes 200 to 599.
    ASSERT_GT(ogg.size(), 4000u);
    std::string scrambled = ogg;
    // XOR with a nonzero value changes each of these bytes, while the start and the length of the
    // file stay intact.
    for (std::size_t i = 200; i < 600; ++i) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
    const struct {
        const char* file;
        std::string bytes;
    } cases[] = {
        {"Truncated.ogg", ogg.substr(0, ogg.size() / 2)},
        {"HeaderOnly.ogg", ogg.substr(0, 60)},
        {"Scrambled.ogg", scrambled},
        {"Garbage.ogg", "not a sound"},
        {"BadWav.wav", "RIFF....WAVE"},
        {"Empty.ogg", ""},
    };
    for (const auto& c : cases) {
        // Adds the file name to any failure in this round of the loop.
        SCOPED_TRACE(c.file);
        data.Write(std::string("Resources/Media/Audio/Sounds/") + c.file, c.bytes);
        // Cuts the name at its first dot, since resources are asked for without extension:
        // "BadWav.wav" becomes "BadWav".
        const std::string name = std::string(c.file).substr(0, std::string(c.file).find('.'));
        // Cleared in each round, so the error count below belongs to this file alone.
        engine->log().ClearCapture();
        const auto clip = engine->resources().LoadAudio("Media/Audio/Sounds/" + name);
        ASSERT_NE(clip, nullptr) << "silence, not a missing sound";
        EXPECT_TRUE(clip->loaded);
        EXPECT_EQ(clip->length(), 0.0f);
        ASSERT_EQ(engine->log().CountErrors(), 1u);
        // The reference points into the log, so it is used up before the next load, which might
        // add lines.
        const std::string& line = engine->log().lines().back().text;
        // rfind with position 0 can only match at the very start, so this tests that the line
        // begins with the text.
        EXPECT_EQ(line.rfind("Sound file damaged, playing silence instead: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.file), std::string::npos) << line;
        engine->resources().LoadAudio("Media/Audio/Sounds/" + name);
        EXPECT_EQ(engine->log().CountErrors(), 1u) << "reported once, then the silence is kept";
    }
}

TEST_F(ResourcesTest, RawAssetsAreReadWholeFromTheirFolder) {
    auto& raw = engine->rawAssets();
    // Exactly one slash ends up between the parts, whether or not the folder brings its own. An
    // empty folder adds none, since a leading slash would turn the name into an absolute path.
    EXPECT_EQ(Platform::RawAssets::PathJoin("a", "b.json"), "a/b.json");
    EXPECT_EQ(Platform::RawAssets::PathJoin("a/", "b.json"), "a/b.json");
    EXPECT_EQ(Platform::RawAssets::PathJoin("", "b.json"), "b.json");
    const std::string file = Platform::RawAssets::PathJoin(raw.folder(), "localizedText_ENGLISH.json");
    EXPECT_TRUE(raw.FileExists(file));
    EXPECT_FALSE(raw.FileExists(Platform::RawAssets::PathJoin(raw.folder(), "localizedText_GERMAN.json")));
    EXPECT_FALSE(raw.FileExists(raw.folder())) << "a folder is not a file";
    // Reading the value of an empty optional is undefined, so the test stops here if there is
    // none.
    ASSERT_TRUE(raw.ReadAllText(file).has_value());
    EXPECT_EQ(*raw.ReadAllText(file), R"({"items": []})");
    // A missing file gives no value at all, which keeps it distinct from a file that is empty.
    EXPECT_FALSE(raw.ReadAllText(file + ".missing").has_value());
}

TEST_F(ResourcesTest, RequestCompletesOnTheNextFrameWithTheTextOrAnError) {
    auto& raw = engine->rawAssets();
    const std::string file = Platform::RawAssets::PathJoin(raw.folder(), "localizedText_ENGLISH.json");
    auto found = raw.Get(file);
    // The same file written as a URL; its text must match that of the plain path.
    auto viaUrl = raw.Get("file://" + file);
    auto missing = raw.Get(file + ".missing");
    // Even a file that is there completes only with a frame, so a caller can rely on getting the
    // request back before it is done.
    EXPECT_FALSE(found->isDone());
    Frames(1);
    ASSERT_TRUE(found->isDone());
    EXPECT_EQ(found->error(), "");
    EXPECT_EQ(found->text(), R"({"items": []})");
    ASSERT_TRUE(viaUrl->isDone());
    EXPECT_EQ(viaUrl->text(), found->text());
    ASSERT_TRUE(missing->isDone());
    // A failed request also counts as done, so callers tell the outcomes apart by the error and
    // not by isDone.
    EXPECT_FALSE(missing->error().empty());
    EXPECT_EQ(missing->text(), "");
}

TEST_F(ResourcesTest, AFetcherTakesTheRequestsAndTheFramesLeaveThemToIt) {
    auto& raw = engine->rawAssets();
    std::vector<std::shared_ptr<Platform::WebRequest>> handed;
    raw.SetFetcher([&handed](std::shared_ptr<Platform::WebRequest> request) { handed.push_back(std::move(request)); });
    auto request = raw.Get("RawAssets/localizedText_ENGLISH.json");
    // The fetcher is called inside Get itself, before any frame has run.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], request);
    // Without a fetcher one frame would have completed the request, so two frames show that the
    // engine leaves it alone.
    Frames(2);
    EXPECT_FALSE(request->isDone()) << "only the fetcher completes it";
    // The text comes first and the error second; an empty error means success.
    handed[0]->Complete("{}", "");
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->text(), "{}");
}

}  // namespace
}  // namespace PlatformTest
