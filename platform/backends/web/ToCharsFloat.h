// Emscripten 3.1.6's libc++ has std::to_chars for integers only; shared sources that print floats with
// it get this stand-in in the browser build (forced in by CMake for those files only). It prints the
// shortest "%g" text that reads back as the same float, as the real one does.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if defined(__EMSCRIPTEN__) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
    char buffer[48];
    int length = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    if (length < 0 || length > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<std::size_t>(length));
    return {first + length, errc()};
}
} // namespace std
#endif
