// The renderer's atlases: taken from the baked file when it fits, else painted with one log line, so
// that a damaged file costs start-up time and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "AtlasCompare.h"
#include "RenderFixture.h"
#include "platform/backends/render/SharedAtlases.h"
#include "tests/platform/LogSearch.h"

namespace {

using Platform::Render::FontAtlas;
using Platform::Render::SharedAtlases;
using Platform::Render::SpriteAtlas;

// Checks where the renderer's atlases come from and what is reported when a source fails. Some
// cases call SharedAtlases directly with the built file, a shortened copy or a font path that does
// not exist, and compare the atlases and problem strings it returns. The others go through a
// Renderer, to check its log line and that a picture stays the same once the atlas pixels are let
// go. The built file is only read; damage is done to a copy.
const std::string kBuiltFile = std::string(LUMORA_BUILT_DATA) + SharedAtlases::kRelativePath;

// A copy of the built file cut short, in a folder of its own.
class DamagedAtlasFile {
public:
    DamagedAtlasFile() {
        // The process id keeps test processes running side by side out of each other's folder. Two
        // of these objects alive at once in one process would share it.
        folder_ = std::filesystem::temp_directory_path() / ("lumora-atlas-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::ifstream in(kBuiltFile, std::ios::binary);
        // Stream buffer iterators take every byte as it is, whereas formatted reading would skip
        // white space.
        std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Cut short by its last 4 KiB (erase, not a shrinking resize, which g++ cannot prove never grows).
        bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 4096)), bytes.end());
        path = (folder_ / "Interface.atlas").string();
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before a test opens it.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~DamagedAtlasFile() { std::filesystem::remove_all(folder_); }
    std::string path;

private:
    std::filesystem::path folder_;
};

TEST(SharedAtlasesTest, TakesTheBakedFileWhenItFits) {
    const auto atlases = SharedAtlases::Get(kBuiltFile, FontAtlas::kDefaultFontPath);
    EXPECT_EQ(atlases.bakedProblem, "");
    ASSERT_NE(atlases.font, nullptr);
    // Read, not painted: the painted atlas is another object.
    EXPECT_NE(atlases.sprites, SpriteAtlas::Shared());
    // A second request with the same paths hands out the same object while the first result still
    // holds it.
    EXPECT_EQ(SharedAtlases::Get(kBuiltFile, FontAtlas::kDefaultFontPath).sprites, atlases.sprites);
}

TEST(SharedAtlasesTest, ADamagedFileIsPaintedOverAndSaidSo) {
    const DamagedAtlasFile damaged;
    const auto atlases = SharedAtlases::Get(damaged.path, FontAtlas::kDefaultFontPath);
    // The whole message is compared, path included, so a change of its wording has to be made here
    // too.
    EXPECT_EQ(atlases.bakedProblem,
              "Renderer: the baked atlases " + damaged.path + " is truncated; painting them instead");
    ASSERT_NE(atlases.font, nullptr);
    const auto baked = SharedAtlases::Get(kBuiltFile, FontAtlas::kDefaultFontPath);
    // What is painted must equal what was baked, so this also fails when the built file is out of
    // step with the painting code.
    RenderTest::ExpectSameSprites(*atlases.sprites, *baked.sprites);
    RenderTest::ExpectSameFont(*atlases.font, *baked.font);
}

TEST(SharedAtlasesTest, AMissingFontIsOneProblemNotTwo) {
    const auto atlases = SharedAtlases::Get(kBuiltFile, "/no/such/font.ttf");
    // The missing font is reported in fontProblem alone: the baked file is not blamed, and the
    // sprites still arrive.
    EXPECT_EQ(atlases.bakedProblem, "");
    EXPECT_EQ(atlases.font, nullptr);
    EXPECT_NE(atlases.fontProblem.find("/no/such/font.ttf"), std::string::npos) << atlases.fontProblem;
    ASSERT_NE(atlases.sprites, nullptr);
}

TEST(SharedAtlasesTest, FindsAnInstalledFileBeforeTheBuiltOne) {
    const DamagedAtlasFile damaged;
    const std::string folder = std::filesystem::path(damaged.path).parent_path().parent_path().string();
    std::filesystem::create_directories(folder + "/Atlases");
    const std::string installed = folder + SharedAtlases::kRelativePath;
    std::filesystem::copy_file(damaged.path, installed, std::filesystem::copy_options::overwrite_existing);
    // The installed file is the shortened copy, and Find returns it all the same: it goes by the
    // file's presence and leaves the contents to Get.
    EXPECT_EQ(SharedAtlases::Find(folder), installed);
    std::filesystem::remove(installed);
    EXPECT_EQ(SharedAtlases::Find(folder), kBuiltFile);
    EXPECT_EQ(SharedAtlases::Find(""), kBuiltFile);
}

class RendererAtlasTest : public RenderTest::RenderFixture {};

TEST_F(RendererAtlasTest, TheRendererLogsAPaintedFallbackOnce) {
    // The fixture's renderer read the built file.
    EXPECT_EQ(TestLog::Count(engine->log(), "baked atlases"), 0u);
    EXPECT_EQ(renderer->atlasProblem(), "");
    const DamagedAtlasFile damaged;
    // Initialised on the context the fixture has already made, beside the fixture's own renderer.
    Platform::Render::Renderer second;
    Platform::Render::RendererOptions options;
    options.atlasPath = damaged.path;
    std::string error;
    ASSERT_TRUE(second.Initialize(options, &error)) << error;
    // The path is part of the search, so only the line about this damaged file is counted.
    EXPECT_EQ(TestLog::Count(engine->log(), Platform::LogLevel::Info, "baked atlases " + damaged.path), 1u);
    EXPECT_NE(second.atlasProblem(), "");
}

TEST_F(RendererAtlasTest, ARendererThatLetsItsAtlasPixelsGoDrawsTheSamePicture) {
    AddCamera();
    Ball ball = AddBall({0.3f, 0.4f, 0.9f, 1.0f});
    ball.label->text = "Ask again";
    Platform::GameObject& canvas = AddCanvas();
    AddImage(canvas, "Button", {0.0f, -600.0f}, {440.0f, 140.0f}, "button", Platform::Color::White());
    const RenderTest::Picture kept = Render();

    // The first renderer goes before the second is made, so the two never hold their atlases at
    // the same time.
    renderer.reset();
    renderer = std::make_unique<Platform::Render::Renderer>();
    Platform::Render::RendererOptions options;
    options.keepAtlasPixels = false;
    std::string error;
    ASSERT_TRUE(renderer->Initialize(options, &error)) << error;
    // Drawn without a step, so the engine's time is the same in both pictures and they can be
    // compared byte for byte.
    const RenderTest::Picture released = RenderThisFrame();
    EXPECT_EQ(released.rgba, kept.rgba) << "the glyph and sprite tables stay when the pixels go";
    EXPECT_TRUE(renderer->builder().sprites().pixels().empty());
    EXPECT_TRUE(renderer->builder().font().pixels().empty());
    // The shared copy went with them: the next renderer reads the file again and draws alike.
    const auto again = Platform::Render::SharedAtlases::Get(options.atlasPath, options.fontPath);
    ASSERT_NE(again.sprites, nullptr);
    EXPECT_FALSE(again.sprites->pixels().empty());
}

}  // namespace
