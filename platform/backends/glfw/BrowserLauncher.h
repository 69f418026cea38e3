// Hands an address to the desktop's browser through xdg-open, as its own process with the address as
// one argument: no shell ever reads it. Its input and output are the null device, not the game's.
#pragma once

#include <string>
#include <string_view>

namespace Platform::Desktop {

// Only web addresses (http or https, no spaces or control characters) go to a browser.
bool IsBrowsableAddress(std::string_view address);

// Starts `program address` found on PATH and reaps it in the background; false (and `error`) when the
// address is not browsable or the program cannot start.
bool OpenInBrowser(const std::string& address, std::string* error, const char* program = "xdg-open");

}  // namespace Platform::Desktop
