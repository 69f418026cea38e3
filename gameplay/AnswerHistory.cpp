// The answer history in the store.
#include "gameplay/AnswerHistory.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "gameplay/AnswersHandler.h"
#include "platform/Engine.h"
#include "platform/JsonDocument.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/WallClock.h"

namespace OrvaneGames::Lumora {

namespace {
// The keys already reported as unreadable in this run: each is said once, not at every read.
struct ReportedKeys {
    std::set<std::string> keys;
};
}  // namespace

std::string AnswerHistory::SlotKey(int slot) {
    char text[8];
    // Padded to two digits, so slot 7 gives "07"; slots run from 0 to kLimit - 1.
    std::snprintf(text, sizeof text, "%02d", slot);
    return kKeyPrefix + text;
}

// All five members are written every time, because Decode refuses a record that lacks one.
std::string AnswerHistory::Encode(const HistoryEntry& entry) {
    // In the order of the names, as entries have always been written. Bytes that are not UTF-8 become U+FFFD.
    Platform::JsonWriter record;
    record.BeginObject();
    record.Key("n").Integer(entry.number);
    record.Key("own").Bool(entry.own);
    record.Key("skin").String(entry.skin);
    record.Key("text").String(entry.text);
    record.Key("time").Integer(entry.time);
    record.EndObject();
    return record.text();
}

// `out` is written only after every check has passed, so a false return leaves it untouched.
bool AnswerHistory::Decode(const std::string& text, HistoryEntry& out) {
    const auto document = Platform::JsonDocument::Parse(text);
    if (!document) return false;
    const Platform::JsonValue record = document->Root();
    const auto n = record.Find("n"), time = record.Find("time"), words = record.Find("text"),
               skin = record.Find("skin"), own = record.Find("own");
    if (!n || !n->IsInteger() || !time || !time->IsInteger() || !words || !words->IsString() || !skin ||
        !skin->IsString() || !own || !own->IsBool())
        return false;
    const auto number = n->AsInteger();
    // Checked on the wide value before the cast to int. The lower bound keeps (number - 1) %
    // kLimit from going negative, and the upper one leaves room for Record to add 1 without
    // overflow.
    if (number < 1 || number > 2000000000) return false;
    out.number = static_cast<int>(number);
    out.time = time->AsInteger();
    out.text = words->AsString();
    out.skin = skin->AsString();
    out.own = own->AsBool();
    return true;
}

std::vector<HistoryEntry> AnswerHistory::Entries() {
    auto& engine = Platform::Engine::Get();
    const auto& store = engine.store();
    auto& reported = engine.Lazy<ReportedKeys>().keys;
    std::vector<HistoryEntry> entries;
    std::vector<std::string> unreadable;
    for (int slot = 0; slot < kLimit; ++slot) {
        const std::string key = SlotKey(slot);
        // An unused slot is normal until the history has filled up, so it is skipped without a
        // report.
        if (!store.HasKey(key)) continue;
        HistoryEntry entry;
        // An entry in the slot its number does not lead to was not written here.
        if (Decode(store.GetString(key), entry) && (entry.number - 1) % kLimit == slot)
            entries.push_back(std::move(entry));
        else if (reported.insert(key).second)
            unreadable.push_back(key);
    }
    if (!unreadable.empty()) {
        std::string keys;
        for (const auto& key : unreadable) keys += (keys.empty() ? "" : ", ") + key;
        Platform::LogError("History: left out what cannot be read (" + keys + ")");
    }
    // Slot order is not age order: once answer 101 has taken slot 0, the scan meets 101, 2, 3 ...
    // 100. Numbers cannot tie, since each number belongs to one slot only.
    std::sort(entries.begin(), entries.end(),
              [](const HistoryEntry& a, const HistoryEntry& b) { return a.number > b.number; });
    return entries;
}

void AnswerHistory::Record(const std::string& text, const std::string& skin, bool own) {
    auto& engine = Platform::Engine::Get();
    const auto entries = Entries();
    HistoryEntry entry;
    // Counts on from the newest readable entry, which the descending sort puts in front. If entry
    // 12 is damaged and 11 is the newest left, the new answer becomes 12 and replaces the damaged
    // text in slot 11.
    entry.number = entries.empty() ? 1 : entries.front().number + 1;
    entry.time = Platform::WallClock::Of(engine).Now(engine);
    entry.text = text;
    entry.skin = skin;
    entry.own = own;
    auto& store = engine.store();
    store.SetString(SlotKey((entry.number - 1) % kLimit), Encode(entry));
    store.Save();
}

// Tells of the latest random draw, so ask before another GetAnswer() changes the flag.
bool ShownAnswerWasOwn() { return AnswersHandler::GetInstance().LastAnswerWasOwn(); }

}  // namespace OrvaneGames::Lumora
