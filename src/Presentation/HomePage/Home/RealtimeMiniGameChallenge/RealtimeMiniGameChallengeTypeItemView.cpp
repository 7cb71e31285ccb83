#include "Presentation/HomePage/Home/RealtimeMiniGameChallenge/RealtimeMiniGameChallengeTypeItemView.h"

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge {

void RealtimeMiniGameChallengeTypeItemView::Init(
    std::function<void(RealtimeMiniGameChallengeTypeItemView&)> onClickDeleteButton) {
    startClick_.Reset();
    if (!startSearching) return;
    startSearching->onClick.RemoveAllListeners();
    startClick_ = startSearching->onClick.AddListener([this, action = std::move(onClickDeleteButton)] {
        if (action) action(*this);
    });
}

void RealtimeMiniGameChallengeTypeItemView::UpdateView() {
    title(_data.title.value_or(""));
    requiredCoin(_data.requiredCoins);
    prizeCoins(_data.prizeCoins);
    playerCount(_data.playerCount);
    index(_data.index);
    inGamePlayerCount(_data.inGamePlayerCount);
    gameObject()->SetActive(true);
}

void RealtimeMiniGameChallengeTypeItemView::title(const std::string& value) {
    _title = value;
    if (titleText) titleText->SetText(value);
}

void RealtimeMiniGameChallengeTypeItemView::requiredCoin(std::int32_t value) {
    _requiredCoin = value;
    if (requiredCoinText) requiredCoinText->SetText(std::to_string(value));
}

void RealtimeMiniGameChallengeTypeItemView::prizeCoins(std::int32_t value) {
    _prize = value;
    if (prizeText) prizeText->SetText(std::to_string(value));
}

void RealtimeMiniGameChallengeTypeItemView::playerCount(std::int32_t value) {
    _playerCount = value;
    if (playerCountText) playerCountText->SetText(fmt::format("{0} نفره", value));
}

void RealtimeMiniGameChallengeTypeItemView::inGamePlayerCount(std::int32_t value) {
    _inGamePlayerCount = value;
    if (inGamePlayerCountText)
        inGamePlayerCountText->SetText(fmt::format("افراد آنلاین: <color=green> {0} </color>", value));
}

void RealtimeMiniGameChallengeTypeItemView::OnEnable() {
    if (!startSearching) return;
    startSearching->SetInteractable(false);
    CancelInvoke(activeInteractableName);
    Invoke(activeInteractableName, interactableDelay, [this] { ActiveInteractable(); });
}

void RealtimeMiniGameChallengeTypeItemView::ActiveInteractable() {
    if (startSearching) startSearching->SetInteractable(true);
}

RealtimeMiniGameChallengeTypeItemView* RealtimeMiniGameChallengeTypeItemView::Build(Platform::Engine::GameObject* parent) {
    using namespace Theme;
    using Platform::UI::TextAlignment;
    auto* root = Platform::Engine::GameObject::Create("RealtimeMiniGameChallengeTypeItemView", parent);
    root->rectTransform().sizeDelta = {Size::designWidth - 2 * Spacing::page, 300};
    auto* card = MakeCard("Card", root);

    // Right half (the reading start): title, seats, players online; left half: entry and prize, then start.
    auto* title = MakeLabel("Title", card, "", Styles::titleText);
    PlaceAt(*title->gameObject(), {220, 90}, {520, 80});
    auto* seats = MakeLabel("PlayerCount", card, "", Styles::bodyText);
    PlaceAt(*seats->gameObject(), {220, 10}, {520, 64});
    auto* online = MakeLabel("InGamePlayerCount", card, "", Styles::mutedText);
    online->SetRichText(true);
    PlaceAt(*online->gameObject(), {220, -70}, {520, 50});

    auto* entryCaption = MakeLabel("RequiredCoinCaption", card, "ورودی:", Styles::mutedText);
    PlaceAt(*entryCaption->gameObject(), {-120, 95}, {180, 50});
    auto* entry = MakeLabel("RequiredCoin", card, "", FontSize::body, Palette::text, TextAlignment::Left);
    PlaceAt(*entry->gameObject(), {-330, 95}, {220, 64});
    auto* prizeCaption = MakeLabel("PrizeCaption", card, "جایزه نفر اول:", Styles::mutedText);
    PlaceAt(*prizeCaption->gameObject(), {-120, 30}, {220, 50});
    auto* prize = MakeLabel("Prize", card, "", FontSize::body, Palette::accentText, TextAlignment::Left);
    PlaceAt(*prize->gameObject(), {-330, 30}, {180, 64});

    auto* start = MakeButton("StartSearching", card, "شروع", Styles::primaryButton);
    PlaceAt(*start->gameObject(), {-230, -75}, {380, 100});

    auto* view = root->AddComponent<RealtimeMiniGameChallengeTypeItemView>();
    view->titleText = title;
    view->playerCountText = seats;
    view->inGamePlayerCountText = online;
    view->requiredCoinText = entry;
    view->prizeText = prize;
    view->startSearching = start;
    root->SetActive(false);
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealtimeMiniGameChallenge
