// The answer ball: skin set-up, touch and spin, the return to rest, showing and hiding,
// and the answer reveal that a tap or a shake starts.
#pragma once

#include <string>

#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "shop/BallType.h"

namespace Platform {
class GameObject;
class MeshRenderer;
class Rigidbody;
class SphereCollider;
}  // namespace Platform

struct BallShopCardParamSet;

namespace OrvaneGames::Lumora {

class Player : public Platform::Component {
public:
    Player();
    ~Player() override;
    static Player* Instance;

    BallType ballType = BallType::DEFAULT;
    bool isBusy = false;
    bool initialized = false;
    bool isSubscribedToInput = false;
    Platform::SphereCollider* ballCollider = nullptr;
    Platform::Rigidbody* ballRigidbody = nullptr;
    Platform::MeshRenderer* ballMeshRenderer = nullptr;
    Platform::GameObject* triangleHolder = nullptr;
    Platform::GameObject* triangle = nullptr;
    Platform::GameObject* answerHolder = nullptr;
    Platform::GameObject* answerObj = nullptr;
    Platform::GameObject* glass = nullptr;
    Platform::Vector3 originalScale;
    BallShopCardParamSet* ballParamsSet = nullptr;
    float timeHideTriangle = 2.0f;
    float timeHideText = 0.5f;
    float timeHideTextDelay = 0.7f;
    float timeAppearTriangle = 3.0f;
    float timeAppearText = 1.0f;
    float timeAppearTextDelay = 1.5f;
    float dragDistance = 0.0f;
    float dragOrTouchDistance = 5.0f;
    float rotationSpeed = 6.0f;
    float maxAngularVelocity = 5.0f;
    bool isRotated = false;
    float cooldownTimer = 0.0f;
    float restTime = 0.0f;
    float returnTime = 0.0f;
    Platform::AnimationCurve returnCurve = Platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    Platform::Quaternion defaultRotation;
    Platform::Quaternion returnRotation;
    Platform::Event OnAnswered;

    void DisplayPlayer(bool isShown);
    // A question asked without the pointer (Space, Enter, the ball's own control): taken, as a tap on
    // the ball is, while the game is played and not under a menu or an advert.
    void Ask();
    void ReadyForAnswer();
    void ResetProperties();
    void SetPlayerParams();
    Platform::Routine ShowAnswerCoroutine();

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnPointerDrag() override;
    void OnPointerUpAsButton() override;

private:
    bool TakesQuestions() const;
    void ShowAnswer();
    void SubscribeToInputManager();
    void UnsubscribeToInputManager();
    void EndAnswer();
};

}  // namespace OrvaneGames::Lumora
