#pragma once

// The affine map that places a rectangle in its parent, next to the engine's
// points, rectangles and colours.
//
//   Affine2D m = Affine2D::Translate({10, 0}) * Affine2D::Rotate(90) * Affine2D::Scale({2, 2});
//   Vector2 p = m.Apply({1, 0});   // (10, 2)
//
// Angles are degrees, counter-clockwise; y grows upwards. Pure values.

#include <cmath>
#include <optional>

#include "Platform/Engine/Math.h"

namespace Palquin::Platform::UI {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::Vector3;

// | a c tx |
// | b d ty |
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Identity() { return {}; }
    static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D Rotate(float degrees) {
        // Exact for quarter turns, so a rotated rectangle keeps integer corners.
        float rad = degrees * 3.14159265358979f / 180.0f;
        float s = std::sin(rad);
        float co = std::cos(rad);
        float q = std::fmod(degrees, 90.0f);
        if (q == 0.0f) {
            int turns = static_cast<int>(std::lround(degrees / 90.0f)) % 4;
            if (turns < 0) turns += 4;
            static constexpr float kCos[] = {1, 0, -1, 0};
            static constexpr float kSin[] = {0, 1, 0, -1};
            co = kCos[turns];
            s = kSin[turns];
        }
        return {co, s, -s, co, 0, 0};
    }
    // Translate(position) * Rotate(degrees) * Scale(scale): how an element
    // maps its own space into its parent's.
    static Affine2D TRS(Vector2 position, float degrees, Vector2 scale) {
        return Translate(position) * Rotate(degrees) * Scale(scale);
    }

    friend Affine2D operator*(const Affine2D& m, const Affine2D& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float Determinant() const { return a * d - b * c; }
    // None when the map squashes the plane (a zero scale): there is no way back.
    std::optional<Affine2D> Inverse() const {
        float det = Determinant();
        if (det == 0.0f || !std::isfinite(det)) return std::nullopt;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine2D{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace Palquin::Platform::UI
