// Entry point: the desktop window by default; the scripted headless driver with --headless (or where
// no display is available); an offscreen screenshot with --screenshot.
#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/DataFolder.h"
#include "app/HeadlessDriver.h"
#include "app/desktop/WindowRun.h"
#include "localization/Language.h"
#include "platform/backends/shared/BackendShared.h"

#if LUMORA_HAS_DESKTOP
#include "platform/backends/glfw/SharePainter.h"
#endif

namespace {

// Turns the command line into one run and its exit status. main fills the options in a single pass
// over the arguments and notes in flags which were given, then supplies the data folder, store
// path and seed that were left out, and last picks RunWindow or RunDriver. Fail prints a message
// with the usage and gives 2, while a missing data folder gives 1 without the usage. The language
// list is not written in this text: Usage() puts it in place of the mark.
constexpr const char* kUsage = R"(usage: lumora [--headless | --screenshot PNG] [options] [--script FILE]

Plays Lumora in a window (720x1280, resizable). A script (FILE, or - for
standard input) plays itself in the window and the app quits at its end.
  --headless           no window: plays the script (without one, a short demo)
  --screenshot PNG     no window, no X server: renders the scene offscreen
                       after the script (or one second) into PNG

options:
  --data DIR           the data folder (default: ../share/lumora beside the
                       program, else the source tree of a build tree)
  --store PATH         the persistent store file (default: the user's own)
  --platform NAME      android, ios, web or other (default other)
  --device-language NAME
@DEVICE_LANGUAGES@
  --app-version TEXT   the version the about panel shows (default the
                       program's own)
  --seed N             seed of the random generator, for runs that repeat
                       (default: a fresh one each run)
  --clock SECONDS      the wall clock starts at this Unix time and runs with
                       the frames (default: the system's clock in the window;
                       2026-01-01 12:00 UTC headless and for screenshots)
  --share-dir DIR      headless: where shared pictures go (default: the
                       store's folder)
  --screen WxH         screen size in pixels (default 1080x1920 headless,
                       720x1280 for screenshots, the window's from the screen)
  --reduced-motion     fades in place of the ball's and the panels' movements
  --version            prints the program's name and version
  --help               this text

Reports and events go to standard output, log lines to standard error.

script commands: frames N [DT], wait S, tap, drag DX DY N, accel X Y Z, shake,
  back, click NAME, key NAME, trigger NAME, type TEXT (into the field being
  edited; "TEXT" keeps spaces at its ends), pref set KEY int|float|string VALUE,
  print state|prefs|panels|audio|shop|controls|own|history, scroll P, quit

exit status: 0 success; 1 a run-time script error or failure (for example an
  unusable store); 2 a bad command line or a script that cannot be parsed
)";

// Played headless when no script is given; it reaches RunDriver as a stream, just as a script file
// does.
constexpr const char* kDemo = R"(# a short session: a tap and a shake
frames 2
print state
tap
wait 5.5
print state
shake
wait 5.5
print state
quit
)";

// The usage with the device languages the game speaks, from the language table, in the option's column.
std::string Usage() {
    // Every name is followed by a comma and a space, so the last one runs straight into "which the
    // game speaks".
    std::string names;
    for (const LanguageRow& row : kLanguageTable)
        for (Platform::SystemLanguage device : row.deviceLanguages)
            names += std::string(Platform::SystemLanguageName(device)) + ", ";
    const std::string text = names + "which the game speaks; another language it knows, such as Japanese, "
                                     "reads English; or Unknown (default: the machine's locale)";
    // The indent matches the column where the option descriptions start. With lines of at most 78
    // characters, 55 are left for words.
    const std::string indent(23, ' ');
    std::string wrapped, line;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        // The 1 is the space before the word: after 50 characters a word of 4 still fits (23 + 50
        // + 1 + 4 = 78), and one of 5 starts a new line. The test for an empty line keeps an
        // overlong word from leaving a blank line before it.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > 78) {
            wrapped += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The last line gets no newline, since the one after the mark in kUsage ends it.
    wrapped += indent + line;
    std::string usage = kUsage;
    const std::string mark = "@DEVICE_LANGUAGES@";
    // The mark must stay in kUsage, spelled as it is here, because the position found is used
    // unchecked. It stands at the start of its line there, as the wrapped text brings its own
    // indent.
    usage.replace(usage.find(mark), mark.size(), wrapped);
    return usage;
}

// Beyond what a GPU draws into in one piece.
constexpr long long kLargestScreen = 16384;

int Fail(const std::string& message) {
    std::cerr << "lumora: " << message << "\n\n" << Usage();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Lumora::App::DriverOptions options;
    // These defaults are set before the arguments are read, so that --app-version and
    // --device-language can replace them.
    options.engine.version = LUMORA_VERSION;
    options.engine.systemLanguage = Platform::SystemLanguageFromEnvironment();
    std::string scriptPath;
    std::string screenshotPath;
    // Flags, not special values, record what was given, so --seed 0 is a real seed and not a
    // request for a fresh one.
    bool storeGiven = false;
    bool headless = false;
    bool screenGiven = false;
    bool dataGiven = false;
    std::optional<std::int64_t> clock;
    bool seedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read it as an option. A
        // value may start with a dash, which lets "--script -" and "--clock -5" through.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Help and version return at once: options after them are not looked at, but a bad one
        // before them still fails.
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage();
            return 0;
        } else if (arg == "--reduced-motion") {
            options.reducedMotion = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--screenshot") {
            if (!value(screenshotPath)) return Fail("--screenshot needs a PNG file");
        } else if (arg == "--script") {
            if (!value(scriptPath)) return Fail("--script needs a FILE");
        } else if (arg == "--data") {
            if (!value(options.engine.dataFolder)) return Fail("--data needs a DIR");
            dataGiven = true;
        } else if (arg == "--store") {
            if (!value(options.engine.storePath)) return Fail("--store needs a PATH");
            storeGiven = true;
        } else if (arg == "--platform") {
            if (!value(v)) return Fail("--platform needs a NAME");
            const auto p = Platform::ParseRuntimePlatform(v);
            if (!p) return Fail("unknown platform \"" + v + "\"");
            options.engine.platform = *p;
        } else if (arg == "--device-language") {
            if (!value(v)) return Fail("--device-language needs a NAME");
            const auto l = Platform::ParseSystemLanguage(v);
            if (!l) return Fail("unknown device language \"" + v + "\"");
            options.engine.systemLanguage = *l;
        } else if (arg == "--version") {
            std::cout << "lumora " << LUMORA_VERSION << '\n';
            return 0;
        } else if (arg == "--app-version") {
            if (!value(options.engine.version)) return Fail("--app-version needs a TEXT");
        } else if (arg == "--seed") {
            if (!value(v)) return Fail("--seed needs N");
            char* end = nullptr;
            // strtoull sets errno on overflow but doesn't clear it on success, so an old ERANGE
            // would refuse a good number.
            errno = 0;
            const unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
            // strtoull itself accepts leading spaces and signs, and would wrap "-1" to a huge
            // value, so the first character is checked too. Empty text needs its own test, as *end
            // is then also zero; trailing text as in "12a" leaves *end at the "a".
            if (v.empty() || *end || v[0] == '-' || v[0] == '+' || std::isspace(static_cast<unsigned char>(v[0])))
                return Fail("--seed needs a whole number, not \"" + v + "\"");
            // ERANGE covers numbers too large for unsigned long long; the comparison covers those
            // that fit there but not in 32 bits, such as 4294967296.
            if (errno == ERANGE || seed > UINT32_MAX)
                return Fail("--seed " + v + " is too large: the seed is a number from 0 to 4294967295");
            options.engine.seed = static_cast<std::uint32_t>(seed);
            seedGiven = true;
        } else if (arg == "--clock") {
            if (!value(v)) return Fail("--clock needs SECONDS");
            char* end = nullptr;
            errno = 0;
            const long long seconds = std::strtoll(v.c_str(), &end, 10);
            // Unlike the seed, a sign is allowed here: a negative number is a time before 1970.
            if (v.empty() || *end || errno == ERANGE) return Fail("--clock needs a whole number of seconds");
            clock = seconds;
        } else if (arg == "--share-dir") {
            if (!value(options.engine.shareDir)) return Fail("--share-dir needs a DIR");
        } else if (arg == "--screen") {
            if (!value(v)) return Fail("--screen needs WIDTHxHEIGHT");
            long long w = 0, h = 0;
            char x = 0;
            std::istringstream ss(v);
            // "720x1280" reads as 720, 'x' and 1280 and ends the stream. In "720x1280p" the last
            // letter is left over, so eof() is false and the text is refused.
            if (!(ss >> w >> x >> h) || x != 'x' || !ss.eof())
                return Fail("--screen needs WIDTHxHEIGHT in pixels (for example 720x1280), not \"" + v + "\"");
            // Checked while the numbers are still long long, so that the casts to int below cannot
            // lose anything.
            if (w < 1 || h < 1 || w > kLargestScreen || h > kLargestScreen)
                return Fail("--screen " + v + ": the width and the height must each be from 1 to " +
                            std::to_string(kLargestScreen) + " pixels");
            options.engine.width = static_cast<int>(w);
            options.engine.height = static_cast<int>(h);
            screenGiven = true;
        } else {
            return Fail("unknown option \"" + arg + "\"");
        }
    }
    if (!dataGiven) {
        options.engine.dataFolder =
            Lumora::App::FindDataFolder(Lumora::App::ExecutablePath(argv[0]), LUMORA_SOURCE_DATA);
        // An empty path means that the search found no folder.
        if (options.engine.dataFolder.empty()) {
            std::cerr << "lumora: no data folder beside the program (" << Lumora::App::kInstalledDataFolder
                      << ") or in its source tree; give one with --data DIR\n";
            return 1;
        }
    }
    // A data folder that is not there is a bad start, not a game with every text and sound missing.
    if (dataGiven && !std::filesystem::is_directory(options.engine.dataFolder)) {
        std::cerr << "lumora: no data folder at \"" << options.engine.dataFolder << "\"\n";
        return 1;
    }
    // Decided only after the loop, so the user's own store path is not looked up when --store
    // names another.
    if (!storeGiven) options.engine.storePath = Platform::UserStorePath();
    if (clock) options.engine.wallClockStart = *clock;
#if LUMORA_HAS_DESKTOP
    options.engine.sharePainter = Platform::Desktop::WriteSharePictureOffscreen;
#endif
    if (!seedGiven) options.engine.seed = Platform::FreshSeed();
    // Only the presence of a variable counts, so one set to empty text also passes for a display.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    // A screenshot takes this branch without a display, because it renders offscreen; a window
    // needs one.
    if (!headless && Lumora::App::WindowAvailable() && (display || !screenshotPath.empty())) {
        Lumora::App::WindowOptions window;
        window.driver = options;
        window.scriptPath = scriptPath;
        window.screenshotPath = screenshotPath;
        // Pictures repeat: their clock stands still unless one is given.
        window.wallClockStart = clock;
        // Without --clock, a picture starts from the time already in the engine options, while a
        // window is left with no value and follows the system's clock.
        if (!clock && !screenshotPath.empty()) window.wallClockStart = options.engine.wallClockStart;
        // Without --screen the window options keep their own 720x1280, and sizeGiven stays false
        // so that the window is sized from the screen.
        if (screenGiven) {
            window.width = options.engine.width;
            window.height = options.engine.height;
            window.sizeGiven = true;
        }
        return Lumora::App::RunWindow(window);
    }
    if (!screenshotPath.empty()) return Fail("this build cannot render screenshots");
    // Goes to standard error, so that standard output carries only the run's reports and events.
    if (!headless) std::cerr << "lumora: no display here; playing headless\n";
    // Tested before the file branch, which would otherwise look for a file named "-".
    if (scriptPath == "-") return Lumora::App::RunDriver(options, std::cin, std::cout, std::cerr);
    if (!scriptPath.empty()) {
        std::ifstream file(scriptPath);
        if (!file) return Fail("cannot read the script " + scriptPath);
        return Lumora::App::RunDriver(options, file, std::cout, std::cerr);
    }
    std::istringstream demo(kDemo);
    return Lumora::App::RunDriver(options, demo, std::cout, std::cerr);
}
