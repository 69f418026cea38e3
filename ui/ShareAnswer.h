// The Share button beside the ball: shown once an answer is whole, it asks the platform for a square
// picture of the ball with the answer and the game's name, and the answer's words beside it. What
// became of it (shared, copied, downloaded, saved, or not possible here) shows under the ball for two
// seconds, in the player's language, and is read out.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Sharing.h"

namespace Platform {
class GameObject;
class UITextMeshLabel;
}  // namespace Platform

class ShareAnswer : public Platform::Component {
public:
    ~ShareAnswer() override;
    static ShareAnswer* Instance;

    // Set by the scene.
    Platform::GameObject* shareButton = nullptr;
    Platform::GameObject* answerObject = nullptr;  // carries the answer's LocalizationAgent
    Platform::GameObject* message = nullptr;       // carries a UITextMeshLabel
    std::string promptKey = "ANSWER_PROMPT";
    std::string caption = "Lumora";
    float messageSeconds = 2.0f;

    // An answer stands whole on the ball and the game is played: the button is there.
    bool AnswerIsWhole() const;
    void Share();
    // The line shown for an outcome, in the current language.
    static std::string MessageFor(const Platform::ShareResult& result);

protected:
    void Awake() override { Instance = this; }
    void Update() override;

private:
    void ShowMessage(const std::string& text);
    float messageLeft_ = 0.0f;
    bool sharing_ = false;
};
