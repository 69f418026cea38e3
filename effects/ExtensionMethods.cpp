// Shortcuts on scene objects, the deep child search and the log markup helpers.
#include "effects/ExtensionMethods.h"

#include "platform/Rendering.h"
#include "platform/Transform.h"
#include "platform/UI.h"

namespace OrvaneGames {

using Platform::Color;

void ExtensionMethods::SetRGB(Platform::SpriteRenderer& target, Color newColor) {
    target.color = newColor.WithAlpha(target.color.a);
}

// There is no tolerance: a channel of 0.5 and one that arithmetic left at 0.50000006 count as
// different, and a NaN channel equals nothing, not even itself.
bool ExtensionMethods::CompareRGB(Color color1, Color colorForCompare) {
    return color1.r == colorForCompare.r && color1.g == colorForCompare.g && color1.b == colorForCompare.b;
}

Color ExtensionMethods::ColorSetAlpha(Platform::SpriteRenderer& target, float alpha) {
    target.color = target.color.WithAlpha(alpha);
    return target.color;
}

Color ExtensionMethods::ColorSetAlpha(Platform::UIImage& target, float alpha) {
    target.color = target.color.WithAlpha(alpha);
    return target.color;
}

Color ExtensionMethods::ColorSetAlpha(Platform::UIText& target, float alpha) {
    target.color = target.color.WithAlpha(alpha);
    return target.color;
}

// Works on a colour value alone; no scene object changes until the caller assigns the result.
Color ExtensionMethods::RetungWithAlpha(Color col, float alpha) { return col.WithAlpha(alpha); }

void ExtensionMethods::SetPos2D(Platform::Transform& trans, Platform::Vector2 pos) { SetPos2D(trans, pos.x, pos.y); }

void ExtensionMethods::SetPos2D(Platform::Transform& trans, float xPos, float yPos) {
    trans.SetPosition({xPos, yPos, trans.position().z});
}

// The position is read, changed in one component and written back whole: (1, 2, 3) with xPos 5
// becomes (5, 2, 3).
void ExtensionMethods::SetPosX(Platform::Transform& trans, float xPos) {
    Platform::Vector3 p = trans.position();
    p.x = xPos;
    trans.SetPosition(p);
}

void ExtensionMethods::SetPosY(Platform::Transform& trans, float yPos) {
    Platform::Vector3 p = trans.position();
    p.y = yPos;
    trans.SetPosition(p);
}

void ExtensionMethods::SetPosZ(Platform::Transform& trans, float zPos) {
    Platform::Vector3 p = trans.position();
    p.z = zPos;
    trans.SetPosition(p);
}

// The angle replaces the current z angle and is not added to it: 30 followed by a call with 45
// gives 45, not 75.
void ExtensionMethods::SetAngleZ(Platform::Transform& trans, float angle) {
    const Platform::Vector3 e = trans.eulerAngles();
    trans.SetEulerAngles({e.x, e.y, angle});
}

// Unlike the position helpers this works in local space, so the scale of any parent still
// multiplies the result.
void ExtensionMethods::SetScale2D(Platform::Transform& trans, Platform::Vector2 scale) {
    trans.localScale = {scale.x, scale.y, trans.localScale.z};
}

// A direct child wins over a deeper match under an earlier sibling. Below that level the first
// sibling's whole subtree is searched before the second's, so a deep match in the first beats a
// shallower one in the second.
Platform::Transform* ExtensionMethods::FindDeepChild(Platform::Transform& parent, std::string_view seekingTransName) {
    if (Platform::Transform* direct = parent.Find(seekingTransName)) return direct;
    for (int i = 0; i < parent.childCount(); ++i)
        if (Platform::Transform* found = FindDeepChild(*parent.GetChild(i), seekingTransName)) return found;
    return nullptr;
}

// The message goes in unescaped, so markup inside it stays active. That lets these helpers be
// nested, for instance StrBold around StrColored, with the inner tags closed first.
std::string ExtensionMethods::StrColored(std::string_view message, DebugColors color) {
    return "<color=" + DebugColorsName(color) + ">" + std::string(message) + "</color>";
}

std::string ExtensionMethods::StrSized(std::string_view message, int size) {
    return "<size=" + std::to_string(size) + ">" + std::string(message) + "</size>";
}

std::string ExtensionMethods::StrBold(std::string_view message) { return "<b>" + std::string(message) + "</b>"; }

std::string ExtensionMethods::StrItalics(std::string_view message) { return "<i>" + std::string(message) + "</i>"; }

}  // namespace OrvaneGames
