// The texts the triangle must hold: every answer the ball draws from, in every language file, and
// texts of the length a player may type (60 characters) that are hard to fit.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace RenderTest {

struct AnswerText {
    std::string where;  // the file and key, or what the text tries
    std::string text;
    bool shipped = true;  // false: a player's own text, which may go below the shipped answers' floor
};

inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<AnswerText> AllAnswerTexts() {
    std::vector<AnswerText> out;
    const std::string data = LUMORA_TEST_DATA;
    const auto answers = Platform::JsonObject::Parse(ReadTextFile(data + "/Scene/Answers.json"));
    const std::vector<std::string> keys = answers ? answers->Strings("answers") : std::vector<std::string>{};
    for (const char* language :
         {"ENGLISH", "GERMAN", "RUSSIAN", "ITALIAN", "SPANISH", "FRENCH", "PORTUGUESE", "TURKISH"}) {
        const std::string file = std::string("localizedText_") + language + ".json";
        const auto texts = Platform::JsonObject::Parse(ReadTextFile(data + "/RawAssets/" + file));
        if (!texts) continue;
        for (const auto& item : texts->Objects("items")) {
            std::string key, value;
            item.Read("key", key);
            item.Read("value", value);
            if (std::find(keys.begin(), keys.end(), key) != keys.end()) out.push_back({file + " " + key, value});
        }
    }
    const char* own[] = {
        "Wolkenkuckucksheimwunderlampenfabrikantengattinnenkaffeekann",  // one long word, no soft hyphen
        "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",  // the widest letter, sixty times
        "Will the little green kite fly over the hill before it rains",  // a long sentence
        "Будет ли завтра солнце, and will my cat like the new sofa?",    // Cyrillic and Latin
        "Достопримечательностизвёздногонебасмотрителямаякапосленочи",    // one long Cyrillic word
    };
    for (const char* text : own) out.push_back({std::string("own text \"") + text + "\"", text, false});
    return out;
}

}  // namespace RenderTest
