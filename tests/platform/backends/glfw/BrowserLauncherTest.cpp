// Links handed to the desktop's browser: only web addresses, passed as one argument that no shell reads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "platform/backends/glfw/BrowserLauncher.h"

namespace {

using Platform::Desktop::IsBrowsableAddress;
using Platform::Desktop::OpenInBrowser;

// Checks which addresses count as web addresses, then launches a small script in a browser's place
// and looks at what reached it. The fixture writes that script into its own folder; the script
// records its argument count, its first argument and the targets of its two output streams in the
// file "seen". The launched script runs on its own, so a test reads the record through Seen, which
// waits for it.
TEST(BrowserLauncherTest, OnlyWebAddressesGoToABrowser) {
    struct Case {
        const char* address;
        bool browsable;
    };
    // Besides other schemes, an address is turned down when nothing follows the scheme, when it
    // holds a space or a line break, or when something stands before the scheme.
    const Case cases[] = {
        {"https://lumora.example.com/privacy", true},
        {"http://lumora.example.com/", true},
        {"market://details?id=com.example", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https://a.example.com/x y", false},
        {"https://a.example.com/\n--help", false},
        {"-https://a.example.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsBrowsableAddress(c.address), c.browsable) << c.address;
}

class BrowserLauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Tests within one process share the name, so
        // TearDown has to clear it, or an old "seen" would end the next wait at once.
        folder = std::filesystem::temp_directory_path() / ("lumora-browser-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // The script writes to "seen.part" and then renames it, so "seen" is complete as soon as
        // it exists.
        opener = folder / "opener";
        // It says what it was given and where its output goes, and prints to both streams as a browser does.
        std::ofstream(opener) << "#!/bin/sh\necho chatter; echo complaints >&2\n"
                              << "printf '%s|%s|%s|%s' \"$#\" \"$1\" \"$(readlink /proc/$$/fd/1)\" "
                                 "\"$(readlink /proc/$$/fd/2)\" > \""
                              << (folder / "seen").string() << ".part\"\nmv \"" << (folder / "seen").string()
                              << ".part\" \"" << (folder / "seen").string() << "\"\n";
        // A file made by ofstream isn't executable, and the launcher has to run this one.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // What the opener was given, once it has written it (it runs on its own).
    std::string Seen() const {
        // Waits at most 500 × 10 ms, five seconds; if the file never comes, the result is an empty
        // string and the comparison fails instead of hanging.
        for (int i = 0; i < 500 && !std::filesystem::exists(folder / "seen"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(folder / "seen");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path folder, opener;
};

TEST_F(BrowserLauncherRun, TheAddressIsOneArgumentThatNoShellReadsAndTheOutputIsNotTheGames) {
    // A shell would split this at ";" and "&", expand ${IFS} to a blank and so create "hacked".
    // The address itself holds no blank, since that would get it refused.
    const std::string address = "https://a.example.com/?q=1;touch${IFS}" + (folder / "hacked").string() + "&x=$(id)";
    std::string error;
    ASSERT_TRUE(OpenInBrowser(address, &error, opener.c_str())) << error;
    EXPECT_EQ(Seen(), "1|" + address + "|/dev/null|/dev/null");
    EXPECT_FALSE(std::filesystem::exists(folder / "hacked"));
}

TEST_F(BrowserLauncherRun, AMissingOpenerOrAnAddressThatIsNotWebFailsWithAReason) {
    std::string error;
    EXPECT_FALSE(OpenInBrowser("https://a.example.com/", &error, (folder / "no-such-opener").c_str()));
    EXPECT_NE(error.find("no-such-opener"), std::string::npos) << error;
    error.clear();
    // The opener exists here, so the refusal can only come from the address.
    EXPECT_FALSE(OpenInBrowser("file:///etc/passwd", &error, opener.c_str()));
    EXPECT_EQ(error, "not a web address");
    EXPECT_FALSE(std::filesystem::exists(folder / "seen"));
}

}  // namespace
