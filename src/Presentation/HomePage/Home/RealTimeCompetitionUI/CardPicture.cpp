/*
 * Keeps the numbered pictures and finds them by sprite name, reached through the shared instance
 * that the constructor sets.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/MiniGameStyle.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

CardPicture::CardPicture() { instance = this; }

CardPicture::~CardPicture() {
    // If a newer object has taken over `instance`, destroying the older one must not clear it.
    if (instance == this) instance = nullptr;
}

// Compares names, not positions: 7 finds the first sprite named "7" wherever it stands. Empty
// entries are skipped.
Platform::UI::SpritePtr CardPicture::SpritePicture(int id) const {
    const std::string name = std::to_string(id);
    for (const auto& picture : Pictures) {
        if (picture && picture->name == name) return picture;
    }
    return nullptr;
}

CardPicture* CardPicture::Build(Platform::Engine::GameObject* parent, int count) {
    auto* object = Platform::Engine::GameObject::Create("CardPicture", parent);
    auto* pictures = object->AddComponent<CardPicture>();
    // No art is packaged: each picture is drawn in a colour of its own.
    for (int i = 0; i < count; ++i) {
        pictures->Pictures.push_back(MiniGames::MiniGameStyle::Sprite(std::to_string(i), MiniGames::MiniGameStyle::PictureColor(i)));
    }
    return pictures;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
