// The history and the Share button, end to end through the scripted driver.
#include <fstream>

#include "DriverFixture.h"
#include "gameplay/AnswerHistory.h"

#if LUMORA_TEST_HAS_DESKTOP
#include "platform/backends/glfw/SharePainter.h"
#endif

namespace LumoraTest {

namespace {

// The width and height a PNG's header gives.
bool PngSize(const fs::path& path, std::uint32_t& width, std::uint32_t& height) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    // A file shorter than 24 bytes is no picture; the width and height are then left as they were.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (header[0] != 0x89 || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return false;
    // PNG stores numbers with the highest byte first: 00 00 04 38 gives 4 * 256 + 56 = 1080. Each
    // byte is widened before the shift, so the top one cannot run into the sign bit of an int.
    auto big = [&](int at) {
        return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
               std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
    };
    // Width and height follow the 8-byte signature and the 8 bytes of length and type that open
    // the header chunk, hence offsets 16 and 20.
    width = big(16);
    height = big(20);
    return true;
}

// A stored entry in the history's own format, as the driver's `pref set` writes it.
std::string StoredEntry(int number, const std::string& text, const std::string& skin = "DEFAULT", bool own = false) {
    OrvaneGames::Lumora::HistoryEntry entry;
    entry.number = number;
    // One minute per number keeps the entries in order and their labels predictable: number 7 is
    // 420 s later and shows as 12:07.
    entry.time = 1767268800 + number * 60;
    entry.text = text;
    entry.skin = skin;
    entry.own = own;
    // Numbers start at 1 and slots at 0, and the 100 slots are reused in turn: entry 100 goes to
    // slot 99 and entry 101 to slot 0 again.
    return "pref set " + OrvaneGames::Lumora::AnswerHistory::SlotKey((number - 1) % 100) + " string " +
           OrvaneGames::Lumora::AnswerHistory::Encode(entry) + "\n";
}

// Adds a reader for the announced words to the driver fixture. Tests compare them with the
// history, so they need not know which answer came up.
class HistoryShareTest : public DriverTest {
protected:
    std::vector<std::string> Announced(const std::string& out) {
        std::vector<std::string> words;
        // 15 is the length of the prefix with its space, so only the words remain.
        for (const auto& line : Lines(out, "event announce ")) words.push_back(line.substr(15));
        return words;
    }
};

TEST_F(HistoryShareTest, AnswersAreKeptNewestFirstAcrossRunsUntilDeleteProgress) {
    const std::string asked = Run(kPastTutorial + "tap\nwait 2.5\ntap\nwait 2.5\ntap\nwait 2.5\nprint history\n");
    const auto said = Announced(asked);
    // Has to stop the test on failure, as the entries are indexed below.
    ASSERT_EQ(said.size(), 3u);
    // The words come in the order they were asked, the history newest first, so the indexes run
    // backwards while the printed numbers count up from 1.
    const std::vector<std::string> expected = {"history 1 \"" + said[2] + "\" skin=DEFAULT own=0",
                                               "history 2 \"" + said[1] + "\" skin=DEFAULT own=0",
                                               "history 3 \"" + said[0] + "\" skin=DEFAULT own=0"};
    EXPECT_EQ(Lines(asked, "history "), expected);
    // A new run reads them from the store.
    EXPECT_EQ(Lines(Run("frames 2\nprint history\n"), "history "), expected);
    // Goes through the settings and the confirmation as a player would, then lists the history in
    // the same run, without a restart.
    const std::string erased = Run("frames 2\nclick SettingsButton\nwait 0.5\nclick DeleteProgressButton\nframes 1\n"
                                   "click DeleteConfirmDelete\nframes 1\nprint history\n");
    EXPECT_TRUE(Lines(erased, "history ").empty()) << erased;
}

TEST_F(HistoryShareTest, TheTextIsWhatThePlayerSawInTheLanguageOfTheMoment) {
    options.engine.systemLanguage = Platform::SystemLanguage::German;
    const std::string out = Run(kPastTutorial + "tap\nwait 2.5\nprint history\nprint state\n");
    const auto lines = Lines(out, "history ");
    ASSERT_EQ(lines.size(), 1u);
    const auto said = Announced(out);
    ASSERT_EQ(said.size(), 1u);
    // The announced words stand in for the German text, so the test holds for whichever answer was
    // given.
    EXPECT_EQ(lines[0], "history 1 \"" + said[0] + "\" skin=DEFAULT own=0");
    EXPECT_NE(Lines(out, "state ")[0].find("language=GERMAN"), std::string::npos) << out;
}

TEST_F(HistoryShareTest, AnOwnAnswerIsKeptAsOwnAndCanBeShared) {
    const std::string out =
        Run("pref set OwnAnswer0 string \"Ask the cat\"\npref set AnswerSource string MINE\n" + kPastTutorial +
            "tap\nwait 2.5\nprint history\nprint controls\nclick HistoryButton\nwait 0.5\n"
            "print controls\n");
    EXPECT_EQ(Lines(out, "history "), std::vector<std::string>{"history 1 \"Ask the cat\" skin=DEFAULT own=1"}) << out;
    // Controls are listed twice but Share appears once: it is not offered while the history panel
    // is open.
    EXPECT_EQ(Count(out, "control ShareButton \"Share\""), 1) << out;
    // The row shows the skin's display name, Midnight for DEFAULT. The exact date can be expected
    // because the driver's time does not follow the real clock.
    EXPECT_EQ(Count(out, "control HistoryRow1 \"Ask the cat. 2026-01-01 12:00 · Midnight · Your own\""), 1) << out;
}

TEST_F(HistoryShareTest, ThePanelShowsSixAtATimeAndTurnsItsPagesByKeyboard) {
    std::string seed;
    // Seven entries are one more than a page holds, so the second page has a single row. Only the
    // newest differs in skin and ownership.
    for (int n = 1; n <= 7; ++n)
        seed += StoredEntry(n, "answer " + std::to_string(n), n == 7 ? "TOON" : "DEFAULT", n == 7);
    const std::string out = Run(seed + kPastTutorial +
                                "click HistoryButton\nwait 0.5\nprint panels\nprint controls\nclick HistoryOlder\n"
                                "frames 1\nprint controls\nkey Escape\nwait 0.5\nprint panels\n");
    const auto panels = Lines(out, "panels");
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0], "panels MenuHistory");
    EXPECT_EQ(panels[1], "panels");
    const auto controls = Lines(out, "control ");
    // First page: the newest six, then Close and Older (no Newer on the first page).
    ASSERT_GE(controls.size(), 8u) << out;
    EXPECT_EQ(controls[0], "control HistoryRow1 \"answer 7. 2026-01-01 12:07 · Toon · Your own\"");
    EXPECT_EQ(controls[5], "control HistoryRow6 \"answer 2. 2026-01-01 12:02 · Midnight\"");
    EXPECT_EQ(controls[6], "control CloseHistory \"Close\"");
    EXPECT_EQ(controls[7], "control HistoryOlder \"Older\"");
    // Second page: the oldest one, Newer and Close.
    ASSERT_EQ(controls.size(), 11u) << out;
    EXPECT_EQ(controls[8], "control HistoryRow1 \"answer 1. 2026-01-01 12:01 · Midnight\"");
    EXPECT_EQ(controls[9], "control HistoryNewer \"Newer\"");
    EXPECT_EQ(controls[10], "control CloseHistory \"Close\"");
}

TEST_F(HistoryShareTest, AnEmptyHistorySaysSo) {
    const std::string out = Run(kPastTutorial + "click HistoryButton\nwait 0.5\nprint controls\n");
    // With no entries, Close is the only control left: no rows and no page buttons.
    EXPECT_EQ(Lines(out, "control "), std::vector<std::string>{"control CloseHistory \"Close\""});
}

TEST_F(HistoryShareTest, ShareIsOfferedOnlyOnceTheAnswerIsWhole) {
    const std::string out =
        Run(kPastTutorial + "print controls\ntap\nwait 0.8\nprint controls\nwait 2\nprint controls\n");
    const auto controls = Lines(out, "control ShareButton");
    ASSERT_EQ(controls.size(), 1u) << out;
    // It comes after the answer is read out, in the last listing only.
    const auto announced = out.find("event announce");
    ASSERT_NE(announced, std::string::npos);
    EXPECT_GT(out.find("control ShareButton"), announced);
}

TEST_F(HistoryShareTest, WithoutAPainterSharingFailsAndSaysSo) {
    const std::string out = Run(kPastTutorial + "tap\nwait 2.5\nclick ShareButton\nframes 1\nclick ShareButton\n");
    // The cause is logged once for the run, but the player is told at each click.
    EXPECT_EQ(Count(out, "error: Share: this platform cannot make or share pictures"), 1) << out;
    EXPECT_EQ(Count(out, "event announce Could not share the picture"), 2) << out;
    EXPECT_EQ(Count(out, "event share "), 0);
}

TEST_F(HistoryShareTest, APainterThatFailsIsReportedOnceAndNoPictureIsClaimed) {
    int calls = 0;
    // The counter is captured by reference, so the calls made inside Run reach the local above.
    options.engine.sharePainter = [&calls](Platform::Engine&, const Platform::ShareRequest&, const std::string&,
                                           std::string* error) {
        ++calls;
        *error = "no GL here";
        return false;
    };
    const std::string out = Run(kPastTutorial + "tap\nwait 2.5\nclick ShareButton\nframes 1\nclick ShareButton\n");
    // A failure does not switch sharing off: the second click calls the painter again.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Count(out, "(no GL here)"), 1) << out;
    EXPECT_EQ(Count(out, "event share "), 0);
    EXPECT_EQ(Count(out, "event announce Could not share the picture"), 2);
    // With no share folder set, pictures would go next to the store, so this is where a stray one
    // would be found.
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_NE(entry.path().extension(), ".png");
}

#if LUMORA_TEST_HAS_DESKTOP
TEST_F(HistoryShareTest, ShareWritesASquarePictureIntoTheShareFolder) {
    options.engine.sharePainter = Platform::Desktop::WriteSharePictureOffscreen;
    struct Case {
        std::string shareDir;  // empty: the store's folder
        fs::path expectedFolder;
    };
    // The second folder and its parent do not exist yet, so sharing has to create both.
    const Case cases[] = {{"", folder}, {(folder / "new" / "pictures").string(), folder / "new" / "pictures"}};
    for (const Case& c : cases) {
        options.engine.shareDir = c.shareDir;
        const std::string out =
            Run(kPastTutorial + "tap\nwait 2.5\nclick ShareButton\nframes 1\nclick ShareButton\nframes 1\n");
        const auto shared = Lines(out, "event share ");
        ASSERT_EQ(shared.size(), 2u) << out;
        // Two pictures in the same second keep apart.
        const fs::path first = shared[0].substr(12), second = shared[1].substr(12);
        // The first click comes after about 3.1 s of scripted time (2 frames, 0.6 s and 2.5 s) and
        // the second one frame later, so both names carry the same second and the later one gets
        // -2.
        EXPECT_EQ(first, c.expectedFolder / "lumora-answer-20260101-120003.png");
        EXPECT_EQ(second, c.expectedFolder / "lumora-answer-20260101-120003-2.png");
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(PngSize(first, width, height)) << first;
        EXPECT_EQ(width, 1080u);
        EXPECT_EQ(height, 1080u);
        EXPECT_EQ(Count(out, "event announce Saved to " + first.string()), 1) << out;
        fs::remove(first);
        fs::remove(second);
        // The next case needs a first game again, because its script clicks the tutorial's button.
        fs::remove(folder / "store.db");
    }
}
#endif

}  // namespace

}  // namespace LumoraTest
