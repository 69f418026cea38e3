// Finds the data folder: beside an installed binary, else in the source tree a build tree came from.
#pragma once

#include <string>

namespace Lumora::App {

// The data folder relative to an installed binary: bin/lumora reads share/lumora.
inline constexpr const char* kInstalledDataFolder = "../share/lumora";

// The data folder for the binary at executablePath: kInstalledDataFolder from the binary's folder
// when it holds the data, else sourceData when that does (a build tree run in place), else empty.
std::string FindDataFolder(const std::string& executablePath, const std::string& sourceData);

// The running program's own path, links resolved; argv0 where the system cannot tell.
std::string ExecutablePath(const char* argv0);

}  // namespace Lumora::App
