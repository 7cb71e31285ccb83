#pragma once

// The card both memory games deal: a face (a plain surface with a picture on
// it) and a back drawn over the face while the card is face down. The whole
// card is one button. Turning a card squashes it to an edge and opens it
// again, swapping the sides at the edge. Main thread only.

#include <functional>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/LayoutGroup.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI::CardFace {

struct Parts {
    Platform::Engine::GameObject* root = nullptr;
    Platform::UI::Button* button = nullptr;
    Platform::UI::Image* front = nullptr;
    Platform::UI::Image* picture = nullptr;
    Platform::UI::Image* back = nullptr;
};

// A card of the natural size under `parent` (a grid sizes it), face down.
Parts Build(Platform::Engine::GameObject* parent, const std::string& name);

// Squashes `card` to an edge in `half` seconds, calls `atEdge`, opens it in
// `half` more, then calls `done` (when given). A turn under way is cut short.
void Turn(Platform::Engine::GameObject& card, float half, std::function<void()> atEdge, std::function<void()> done = {});

// The board the cards are dealt on: a page filling `view` below the timer, and
// a grid of fixed column count centred in it.
struct Board {
    Platform::Engine::GameObject* page = nullptr;
    Platform::UI::GridLayoutGroup* grid = nullptr;
};
Board BuildBoard(Platform::Engine::GameObject* view);

// Gives the grid x columns and the cell size that fits x by y cards into the page.
void FitGrid(const Board& board, int x, int y);

// Whether the scene's pictures have one of that number.
bool HasPicture(int id);

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI::CardFace
