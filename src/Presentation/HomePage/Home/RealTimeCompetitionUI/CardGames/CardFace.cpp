/*
 * Builds a card from panels, runs its turning motion, and lays out the grid that sizes the dealt
 * cards. The turn only scales the card and knows nothing of front and back, so the caller swaps
 * the sides in atEdge. FitGrid works on the Board that BuildBoard returned: it measures the page
 * and rewrites the grid's column count and cell size.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardGames/CardFace.h"

#include "Platform/Animation/TransformTweens.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardPicture.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/CardSize.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI::CardFace {

using Platform::Engine::GameObject;

Parts Build(GameObject* parent, const std::string& name) {
    using namespace Theme;
    Parts parts;
    parts.root = GameObject::Create(name, parent);
    parts.root->rectTransform().sizeDelta = MiniGames::MiniGameStyle::cardSize;

    auto* front = MakePanel("Front", parts.root, Palette::surface, Radius::small);
    parts.front = front->GetComponent<Platform::UI::Image>();
    auto* picture = MakePanel("Picture", front, Palette::surface, Radius::small);
    Stretch(*picture, Spacing::medium);
    parts.picture = picture->GetComponent<Platform::UI::Image>();
    // The picture takes no pointer hits, so a tap on it reaches the panel behind it.
    parts.picture->raycastTarget = false;
    // Added after the front, so it is drawn over it; the front is not switched off here.
    auto* back = MakePanel("Back", parts.root, Palette::primary, Radius::small);
    parts.back = back->GetComponent<Platform::UI::Image>();

    parts.button = parts.root->AddComponent<Platform::UI::Button>();
    parts.button->SetTargetGraphic(parts.front);
    // The disabled tint multiplies the front's colour, so white keeps a card that takes no taps
    // from looking greyed.
    parts.button->colors.disabledColor = Platform::UI::Color::white();
    return parts;
}

void Turn(GameObject& card, float half, std::function<void()> atEdge, std::function<void()> done) {
    auto& rt = card.rectTransform();
    // A turn cut short can leave the card partly squashed, so its width goes back to 1 before the
    // new one starts.
    Platform::Animation::KillTweens(rt);
    rt.localScale = {1, 1, 1};
    Platform::Animation::ScaleTo(rt, Platform::Engine::Vector3{0, 1, 1}, half)
        .OnComplete([&rt, half, atEdge = std::move(atEdge), done = std::move(done)]() mutable {
            // The width is 0 at this moment, so the swap of sides is not seen. With half at 0.1
            // the card is open again after 0.2 seconds.
            if (atEdge) atEdge();
            auto open = Platform::Animation::ScaleTo(rt, Platform::Engine::Vector3{1, 1, 1}, half);
            if (done) open.OnComplete(std::move(done));
        });
}

Board BuildBoard(GameObject* view) {
    using namespace Theme;
    Board board;
    board.page = GameObject::Create("Page", view);
    auto& rt = board.page->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    const float top = MiniGames::MiniGameStyle::boardTop;
    const float bottom = Spacing::page;
    // With stretched anchors this is the difference from the view's size. For example, a top of
    // 200 and a bottom of 40 make the page 240 shorter and move its centre by (40 - 200) / 2 =
    // -80, which leaves exactly those two margins.
    rt.sizeDelta = {-2 * Spacing::page, -(top + bottom)};
    rt.anchoredPosition = {0, (bottom - top) / 2};

    auto* cards = GameObject::Create("Cards", board.page);
    Stretch(*cards);
    board.grid = cards->AddComponent<Platform::UI::GridLayoutGroup>();
    board.grid->constraint = Platform::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    board.grid->spacing = MiniGames::MiniGameStyle::cardSpacing;
    board.grid->cellSize = MiniGames::MiniGameStyle::cardSize;
    board.grid->childAlignment = Platform::UI::TextAnchor::UpperCenter;
    return board;
}

void FitGrid(const Board& board, int x, int y) {
    auto& grid = *board.grid;
    grid.constraint = Platform::UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = x;
    // Starts from the natural card size, not the current cell size, so fitting again for another
    // deal does not build on the last result.
    auto size = CardSize::GetSize(MiniGames::MiniGameStyle::cardSize.x, MiniGames::MiniGameStyle::cardSize.y, x, y, grid.spacing.x,
                                  grid.spacing.y, *board.page);
    grid.cellSize = {size[CardSize::keyWidth], size[CardSize::keyHeight]};
}

// False for every number while there is no CardPicture instance.
bool HasPicture(int id) { return CardPicture::instance && CardPicture::instance->HasPicture(id); }

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI::CardFace
