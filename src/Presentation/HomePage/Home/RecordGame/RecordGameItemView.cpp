#include "Presentation/HomePage/Home/RecordGame/RecordGameItemView.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Platform::Engine::GameObject;

void RecordGameItemView::isSpecial(bool value) {
    isSpecial_ = value;
    if (isSpecialImage) isSpecialImage->SetActive(value);
}

void RecordGameItemView::RegisterOnClick() {
    if (rankingButton) {
        rankingButton->onClick.Clear();
        ranking_ = rankingButton->onClick.AddListener([this] {
            if (onClickRanking) onClickRanking(data);
        });
    }
    if (startGameButton) {
        startGameButton->onClick.Clear();
        start_ = startGameButton->onClick.AddListener([this] {
            if (onClick) onClick(data);
        });
    }
}

void RecordGameItemView::SetData(Category category) {
    ButtonCellView::SetData(std::move(category));
    if (nameText) nameText->SetText(data.title.value_or(""));
    isSpecial(data.isSpecial);
}

Platform::UI::Template RecordGameItemView::MakeTemplate() {
    return Platform::UI::Template("RecordGameItemView", [](GameObject* parent) {
        using namespace Theme;
        constexpr float height = 122;
        auto* root = GameObject::Create("RecordGameItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        card->rectTransform().sizeDelta.x = -2 * Spacing::page;
        auto* name = MakeLabel("Name", card, "", FontSize::body, Palette::text);
        PlaceAt(*name->gameObject(), {200, 0}, {560, 80});
        auto* special = MakePanel("Special", card, Palette::accent, Radius::pill);
        PlaceAt(*special, {470, 30}, {24, 24});
        special->SetActive(false);
        ButtonStyle small = Styles::primaryButton;
        small.fontSize = FontSize::caption;
        auto* start = MakeButton("StartGameButton", card, "شروع", small);
        PlaceAt(*start->gameObject(), {-170, 0}, {200, 86});
        ButtonStyle second = Styles::secondaryButton;
        second.fontSize = FontSize::caption;
        auto* ranking = MakeButton("RankingButton", card, "رتبه‌ها", second);
        PlaceAt(*ranking->gameObject(), {-385, 0}, {200, 86});
        auto* view = root->AddComponent<RecordGameItemView>();
        view->nameText = name;
        view->startGameButton = start;
        view->rankingButton = ranking;
        view->isSpecialImage = special;
        root->SetActive(true);
        return root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
