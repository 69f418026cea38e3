// Sharing the answer on the ball.
#include "ui/ShareAnswer.h"

#include <cstdlib>

#include "core/GameManager.h"
#include "gameplay/Player.h"
#include "localization/LocalizationAgent.h"
#include "localization/LocalizationManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/UI_Manager.h"

// Update shows the button only while AnswerIsWhole holds, and Share tests the same condition again
// before building a request from the answer's text, the caption and the ball's place and size. The
// outcome arrives in a callback, which clears sharing_ and passes the outcome's line to
// ShowMessage. That sets messageLeft_, which Update counts down until it hides the line.
ShareAnswer* ShareAnswer::Instance = nullptr;

ShareAnswer::~ShareAnswer() {
    // A later instance may have taken the pointer in Awake, so only the one it still names clears
    // it.
    if (Instance == this) Instance = nullptr;
}

namespace {

std::string Text(const std::string& key) {
    // Without a localization manager the key itself stands in for the text.
    return LocalizationManager::Instance ? LocalizationManager::Instance->GetLocalizedTextValue(key) : key;
}

// A path under the home folder reads shorter from "~".
std::string ShortPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    const std::string prefix = home && *home ? std::string(home) + "/" : std::string();
    // The prefix ends in a slash so that a sibling folder doesn't match: with HOME at /home/u,
    // /home/u/a.png becomes ~/a.png, while /home/u2/a.png stays whole. An unset or empty HOME
    // leaves the path alone.
    if (!prefix.empty() && path.rfind(prefix, 0) == 0) return "~/" + path.substr(prefix.size());
    return path;
}

}  // namespace

bool ShareAnswer::AnswerIsWhole() const {
    using OrvaneGames::Lumora::Player;
    const auto* agent = answerObject ? answerObject->GetComponent<LocalizationAgent>() : nullptr;
    // The player's own words stand as they are, whatever they say; the ball's are keys, the prompt among them.
    return Player::Instance && !Player::Instance->isBusy && agent && !agent->key().empty() &&
           (agent->isLiteral() || agent->key() != promptKey) && GameManager::Instance &&
           GameManager::Instance->GetCurrentGameState() == GameplayState::Playing && UI_Manager::Instance &&
           UI_Manager::Instance->currentState == UI_State::GameplayMain;
}

std::string ShareAnswer::MessageFor(const Platform::ShareResult& result) {
    using Platform::ShareOutcome;
    switch (result.outcome) {
        case ShareOutcome::Shared: return Text("UI_SHARE_SHARED");
        case ShareOutcome::Copied: return Text("UI_SHARE_COPIED");
        case ShareOutcome::Downloaded: return Text("UI_SHARE_DOWNLOADED");
        case ShareOutcome::Saved: return Text("UI_SHARE_SAVED") + " " + ShortPath(result.path);
        case ShareOutcome::Failed: break;
    }
    return Text("UI_SHARE_FAILED");
}

void ShareAnswer::Share() {
    // A second press is ignored until the first outcome is in. AnswerIsWhole also vouches for the
    // player, the answer object and its agent, which are used unchecked below.
    if (sharing_ || !AnswerIsWhole()) return;
    auto& engine = Platform::Engine::Get();
    const auto* agent = answerObject->GetComponent<LocalizationAgent>();
    Platform::ShareRequest request;
    request.text = agent->localizedText;
    request.caption = caption;
    const Platform::Transform& ball = OrvaneGames::Lumora::Player::Instance->transform();
    // A ball scaled to 2 has a radius of 1 and asks for 1.06.
    request.subjectCentre = ball.position();
    // The sphere is half a unit across its scale; the glass around it a little more.
    request.subjectRadius = 0.53f * ball.lossyScale().y;
    // Set before the call, so that a callback run inside it can still clear the flag.
    sharing_ = true;
    Platform::ComponentRef<ShareAnswer> self(this);
    Platform::Sharing::Of(engine).Share(engine, request, [self](const Platform::ShareResult& result) {
        ShareAnswer* share = self.get();
        // The outcome may come after this component is gone; it is then dropped.
        if (!share) return;
        share->sharing_ = false;
        share->ShowMessage(MessageFor(result));
    });
}

void ShareAnswer::ShowMessage(const std::string& text) {
    messageLeft_ = messageSeconds;
    if (message) {
        if (auto* label = message->GetComponent<Platform::UITextMeshLabel>()) label->text = text;
        message->SetActive(true);
    }
    // Read out even when the scene has no message object.
    Platform::Engine::Get().device().Announce(text);
}

void ShareAnswer::Update() {
    const bool whole = AnswerIsWhole();
    if (shareButton && shareButton->activeSelf() != whole) shareButton->SetActive(whole);
    if (messageLeft_ > 0.0f) {
        messageLeft_ -= Platform::Engine::Get().time().deltaTime;
        if (messageLeft_ <= 0.0f && message) message->SetActive(false);
    }
}
