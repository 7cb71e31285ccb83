#pragma once

// Fits a grid of x columns and y rows of cards into a page: the cards keep
// their natural size when it fits, else they shrink, keeping their
// proportion, by the direction that overflows most (in percent of the page;
// a tie shrinks by width).
//
//   auto size = CardSize::GetSize(201, 252, 3, 4, 20, 20, *page);
//   grid->cellSize = {size[CardSize::keyWidth], size[CardSize::keyHeight]};
//
// Pure; the overload with a game object reads its rectangle (main thread).

#include <map>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class CardSize {
public:
    using Sizes = std::map<std::string, float>;

    static inline const std::string keyWidth = "Width";
    static inline const std::string keyHeight = "Height";

    static Sizes GetSize(float width, float height, int x, int y, float paddingX, float paddingY,
                         const Platform::Engine::GameObject& screen);
    // The same inside a page of `screen` units.
    static Sizes GetSize(float width, float height, int x, int y, float paddingX, float paddingY,
                         Platform::UI::Vector2 screen);

    static void WidthThenHeight(float width, float height, int x, float paddingX, float screenWidth,
                                Sizes& keyValues);
    static void HeightThenWidth(float width, float height, int y, float paddingY, float screenHeight,
                                Sizes& keyValues);
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
