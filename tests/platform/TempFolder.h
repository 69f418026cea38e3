// A private folder under the system's temporary directory for one test, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace PlatformTest {

// Gives a test a fresh directory whose path the other members build on, and deletes the whole tree
// on destruction; copies are forbidden because each would remove the same tree.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumora-engine-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern then holds the real name; on failure
        // path_ stays empty, which ok() reports.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    std::string path() const { return path_.string(); }
    std::string File(const std::string& relative) const { return (path_ / relative).string(); }
    void Write(const std::string& relative, const std::string& content) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path path_;
};

}  // namespace PlatformTest
