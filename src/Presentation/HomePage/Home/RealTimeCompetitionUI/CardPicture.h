#pragma once

// The pictures of the real-time picture games, named by number: picture n of a
// server record is the sprite of `Pictures` named "n". The scene makes one;
// it is `instance` while it lives.
//
//   image->sprite = CardPicture::instance->SpritePicture(7);   // null when no picture is named "7"
//
// Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class CardPicture : public Platform::Engine::Component {
public:
    CardPicture();
    ~CardPicture() override;

    static inline CardPicture* instance = nullptr;

    std::vector<Platform::UI::SpritePtr> Pictures;

    Platform::UI::SpritePtr SpritePicture(int id) const;
    bool HasPicture(int id) const { return SpritePicture(id) != nullptr; }

    // A picture object under `parent` holding the app's `count` pictures "0", "1", ...
    static CardPicture* Build(Platform::Engine::GameObject* parent, int count = defaultPictureCount);
    static constexpr int defaultPictureCount = 24;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
