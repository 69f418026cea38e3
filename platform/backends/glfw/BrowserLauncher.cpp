// Launching the browser for an address.
#include "platform/backends/glfw/BrowserLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace Platform::Desktop {

bool IsBrowsableAddress(std::string_view address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    if (!web || address.size() <= std::string_view("https://").size()) return false;
    for (const unsigned char c : address)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool OpenInBrowser(const std::string& address, std::string* error, const char* program) {
    if (!IsBrowsableAddress(address)) {
        if (error) *error = "not a web address";
        return false;
    }
    std::string name = program;
    std::string argument = address;
    std::vector<char*> argv{name.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        if (error) *error = std::string(program) + ": " + std::strerror(status);
        return false;
    }
    // The opener returns once the browser has the address; waiting for it here would stall a frame.
    std::thread([pid] {
        int ignored = 0;
        while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace Platform::Desktop
