// The sprites baked on the build machine are the ones the browser build would paint itself: the same
// painting code compiled for wasm gives the same bytes as the host's (its maths library included). The
// page's file holds the sprites alone; the font is baked at start-up.
#include <emscripten.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/render/AtlasFile.h"
#include "tests/platform/backends/render/AtlasCompare.h"

namespace {

using Platform::Render::AtlasFile;
using Platform::Render::SpriteAtlas;

// The build's data folder, seen through node's file system.
EM_JS(void, MountBuiltData, (const char* root), {
    if (!FS.analyzePath('/built').exists) {
        FS.mkdir('/built');
        FS.mount(NODEFS, {root : UTF8ToString(root)}, '/built');
    }
});

TEST(AtlasFileTest, TheBakedFileHoldsWhatTheBrowserPaints) {
    MountBuiltData(LUMORA_BUILT_DATA);
    const std::string folder = "/built";
    const std::string font = folder + "/Fonts/DejaVuSans.ttf";
    std::string why;
    const auto baked = AtlasFile::Load(folder + "/Atlases/Interface.atlas", font, &why);
    ASSERT_NE(baked, nullptr) << why;
    RenderTest::ExpectSameSprites(*baked->sprites, *SpriteAtlas::Paint());
    EXPECT_EQ(baked->font, nullptr);
}

}  // namespace
