// Reading of the scene's data files, with a log line and a fallback for anything missing or bad.
#pragma once

#include <string>
#include <vector>

#include "gameplay/Answer.h"
#include "localization/Language.h"

namespace Platform {
class StateMachine;
class StateHookRegistry;
}  // namespace Platform

namespace Lumora::App {

class SceneData {
public:
    explicit SceneData(std::string dataFolder) : folder_(std::move(dataFolder)) {}

    // The text of data/<relative>; empty (and logged) when it cannot be read.
    std::string Read(const std::string& relative) const;
    std::vector<OrvaneGames::Lumora::Answer> Answers() const;
    std::vector<Language> LanguageSequence() const;
    // Loads a state machine definition; when it fails, `fallbackJson` (a minimal machine) keeps the
    // game playable.
    void LoadStateMachine(Platform::StateMachine& machine, const std::string& relative,
                          const Platform::StateHookRegistry& hooks, const char* fallbackJson) const;

private:
    std::string folder_;
};

}  // namespace Lumora::App
