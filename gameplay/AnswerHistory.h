// The last answers the ball gave, newest first: the words the player saw (in the language of the
// moment), when, in which skin and whether it was one of the player's own answers. Kept in the store,
// one entry a key, so that a damaged entry costs only itself and a salvaged store keeps the rest:
//
//   "History.00" ... "History.99"   one answer each, JSON text:
//       {"n": 12, "time": 1767268800, "text": "Count on it", "skin": "DEFAULT", "own": false}
//   n     its number in the order given (1, 2, ...); it goes into slot (n - 1) % 100, so the 101st
//         answer takes the place of the first
//   time  seconds since 1970-01-01 UTC, from the engine's wall clock
//
// An entry that cannot be read is left out (said once a run, in a log line) and written over in its
// turn. Delete progress erases the whole store, and with it the history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OrvaneGames::Lumora {

struct HistoryEntry {
    int number = 0;
    std::int64_t time = 0;
    std::string text;
    std::string skin;
    bool own = false;
};

class AnswerHistory {
public:
    static constexpr int kLimit = 100;
    static inline const std::string kKeyPrefix = "History.";

    // Adds the answer now shown as the newest entry, and saves.
    static void Record(const std::string& text, const std::string& skin, bool own);
    // Newest first, at most kLimit.
    static std::vector<HistoryEntry> Entries();

    // The store key of a slot: "History.07".
    static std::string SlotKey(int slot);
    // The stored text of an entry, and back; false for text that is no entry.
    static std::string Encode(const HistoryEntry& entry);
    static bool Decode(const std::string& text, HistoryEntry& out);
};

// Whether the answer just shown came from the player's own list.
bool ShownAnswerWasOwn();

}  // namespace OrvaneGames::Lumora
