// Rendering data that the game sets and a backend draws. Nothing here draws.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

class Camera : public Component {
public:
    bool isMain = true;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 100.0f;
    Color backgroundColor{0.05f, 0.04f, 0.12f, 1.0f};
    // 0 follows the screen; anything else is fixed.
    float aspectOverride = 0.0f;

    float aspect() const;
    // (0,0) bottom left, (1,1) top right; z is the distance in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

// The looks a material may name as its shader and every window backend draws: the one list that a
// skin's look in the catalogue is checked against. Backends also know "standard" (the default look)
// and "glass" (the ball's window), which no skin wears.
inline constexpr std::array<std::string_view, 13> kMaterialShaders{
    "default", "classic", "glossy", "knitted", "festive", "ornament", "sparkle",
    "hearts",  "fur",     "acid",   "twotone", "toon",    "pumpkin"};

class Material {
public:
    std::string name;
    std::string shader = "standard";
    Color color = Color::White();  // the main colour
    std::map<std::string, Vector4> vectors;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    void SetVector(const std::string& property, Vector4 value) { vectors[property] = value; }
    Vector4 GetVector(const std::string& property) const;
    bool HasVector(const std::string& property) const { return vectors.count(property) != 0; }
};

class MeshRenderer : public Component {
public:
    std::string mesh = "sphere";
    std::vector<std::shared_ptr<Material>> materials;
    bool transparent = false;
    // The renderer's own material: the first one, copied once so that changes stay on this renderer.
    Material& material();

private:
    bool ownsMaterial_ = false;
};

class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    int sortingOrder = 0;
};

// A label drawn in the world; it honours colour tags "<color=#RRGGBBAA>", which tint `color` (white
// shows the label's own colour, transparent hides the letter). Lines break only between words.
class TextMesh : public Component {
public:
    enum class Shape { Rectangle, TriangleDown };

    std::string text;
    Color color = Color::White();
    float fontSize = 1.0f;  // line height in local units
    float width = 1.0f;     // wrapping width in local units; a triangle's top side
    // A triangle pointing down, `height` tall, its centroid on the label's origin: the lines follow its edges.
    Shape shape = Shape::Rectangle;
    float height = 0.0f;
    // Text that does not fit shrinks, down to this line height (0: it never shrinks). At that size a word
    // too wide for its line is hyphenated; text that still does not fit shrinks on rather than spill.
    float minFontSize = 0.0f;
    // More than 0: text that needs more lines than this shrinks, as text that does not fit.
    int maxLines = 0;
    // A rim drawn under the letters where the ink alone would not stand out; transparent: none.
    Color outline = Color::Clear();
};

}  // namespace Platform
