#include "Presentation/HomePage/Home/GameMenu/Scroller/GameView.h"

#include <chrono>
#include <fmt/format.h>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

using namespace Theme;
using Domain::Games::ResultLostCause;
using Domain::Games::ResultState;
using Platform::Engine::GameObject;
using Platform::UI::Text;
using Platform::UI::TextAlignment;

// ---- GameView

void GameView::Awake() {
    if (button && !click_.IsActive())
        click_ = button->onClick.AddListener([this] {
            if (_eventListener && model) _eventListener->OnClick(*model);
        });
}

void GameView::Set(std::shared_ptr<GameModel> gameModel, IGameViewEvents* eventListener) {
    model = std::move(gameModel);
    UpdateView();
    _eventListener = eventListener;
}

void GameView::Inject(const Parts& container) {
    if (userInfoView) container.Inject(*userInfoView);  // the avatar table draws the picture
}

void GameView::UpdateView() {
    if (!model) return;
    const auto& m = *model;
    if (pointsText) pointsText->SetText(fmt::format("حریف {0} - {1} شما", m.competitorUserPoints, m.currentUserPoints));
    if (userInfoView) userInfoView->Set(m.userId, m.displayName, m.avatarPartIds, 0, m.level, 0);
    if (unreadMessagesCounter) unreadMessagesCounter->SetIntValue(m.unreadMessageCount);
    if (onlineImage) onlineImage->sprite = m.isOpponentOnline ? onlineSprite : offlineSprite;
    if (gameTypeImage) {
        if (m.gameType == Domain::Enums::GameType::FriendlyMatch) gameTypeImage->SetText("دوستانه");
        else if (m.gameType == Domain::Enums::GameType::RankedMatch) gameTypeImage->SetText("امتیازی");
    }
}

GameObject* GameView::BuildRow(GameObject* parent, const std::string& name) {
    auto* root = GameObject::Create(name, parent, /*active=*/false);
    root->rectTransform().sizeDelta = {Size::designWidth, height};
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
    auto* card = MakeCard("Card", root, Styles::listRow.card);
    Stretch(*card, Spacing::tiny);
    auto* rowButton = card->AddComponent<Platform::UI::Button>();
    rowButton->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());

    auto* user = GameObject::Create("UserInfo", card);
    PlaceAt(*user, {230, 10}, {560, 150});
    Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);

    auto* online = MakePanel("Online", card, Palette::success, Radius::pill);
    PlaceAt(*online, {455, -45}, {30, 30});

    auto* type = MakeLabel("GameType", card, "", Styles::mutedText);
    PlaceAt(*type->gameObject(), {130, -40}, {360, 44});

    auto* points = MakeLabel("Points", card, "", FontSize::body, Palette::text, TextAlignment::Left);
    PlaceAt(*points->gameObject(), {-300, 30}, {400, 60});

    auto* badge = MakePanel("UnreadMessages", card, Palette::danger, Radius::pill);
    PlaceAt(*badge, {360, 50}, {48, 48});
    auto* counter = badge->AddComponent<Core::Views::Counter>();
    counter->valueText = MakeLabel("Value", badge, "0", FontSize::caption, Palette::onPrimary, TextAlignment::Center);
    return root;
}

void GameView::TakeRow(GameObject* root) {
    auto* card = root->FindChild("Card");
    button = card->GetComponent<Platform::UI::Button>();
    userInfoView = card->FindChild("UserInfo")->GetComponent<Avatars::UserInfoView>();
    onlineImage = card->FindChild("Online")->GetComponent<Platform::UI::Image>();
    onlineSprite = Platform::UI::Sprite::Create("OnlineDot", {30, 30});
    offlineSprite = Platform::UI::Sprite::Create("OfflineDot", {30, 30});
    gameTypeImage = card->FindChild("GameType")->GetComponent<Text>();
    pointsText = card->FindChild("Points")->GetComponent<Text>();
    unreadMessagesCounter = card->FindChild("UnreadMessages")->GetComponent<Core::Views::Counter>();
}

// ---- your turn

std::string CurrentUserTurnGameView::GetRemainingTime(const std::optional<DateTime>& turnStartedDate) const {
    using namespace std::chrono;
    if (!turnStartedDate) return "خطا";
    const auto now = Services::Infrastructure::ServerTime::now();
    DateTime::Ticks remaining{};
    if (model && model->remainingMinutes) {
        const auto limit = duration_cast<DateTime::Ticks>(duration<double, std::ratio<60>>(*model->remainingMinutes));
        remaining = (*turnStartedDate + limit) - now;
    } else {
        remaining = duration_cast<DateTime::Ticks>(hours(8)) - (now - *turnStartedDate);
    }
    if (remaining < DateTime::Ticks::zero()) remaining = DateTime::Ticks::zero();
    const auto totalMinutes = duration_cast<minutes>(remaining).count();
    // The hours of the day only, as a time of day would show them.
    return fmt::format("{}:{:02}", (totalMinutes / 60) % 24, totalMinutes % 60);
}

void CurrentUserTurnGameView::UpdateView() {
    GameView::UpdateView();
    const auto* m = dynamic_cast<const CurrentUserTurnGameModel*>(model.get());
    if (remainingTimeText && m) remainingTimeText->SetText(GetRemainingTime(m->turnStartedDate));
}

GameObject* CurrentUserTurnGameView::Build(GameObject* parent) {
    auto* root = BuildRow(parent, "CurrentUserTurnGameView");
    auto* card = root->FindChild("Card");
    auto* clock = MakePanel("RemainingTime", card, Palette::secondary, Radius::pill);
    PlaceAt(*clock, {-330, -40}, {200, 60});
    auto* remaining = MakeLabel("Value", clock, "", FontSize::body, Palette::onSecondary, TextAlignment::Center);
    auto* view = root->AddComponent<CurrentUserTurnGameView>();
    view->TakeRow(root);
    view->remainingTimeText = remaining;
    root->SetActive(true);
    return root;
}

// ---- the competitor's turn

void CompetitorUserTurnGameView::UpdateView() {
    GameView::UpdateView();
    const auto* m = dynamic_cast<const CompetitorUserTurnGameModel*>(model.get());
    if (!m) return;
    const bool shown = m->elapsedTime.find_first_not_of(" \t\r\n") != std::string::npos;
    if (shown && elapsedTimeText) elapsedTimeText->SetText(m->elapsedTime);
    if (elpasedTimeTextContainer && elpasedTimeTextContainer->activeSelf() != shown)
        elpasedTimeTextContainer->SetActive(shown);
}

void CompetitorUserTurnGameView::TakeElapsed(GameObject* root) {
    elpasedTimeTextContainer = root->FindChild("Card/ElapsedTime");
    elapsedTimeText = elpasedTimeTextContainer->FindChild("Value")->GetComponent<Text>();
}

GameObject* CompetitorUserTurnGameView::Build(GameObject* parent) {
    auto* root = BuildRow(parent, "CompetitorUserTurnGameView");
    auto* elapsed = GameObject::Create("ElapsedTime", root->FindChild("Card"));
    PlaceAt(*elapsed, {-300, -40}, {400, 48});
    MakeLabel("Value", elapsed, "", FontSize::caption, Palette::textMuted, TextAlignment::Left);
    auto* view = root->AddComponent<CompetitorUserTurnGameView>();
    view->TakeRow(root);
    view->TakeElapsed(root);
    root->SetActive(true);
    return root;
}

// ---- finished

std::pair<std::string, std::string> FinishedGameView::GenerateResultInfo() const {
    const auto* m = dynamic_cast<const FinishedGameModel*>(model.get());
    if (!m) return {};
    const auto& result = m->gameResult;
    const bool byTime = result.lostCause == ResultLostCause::TimesUp;
    switch (result.state) {
        case ResultState::Won: return {"بردی", byTime ? "وقت حریف تموم شد" : ""};
        case ResultState::Lost: return {"باختی", byTime ? "وقتت تموم شد" : ""};
        case ResultState::Tied: return {"مساوی", ""};
        default: return {};
    }
}

void FinishedGameView::UpdateView() {
    CompetitorUserTurnGameView::UpdateView();
    const auto [result, cause] = GenerateResultInfo();
    if (resultText) resultText->SetText(result);
    if (pointsText) pointsText->gameObject()->SetActive(cause.empty());
    if (causeText) {
        causeText->gameObject()->SetActive(!cause.empty());
        if (!cause.empty()) causeText->SetText(cause);
    }
}

GameObject* FinishedGameView::Build(GameObject* parent) {
    auto* root = BuildRow(parent, "FinishedGameView");
    auto* card = root->FindChild("Card");
    PlaceAt(*card->FindChild("Points"), {-300, 0}, {400, 60});
    auto* result = MakeLabel("Result", card, "", Styles::titleText);
    result->SetAlignment(TextAlignment::Left);
    PlaceAt(*result->gameObject(), {-300, 50}, {400, 60});
    auto* cause = MakeLabel("Cause", card, "", FontSize::caption, Palette::danger, TextAlignment::Left);
    PlaceAt(*cause->gameObject(), {-300, 0}, {400, 48});
    auto* elapsed = GameObject::Create("ElapsedTime", card);
    PlaceAt(*elapsed, {-300, -50}, {400, 44});
    MakeLabel("Value", elapsed, "", FontSize::caption, Palette::textMuted, TextAlignment::Left);
    auto* view = root->AddComponent<FinishedGameView>();
    view->TakeRow(root);
    view->TakeElapsed(root);
    view->resultText = result;
    view->causeText = cause;
    root->SetActive(true);
    return root;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
