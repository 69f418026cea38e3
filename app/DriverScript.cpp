// Parsing of driver scripts. The whole script is read before anything runs, so a bad line
// stops the run before the store is touched.
#include "app/DriverScript.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

namespace Lumora::App {

namespace {

// Turns script text into a list of commands, or into one error message. ParseScript reads line by
// line, cuts comments, skips blank lines and passes the rest to ParseLine, which picks a branch by
// the first word and fills one DriverCommand. A message from ParseLine ends the reading and is
// stored with its line number. The number helpers accept a word only if the whole of it is a
// number, and RestAfter goes back to the raw line where the spacing of a text matters.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream ss(line);
    std::string w;
    while (ss >> w) words.push_back(w);
    return words;
}

bool ToInt(const std::string& s, int& out) {
    // from_chars stops at the first character that does not fit, so "12x" is refused because p is
    // short of the end. A value beyond int sets ec and is refused too.
    const auto* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ToFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The end check refuses trailing characters; isfinite refuses "nan", "inf" and numbers too
    // large for a float, such as "1e99".
    return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// The rest of the line after `words` words, for texts with spaces.
std::string RestAfter(const std::string& line, int words) {
    // Each round skips blanks and then one word. For "type  hello world" and one word, the
    // position goes from 0 to 4, the blank after "type", then to 6, and the result is "hello
    // world".
    std::size_t at = 0;
    for (int i = 0; i < words; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        // No blank after the word means that the line ends there. A line with too few words ends
        // up here as well, since a search from npos finds nothing.
        if (at == std::string::npos) return {};
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return {};
    std::string rest = line.substr(at);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
    return rest;
}

std::optional<std::string> ParseLine(const std::string& raw, DriverCommand& c) {
    using K = DriverCommand::Kind;
    // The line must hold at least one word, or w[0] would be out of range; ParseScript skips blank
    // lines before calling.
    const auto w = Split(raw);
    const std::string& verb = w[0];
    // Counts the arguments without the verb, both bounds included. It comes first in the
    // conditions below, so that w[1] and later words are read only when they exist.
    auto argc = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
    if (verb == "frames") {
        c.kind = K::Frames;
        // The default is set first and overwritten only if DT is given: "frames 10" steps by 1/60
        // s, "frames 10 0.5" by 0.5 s.
        c.values[0] = 1.0f / 60.0f;
        if (!argc(1, 2) || !ToInt(w[1], c.count) || c.count < 0)
            return "frames needs a count N >= 0 and an optional DT";
        if (w.size() == 3 && (!ToFloat(w[2], c.values[0]) || c.values[0] < 0.0f))
            return "frames: DT must be a number >= 0";
    } else if (verb == "wait") {
        c.kind = K::Wait;
        if (!argc(1, 1) || !ToFloat(w[1], c.values[0]) || c.values[0] < 0.0f) return "wait needs seconds >= 0";
        // Counted here, so that a wait longer than any frame count is a bad line, not a run that waits nothing.
        const float frames = std::ceil(c.values[0] / kScriptFrameTime - 1e-4f);
        // The bound is 2^31, the first value an int cannot hold; converting it would be undefined.
        // An infinite quotient fails the test too. For "wait 0.5" the quotient is about 30, and
        // the small amount subtracted before rounding up keeps a tiny excess from making it 31.
        if (!(frames < 2147483648.0f)) return "wait: " + w[1] + " seconds are more frames than can be counted";
        c.count = static_cast<int>(frames);
    } else if (verb == "tap" || verb == "shake" || verb == "back" || verb == "quit") {
        c.kind = verb == "tap" ? K::Tap : verb == "shake" ? K::Shake : verb == "back" ? K::Back : K::Quit;
        if (!argc(0, 0)) return verb + " takes no arguments";
    } else if (verb == "drag") {
        c.kind = K::Drag;
        if (!argc(3, 3) || !ToFloat(w[1], c.values[0]) || !ToFloat(w[2], c.values[1]) || !ToInt(w[3], c.count) ||
            c.count < 1)
            return "drag needs DX DY N with N >= 1";
    } else if (verb == "accel") {
        c.kind = K::Accel;
        if (!argc(3, 3) || !ToFloat(w[1], c.values[0]) || !ToFloat(w[2], c.values[1]) || !ToFloat(w[3], c.values[2]))
            return "accel needs X Y Z";
    } else if (verb == "click" || verb == "trigger") {
        c.kind = verb == "click" ? K::Click : K::Trigger;
        if (!argc(1, 1)) return verb + " needs one NAME";
        c.name = w[1];
    } else if (verb == "key") {
        c.kind = K::Key;
        if (!argc(1, 1)) return "key needs one NAME";
        const auto key = ParseKeyName(w[1]);
        if (!key)
            return "key: unknown key \"" + w[1] +
                   "\" (Space, Return, Tab, Shift+Tab, Left, Right, Escape, S, Backspace, Delete, Home, End)";
        c.name = w[1];
        // The key is resolved while parsing, so an unknown name is a script error; its code
        // travels in count.
        c.count = static_cast<int>(*key);
    } else if (verb == "type") {
        // The rest of the line as it stands; in double quotes, spaces at its ends count too.
        c.kind = K::Type;
        // Taken from the raw line because splitting loses the spacing. The length test below keeps
        // a lone quote from counting as both the opening and the closing one. With `type ""` the
        // first branch leaves an empty text, while a bare `type` reaches the error.
        c.text = RestAfter(raw, 1);
        if (c.text.size() >= 2 && c.text.front() == '"' && c.text.back() == '"')
            c.text = c.text.substr(1, c.text.size() - 2);
        else if (c.text.empty())
            return "type needs a TEXT (\"\" for an empty one)";
    } else if (verb == "scroll") {
        c.kind = K::Scroll;
        if (!argc(1, 1) || !ToFloat(w[1], c.values[0])) return "scroll needs a position P";
    } else if (verb == "pref") {
        c.kind = K::PrefSet;
        // Four words suffice here, because a string value may be left out and is then empty. The
        // int and float branches ask for exactly one value, the fifth word.
        if (w.size() < 4 || w[1] != "set") return "pref needs: set KEY int|float|string VALUE";
        c.name = w[2];
        c.type = w[3];
        c.text = RestAfter(raw, 4);
        // The type decides which field holds the value: count for int, values[0] for float, text
        // for string.
        if (c.type == "int") {
            if (!argc(4, 4) || !ToInt(w[4], c.count)) return "pref set: int VALUE must be a 32-bit integer";
        } else if (c.type == "float") {
            if (!argc(4, 4) || !ToFloat(w[4], c.values[0])) return "pref set: float VALUE must be a number";
        } else if (c.type == "string") {
            if (c.text.size() >= 2 && c.text.front() == '"' && c.text.back() == '"')
                c.text = c.text.substr(1, c.text.size() - 2);
        } else {
            return "pref set: type must be int, float or string";
        }
    } else if (verb == "print") {
        if (!argc(1, 1)) return "print needs one of state, prefs, panels, audio, shop, controls, own, history";
        const std::string& what = w[1];
        if (what == "state")
            c.kind = K::PrintState;
        else if (what == "prefs")
            c.kind = K::PrintPrefs;
        else if (what == "panels")
            c.kind = K::PrintPanels;
        else if (what == "audio")
            c.kind = K::PrintAudio;
        else if (what == "shop")
            c.kind = K::PrintShop;
        else if (what == "controls")
            c.kind = K::PrintControls;
        else if (what == "history")
            c.kind = K::PrintHistory;
        else if (what == "own")
            c.kind = K::PrintOwn;
        else
            return "print: unknown item \"" + what + "\"";
    } else {
        return "unknown command \"" + verb + "\"";
    }
    return std::nullopt;
}

}  // namespace

std::optional<Platform::KeyCode> ParseKeyName(const std::string& name) {
    using Platform::KeyCode;
    static const std::pair<const char*, KeyCode> kNames[] = {{"Space", KeyCode::Space},
                                                             {"Return", KeyCode::Return},
                                                             {"Enter", KeyCode::Return},
                                                             {"Tab", KeyCode::Tab},
                                                             {"Shift+Tab", KeyCode::BackTab},
                                                             {"Left", KeyCode::Left},
                                                             {"Right", KeyCode::Right},
                                                             {"Escape", KeyCode::Escape},
                                                             {"S", KeyCode::S},
                                                             {"Backspace", KeyCode::Backspace},
                                                             {"Delete", KeyCode::Delete},
                                                             {"Home", KeyCode::Home},
                                                             {"End", KeyCode::End}};
    // The match is exact, including case: "space" finds nothing.
    for (const auto& [text, key] : kNames)
        if (name == text) return key;
    return std::nullopt;
}

ParsedScript ParseScript(std::istream& in) {
    ParsedScript script;
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        // Counted before any skipping, so that reported numbers match the script's own lines,
        // blank ones and comments included.
        ++lineNumber;
        if (const auto hash = raw.find('#'); hash != std::string::npos) {
            // A '#' inside a quoted pref text (or a typed one) is part of the text.
            const auto quote = raw.find('"');
            // In `tap # say "hi"` the hash at 4 comes before the quote at 10, so the line is cut
            // to "tap "; in `type "a # b"` the quote comes first and the line stays whole.
            if (quote == std::string::npos || hash < quote) raw = raw.substr(0, hash);
        }
        if (Split(raw).empty()) continue;
        DriverCommand command{};
        command.line = lineNumber;
        if (auto error = ParseLine(raw, command)) {
            script.error = "line " + std::to_string(lineNumber) + ": " + *error;
            // Commands read before the bad line are still in the result, so a caller must check
            // error before running any, as RunDriver does.
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

}  // namespace Lumora::App
