// The panel of the player's own answers: a text field and Add, the list (a page of rows, each with its
// remove control), the choice of what the ball answers with, and one line that says what happened.
// The list lives in the store (PrefsCenter::OwnAnswers); the panel reads it again each time it changes
// or shows, so what it lists is what the ball draws from.
#pragma once

#include <string>
#include <vector>

#include "gameplay/OwnAnswerRules.h"
#include "platform/Component.h"

namespace Platform {
class GameObject;
class UIButton;
class UITextField;
class UITextMeshLabel;
}  // namespace Platform

class LocalizationAgent;

class OwnAnswersPanel : public Platform::Component {
public:
    ~OwnAnswersPanel() override;
    static OwnAnswersPanel* Instance;

    // One line of the list: the answer as it stands, and the control that removes it. The control is
    // named "OwnAnswerDelete" and the answer's place in the list, counted from 1.
    struct Row {
        Platform::GameObject* object = nullptr;
        Platform::UITextMeshLabel* text = nullptr;
        Platform::UIButton* remove = nullptr;
        LocalizationAgent* removeLabel = nullptr;  // its spoken name, with the answer in it
    };

    // Set by the scene.
    Platform::UITextField* field = nullptr;
    LocalizationAgent* message = nullptr;  // what the last action did; hidden until there is one
    LocalizationAgent* status = nullptr;   // how many answers, or that the ball falls back to its own
    LocalizationAgent* sourceLabel = nullptr;
    std::vector<Row> rows;
    Platform::GameObject* previousPage = nullptr;
    Platform::GameObject* nextPage = nullptr;

    // Adds what the field holds; it is emptied once the answer is stored. The refusal, if any, is
    // shown on the panel and read out.
    OrvaneGames::Lumora::OwnAnswerRefusal Add();
    // Removes the answer at `index` (from 0) of the stored list.
    void Remove(int index);
    // The ball's answers, then the player's, then both, then round again.
    void CycleSource();
    void TurnPage(int direction);
    int page() const { return page_; }
    // The field changed: the last action's message has had its say.
    void ClearMessage();

protected:
    void Awake() override { Instance = this; }
    void OnEnable() override;

private:
    void Refresh();
    // Puts `key` (with the answer in its %ANSWER%) into the message line and reads it out.
    void Say(const std::string& key, const std::string& answer = {});

    OrvaneGames::Lumora::OwnAnswerRefusal refusal_ = OrvaneGames::Lumora::OwnAnswerRefusal::NONE;
    int page_ = 0;
};
