// Column-major 4x4 matrices and the small 2D rectangle type the renderer and the pointer router share.
#pragma once

#include "platform/Math.h"

namespace Platform::Render {

struct Matrix4 {
    // m[column * 4 + row], as GL expects without transposing.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(Vector3 t);
    static Matrix4 Scale(Vector3 s);
    static Matrix4 Rotation(Quaternion q);
    // Translation * Rotation * Scale, the order a transform applies them in reverse.
    static Matrix4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Maps x in [left, right], y in [bottom, top] and z in [near, far] onto the unit cube; z grows away
    // from the viewer, as it does along the camera's +z.
    static Matrix4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    // The upper-left 3x3 block, column-major.
    void Upper3x3(float out[9]) const;

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
};

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    static Rect FromCenter(Vector2 c, Vector2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    // Empty (zero size) when they do not overlap.
    static Rect Intersect(const Rect& a, const Rect& b);
};

}  // namespace Platform::Render
