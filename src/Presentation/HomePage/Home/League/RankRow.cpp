/*
 * Builds the widgets common to the ranking rows and supplies the sprites and colours that go with
 * a rank. Build returns a plain bundle of pointers into the new tree, with empty labels for the
 * caller to fill. Sprite names tie the rest together: TintRankRow recognises a medal by the name
 * that RankSprites::Medal gave it, so the sprite has to be on the image before the tint is chosen.
 */
#include "Presentation/HomePage/Home/League/RankRow.h"

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::League {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::UI::SpritePtr;
using Platform::UI::TextAlignment;

RankRow RankRow::Build(GameObject* parent, const std::string& name, float height) {
    RankRow row;
    row.root = GameObject::Create(name, parent, /*active=*/false);
    row.root->rectTransform().sizeDelta = {Size::designWidth, height};
    // The height is also given as a layout minimum, so that a layout group which sizes its
    // children by it keeps the row at full height.
    row.root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
    auto* card = MakeCard("Card", row.root, Styles::listRow.card);
    Stretch(*card, Spacing::tiny);
    row.background = card->GetComponent<Platform::UI::Image>();
    row.button = card->AddComponent<Platform::UI::Button>();
    // The card's own image is the button's target graphic, so the button's visual feedback shows
    // on the whole card.
    row.button->SetTargetGraphic(row.background);

    // Positive x lies to the right: the medal sits at 440, the player widget at 90 and the number
    // at -400.
    auto* medal = MakePanel("Rank", card, Palette::secondary, Radius::pill);
    PlaceAt(*medal, {440, 0}, {96, 96});
    row.rankImage = medal->GetComponent<Platform::UI::Image>();
    row.index = MakeLabel("Index", medal, "", FontSize::body, Palette::text, TextAlignment::Center);

    auto* user = GameObject::Create("UserInfo", card);
    PlaceAt(*user, {90, 0}, {520, height - 10});
    row.userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
    // The row layout has no score line: one under the name.
    auto* score = GameObject::Create("Score", user);
    PlaceAt(*score, {-70, -30}, {320, 44});  // beside the level badge, under the name
    // The widget gets both the container and the text, so code that goes through userInfoView can
    // reach the added score line.
    row.userInfoView->scoreTextContainer = score;
    row.userInfoView->scoreText = MakeLabel("Value", score, "", Styles::mutedText);

    row.number = MakeLabel("Number", card, "", FontSize::title, Palette::primary, TextAlignment::Center);
    PlaceAt(*row.number->gameObject(), {-400, 0}, {180, 80});
    return row;
}

// The sprites are made on the first call and shared by all rows after that. Place 0, a negative
// place and 4 or more all give the empty medal. The three medal names are also compared in
// TintRankRow, so a rename has to be made in both places.
SpritePtr RankSprites::Medal(int place) {
    static const SpritePtr gold = Platform::UI::Sprite::Create("MedalGold", {96, 96});
    static const SpritePtr silver = Platform::UI::Sprite::Create("MedalSilver", {96, 96});
    static const SpritePtr bronze = Platform::UI::Sprite::Create("MedalBronze", {96, 96});
    static const SpritePtr none = Platform::UI::Sprite::Create("MedalEmpty", {96, 96});
    switch (place) {
        case 1: return gold;
        case 2: return silver;
        case 3: return bronze;
        default: return none;
    }
}

// Follows the same scheme as Medal, with one shared sprite per place and the default for places
// outside 1 to 3.
SpritePtr RankSprites::Background(int place) {
    static const SpritePtr gold = Platform::UI::Sprite::Create("RowGold");
    static const SpritePtr silver = Platform::UI::Sprite::Create("RowSilver");
    static const SpritePtr bronze = Platform::UI::Sprite::Create("RowBronze");
    static const SpritePtr none = Platform::UI::Sprite::Create("RowDefault");
    switch (place) {
        case 1: return gold;
        case 2: return silver;
        case 3: return bronze;
        default: return none;
    }
}

// Either image may be null and is then skipped, which lets a caller colour the background alone.
// Call it again whenever the medal sprite changes, because the tint is worked out from the sprite
// name at the time of the call.
void TintRankRow(Platform::UI::Image* rankImage, Platform::UI::Image* background, bool ownRow) {
    if (rankImage) {
        const auto name = rankImage->spriteName();
        // The three medals' pictures carry their own colours, so their image stays untinted:
        // tinting them again with the same colour darkened bronze under its rank to 2.6:1.
        const bool medal = name == "MedalGold" || name == "MedalSilver" || name == "MedalBronze";
        rankImage->color = medal ? Color::white() : Palette::secondary;
    }
    // The background tint depends only on whose row it is; the place shows through the sprite, not
    // through this colour.
    if (background) background->color = ownRow ? Palette::ownRow : Palette::surface;
}

}  // namespace Palquin::Presentation::HomePage::Home::League
