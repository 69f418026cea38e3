// Scene data files: answers, languages, state machines.
#include "app/SceneData.h"

#include <fstream>
#include <sstream>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/StateMachine.h"

namespace Lumora::App {

std::string SceneData::Read(const std::string& relative) const {
    std::ifstream in(folder_ + "/" + relative, std::ios::binary);
    if (!in) {
        Platform::LogError("Scene data file missing: " + relative);
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<OrvaneGames::Lumora::Answer> SceneData::Answers() const {
    std::vector<OrvaneGames::Lumora::Answer> answers;
    std::string error;
    if (auto root = Platform::JsonObject::Parse(Read("Scene/Answers.json"), &error)) {
        for (const auto& key : root->Strings("answers")) answers.push_back({key});
    } else {
        Platform::LogError("Scene/Answers.json unreadable (" + error + ")");
    }
    // Checked after parsing, so one test covers an unreadable file and a list that is too short;
    // the assignment below also drops a single answer already read.
    if (answers.size() < 2) {
        Platform::LogError("Scene/Answers.json holds fewer than two answers; using the built-in list");
        answers = {{"ANSWER_PROMPT"}};
        // The zero keeps numbers two digits wide: 9 gives ANSWER_09 and 10 gives ANSWER_10. With
        // the prompt at index 0, the list has 25 entries.
        for (int i = 1; i <= 24; ++i) answers.push_back({(i < 10 ? "ANSWER_0" : "ANSWER_") + std::to_string(i)});
    }
    return answers;
}

std::vector<Language> SceneData::LanguageSequence() const {
    std::vector<Language> sequence;
    std::string error;
    if (auto root = Platform::JsonObject::Parse(Read("Scene/Languages.json"), &error)) {
        for (const auto& name : root->Strings("languageSequence")) {
            const auto language = ParseLanguage(name);
            // DEFAULT parses as a language but is refused here like an unknown name. Accepted
            // names keep file order, and repeats stay in.
            if (language && *language != Language::DEFAULT)
                sequence.push_back(*language);
            else
                Platform::LogError("Scene/Languages.json: no language is called \"" + name + "\"");
        }
    } else {
        Platform::LogError("Scene/Languages.json unreadable (" + error + ")");
    }
    if (sequence.empty()) {
        Platform::LogError("No languages offered; using every language the app speaks");
        sequence = SpokenLanguages();
    }
    return sequence;
}

void SceneData::LoadStateMachine(Platform::StateMachine& machine, const std::string& relative,
                                 const Platform::StateHookRegistry& hooks, const char* fallbackJson) const {
    if (machine.LoadDefinition(Read(relative), hooks)) return;
    Platform::LogError(relative + " unusable; a minimal state machine stands in");
    // This second result is not checked, so fallbackJson must itself load with the same hooks.
    machine.LoadDefinition(fallbackJson, hooks);
}

}  // namespace Lumora::App
