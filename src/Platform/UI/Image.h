#pragma once

// A picture in a rectangle, optionally filled only partly (progress rings,
// timers).
//
//   image->sprite = onlineSprite;
//   image->SetFillAmount(0.25f);
//
// Main thread only.

#include <string>

#include "Platform/UI/Graphic.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool fillClockwise = true;
    int fillOrigin = 0;
    bool preserveAspect = false;
    // Rounds the rectangle's corners by this many units (0: square).
    float cornerRadius = 0;
    // A touch hits only where the picture's alpha reaches this (0: anywhere in the
    // rectangle). Pictures are flat here: inside the rounded shape a pixel has the
    // colour's alpha, outside its corners none.
    float alphaHitTestMinimumThreshold = 0;

    bool Raycast(Vector2 screenPoint) const override;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // The sprite's name, empty without one.
    std::string spriteName() const { return sprite ? sprite->name : std::string(); }
    // Sizes the rectangle to the sprite.
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

// A texture drawn as is (video frames, downloaded pictures).
class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace Palquin::Platform::UI
