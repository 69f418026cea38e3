// Draws a frame's draw list with OpenGL ES 3 (WebGL 2 in the browser) into the bound framebuffer.
// The game never calls it: a backend calls Render() once a frame after the engine's Step.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/render/DrawList.h"
#include "platform/backends/render/SharedAtlases.h"

namespace Platform {
class Scene;
}

namespace Platform::Render {

struct RendererOptions {
    std::string fontPath = FontAtlas::kDefaultFontPath;
    // The atlases the build baked for that font; empty paints them at start-up.
    std::string atlasPath = SharedAtlases::Find("");
    // Off where Initialize runs beside the engine's own thread: the caller logs fontProblem() and
    // atlasProblem() itself.
    bool logProblems = true;
    // Builds each shader program when it is first drawn (or warmed up) instead of all at the start,
    // where the driver cannot build them in the background. For a browser: building all of them
    // before the first frame took a seventh of a second on a software GPU.
    bool programsWhenDrawn = false;
    // Fur shells on the surface's fine sphere instead of their own coarser one: the finer, dearer
    // picture that the coarse shells are checked against.
    bool shellsOnSurfaceSphere = false;
    // Off for a process's one renderer: once uploaded, the atlases' pixels leave memory (about 11 MB)
    // and only the GPU's copy stays; a renderer made later reads or paints them again.
    bool keepAtlasPixels = true;
    // Initialize leaves the atlases to TakeAtlases, with small blank textures of their formats
    // meanwhile: a page draws its stand-in frame (DrawStandIn) while it still makes them.
    bool atlasesLater = false;
};

class Renderer {
public:
    Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    // Releases the GPU objects: the context that Initialize ran in must still be current.
    ~Renderer();

    // Needs a current OpenGL ES 3 context. False, with `error`, when a shader does not build; a missing
    // font is logged and costs only the text.
    bool Initialize(const RendererOptions& options, std::string* error);
    // The atlases for a renderer initialized with atlasesLater, from SharedAtlases (made by now, or
    // read or painted here); nothing can be prepared before.
    void TakeAtlases();
    // Draws aside, into a pixel of its own, a frame with one item of each kind a screen opens with in
    // the state its pass draws it in: the ball with its window, the glass, world pictures magnified and
    // not, and the interface's picture, shape and text. For a browser, whose GPU process makes each
    // program anew for each state it meets it in, and whose first frame waits for that: done while the
    // page still makes the atlases, most of that wait is over before the frame. A call starts its
    // programs' builds (Waiting), takes one of them (Took), or draws (Drawn); each waits for one build
    // at most. Once drawn, it says Done and does nothing.
    enum class StandIn { Waiting, Took, Drawn, Done };
    StandIn DrawStandIn();

    // Builds the draw list from the scene and draws it into a `width` x `height` framebuffer.
    void Render(const Scene& scene, float time, int width, int height);
    // Render in two halves, for a loop that shows only pictures that differ. Prepare builds the frame's
    // draw list and says whether its picture would differ visibly from the one last drawn (always so
    // before the first, while warming up and after Invalidate); DrawPrepared draws it.
    bool Prepare(const Scene& scene, float time, int width, int height);
    void DrawPrepared();
    // The picture on screen was lost (a window uncovered, a context restored): the next frame draws.
    void Invalidate() { shownValid_ = false; }
    void Submit(const DrawList& list, int width, int height);

    // Draws every program once in each state a pass can draw it in, into one pixel of the bound
    // framebuffer that the next frame clears: a driver that finishes a program only at its first draw
    // in a state (llvmpipe builds it then) does so here, not in the frame where a screen first shows it.
    // A window does it right after its first frame is shown: that frame is black under the launch fade,
    // and waits for nothing.
    void Prewarm();
    // The same spread over the frames after the first, one draw a frame, until every program is ready.
    // For a browser, which runs the draws later in its own GPU process, where their time cannot be
    // measured (all of them at once stalled the first frame's display for a second). What a frame draws
    // itself is never drawn again for the warm-up.
    void StartWarmUp();
    // A step of that warm-up for a frame that draws nothing else, into a pixel of its own; afterwards
    // the default framebuffer is bound. A still screen is not drawn again for the warm-up's sake. Once
    // a host warms aside, each step waits until the driver has finished the one before, and drawn
    // frames take none unless the screen has drawn every frame for two seconds: a browser's read of
    // the canvas for a drawn frame waits for every draw before it.
    void WarmUpAside();
    bool warmedUp() const;
    // Whether the prepared frame can be drawn without waiting for the driver: every program it draws is
    // built, and a frame has drawn each in the pass it draws in. If not, takes the next step towards
    // that, the builds started or the whole frame drawn aside, each after the driver has finished the
    // one before, and says false. For a browser, whose GPU process builds programs apart from the page:
    // a frame held back leaves the picture before it on screen, where drawing it at once stalls the
    // page. The frame is drawn aside whole, not program by program, because the driver makes a program
    // again for each state it first meets it in (culling, samplers), and the browser's read of the
    // canvas would wait for that.
    bool ReadyForPrepared();

    // Why the text is not drawn (the font is missing or unreadable); empty when it is.
    const std::string& fontProblem() const { return fontProblem_; }
    // Why the atlases were painted instead of read from the baked file; empty when they were read.
    const std::string& atlasProblem() const { return atlasProblem_; }

    DrawListBuilder& builder() { return *builder_; }
    const DrawList& lastDrawList() const { return list_; }
    // Whether the last frame laid its final interface item, a flat rectangle over the whole framebuffer
    // (a screen fade), on every colour as it was written instead of blending it over every sample.
    bool washedLastFrame() const { return washed_; }

    // The bound framebuffer's pixels: RGBA, top row first.
    static std::vector<std::uint8_t> ReadPixels(int width, int height);

private:
    // Submit's drawing, without its warm-up step.
    void Draw(const DrawList& list, int width, int height);
    // The same into the pixel aside, with a fence after it; the default framebuffer is bound after.
    void DrawAside(const DrawList& list, int width, int height);

    struct Gpu;
    std::unique_ptr<Gpu> gpu_;
    std::unique_ptr<DrawListBuilder> builder_;
    RendererOptions options_;
    DrawList list_;  // the last drawn
    DrawList next_;  // the last prepared
    int shownWidth_ = 0, shownHeight_ = 0, nextWidth_ = 0, nextHeight_ = 0;
    bool shownValid_ = false;
    bool washed_ = false;
    std::string fontProblem_;
    std::string atlasProblem_;
};

}  // namespace Platform::Render
