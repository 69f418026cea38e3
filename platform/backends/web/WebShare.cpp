// The browser's share: share sheet, clipboard, download.
#include "platform/backends/web/WebShare.h"

#include <GLES3/gl3.h>
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Sharing.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/backends/render/Renderer.h"
#include "platform/backends/render/SharePicture.h"

namespace {

// The share under way: the browser answers on a later task.
Platform::Sharing::Done pending;

// Outcomes: 0 shared, 1 copied, 2 downloaded, 3 failed. A share the player cancels is not tried again
// another way; one the browser refuses (no user gesture left, say) falls back to the clipboard.
// clang-format off
EM_JS(void, lumora_share_picture, (const std::uint8_t* pixels, int size, const char* text, const char* name), {
    const data = new Uint8ClampedArray(HEAPU8.subarray(pixels, pixels + size * size * 4));
    for (let i = 3; i < data.length; i += 4) data[i] = 255;
    const words = UTF8ToString(text);
    const fileName = UTF8ToString(name);
    const done = function(code) { _lumora_share_done(code); };
    const canvas = document.createElement("canvas");
    canvas.width = size;
    canvas.height = size;
    canvas.getContext("2d").putImageData(new ImageData(data, size, size), 0, 0);
    canvas.toBlob(async function(blob) {
        // toBlob hands over null when the canvas cannot be encoded. Each later route needs the
        // blob, so the share ends here as failed.
        if (!blob) { done(3); return; }
        const file = new File([blob], fileName, {type: "image/png"});
        try {
            // canShare is asked about this very file, because a browser can have navigator.share
            // and still take only text and links. When a test fails nothing is thrown; control
            // simply runs on to the clipboard.
            if (navigator.share && navigator.canShare && navigator.canShare({files: [file]})) {
                await navigator.share({files: [file], text: words});
                done(0);
                return;
            }
        } catch (e) {
            // share() rejects with AbortError when the player closes the sheet, and returning here
            // keeps the picture off the clipboard. Any other rejection leaves the catch and goes
            // on to the next route.
            if (e && e.name === "AbortError") { done(3); return; }
        }
        try {
            // Some browsers lack ClipboardItem, and pages outside a secure context have no
            // navigator.clipboard. A rejected write lands in the empty catch below, which leads on
            // to the download.
            if (navigator.clipboard && navigator.clipboard.write && typeof ClipboardItem !== "undefined") {
                await navigator.clipboard.write([new ClipboardItem({"image/png": blob})]);
                done(1);
                return;
            }
        } catch (e) {}
        try {
            const url = URL.createObjectURL(blob);
            const link = document.createElement("a");
            link.href = url;
            link.download = fileName;
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The click only starts the download, so the address has to stay valid for a while.
            // Revoking it after 30000 ms lets the browser free the blob.
            setTimeout(function() { URL.revokeObjectURL(url); }, 30000);
            done(2);
        } catch (e) {
            done(3);
        }
    }, "image/png");
});
// clang-format on

}  // namespace

// The script calls this by its C name, so it needs C linkage, and KEEPALIVE stops the linker from
// dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void lumora_share_done(int code) {
    using Platform::ShareOutcome;
    // The order must match the codes sent by the script, as the code is the index: 0 is Shared and
    // 2 is Downloaded.
    const ShareOutcome outcomes[] = {ShareOutcome::Shared, ShareOutcome::Copied, ShareOutcome::Downloaded,
                                     ShareOutcome::Failed};
    // The slot is emptied before the callback runs, so a callback that starts another share is not
    // turned away as overlapping. A moved-from object need not be empty, hence the explicit
    // nullptr.
    Platform::Sharing::Done done = std::move(pending);
    pending = nullptr;
    // A code outside 0..3 is read as entry 3: 7 gives Failed instead of an index past the array.
    if (done) done({outcomes[code >= 0 && code < 4 ? code : 3], {}, code == 3 ? "the browser refused" : ""});
}

namespace Platform::Web {

void InstallWebSharing(Engine& engine, Render::Renderer& renderer) {
    Sharing::Of(engine).SetHandler([&renderer](Engine& engine, const ShareRequest& request, Sharing::Done done) {
        // There is one slot for the waiting callback, so a second request is answered at once and
        // the first keeps its place.
        if (pending) {
            if (done) done({ShareOutcome::Failed, {}, "a share is under way"});
            return;
        }
        const int size = request.size;
        GLuint colour = 0, depth = 0, framebuffer = 0;
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size, size);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        std::vector<std::uint8_t> rgba;
        // Completeness is tested before drawing, but the clean-up below runs either way, so a
        // refused framebuffer does not leak its renderbuffers.
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (complete) {
            Render::DrawSharePicture(renderer, engine.scene(), static_cast<float>(engine.time().time), request);
            // The pixels are read while the picture's framebuffer is still bound. The script
            // expects size * size * 4 bytes: a size of 512 means 1048576.
            rgba = Render::Renderer::ReadPixels(size, size);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteRenderbuffers(1, &colour);
        if (!complete) {
            engine.log().Error("Share: the browser refused the picture's framebuffer");
            if (done) done({ShareOutcome::Failed, {}, "incomplete framebuffer"});
            return;
        }
        // Stored before the script is called, since lumora_share_done takes the callback from
        // here. From this point the answer comes through that function and not from this handler.
        pending = std::move(done);
        const std::string name = SharePictureName(engine, WallClock::Of(engine).Now(engine));
        // The script copies the pixels and both strings before it returns, so rgba and name may go
        // out of scope while the browser is still encoding.
        lumora_share_picture(rgba.data(), size, request.text.c_str(), name.c_str());
    });
}

}  // namespace Platform::Web
