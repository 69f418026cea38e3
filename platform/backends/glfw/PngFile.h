// Writes an RGBA picture (top row first) to a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform::Desktop {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace Platform::Desktop
