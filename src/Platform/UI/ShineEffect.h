#pragma once

// A highlight sweeping across an image. `location` runs from 0 to 1 over
// `duration` seconds when played (repeating after `loopDelay` when looping);
// a renderer draws the band there.
//
//   shine->Play();
//   shine->SetEnabled(false);   // switched off: no band, no sweep
//
// Main thread only.

#include "Platform/Engine/Component.h"

namespace Palquin::Platform::UI {

class ShineEffect : public Engine::Component {
public:
    float duration = 1;
    bool loop = false;
    float loopDelay = 0;
    bool playOnEnable = false;
    float width = 0.25f;     // of the band, as a fraction of the image
    float rotation = 135;    // degrees
    float brightness = 1;

    float location() const { return location_; }
    void SetLocation(float value);
    bool isPlaying() const { return playing_; }
    void Play();
    void Stop();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float location_ = 0;
    float elapsed_ = 0;
    bool playing_ = false;
};

}  // namespace Palquin::Platform::UI
