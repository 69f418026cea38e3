// Reading a whole file at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The whole file in one read; empty when it is missing or cannot be read.
std::optional<std::vector<unsigned char>> ReadFileBytes(const std::string& path);
// Whether the file is there and can be opened for reading.
bool FileReadable(const std::string& path);

}  // namespace Platform
