#pragma once

// The look shared by the rows of the ranking tables (league rows, the record
// game's top users): a card across the row that is also its button, a medal
// with the rank on it at the right, the player widget in the middle, and one
// number at the left. Built inactive; the caller adds its cell and activates.

#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Sprite.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Avatars {
class UserInfoView;
}

namespace Palquin::Presentation::HomePage::Home::League {

struct RankRow {
    Platform::Engine::GameObject* root = nullptr;
    Platform::UI::Image* background = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* rankImage = nullptr;
    Platform::UI::Text* index = nullptr;
    Avatars::UserInfoView* userInfoView = nullptr;  // with a score text of its own
    Platform::UI::Text* number = nullptr;           // the figure at the left

    static RankRow Build(Platform::Engine::GameObject* parent, const std::string& name, float height);
};

// The medal pictures and row backgrounds by rank: 1 gold, 2 silver, 3 bronze, others plain.
struct RankSprites {
    static Platform::UI::SpritePtr Medal(int place);       // 1..3, anything else the empty medal
    static Platform::UI::SpritePtr Background(int place);  // 1..3, anything else the default
};

// Colours the medal image and the row as the sprites say, so the window shows the rank.
void TintRankRow(Platform::UI::Image* rankImage, Platform::UI::Image* background, bool ownRow);

}  // namespace Palquin::Presentation::HomePage::Home::League
