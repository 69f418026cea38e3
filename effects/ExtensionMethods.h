// Shortcuts on scene objects (colour, alpha, position, angle, scale), a deep search for a descendant
// by name, and rich-text markup for log lines. The first argument is the object acted on.
#pragma once

#include <string>
#include <string_view>

#include "effects/DebugColors.h"
#include "platform/Math.h"

namespace Platform {
class SpriteRenderer;
class Transform;
class UIImage;
class UIText;
}  // namespace Platform

namespace OrvaneGames {

class ExtensionMethods {
public:
    // Keeps the current alpha.
    static void SetRGB(Platform::SpriteRenderer& target, Platform::Color newColor);
    // Exact on r, g and b; alpha is ignored.
    static bool CompareRGB(Platform::Color color1, Platform::Color colorForCompare);
    // Each returns the colour read back from the target.
    static Platform::Color ColorSetAlpha(Platform::SpriteRenderer& target, float alpha);
    static Platform::Color ColorSetAlpha(Platform::UIImage& target, float alpha);
    static Platform::Color ColorSetAlpha(Platform::UIText& target, float alpha);
    static Platform::Color RetungWithAlpha(Platform::Color col, float alpha);

    // World position; the untouched components keep their current world values.
    static void SetPos2D(Platform::Transform& trans, Platform::Vector2 pos);
    static void SetPos2D(Platform::Transform& trans, float xPos, float yPos);
    static void SetPosX(Platform::Transform& trans, float xPos);
    static void SetPosY(Platform::Transform& trans, float yPos);
    static void SetPosZ(Platform::Transform& trans, float zPos);
    // World Euler angles (current x, current y, angle).
    static void SetAngleZ(Platform::Transform& trans, float angle);
    // Local scale (scale x, scale y, current z).
    static void SetScale2D(Platform::Transform& trans, Platform::Vector2 scale);

    // Each level checks all its direct children before descending, depth first in sibling order;
    // `parent` itself is never compared. Null when nothing matches.
    static Platform::Transform* FindDeepChild(Platform::Transform& parent, std::string_view seekingTransName);

    static std::string StrColored(std::string_view message, DebugColors color);
    static std::string StrSized(std::string_view message, int size);
    static std::string StrBold(std::string_view message);
    static std::string StrItalics(std::string_view message);
};

}  // namespace OrvaneGames
