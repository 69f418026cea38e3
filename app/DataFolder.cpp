// Data folder lookup for the native app, so that a built or installed binary can be moved.
#include "app/DataFolder.h"

#include <filesystem>
#include <system_error>

namespace Lumora::App {

namespace {

namespace fs = std::filesystem;

// A file every data folder has: a folder without it is not one (an empty share/lumora, for example).
bool HoldsData(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "Shop" / "BallCatalogue.json", ec);
}

}  // namespace

std::string FindDataFolder(const std::string& executablePath, const std::string& sourceData) {
    if (!executablePath.empty()) {
        const fs::path installed = (fs::path(executablePath).parent_path() / kInstalledDataFolder).lexically_normal();
        if (HoldsData(installed)) return installed.string();
    }
    if (!sourceData.empty() && HoldsData(sourceData)) return sourceData;
    return {};
}

std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.string();
    if (!argv0) return {};
    const fs::path given = fs::absolute(argv0, ec);
    return ec ? std::string(argv0) : given.lexically_normal().string();
}

}  // namespace Lumora::App
