// The answer history in the store.
#include "gameplay/AnswerHistory.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "gameplay/AnswersHandler.h"
#include "platform/Engine.h"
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
    std::snprintf(text, sizeof text, "%02d", slot);
    return kKeyPrefix + text;
}

std::string AnswerHistory::Encode(const HistoryEntry& entry) {
    const nlohmann::json record = {
        {"n", entry.number}, {"time", entry.time}, {"text", entry.text}, {"skin", entry.skin}, {"own", entry.own}};
    // Bytes that are not UTF-8 would stop the writer; they become U+FFFD instead.
    return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool AnswerHistory::Decode(const std::string& text, HistoryEntry& out) {
    const auto record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return false;
    const auto n = record.find("n"), time = record.find("time"), words = record.find("text"),
               skin = record.find("skin"), own = record.find("own");
    const auto end = record.end();
    if (n == end || !n->is_number_integer() || time == end || !time->is_number_integer() || words == end ||
        !words->is_string() || skin == end || !skin->is_string() || own == end || !own->is_boolean())
        return false;
    const auto number = n->get<std::int64_t>();
    if (number < 1 || number > 2000000000) return false;
    out.number = static_cast<int>(number);
    out.time = time->get<std::int64_t>();
    out.text = words->get<std::string>();
    out.skin = skin->get<std::string>();
    out.own = own->get<bool>();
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
    std::sort(entries.begin(), entries.end(),
              [](const HistoryEntry& a, const HistoryEntry& b) { return a.number > b.number; });
    return entries;
}

void AnswerHistory::Record(const std::string& text, const std::string& skin, bool own) {
    auto& engine = Platform::Engine::Get();
    const auto entries = Entries();
    HistoryEntry entry;
    entry.number = entries.empty() ? 1 : entries.front().number + 1;
    entry.time = Platform::WallClock::Of(engine).Now(engine);
    entry.text = text;
    entry.skin = skin;
    entry.own = own;
    auto& store = engine.store();
    store.SetString(SlotKey((entry.number - 1) % kLimit), Encode(entry));
    store.Save();
}

bool ShownAnswerWasOwn() { return AnswersHandler::GetInstance().LastAnswerWasOwn(); }

}  // namespace OrvaneGames::Lumora
