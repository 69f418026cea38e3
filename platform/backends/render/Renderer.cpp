// GPU side of the renderer: programs, the sphere, the two atlases and one streamed vertex buffer a frame.
#include "platform/backends/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/backends/render/DrawListChange.h"
#include "platform/backends/render/FurShells.h"
#include "platform/backends/render/MipChain.h"
#include "platform/backends/render/Shaders.h"
#include "platform/backends/render/SharedAtlases.h"
#include "platform/backends/render/SphereMesh.h"
#include "platform/backends/render/StandInFrame.h"
#include "platform/backends/render/TexelsPerPixel.h"

namespace Platform::Render {

namespace {

// Eight shells (seven drawn) give the coat of ten at the ball's size in the game and on a shop card
// now that each strand curls and ends at its own length; six or fewer leave gaps between the layers at
// the rim, where the strands are the ball's outline.
constexpr int kFurShells = 8;
// The shells, and the fur's surface under them, stand on a coarser sphere than the other skins: a
// software rasterizer pays per triangle (its small triangles shade whole blocks of pixels), and the
// strands, thin dots placed by the direction from the centre, come out where they did on the fine
// sphere but at the very rim. (A ball with a window has rings of its own: see FurShells.)
constexpr int kShellLongitudes = 32;
constexpr int kShellLatitudes = 20;
// Interface meshes keep their depth inside the clip volume: +-4096 canvas pixels.
constexpr float kInterfaceDepth = 4096.0f;
// The side of the blank atlases before the real ones: the driver's programs depend on the textures'
// formats and number of levels, not on their size.
constexpr int kBlankSide = 8;

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Linking in two halves: every program is started before any is asked how it went, so that a driver
// that builds them in parallel (KHR_parallel_shader_compile in a browser) builds them side by side
// instead of one after the other.
struct PendingProgram {
    GLuint program = 0, vertex = 0, fragment = 0;
};

PendingProgram StartLink(const char* vertex, const char* fragment) {
    PendingProgram p;
    p.vertex = Compile(GL_VERTEX_SHADER, vertex);
    p.fragment = Compile(GL_FRAGMENT_SHADER, fragment);
    p.program = glCreateProgram();
    glAttachShader(p.program, p.vertex);
    glAttachShader(p.program, p.fragment);
    glLinkProgram(p.program);
    return p;
}

GLuint FinishLink(const PendingProgram& p, std::string* error) {
    GLint ok = 0;
    glGetProgramiv(p.program, GL_LINK_STATUS, &ok);
    GLuint result = p.program;
    if (!ok) {
        char log[2048] = {};
        std::string what = "program";
        for (const GLuint shader : {p.vertex, p.fragment}) {
            GLint compiled = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
            if (compiled) continue;
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            what = shader == p.vertex ? "vertex shader" : "fragment shader";
            break;
        }
        if (what == "program") glGetProgramInfoLog(p.program, sizeof log, nullptr, log);
        if (error) *error = what + ": " + log;
        glDeleteProgram(p.program);
        result = 0;
    }
    glDeleteShader(p.vertex);
    glDeleteShader(p.fragment);
    return result;
}

// Uploads an atlas with the first mipmap levels made along with it: a software GPU's own mipmap
// generation took most of the start-up.
GLuint UploadTexture(GLenum internalFormat, GLenum format, int width, int height, const std::uint8_t* pixels,
                     const std::vector<MipLevel>& smaller) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    int level = 0;
    for (const MipLevel& m : smaller)
        glTexImage2D(GL_TEXTURE_2D, ++level, static_cast<GLint>(internalFormat), m.width, m.height, 0, format,
                     GL_UNSIGNED_BYTE, m.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    return texture;
}

// The fixed state of each of a frame's passes. A driver may build a program anew for each state it is
// drawn in (llvmpipe does, at the first such draw), so the warm-up sets exactly these.
enum class Pass { Opaque, Transparent, Interface };

void SetPassState(Pass pass) {
    if (pass == Pass::Interface)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(pass == Pass::Opaque ? GL_TRUE : GL_FALSE);
    if (pass == Pass::Opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

void NormalMatrix(Quaternion q, float out[9]) { Matrix4::Rotation(q).Upper3x3(out); }

// Which way round the sphere's outward faces turn on screen: a mirroring transform turns them over.
GLenum OutwardWinding(const Matrix4& toClip) {
    float m[9];
    toClip.Upper3x3(m);
    const float det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    return det >= 0.0f ? GL_CCW : GL_CW;
}

// A sphere's vertices and triangles in buffers of their own, read as the mesh programs expect.
struct SphereBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;

    void Delete() {
        glDeleteVertexArrays(1, &vao);
        const GLuint buffers[] = {vbo, ibo};
        glDeleteBuffers(2, buffers);
    }
};

SphereBuffers UploadSphere(const MeshData& mesh) {
    SphereBuffers sphere;
    glGenVertexArrays(1, &sphere.vao);
    glBindVertexArray(sphere.vao);
    glGenBuffers(1, &sphere.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, sphere.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &sphere.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sphere.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    sphere.indexCount = static_cast<GLsizei>(mesh.indices.size());
    return sphere;
}

struct QuadVertex {
    float x, y, lx, ly, u, v;
};
struct TextVertex {
    float x, y, u, v, r, g, b, a;
};

constexpr int kSkinCount = static_cast<int>(Skin::Glass) + 1;
// Programs by number: one per skin, the fur's shells, then the quads' shapes, their pictures and the text's.
constexpr int kFurShellProgram = kSkinCount;
constexpr int kMeshProgramCount = kSkinCount + 1;
constexpr int kQuadProgram = kMeshProgramCount;
constexpr int kPictureProgram = kMeshProgramCount + 1;
constexpr int kTextProgram = kMeshProgramCount + 2;
constexpr int kProgramCount = kMeshProgramCount + 3;
constexpr int kPassCount = 3;
constexpr GLenum kCompletionStatus = 0x91B1;  // GL_COMPLETION_STATUS_KHR, of KHR_parallel_shader_compile
struct WarmUpDraw {
    int program;
    Pass pass;
};

// Every program in every state the passes can draw it in, the likeliest first: the interface's
// pictures and text (a panel opening), the skins on the ball and on the shop's cards, the glass and
// the world's sprites, and last the skins as transparent meshes, which the scene may never ask for.
std::vector<WarmUpDraw> WarmUpOrder() {
    constexpr int glass = static_cast<int>(Skin::Glass);
    std::vector<WarmUpDraw> order = {
        {kQuadProgram, Pass::Interface}, {kPictureProgram, Pass::Interface}, {kTextProgram, Pass::Interface}};
    for (int mesh = 0; mesh < kMeshProgramCount; ++mesh)
        if (mesh != glass) order.push_back({mesh, Pass::Opaque});
    for (int mesh = 0; mesh < kMeshProgramCount; ++mesh) order.push_back({mesh, Pass::Interface});
    order.push_back({glass, Pass::Transparent});
    order.push_back({kQuadProgram, Pass::Transparent});
    order.push_back({kPictureProgram, Pass::Transparent});
    order.push_back({kTextProgram, Pass::Transparent});
    for (int mesh = 0; mesh < kMeshProgramCount; ++mesh)
        if (mesh != glass) order.push_back({mesh, Pass::Transparent});
    return order;
}

struct MeshProgram {
    GLuint id = 0;
    GLint model, viewProjection, normalToView, shell, gravity, color, color2, time, window, murk, opacity, wash;

    bool Finish(const PendingProgram& pending, std::string* error) {
        id = FinishLink(pending, error);
        if (!id) return false;
        model = glGetUniformLocation(id, "uModel");
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        normalToView = glGetUniformLocation(id, "uNormalToView");
        shell = glGetUniformLocation(id, "uShell");
        gravity = glGetUniformLocation(id, "uGravity");
        color = glGetUniformLocation(id, "uColor");
        color2 = glGetUniformLocation(id, "uColor2");
        time = glGetUniformLocation(id, "uTime");
        window = glGetUniformLocation(id, "uWindow");
        murk = glGetUniformLocation(id, "uMurk");
        opacity = glGetUniformLocation(id, "uOpacity");
        wash = glGetUniformLocation(id, "uWash");
        return true;
    }
};

}  // namespace

struct Renderer::Gpu {
    MeshProgram meshes[kMeshProgramCount];
    struct QuadProgram {
        GLuint id = 0;
        GLint transform, mode, halfSize, radius, color, wash;
        bool Finish(const PendingProgram& pending, std::string* error) {
            if (!(id = FinishLink(pending, error))) return false;
            transform = glGetUniformLocation(id, "uTransform");
            mode = glGetUniformLocation(id, "uMode");
            halfSize = glGetUniformLocation(id, "uHalfSize");
            radius = glGetUniformLocation(id, "uRadius");
            color = glGetUniformLocation(id, "uColor");
            wash = glGetUniformLocation(id, "uWash");
            return true;
        }
    } quad;
    struct PictureProgram {
        GLuint id = 0;
        GLint transform, color, sprite, wash;
        bool Finish(const PendingProgram& pending, std::string* error) {
            if (!(id = FinishLink(pending, error))) return false;
            transform = glGetUniformLocation(id, "uTransform");
            color = glGetUniformLocation(id, "uColor");
            sprite = glGetUniformLocation(id, "uSprite");
            wash = glGetUniformLocation(id, "uWash");
            return true;
        }
    } picture;
    struct TextProgram {
        GLuint id = 0;
        GLint transform, font, wash;
        bool Finish(const PendingProgram& pending, std::string* error) {
            if (!(id = FinishLink(pending, error))) return false;
            transform = glGetUniformLocation(id, "uTransform");
            font = glGetUniformLocation(id, "uFont");
            wash = glGetUniformLocation(id, "uWash");
            return true;
        }
    } text;
    SphereBuffers sphere;
    // The fur's shells without and with a window, made when the fur is first drawn: each shell draws the
    // first of their triangles, those where a strand can reach it, and none where a window opens.
    struct Shells {
        SphereBuffers buffers;
        std::vector<std::size_t> indexCounts;
    } shells[2];
    bool shellsOnSurfaceSphere = false;

    const Shells& ShellsFor(bool window) {
        Shells& s = shells[window ? 1 : 0];
        if (s.buffers.vao) return s;
        if (shellsOnSurfaceSphere) {
            s.buffers = sphere;
            s.indexCounts.assign(kFurShells - 1, static_cast<std::size_t>(sphere.indexCount));
        } else {
            FurShellMesh mesh = MakeFurShellMesh(kShellLongitudes, kShellLatitudes, kFurShells, window);
            s.buffers = UploadSphere(mesh.mesh);
            s.indexCounts = std::move(mesh.indexCounts);
        }
        return s;
    }
    GLuint quadVao = 0, quadVbo = 0;
    GLuint textVao = 0, textVbo = 0;
    GLuint spriteTexture = 0, fontTexture = 0;
    int spriteWidth = 0, spriteHeight = 0;
    // For pictures that are only ever magnified: it draws them as the texture's own mipmapped filter
    // does, without the mip level a software rasterizer otherwise works out for every pixel.
    GLuint magnifying = 0;
    std::vector<QuadVertex> quadVertices;
    std::vector<TextVertex> textVertices;
    std::vector<GLint> firstVertex;  // per item of the current submission, in pass order
    // What the streamed buffers hold: a frame like the one before (the ball waiting, a panel standing)
    // uploads nothing.
    std::vector<std::uint8_t> uploadedQuads, uploadedText;

    template <typename Vertex>
    void Upload(GLuint buffer, const std::vector<Vertex>& vertices, std::vector<std::uint8_t>& uploaded) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(vertices.data());
        const std::size_t size = vertices.size() * sizeof(Vertex);
        if (size == uploaded.size() && std::equal(bytes, bytes + size, uploaded.begin())) return;
        uploaded.assign(bytes, bytes + size);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size), vertices.data(), GL_STREAM_DRAW);
    }

    // Which program has been drawn in which pass's state; the warm-up draws the others. And which a
    // whole frame has drawn (on screen or aside), in every state that frame met it in.
    bool drawn[kProgramCount][kPassCount] = {};
    bool framed[kProgramCount][kPassCount] = {};
    bool warming = false;
    bool submitted = false;
    std::vector<WarmUpDraw> warmUpOrder = WarmUpOrder();
    std::size_t warmUpNext = 0;
    // One pixel of its own, for warm-up draws in frames that draw nothing else.
    GLuint asideFramebuffer = 0, asideColor = 0, asideDepth = 0;
    // Where the warm-up goes aside (a browser), its draws are the driver's to finish apart from the
    // page, but the browser's read of the canvas for a drawn frame waits for all of them: each waits for
    // the one before to be done, and a drawn frame takes one only when the screen has not stopped
    // drawing for a while (a skin that moves with time), so that the warm-up still ends.
    bool warmsAside = false;
    bool standInStarted = false;  // the stand-in's builds have been started
    bool stoodIn = false;         // the stand-in frame has been drawn
    GLsync warmUpDone = nullptr;
    int drawnInARow = 0;
    static constexpr int kDrawnBeforeWarmUp = 120;

    // Whether the last warm-up draw is still being finished by the driver.
    bool WarmUpBusy() {
        if (!warmUpDone) return false;
        GLint status = GL_UNSIGNALED;
        glGetSynciv(warmUpDone, GL_SYNC_STATUS, 1, nullptr, &status);
        if (status != GL_SIGNALED) return true;
        glDeleteSync(warmUpDone);
        warmUpDone = nullptr;
        return false;
    }
    void AfterWarmUpDraw() {
        if (!warmsAside) return;
        warmUpDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
    }

    // Whether a warm-up draw may come in this frame.
    bool WarmUpDue() const { return warming && submitted; }
    // The next pair the warm-up draws, or null when it is done.
    const WarmUpDraw* NextWarmUpDraw() {
        while (warmUpNext < warmUpOrder.size() &&
               drawn[warmUpOrder[warmUpNext].program][static_cast<int>(warmUpOrder[warmUpNext].pass)])
            ++warmUpNext;
        return warmUpNext < warmUpOrder.size() ? &warmUpOrder[warmUpNext] : nullptr;
    }

    GLuint Program(int number) const {
        return number == kQuadProgram      ? quad.id
               : number == kPictureProgram ? picture.id
               : number == kTextProgram    ? text.id
                                           : meshes[number].id;
    }
    // Programs started and not yet taken: their link status is asked only when needed.
    PendingProgram pending[kProgramCount];
    bool taken[kProgramCount] = {};
    bool parallelCompile = false;

    void Start(int program) {
        if (taken[program] || pending[program].program) return;
        if (program == kQuadProgram)
            pending[program] = StartLink(Shaders::kQuadVertex, Shaders::kQuadFragment);
        else if (program == kPictureProgram)
            pending[program] = StartLink(Shaders::kQuadVertex, Shaders::kPictureFragment);
        else if (program == kTextProgram)
            pending[program] = StartLink(Shaders::kTextVertex, Shaders::kTextFragment);
        else if (program == kFurShellProgram)
            pending[program] =
                StartLink(Shaders::kMeshVertex, Shaders::FurShellFragment(static_cast<int>(Skin::Fur)).c_str());
        else
            pending[program] = StartLink(Shaders::kMeshVertex, Shaders::MeshFragment(program).c_str());
    }
    // Whether the driver is done with a program without waiting for it (always, without parallel builds).
    // A program not started yet is started now, and is not done.
    bool Built(int program) {
        if (taken[program] || !parallelCompile) return true;
        if (!pending[program].program) {
            Start(program);
            return false;
        }
        GLint done = 0;
        glGetProgramiv(pending[program].program, kCompletionStatus, &done);
        return done != 0;
    }
    // Takes a started program (waiting for it if need be); false when it did not build, with `error`,
    // else logged once (what it draws is then left out).
    bool Ready(int program, std::string* error = nullptr) {
        if (!taken[program]) {
            Start(program);
            taken[program] = true;
            std::string why;
            const PendingProgram& built = pending[program];
            const bool ok = program == kQuadProgram      ? quad.Finish(built, &why)
                            : program == kPictureProgram ? picture.Finish(built, &why)
                            : program == kTextProgram    ? text.Finish(built, &why)
                                                         : meshes[program].Finish(built, &why);
            if (!ok) {
                if (error)
                    *error = why;
                else
                    LogError("Renderer: " + why + "; what it draws is left out");
            }
        }
        return Program(program) != 0;
    }
    void MarkDrawn(int program, Pass inPass) { drawn[program][static_cast<int>(inPass)] = true; }
    void MarkFramed(int program, Pass inPass) {
        MarkDrawn(program, inPass);
        framed[program][static_cast<int>(inPass)] = true;
    }
    // Draws the next pair not drawn yet, or all of them.
    void WarmUp(bool oneDraw);
    // A warm-up draw of one pair, between Begin and End, into the corner pixel of the bound framebuffer.
    void BeginWarmUpDraws();
    void WarmUpDrawOf(const WarmUpDraw& w);
    void EndWarmUpDraws();
    void BindAside();
    std::vector<WarmUpDraw> DrawsOf(const DrawList& list) const;

    // A submission's steps (Renderer::Submit), drawn in `pass` under `wash`.
    Pass pass = Pass::Opaque;
    Color wash{0.0f, 0.0f, 0.0f, 0.0f};
    void Stream(const DrawList& list);
    void StreamItem(const DrawList& list, const DrawItem& item);
    void Clear(const DrawList& list);
    bool UseMesh(int program, const DrawList& list, const DrawItem& item, const Matrix4& viewProjection,
                 Quaternion viewRotation, float opacity);
    void DrawMesh(const DrawList& list, const DrawItem& item, const Matrix4& viewProjection, Quaternion viewRotation,
                  float opacity);
    void DrawQuad(const DrawItem& item, const Matrix4& transform, GLint first, int width, int height);
    void DrawText(const DrawItem& item, const Matrix4& transform, GLint first);
    void DrawWorld(const DrawList& list, int width, int height);
    void DrawInterface(const DrawList& list, int width, int height, std::size_t count);

    ~Gpu() {
        for (int program = 0; program < kProgramCount; ++program) {
            if (taken[program] || !pending[program].program) continue;
            glDeleteProgram(pending[program].program);
            glDeleteShader(pending[program].vertex);
            glDeleteShader(pending[program].fragment);
        }
        for (const auto& m : meshes) glDeleteProgram(m.id);
        glDeleteProgram(quad.id);
        glDeleteProgram(picture.id);
        glDeleteProgram(text.id);
        if (magnifying) glDeleteSamplers(1, &magnifying);
        for (Shells& s : shells)
            if (s.buffers.vao && s.buffers.vao != sphere.vao) s.buffers.Delete();
        sphere.Delete();
        GLuint arrays[] = {quadVao, textVao};
        glDeleteVertexArrays(2, arrays);
        GLuint buffers[] = {quadVbo, textVbo};
        glDeleteBuffers(2, buffers);
        GLuint textures[] = {spriteTexture, fontTexture};
        glDeleteTextures(2, textures);
        if (warmUpDone) glDeleteSync(warmUpDone);
        if (asideFramebuffer) {
            glDeleteFramebuffers(1, &asideFramebuffer);
            GLuint renderbuffers[] = {asideColor, asideDepth};
            glDeleteRenderbuffers(2, renderbuffers);
        }
    }
};

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Initialize(const RendererOptions& options, std::string* error) {
    auto gpu = std::make_unique<Gpu>();
    // Where programs build in the background, all are started now and each is taken when it is first
    // drawn or reported done. Where they are to be built when first drawn, only the interface's two
    // are started now: a program the first frame draws is built then, the others one after another by
    // the warm-up. Elsewhere all are built now, and a program that does not build stops the start.
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    gpu->parallelCompile = extensions && std::strstr(extensions, "KHR_parallel_shader_compile");
    if (gpu->parallelCompile) {
        for (int program = 0; program < kProgramCount; ++program) gpu->Start(program);
    } else if (options.programsWhenDrawn) {
        gpu->Start(kQuadProgram);
        gpu->Start(kPictureProgram);
        gpu->Start(kTextProgram);
    } else {
        for (int program = 0; program < kProgramCount; ++program) gpu->Start(program);
        for (int program = 0; program < kProgramCount; ++program)
            if (!gpu->Ready(program, error)) return false;
    }

    gpu->sphere = UploadSphere(MakeSphere(64, 40));
    gpu->shellsOnSurfaceSphere = options.shellsOnSurfaceSphere;

    glGenVertexArrays(1, &gpu->quadVao);
    glBindVertexArray(gpu->quadVao);
    glGenBuffers(1, &gpu->quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->quadVbo);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex),
                              reinterpret_cast<const void*>(i * 2 * sizeof(float)));
    }
    glGenVertexArrays(1, &gpu->textVao);
    glBindVertexArray(gpu->textVao);
    glGenBuffers(1, &gpu->textVbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->textVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    glGenSamplers(1, &gpu->magnifying);
    glSamplerParameteri(gpu->magnifying, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(gpu->magnifying, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(gpu->magnifying, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(gpu->magnifying, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    options_ = options;
    gpu_ = std::move(gpu);
    if (!options.atlasesLater) {
        TakeAtlases();
    } else {
        static const std::vector<std::uint8_t> blank(kBlankSide * kBlankSide * 4);
        const std::vector<MipLevel> levels = HalvedLevels(blank, kBlankSide, kBlankSide, 4);
        gpu_->spriteTexture = UploadTexture(GL_RGBA8, GL_RGBA, kBlankSide, kBlankSide, blank.data(), levels);
        gpu_->fontTexture = UploadTexture(GL_R8, GL_RED, kBlankSide, kBlankSide, blank.data(), levels);
        gpu_->spriteWidth = gpu_->spriteHeight = kBlankSide;
    }
    return true;
}

void Renderer::TakeAtlases() {
    const RendererOptions& options = options_;
    Gpu& gpu = *gpu_;
    const GLuint blanks[] = {gpu.spriteTexture, gpu.fontTexture};
    glDeleteTextures(2, blanks);
    const Atlases atlases = SharedAtlases::Get(options.atlasPath, options.fontPath);
    atlasProblem_ = atlases.bakedProblem;
    if (!atlasProblem_.empty() && options.logProblems) LogInfo(atlasProblem_);
    std::shared_ptr<const FontAtlas> font = atlases.font;
    if (!font) {
        fontProblem_ = "Renderer: " + atlases.fontProblem + "; text is not drawn";
        if (options.logProblems) LogError(fontProblem_);
        font = FontAtlas::Empty();
    }
    std::shared_ptr<const SpriteAtlas> sprites = atlases.sprites;
    gpu.spriteTexture = UploadTexture(GL_RGBA8, GL_RGBA, sprites->width(), sprites->height(), sprites->pixels().data(),
                                      sprites->smallerLevels());
    gpu.spriteWidth = sprites->width();
    gpu.spriteHeight = sprites->height();
    gpu.fontTexture =
        UploadTexture(GL_R8, GL_RED, font->width(), font->height(), font->pixels().data(), font->smallerLevels());
    if (!options.keepAtlasPixels) {
        sprites = sprites->WithoutPixels();
        font = font->WithoutPixels();
        SharedAtlases::Forget(options.atlasPath, options.fontPath);
    }
    builder_ = std::make_unique<DrawListBuilder>(font, sprites);
}

void Renderer::Render(const Scene& scene, float time, int width, int height) {
    Prepare(scene, time, width, height);
    DrawPrepared();
}

bool Renderer::Prepare(const Scene& scene, float time, int width, int height) {
    builder_->Build(scene, time, width, height, next_);
    nextWidth_ = width;
    nextHeight_ = height;
    return !shownValid_ || VisiblyDiffers(list_, shownWidth_, shownHeight_, next_, nextWidth_, nextHeight_);
}

void Renderer::DrawPrepared() {
    // Swapped, not copied: the lists keep their storage from frame to frame.
    std::swap(list_, next_);
    shownWidth_ = nextWidth_;
    shownHeight_ = nextHeight_;
    shownValid_ = true;
    Submit(list_, shownWidth_, shownHeight_);
}

namespace {

Matrix4 CanvasProjection(const CanvasFit& fit, int width, int height) {
    Matrix4 p;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    p.At(0, 0) = 2.0f * fit.scale / w;
    p.At(1, 1) = 2.0f * fit.scale / h;
    p.At(2, 2) = 1.0f / kInterfaceDepth;
    p.At(0, 3) = 2.0f * fit.offset.x / w - 1.0f;
    p.At(1, 3) = 2.0f * fit.offset.y / h - 1.0f;
    return p;
}

// How far from its centre a mesh can reach, in its own units: the sphere and its fur at full lean.
float MeshReach(const DrawItem& item) {
    return 0.5f + Shaders::kFurLength * (1.0f + Shaders::kFurLean * item.gravity.Magnitude());
}

// What an interface mesh can cover on the canvas: the box round its reach.
Rect MeshBounds(const DrawItem& item) {
    float m[9];
    item.model.Upper3x3(m);
    float longest = 0.0f;
    for (int column = 0; column < 3; ++column)
        longest = std::max(longest, std::hypot(m[column * 3], m[column * 3 + 1], m[column * 3 + 2]));
    const float r = longest * MeshReach(item);
    const Vector3 c = item.model.TransformPoint({0.0f, 0.0f, 0.0f});
    return {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
}

// The canvas rectangles that interface pictures fill opaquely: flat rectangles and panels at full
// opacity, less their rounded corners and the two framebuffer pixels of their smoothed edge, within
// their clip. The interface is drawn over the whole world, so a world item wholly inside one is hidden.
std::vector<Rect> OpaqueCover(const DrawList& list) {
    std::vector<Rect> cover;
    for (const DrawItem& item : list.interface) {
        if (item.kind != DrawKind::Quad || item.color.a < 1.0f) continue;
        if (item.sprite.shape != SpriteShape::RoundedRect && item.sprite.shape != SpriteShape::Panel) continue;
        const float inset = item.radius + 2.0f / list.fit.scale;
        Rect r{item.rect.x + inset, item.rect.y + inset, item.rect.width - 2.0f * inset,
               item.rect.height - 2.0f * inset};
        if (item.clipped) r = Rect::Intersect(r, item.clip);
        if (r.width > 0.0f && r.height > 0.0f) cover.push_back(r);
    }
    return cover;
}

// The last interface item when it is a flat rectangle over the whole framebuffer (the screen's fade):
// laid on every colour as it is written, premultiplied, instead of blended over every sample at the end.
std::optional<Color> FinalWash(const DrawList& list, int width, int height) {
    if (list.interface.empty()) return std::nullopt;
    const DrawItem& item = list.interface.back();
    if (item.kind != DrawKind::Quad || item.sprite.shape != SpriteShape::RoundedRect || item.radius > 0.0f)
        return std::nullopt;
    Rect r = item.rect;
    if (item.clipped) r = Rect::Intersect(r, item.clip);
    const Vector2 a = list.fit.ToFramebuffer({r.x, r.y});
    const Vector2 b = list.fit.ToFramebuffer({r.xMax(), r.yMax()});
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (std::min(a.x, b.x) > 0.0f || std::max(a.x, b.x) < w || std::min(a.y, b.y) > 0.0f || std::max(a.y, b.y) < h)
        return std::nullopt;
    const Color& c = item.color;
    return Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Whether a world item lies wholly inside one of `cover`: the corners of its box, seen by the camera,
// on the canvas. A corner behind a perspective camera leaves the item drawn.
bool Covered(const DrawItem& item, const DrawList& list, const std::vector<Rect>& cover, int width, int height) {
    if (cover.empty()) return false;
    Vector3 lo, hi;
    if (item.kind == DrawKind::Mesh) {
        const float r = MeshReach(item);
        lo = {-r, -r, -r};
        hi = {r, r, r};
    } else if (item.kind == DrawKind::Quad) {
        lo = {item.rect.x, item.rect.y, 0.0f};
        hi = {item.rect.xMax(), item.rect.yMax(), 0.0f};
    } else {
        if (item.glyphCount == 0) return true;
        const GlyphQuad& first = list.glyphs[item.glyphFirst];
        lo = {first.x0, first.y0, 0.0f};
        hi = {first.x1, first.y1, 0.0f};
        for (std::uint32_t i = item.glyphFirst; i < item.glyphFirst + item.glyphCount; ++i) {
            const GlyphQuad& q = list.glyphs[i];
            lo = {std::min({lo.x, q.x0, q.x1}), std::min({lo.y, q.y0, q.y1}), 0.0f};
            hi = {std::max({hi.x, q.x0, q.x1}), std::max({hi.y, q.y0, q.y1}), 0.0f};
        }
    }
    const Matrix4 toClip = list.viewProjection * item.model;
    Rect box;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        float clip[4];
        for (int row = 0; row < 4; ++row)
            clip[row] = toClip.At(row, 0) * p.x + toClip.At(row, 1) * p.y + toClip.At(row, 2) * p.z + toClip.At(row, 3);
        if (clip[3] <= 0.0f) return false;
        const Vector2 at = list.fit.ToCanvas({(clip[0] / clip[3] + 1.0f) * 0.5f * static_cast<float>(width),
                                              (clip[1] / clip[3] + 1.0f) * 0.5f * static_cast<float>(height)});
        if (corner == 0) box = {at.x, at.y, 0.0f, 0.0f};
        const float x0 = std::min(box.x, at.x), y0 = std::min(box.y, at.y);
        box = {x0, y0, std::max(box.xMax(), at.x) - x0, std::max(box.yMax(), at.y) - y0};
    }
    for (const Rect& r : cover)
        if (box.x >= r.x && box.y >= r.y && box.xMax() <= r.xMax() && box.yMax() <= r.yMax()) return true;
    return false;
}

}  // namespace

// One pass over the items that stream vertices, in the order they are drawn.
void Renderer::Gpu::Stream(const DrawList& list) {
    quadVertices.clear();
    textVertices.clear();
    firstVertex.clear();
    for (const DrawItem& item : list.transparent) StreamItem(list, item);
    for (const DrawItem& item : list.interface) StreamItem(list, item);
    Upload(quadVbo, quadVertices, uploadedQuads);
    Upload(textVbo, textVertices, uploadedText);
}

void Renderer::Gpu::StreamItem(const DrawList& list, const DrawItem& item) {
    if (item.kind == DrawKind::Quad) {
        firstVertex.push_back(static_cast<GLint>(quadVertices.size()));
        const Rect& r = item.rect;
        const Vector2 c = r.center();
        const Rect& uv = item.sprite.uv;
        const float u0 = uv.x, u1 = uv.x + uv.width, vTop = uv.y, vBottom = uv.y + uv.height;
        quadVertices.push_back({r.x, r.y, r.x - c.x, r.y - c.y, u0, vBottom});
        quadVertices.push_back({r.xMax(), r.y, r.xMax() - c.x, r.y - c.y, u1, vBottom});
        quadVertices.push_back({r.x, r.yMax(), r.x - c.x, r.yMax() - c.y, u0, vTop});
        quadVertices.push_back({r.xMax(), r.yMax(), r.xMax() - c.x, r.yMax() - c.y, u1, vTop});
    } else if (item.kind == DrawKind::Text) {
        firstVertex.push_back(static_cast<GLint>(textVertices.size()));
        for (std::uint32_t i = item.glyphFirst; i < item.glyphFirst + item.glyphCount; ++i) {
            const GlyphQuad& g = list.glyphs[i];
            const Color& k = g.color;
            const TextVertex a{g.x0, g.y0, g.u0, g.v0, k.r, k.g, k.b, k.a};
            const TextVertex b{g.x1, g.y0, g.u1, g.v0, k.r, k.g, k.b, k.a};
            const TextVertex c{g.x0, g.y1, g.u0, g.v1, k.r, k.g, k.b, k.a};
            const TextVertex d{g.x1, g.y1, g.u1, g.v1, k.r, k.g, k.b, k.a};
            textVertices.insert(textVertices.end(), {a, b, c, c, b, d});
        }
    } else {
        firstVertex.push_back(0);
    }
}

// The background under the frame's wash, and a cleared depth.
void Renderer::Gpu::Clear(const DrawList& list) {
    const Color& bg = list.hasCamera ? list.background : Color::Black();
    glClearColor(bg.r * (1.0f - wash.a) + wash.r, bg.g * (1.0f - wash.a) + wash.g, bg.b * (1.0f - wash.a) + wash.b,
                 1.0f);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Takes a mesh program and gives it the item's uniforms; false when it did not build.
bool Renderer::Gpu::UseMesh(int program, const DrawList& list, const DrawItem& item, const Matrix4& viewProjection,
                            Quaternion viewRotation, float opacity) {
    if (!Ready(program)) return false;
    const MeshProgram& p = meshes[program];
    MarkFramed(program, pass);
    glUseProgram(p.id);
    glUniformMatrix4fv(p.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    float normal[9];
    NormalMatrix(viewRotation * item.rotation, normal);
    glUniformMatrix3fv(p.normalToView, 1, GL_FALSE, normal);
    glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform4f(p.color2, item.color2.r, item.color2.g, item.color2.b, item.color2.a);
    glUniform1f(p.time, list.time);
    glUniform1i(p.window, item.window ? 1 : 0);
    glUniform1f(p.murk, item.murk);
    glUniform1f(p.opacity, opacity);
    glUniform4f(p.wash, wash.r, wash.g, wash.b, wash.a);
    glUniform3f(p.gravity, item.gravity.x, item.gravity.y, item.gravity.z);
    glUniform1f(p.shell, 0.0f);
    return true;
}

void Renderer::Gpu::DrawMesh(const DrawList& list, const DrawItem& item, const Matrix4& viewProjection,
                             Quaternion viewRotation, float opacity) {
    if (!UseMesh(static_cast<int>(item.skin), list, item, viewProjection, viewRotation, opacity)) return;
    // Under the fur the surface shows no outline, so it stands on the shells' coarse sphere, less the
    // window's cap where it draws nothing.
    const SphereBuffers& surface = item.skin == Skin::Fur ? ShellsFor(item.window).buffers : sphere;
    glBindVertexArray(surface.vao);
    // The shader keeps the far side only where a window shows it: elsewhere (glass, fur shells, a
    // ball without a window) the rasterizer drops it before any pixel is shaded.
    glFrontFace(OutwardWinding(viewProjection * item.model));
    if (!item.window || item.skin == Skin::Glass) glEnable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, surface.indexCount, GL_UNSIGNED_SHORT, nullptr);
    // The shells have a program of their own, which runs nothing of the surface's look.
    if (item.skin == Skin::Fur && UseMesh(kFurShellProgram, list, item, viewProjection, viewRotation, opacity)) {
        glEnable(GL_CULL_FACE);
        const Shells& shells = ShellsFor(item.window);
        const std::vector<std::size_t>& indices = shells.indexCounts;
        glBindVertexArray(shells.buffers.vao);
        const GLint shell = meshes[kFurShellProgram].shell;
        // The outermost shell, at the tips, keeps no strand (each strand ends before it) and is not drawn.
        for (int k = 1; k < kFurShells; ++k) {
            if (indices[k - 1] == 0) continue;
            glUniform1f(shell, static_cast<float>(k) / kFurShells);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices[k - 1]), GL_UNSIGNED_SHORT, nullptr);
        }
    }
    glDisable(GL_CULL_FACE);
}

void Renderer::Gpu::DrawQuad(const DrawItem& item, const Matrix4& transform, GLint first, int width, int height) {
    if (item.sprite.shape == SpriteShape::Texture) {
        if (!Ready(kPictureProgram)) return;
        const auto& p = picture;
        MarkFramed(kPictureProgram, pass);
        glUseProgram(p.id);
        glBindVertexArray(quadVao);
        glBindTexture(GL_TEXTURE_2D, spriteTexture);
        // A margin below 1: a driver may round its own scale a little differently.
        const bool magnified =
            TexelsPerPixel(item.rect, item.sprite.uv, transform, width, height, spriteWidth, spriteHeight) < 0.95f;
        if (magnified) glBindSampler(0, magnifying);
        glUniform1i(p.sprite, 0);
        glUniformMatrix4fv(p.transform, 1, GL_FALSE, transform.m);
        glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform4f(p.wash, wash.r, wash.g, wash.b, wash.a);
        glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
        if (magnified) glBindSampler(0, 0);
        return;
    }
    if (!Ready(kQuadProgram)) return;
    const auto& p = quad;
    MarkFramed(kQuadProgram, pass);
    glUseProgram(p.id);
    glBindVertexArray(quadVao);
    glUniformMatrix4fv(p.transform, 1, GL_FALSE, transform.m);
    glUniform1i(p.mode, static_cast<int>(item.sprite.shape));
    glUniform2f(p.halfSize, item.rect.width * 0.5f, item.rect.height * 0.5f);
    glUniform1f(p.radius, item.radius);
    glUniform4f(p.color, item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform4f(p.wash, wash.r, wash.g, wash.b, wash.a);
    glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
}

void Renderer::Gpu::DrawText(const DrawItem& item, const Matrix4& transform, GLint first) {
    if (!Ready(kTextProgram)) return;
    const auto& p = text;
    MarkFramed(kTextProgram, pass);
    glUseProgram(p.id);
    glBindVertexArray(textVao);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glUniform1i(p.font, 0);
    glUniformMatrix4fv(p.transform, 1, GL_FALSE, transform.m);
    glUniform4f(p.wash, wash.r, wash.g, wash.b, wash.a);
    glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(item.glyphCount * 6));
}

// The camera's opaque, then transparent items, less those the interface covers wholly.
void Renderer::Gpu::DrawWorld(const DrawList& list, int width, int height) {
    const std::vector<Rect> cover = OpaqueCover(list);
    SetPassState(pass = Pass::Opaque);
    for (const DrawItem& item : list.opaque)
        if (!Covered(item, list, cover, width, height))
            DrawMesh(list, item, list.viewProjection, list.viewRotation, 1.0f);

    SetPassState(pass = Pass::Transparent);
    for (std::size_t i = 0; i < list.transparent.size(); ++i) {
        const DrawItem& item = list.transparent[i];
        if (Covered(item, list, cover, width, height)) continue;
        const Matrix4 transform = list.viewProjection * item.model;
        if (item.kind == DrawKind::Mesh)
            DrawMesh(list, item, list.viewProjection, list.viewRotation,
                     item.skin == Skin::Glass ? 1.0f : item.color.a);
        else if (item.kind == DrawKind::Quad)
            DrawQuad(item, transform, firstVertex[i], width, height);
        else
            DrawText(item, transform, firstVertex[i]);
    }
}

// The interface over everything, each item in its clip: the first `count` items (a final wash is laid
// on every colour instead).
void Renderer::Gpu::DrawInterface(const DrawList& list, int width, int height, std::size_t count) {
    SetPassState(pass = Pass::Interface);
    const Matrix4 canvas = CanvasProjection(list.fit, width, height);
    const std::size_t base = list.transparent.size();
    for (std::size_t i = 0; i < count; ++i) {
        const DrawItem& item = list.interface[i];
        if (item.clipped) {
            const Vector2 lo = list.fit.ToFramebuffer({item.clip.x, item.clip.y});
            const Vector2 hi = list.fit.ToFramebuffer({item.clip.xMax(), item.clip.yMax()});
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y), static_cast<GLsizei>(hi.x - lo.x + 0.5f),
                      static_cast<GLsizei>(hi.y - lo.y + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        if (item.kind == DrawKind::Mesh) {
            // A card's ball scrolled out of its clip draws no pixel, but its triangles would all be set up.
            if (item.clipped && Rect::Intersect(MeshBounds(item), item.clip).width <= 0.0f) continue;
            DrawMesh(list, item, canvas, Quaternion::Identity(), item.color.a);
        } else if (item.kind == DrawKind::Quad)
            DrawQuad(item, canvas, firstVertex[base + i], width, height);
        else
            DrawText(item, canvas, firstVertex[base + i]);
    }
    glDisable(GL_SCISSOR_TEST);
}

void Renderer::Submit(const DrawList& list, int width, int height) {
    Gpu& gpu = *gpu_;
    glViewport(0, 0, width, height);
    // A warm-up draw: never in the first frame, which is on screen soonest without it, and where the
    // warm-up goes aside, only once the screen has drawn without a pause for a while.
    ++gpu.drawnInARow;
    if ((!gpu.warmsAside || gpu.drawnInARow > Gpu::kDrawnBeforeWarmUp) && gpu.WarmUpDue() && !gpu.WarmUpBusy()) {
        gpu.WarmUp(true);
        gpu.AfterWarmUpDraw();
    }
    gpu.submitted = true;
    Draw(list, width, height);
}

void Renderer::Draw(const DrawList& list, int width, int height) {
    Gpu& gpu = *gpu_;
    gpu.Stream(list);

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    const std::optional<Color> finalWash = FinalWash(list, width, height);
    washed_ = finalWash.has_value();
    gpu.wash = finalWash.value_or(Color{0.0f, 0.0f, 0.0f, 0.0f});
    gpu.Clear(list);

    glActiveTexture(GL_TEXTURE0);
    gpu.pass = Pass::Opaque;
    if (list.hasCamera) gpu.DrawWorld(list, width, height);
    gpu.DrawInterface(list, width, height, list.interface.size() - (finalWash ? 1 : 0));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::Gpu::BeginWarmUpDraws() {
    // Three vertices for each streamed buffer; the frame that follows replaces them.
    const QuadVertex quads[3] = {};
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quads, quads, GL_STREAM_DRAW);
    const TextVertex glyphs[3] = {};
    glBindBuffer(GL_ARRAY_BUFFER, textVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof glyphs, glyphs, GL_STREAM_DRAW);
    uploadedQuads.assign(1, 0);  // matches no frame's vertices
    uploadedText.assign(1, 0);
    // Whatever reaches the framebuffer stays in its corner pixel, and the frame's clear covers it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::Gpu::EndWarmUpDraws() {
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Renderer::Gpu::WarmUpDrawOf(const WarmUpDraw& w) {
    SetPassState(w.pass);
    glUseProgram(Program(w.program));
    if (w.program == kQuadProgram) {
        glBindVertexArray(quadVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    } else if (w.program == kPictureProgram) {
        // With the texture's own filter and with the magnifying sampler: a driver may build a program
        // for each.
        glBindVertexArray(quadVao);
        glBindTexture(GL_TEXTURE_2D, spriteTexture);
        glUniform1i(picture.sprite, 0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
        glBindSampler(0, magnifying);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
        glBindSampler(0, 0);
    } else if (w.program == kTextProgram) {
        glBindVertexArray(textVao);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glUniform1i(text.font, 0);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    } else {
        // The fur's shells are made with its program, not before the first frame: the ball's (with its
        // window) in the world, the shop card's in the interface.
        if (w.program == kFurShellProgram) ShellsFor(w.pass == Pass::Opaque);
        glBindVertexArray(sphere.vao);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, nullptr);
    }
    MarkDrawn(w.program, w.pass);
}

void Renderer::Gpu::WarmUp(bool oneDraw) {
    BeginWarmUpDraws();
    bool drewOne = false;
    for (; warmUpNext < warmUpOrder.size(); ++warmUpNext) {
        const WarmUpDraw& w = warmUpOrder[warmUpNext];
        if (drawn[w.program][static_cast<int>(w.pass)]) continue;
        if (oneDraw && drewOne) break;
        // A program the driver is still building is waited for only when the whole warm-up is asked for.
        if (oneDraw && !Built(w.program)) break;
        if (!Ready(w.program)) {
            MarkDrawn(w.program, w.pass);
            continue;
        }
        WarmUpDrawOf(w);
        drewOne = true;
    }
    if (warmUpNext == warmUpOrder.size()) warming = false;
    EndWarmUpDraws();
}

void Renderer::Gpu::BindAside() {
    if (!asideFramebuffer) {
        glGenRenderbuffers(1, &asideColor);
        glBindRenderbuffer(GL_RENDERBUFFER, asideColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
        glGenRenderbuffers(1, &asideDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, asideDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 1, 1);
        glGenFramebuffers(1, &asideFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, asideFramebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, asideColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, asideDepth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, asideFramebuffer);
    glViewport(0, 0, 1, 1);
}

// The programs, each in its pass's state, that drawing `list` uses.
std::vector<WarmUpDraw> Renderer::Gpu::DrawsOf(const DrawList& list) const {
    std::vector<WarmUpDraw> draws;
    auto add = [&](const DrawItem& item, Pass in) {
        if (item.kind == DrawKind::Mesh) {
            draws.push_back({static_cast<int>(item.skin), in});
            if (item.skin == Skin::Fur) draws.push_back({kFurShellProgram, in});
        } else if (item.kind == DrawKind::Quad) {
            draws.push_back({item.sprite.shape == SpriteShape::Texture ? kPictureProgram : kQuadProgram, in});
        } else {
            draws.push_back({kTextProgram, in});
        }
    };
    for (const DrawItem& item : list.opaque) add(item, Pass::Opaque);
    for (const DrawItem& item : list.transparent) add(item, Pass::Transparent);
    for (const DrawItem& item : list.interface) add(item, Pass::Interface);
    return draws;
}

void Renderer::Prewarm() { gpu_->WarmUp(false); }

void Renderer::WarmUpAside() {
    Gpu& gpu = *gpu_;
    gpu.warmsAside = true;
    gpu.drawnInARow = 0;
    if (!gpu.WarmUpDue() || gpu.WarmUpBusy()) return;
    // Where the driver cannot say when a build is done, the next draw's build is a step of its own: the
    // fence after it says when taking the program waits for nothing.
    if (const WarmUpDraw* next = gpu.NextWarmUpDraw();
        next && !gpu.parallelCompile && !gpu.taken[next->program] && !gpu.pending[next->program].program) {
        gpu.Start(next->program);
        gpu.AfterWarmUpDraw();
        return;
    }
    gpu.BindAside();
    gpu.WarmUp(true);
    gpu.AfterWarmUpDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool Renderer::ReadyForPrepared() {
    Gpu& gpu = *gpu_;
    gpu.warmsAside = true;
    if (gpu.WarmUpBusy()) return false;
    const std::vector<WarmUpDraw> draws = gpu.DrawsOf(next_);
    // Every build the frame needs is started at once, so that the driver works on them side by side;
    // once it has got through them (the fence after them is passed), taking them waits for nothing.
    bool started = false;
    for (const WarmUpDraw& w : draws)
        if (!gpu.taken[w.program] && !gpu.pending[w.program].program) {
            gpu.Start(w.program);
            started = true;
        }
    if (started) {
        gpu.AfterWarmUpDraw();
        return false;
    }
    bool aside = false;
    for (const WarmUpDraw& w : draws) {
        if (gpu.framed[w.program][static_cast<int>(w.pass)]) continue;
        if (!gpu.Built(w.program)) return false;
        if (!gpu.Ready(w.program)) {
            gpu.MarkFramed(w.program, w.pass);
            continue;
        }
        aside = true;
    }
    if (!aside) return true;
    // The whole frame aside: the page waits for none of it, only the frame does. What it left out (an
    // item covered, a card scrolled away) does not hold the next frame again.
    DrawAside(next_, nextWidth_, nextHeight_);
    for (const WarmUpDraw& w : draws) gpu.MarkFramed(w.program, w.pass);
    return false;
}

void Renderer::DrawAside(const DrawList& list, int width, int height) {
    gpu_->BindAside();
    Draw(list, width, height);
    gpu_->AfterWarmUpDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::StandIn Renderer::DrawStandIn() {
    Gpu& gpu = *gpu_;
    if (gpu.stoodIn) return StandIn::Done;
    gpu.warmsAside = true;
    if (gpu.WarmUpBusy()) return StandIn::Waiting;
    const DrawList list = StandInFrame();
    // All builds are started in the first call, and taken one a call after it. A driver that says
    // when a build is done is asked before each is taken. One that cannot say (a browser's GPU process
    // without parallel builds) still makes them side by side on threads of its own: taking one then
    // waits for what is left of it alone, not for the builds before it as well, and the page's work
    // between the calls hides most of that.
    const std::vector<WarmUpDraw> draws = gpu.DrawsOf(list);
    if (!gpu.standInStarted) {
        gpu.standInStarted = true;
        for (const WarmUpDraw& w : draws) gpu.Start(w.program);
        glFlush();
        return StandIn::Waiting;
    }
    bool built = true;
    for (const WarmUpDraw& w : draws) built = gpu.Built(w.program) && built;
    if (!built) return StandIn::Waiting;
    for (const WarmUpDraw& w : draws)
        if (!gpu.taken[w.program]) {
            gpu.Ready(w.program);
            return StandIn::Took;
        }
    DrawAside(list, 1, 1);
    gpu.stoodIn = true;
    return StandIn::Drawn;
}

void Renderer::StartWarmUp() { gpu_->warming = gpu_->warmUpNext < gpu_->warmUpOrder.size(); }

bool Renderer::warmedUp() const { return gpu_->warmUpNext == gpu_->warmUpOrder.size(); }

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row, topDown.data() + y * row);
    return topDown;
}

}  // namespace Platform::Render
