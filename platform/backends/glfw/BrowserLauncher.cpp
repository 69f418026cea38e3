// Launching the browser for an address.
#include "platform/backends/glfw/BrowserLauncher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <unistd.h>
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
    // The opener and the browser it starts get no share of the game's terminal or log: what they print
    // (a browser's complaints about its session bus, kilobytes of them) goes to the null device.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, program, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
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
