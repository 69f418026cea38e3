// The ball's behaviour and its answer reveal.
#include "gameplay/Player.h"

#include <cmath>

#include "core/GameManager.h"
#include "core/PrefsCenter.h"
#include "effects/BallBehaviour.h"
#include "effects/BeautifulTextString.h"
#include "effects/DiveEffect.h"
#include "gameplay/AnswerHistory.h"
#include "gameplay/AnswersHandler.h"
#include "gameplay/InputManager.h"
#include "localization/LocalizationAgent.h"
#include "platform/Ads.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "shop/BallShopCardParamSet.h"
#include "shop/BallsContentHolder.h"
#include "ui/UI_Manager.h"

namespace OrvaneGames::Lumora {

// Runs the ball: its skin and visibility, its spin under a drag and return to rest, and the answer
// reveal. A tap, a shake or a key leads to ShowAnswer, which stops further questions, moves the
// game to WaitingForAnswer and starts the coroutine. That hides the old text, fetches an answer,
// reveals it and ends in EndAnswer, which raises OnAnswered. isSubscribedToInput gates taps and
// keys as well as shakes, so the ball takes questions again only once ReadyForAnswer has
// subscribed it.
Player* Player::Instance = nullptr;

Player::Player() = default;

Player::~Player() {
    // Reads _instance directly because GetInstance would create a bare manager during teardown
    // just to remove a handler from it.
    if (isSubscribedToInput && InputManager::_instance) InputManager::_instance->OnShake.Remove(this);
    if (Instance == this) Instance = nullptr;
}

void Player::Start() {
    if (ballRigidbody) ballRigidbody->maxAngularVelocity = maxAngularVelocity;
    DisplayPlayer(false);
}

void Player::OnPointerDown() { dragDistance = 0.0f; }

void Player::OnPointerDrag() {
    const auto& input = Platform::Engine::Get().input();
    const float dx = input.GetAxis("Mouse X") * rotationSpeed;
    const float dy = input.GetAxis("Mouse Y") * rotationSpeed;
    // Measured after scaling by rotationSpeed, so the tap limit depends on it. With the defaults a
    // limit of 5 is about 0.83 axis units at speed 6, and about 2.08 on mobile, where the speed is
    // 2.4.
    dragDistance += std::fabs(dx) + std::fabs(dy);
    if (ballRigidbody) ballRigidbody->AddTorque({dy, -dx, 0.0f});
    cooldownTimer = 0.0f;
    isRotated = true;
}

void Player::OnPointerUpAsButton() {
    if (isSubscribedToInput && dragDistance < dragOrTouchDistance) ShowAnswer();
}

// Stricter than the tap, which checks only the subscription and the drag length. The null checks
// precede each use, so without a GameManager or UI_Manager the answer is no.
bool Player::TakesQuestions() const {
    auto& engine = Platform::Engine::Get();
    return isSubscribedToInput && !isBusy && !engine.ads().showingInterstitial() && GameManager::Instance &&
           GameManager::Instance->GetCurrentGameState() == GameplayState::Playing && UI_Manager::Instance &&
           UI_Manager::Instance->currentState == UI_State::GameplayMain;
}

void Player::Ask() {
    if (TakesQuestions()) ShowAnswer();
}

void Player::Update() {
    // Space or Enter that no focused control took asks as a tap on the ball does.
    const auto& input = Platform::Engine::Get().input();
    if ((input.GetKeyDown(Platform::KeyCode::Space) || input.GetKeyDown(Platform::KeyCode::Return)) &&
        TakesQuestions()) {
        ShowAnswer();
        return;
    }
    if (!isRotated) return;
    cooldownTimer += Platform::Engine::Get().time().deltaTime;
    Platform::Transform& t = transform();
    if (cooldownTimer < restTime) {
        // Keeps following the spinning ball, so the return starts from wherever it is when the
        // rest time runs out.
        returnRotation = t.localRotation;
        return;
    }
    if (cooldownTimer < restTime + returnTime) {
        // With a rest of 2 s and a return of 1 s, a timer of 2.5 gives 0.5, halfway along the
        // curve. With both at 0 this branch is never entered, so nothing divides by zero and the
        // ball snaps straight to defaultRotation.
        const float progress = (cooldownTimer - restTime) / returnTime;
        const float e = returnCurve.Evaluate(progress);
        t.localRotation = Platform::Quaternion::SlerpUnclamped(returnRotation, defaultRotation, e);
        dragDistance = 0.0f;
        return;
    }
    t.localRotation = defaultRotation;
    returnRotation = defaultRotation;
    cooldownTimer = 0.0f;
    isRotated = false;
    dragDistance = 0.0f;
    // Leftover spin would turn the ball away from the rotation just set.
    if (ballRigidbody) ballRigidbody->angularVelocity = {};
}

void Player::ShowAnswer() {
    isBusy = true;
    UnsubscribeToInputManager();
    // Must come before the coroutine starts: a ball lacking its parts ends the answer at once, and
    // the return to Playing has to be the later change.
    if (GameManager::Instance) GameManager::Instance->ChangeState(GameplayState::WaitingForAnswer);
    StartCoroutine(ShowAnswerCoroutine());
}

void Player::SubscribeToInputManager() {
    // The flag keeps repeated ReadyForAnswer calls from adding a second handler.
    if (!isSubscribedToInput) InputManager::GetInstance().OnShake.Add(this, [this] { ShowAnswer(); });
    isSubscribedToInput = true;
}

void Player::UnsubscribeToInputManager() {
    if (isSubscribedToInput) InputManager::GetInstance().OnShake.Remove(this);
    isSubscribedToInput = false;
}

void Player::ReadyForAnswer() {
    isBusy = false;
    DisplayPlayer(true);
    SubscribeToInputManager();
}

void Player::ResetProperties() {
    isBusy = false;
    // Unlike ReadyForAnswer this does not subscribe, so the ball is visible but takes no questions
    // yet.
    DisplayPlayer(true);
}

void Player::DisplayPlayer(bool isShown) {
    // Lets Update run the return to rest, so a ball left turned comes back to defaultRotation.
    isRotated = true;
    if (triangleHolder) {
        if (auto* dive = triangleHolder->GetComponent<DiveEffect>()) dive->ResetDive();
    }
    Platform::TextMesh* display = nullptr;
    if (answerObj) {
        display = answerObj->GetComponent<Platform::TextMesh>();
        auto* agent = answerObj->GetComponent<LocalizationAgent>();
        auto* appear = answerObj->GetComponent<BeautifulTextString>();
        if (agent) {
            if (appear) appear->stringOriginal = agent->localizedText;
            if (display) display->text = agent->localizedText;
        } else {
            Platform::LogError("The answer object carries no LocalizationAgent");
        }
    }
    // Only the renderers are switched; the objects themselves stay active.
    if (ballMeshRenderer) ballMeshRenderer->SetEnabled(isShown);
    if (triangle) {
        if (auto* sprite = triangle->GetComponent<Platform::SpriteRenderer>()) sprite->SetEnabled(isShown);
    }
    if (display) display->SetEnabled(isShown);
    if (glass) {
        if (auto* mesh = glass->GetComponent<Platform::MeshRenderer>()) mesh->SetEnabled(isShown);
    }
}

void Player::SetPlayerParams() {
    auto& engine = Platform::Engine::Get();
    // Once only: a second pass would record a turned ball as the default and shrink the mobile
    // speed again, from 2.4 to 0.96.
    if (!initialized) {
        defaultRotation = transform().localRotation;
        if (engine.device().isMobile) rotationSpeed *= 0.4f;
        initialized = true;
    }
    ballParamsSet = BallsContentHolder::Instance ? BallsContentHolder::Instance->GetInUseBallParamSet() : nullptr;
    if (!ballParamsSet) {
        Platform::LogError("Player: no skin is in use; the ball keeps its look");
        return;
    }
    ballType = ballParamsSet->ballType;
    // The ball gets its own copy of the material, so changes made to it do not reach the skin's.
    if (ballMeshRenderer && ballParamsSet->ballMaterial)
        ballMeshRenderer->materials = {std::make_shared<Platform::Material>(*ballParamsSet->ballMaterial)};
    if (triangle) {
        if (auto* sprite = triangle->GetComponent<Platform::SpriteRenderer>())
            sprite->color = ballParamsSet->triangleColor;
        if (triangleHolder) {
            if (auto* dive = triangleHolder->GetComponent<DiveEffect>()) dive->baseColor = ballParamsSet->triangleColor;
        }
    }
    // The reveal's white is "this skin's ink, fully shown": the label's colour carries the ink.
    if (answerObj) {
        if (auto* text = answerObj->GetComponent<Platform::TextMesh>()) {
            text->color = ballParamsSet->inkColor;
            text->outline = ballParamsSet->inkOutline;
        }
    }
    // The previous skin's behaviour goes first, or two would run on one ball. A skin with an empty
    // script name leaves the ball with none.
    if (auto* behaviour = gameObject().GetComponent<BallBehaviour>()) gameObject().RemoveComponent(*behaviour);
    const std::string& script = ballParamsSet->ballBehaviourScriptName;
    if (!script.empty() && !gameObject().AddComponent(script))
        Platform::LogError("Player: no component type is called \"" + script + "\"");
}

Platform::Routine Player::ShowAnswerCoroutine() {
    auto& engine = Platform::Engine::Get();
    if (!PrefsCenter::IsVibrationOff()) {
        const auto platform = engine.device().platform;
        if (platform == Platform::RuntimePlatform::Android || platform == Platform::RuntimePlatform::IPhonePlayer)
            engine.device().Vibrate();
    }
    auto* display = answerObj ? answerObj->GetComponent<Platform::TextMesh>() : nullptr;
    auto* agent = answerObj ? answerObj->GetComponent<LocalizationAgent>() : nullptr;
    auto* appear = answerObj ? answerObj->GetComponent<BeautifulTextString>() : nullptr;
    auto* dive = triangleHolder ? triangleHolder->GetComponent<DiveEffect>() : nullptr;
    if (!display || !agent || !appear || !dive) {
        // A ball built without its parts cannot reveal anything; it hands the game back at once.
        Platform::LogError("Player: the answer needs a text display, an agent, a text effect and a dive effect");
        EndAnswer();
        co_return;
    }

    // Hiding uses the same appear effect as showing, with the two colours swapped: here the old
    // text goes from white to clear, below the new one from clear to white.
    appear->stringOriginal = agent->localizedText;
    appear->idleColor = Platform::Color::Clear();
    appear->hiddenColor = Platform::Color::White();
    appear->appearTimeFull = timeHideText;
    appear->appearTimeDelay = timeHideTextDelay;
    appear->SmoothAppear();
    dive->basePosition = triangleHolder->transform().localPosition;
    dive->baseRotation = triangleHolder->transform().localRotation;
    dive->StartDive(false, timeHideTriangle);

    // Waits for the slower of text and triangle, so the answer is not swapped while either still
    // moves.
    while (!appear->SmoothAppearIsFinished() || !dive->DiveIsFinished()) {
        display->text = appear->stringFinal;
        co_await Platform::NextFrame{};
    }

    // The loop ends without copying the last string, so it is copied here.
    display->text = appear->stringFinal;
    const Answer answer = AnswersHandler::GetInstance().GetAnswer();
    // The player's own words are no key: shown as they stand, through the same display and reveal.
    if (answer.own)
        agent->SetLiteralText(answer.key);
    else
        agent->SetKey(answer.key);
    appear->stringOriginal = agent->localizedText;
    appear->idleColor = Platform::Color::White();
    appear->hiddenColor = Platform::Color::Clear();
    appear->appearTimeFull = timeAppearText;
    appear->appearTimeDelay = timeAppearTextDelay;
    appear->SmoothAppear();
    dive->StartDive(true, timeAppearTriangle);

    while (!appear->SmoothAppearIsFinished() || !dive->DiveIsFinished()) {
        display->text = appear->stringFinal;
        co_await Platform::NextFrame{};
    }

    display->text = appear->stringFinal;
    // Whole now: read out to assistive technology.
    engine.device().Announce(agent->localizedText);
    AnswerHistory::Record(agent->localizedText, std::string(BallTypeName(ballType)), ShownAnswerWasOwn());
    // Reached only after a full reveal; a ball without its parts leaves earlier and is not
    // counted.
    PrefsCenter::SetAnswersShown(PrefsCenter::Incremented(PrefsCenter::AnswersShown()));
    if (BallsContentHolder::Instance) BallsContentHolder::Instance->OnAnswerCounted();
    EndAnswer();
    co_await Platform::NextFrame{};
}

void Player::EndAnswer() {
    // Cleared before the event, so its handlers already find the ball free.
    isBusy = false;
    if (!OnAnswered.Empty()) OnAnswered.Invoke();
}

}  // namespace OrvaneGames::Lumora
