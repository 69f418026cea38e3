// Reduced-motion values over the built scene.
#include "app/ReducedMotion.h"

#include "effects/BeautifulTextString.h"
#include "effects/DiveEffect.h"
#include "effects/ShakeEffect.h"
#include "gameplay/Player.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Lumora::App {

void ApplyReducedMotion(Platform::Engine& engine, const ReducedMotionTimes& times) {
    auto& scene = engine.scene();
    if (auto* ball = scene.Find("Ball", true)) {
        if (auto* player = ball->GetComponent<OrvaneGames::Lumora::Player>()) {
            player->timeHideTriangle = times.hideTriangle;
            player->timeHideText = times.hideText;
            player->timeHideTextDelay = 0.0f;
            player->timeAppearTriangle = times.appearTriangle;
            player->timeAppearText = times.appearText;
            player->timeAppearTextDelay = 0.0f;
        }
    }
    if (auto* holder = scene.Find("TriangleHolder", true)) {
        if (auto* dive = holder->GetComponent<DiveEffect>()) {
            // The triangle only fades: it stays where it is, at its size. The axes stay switched on with
            // no reach, so that the dive draws the same random numbers and the answers come as usual.
            dive->maxDistanceX = dive->maxDistanceY = dive->maxDistanceZ = 0.0f;
            dive->maxAngleRotX = dive->maxAngleRotY = dive->maxAngleRotZ = 0.0f;
            dive->diveScale = holder->transform().localScale;
        }
    }
    if (auto* answer = scene.Find("Answer", true)) {
        // One soft edge as wide as the text: the letters fade nearly together, not in a sweep.
        if (auto* appear = answer->GetComponent<BeautifulTextString>()) appear->appearZoneLength = 1.0f;
    }
    if (auto* stars = scene.Find("Stars", true)) {
        if (auto* wobble = stars->GetComponent<ShakeEffect>()) wobble->SetEnabled(false);
    }
}

}  // namespace Lumora::App
