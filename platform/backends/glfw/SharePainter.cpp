// Drawing and saving share pictures on the desktop.
#include "platform/backends/glfw/SharePainter.h"

#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/backends/glfw/MultisampleTarget.h"
#include "platform/backends/glfw/OffscreenContext.h"
#include "platform/backends/glfw/PngFile.h"
#include "platform/backends/render/Renderer.h"
#include "platform/backends/render/SharePicture.h"
#include "platform/backends/render/SharedAtlases.h"

// Draws square share pictures by two routes and finds the folder for them. DrawSharePictureHere
// borrows the caller's context and renderer and returns pixels, while WriteSharePictureOffscreen
// creates both for one picture and writes the PNG itself. Both give the engine's scene and time to
// Render::DrawSharePicture and read back a resolved copy. PicturesFolder asks a child process,
// started by FirstLineOf with this environment.
extern char** environ;

namespace Platform::Desktop {

bool DrawSharePictureHere(Render::Renderer& renderer, Engine& engine, const ShareRequest& request,
                          std::vector<std::uint8_t>& rgba, std::string* error) {
    const int size = request.size;
    // Local, so its GL objects go on return; the caller's context must stay current until then.
    MultisampleTarget samples;
    if (!samples.Bind(size, size, error)) return false;
    GLuint colour = 0, framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Building the plain framebuffer replaced the binding. The size is the same, so this only
        // binds the samples again.
        samples.Bind(size, size);
        Render::DrawSharePicture(renderer, engine.scene(), static_cast<float>(engine.time().time), request);
        samples.ResolveInto(framebuffer);
        rgba = Render::Renderer::ReadPixels(size, size);
    } else if (error) {
        *error = "incomplete framebuffer";
    }
    // Leaves framebuffer 0 bound, not whatever the caller had: a caller drawing into its own
    // target must bind that again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    return complete;
}

bool WriteSharePictureOffscreen(Engine& engine, const ShareRequest& request, const std::string& pngPath,
                                std::string* error) {
    auto context = OffscreenContext::Create(request.size, request.size, error);
    if (!context) return false;
    std::vector<std::uint8_t> rgba;
    {
        Render::Renderer renderer;
        Render::RendererOptions options;
        options.atlasPath = Render::SharedAtlases::Find("");
        options.programsWhenDrawn = true;
        if (!renderer.Initialize(options, error)) return false;
        // Sends the drawing to the multisampled target, whatever Initialize left bound.
        context->Bind();
        Render::DrawSharePicture(renderer, engine.scene(), static_cast<float>(engine.time().time), request);
        rgba = context->Read();
    }  // the renderer goes while its context is current
    if (!WritePng(pngPath, request.size, request.size, rgba)) {
        if (error) *error = "cannot write the file";
        return false;
    }
    return true;
}

namespace {

// The first line `program argument` prints, or nothing when it cannot run or fails.
std::string FirstLineOf(const char* program, const char* argument) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    // posix_spawnp wants writable argument strings, so the constants are copied; both copies must
    // outlive the call.
    std::string name = program, arg = argument;
    std::vector<char*> argv{name.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close before the loop: while it is open, read would never
    // report the end of the output.
    close(pipeEnds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[512];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            // Stops a program that prints without end. The size is tested before appending, so
            // `out` can reach 4096 + 512 = 4608 bytes.
            if (n < 0 || out.size() > 4096) break;
            out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Closed before waiting: a child still writing after the cap then gets a broken pipe instead
    // of blocking for ever on a full one, which would hang waitpid too.
    close(pipeEnds[0]);
    if (spawned != 0) return {};
    int status = 0;
    // Collects the child so that no zombie stays behind; a signal only restarts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    // Without a newline, find gives npos and the whole output is returned.
    return out.substr(0, out.find('\n'));
}

}  // namespace

std::string PicturesFolder() {
    namespace fs = std::filesystem;
    const char* home = std::getenv("HOME");
    const fs::path homePath = home && *home ? fs::path(home) : fs::temp_directory_path();
    fs::path folder = FirstLineOf("xdg-user-dir", "PICTURES");
    // Without a pictures folder of its own, xdg-user-dir names the home folder itself.
    std::error_code ec;
    // With an error code, equivalent is false for a folder that does not exist yet, so such a
    // folder is kept and created below. If HOME is /home/u and the answer is /home/u as well, the
    // result is /home/u/Pictures.
    if (folder.empty() || !folder.is_absolute() || fs::equivalent(folder, homePath, ec)) folder = homePath / "Pictures";
    // A failure here is not reported; the path is returned all the same.
    fs::create_directories(folder, ec);
    return folder.string();
}

}  // namespace Platform::Desktop
