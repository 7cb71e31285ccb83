/*
 * Works out a card size by measuring how far the grid at natural size overflows the page in each
 * direction. GetSize picks the direction to shrink by, and one of the two helpers computes that
 * side from the page and derives the other from the card's proportion.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardSize.h"

#include <cmath>

#include "Platform/UI/RectGeometry.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

CardSize::Sizes CardSize::GetSize(float width, float height, int x, int y, float paddingX, float paddingY,
                                  const Platform::Engine::GameObject& screen) {
    return GetSize(width, height, x, y, paddingX, paddingY,
                   Platform::UI::RectGeometry::GetSize(screen.rectTransform()));
}

CardSize::Sizes CardSize::GetSize(float width, float height, int x, int y, float paddingX, float paddingY,
                                  Platform::UI::Vector2 screen) {
    Sizes keyValues{{keyWidth, width}, {keyHeight, height}};
    // An empty grid or page has nothing to fit (and nothing to divide by).
    if (x <= 0 || y <= 0 || screen.x <= 0 || screen.y <= 0) return keyValues;
    const float W = screen.x;
    const float H = screen.y;
    // There is one more gap than columns, as both edges are padded. Three cards of 201 with
    // padding 20 need 603 + 80 = 683, so a page 600 wide gives -83.
    const float spareW = W - (static_cast<float>(x) * width + static_cast<float>(x + 1) * paddingX);
    const float spareH = H - (static_cast<float>(y) * height + static_cast<float>(y + 1) * paddingY);
    if (spareW >= 0 && spareH >= 0) return keyValues;
    bool byWidth;
    if (spareW < 0 && spareH < 0) {
        // On a 600 by 1000 page, 3 by 4 cards of 201 by 252 with padding 20 overflow by 83 (13.8%)
        // and 108 (10.8%), so width decides although height lacks more units.
        byWidth = std::abs(spareW) / W * 100 >= std::abs(spareH) / H * 100;
    } else {
        // Just one direction overflows here, so that one decides.
        byWidth = spareW < 0;
    }
    if (byWidth) {
        WidthThenHeight(width, height, x, paddingX, W, keyValues);
    } else {
        HeightThenWidth(width, height, y, paddingY, H, keyValues);
    }
    return keyValues;
}

void CardSize::WidthThenHeight(float width, float height, int x, float paddingX, float screenWidth,
                               Sizes& keyValues) {
    // In that example (600 - 80) / 3 gives a width of 173.3, and the height follows as 173.3 / 201
    // * 252, about 217.3.
    const float cellWidth = (screenWidth - static_cast<float>(x + 1) * paddingX) / static_cast<float>(x);
    keyValues[keyWidth] = cellWidth;
    keyValues[keyHeight] = cellWidth * 100 / width / 100 * height;
}

void CardSize::HeightThenWidth(float width, float height, int y, float paddingY, float screenHeight,
                               Sizes& keyValues) {
    // Four rows with padding 20 on a page 1000 high give (1000 - 100) / 4 = 225, and a width of
    // 225 / 252 * 201, about 179.5.
    const float cellHeight = (screenHeight - static_cast<float>(y + 1) * paddingY) / static_cast<float>(y);
    keyValues[keyHeight] = cellHeight;
    keyValues[keyWidth] = cellHeight * 100 / height / 100 * width;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
