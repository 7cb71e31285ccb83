#include "Presentation/HomePage/Home/GameMenu/Scroller/MainPanelView.h"

#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::UI::Button;

void MainPanelView::Awake() {
    Wire(friendsAndRequestersButton, &IMainPanelViewEvents::OnFriendsAndRequestersButtonClick);
    Wire(invitersButton, &IMainPanelViewEvents::OnInvitersButtonClick);
    Wire(leaugeButton, &IMainPanelViewEvents::OnLeaugeButtonClick);
    Wire(eventButton, &IMainPanelViewEvents::OnEventClick);
    Wire(tableSelectionButton, &IMainPanelViewEvents::OnTableSelectionClick);
    Wire(newsButton, &IMainPanelViewEvents::OnNewsButtonClick);
    Wire(newsDialogButton, &IMainPanelViewEvents::OnNewsDialogButtonClick);
    Wire(reviewButton, &IMainPanelViewEvents::OnReviewButtonClick);
    Wire(ranksButton, &IMainPanelViewEvents::OnRanksButtonClick);
    Wire(recordGameButton, &IMainPanelViewEvents::OnRecordGameClick);
    Wire(shareButton, &IMainPanelViewEvents::OnShareButtonClick);
    Wire(topQustionDesignersButton, &IMainPanelViewEvents::OnTopQustionDesignersButtonClick);
    Wire(realTimeGameButton, &IMainPanelViewEvents::OnRealTimeGameButtonClick);
    Wire(videoButton, &IMainPanelViewEvents::OnVideoButtonClick);
    if (userInfoView) {
        clicks_.push_back(userInfoView->onAvatarViewClick.AddListener([this] {
            if (_eventListener) _eventListener->OnAvatarViewClick();
        }));
        clicks_.push_back(userInfoView->onDisplayNameClick.AddListener([this] {
            if (_eventListener) _eventListener->OnDisplayNameClick();
        }));
    }
    if (coinButton) clicks_.push_back(coinButton->onClick.AddListener([this] {
        if (openCoinShop) openCoinShop();
    }));
}

void MainPanelView::OnDestroy() {
    clicks_.clear();
    _eventListener = nullptr;
}

void MainPanelView::Wire(Button* button, void (IMainPanelViewEvents::*operation)()) {
    if (!button) return;
    clicks_.push_back(button->onClick.AddListener([this, operation] {
        if (_eventListener) (_eventListener->*operation)();
    }));
}

void MainPanelView::Set(std::shared_ptr<MainPanelModel> model, IMainPanelViewEvents* eventListener) {
    _model = std::move(model);
    UpdateView();
    _eventListener = eventListener;
}

void MainPanelView::Inject(const Parts& container) {
    if (userInfoView) container.Inject(*userInfoView);  // the avatar table draws the picture
}

void MainPanelView::UpdateView() {
    if (!_model) return;
    const auto& m = *_model;
    if (userInfoView) {
        // A level table that lacks the level gives no capacity: the bar then shows empty.
        const float experience =
            m.userExperienceCapacity > 0 ? static_cast<float>(m.userExperience) / m.userExperienceCapacity : 0.0f;
        userInfoView->Set(m.userId, m.userDisplayName, m.userAvatarPartIds, experience, m.userLevel, m.userScore);
    }
    if (unreadNewsCounter) unreadNewsCounter->SetIntValue(m.userUnreadNewsCount);
    if (coinsText) coinsText->SetText(std::to_string(m.userCoins));
    if (eventButton) eventButton->SetInteractable(m.hasActiveEvent);
}

GameObject* MainPanelView::Build(GameObject* parent) {
    auto* root = GameObject::Create("MainPanelView", parent, /*active=*/false);
    root->rectTransform().sizeDelta = {Size::designWidth, height};
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
    auto* card = MakeCard("Card", root);
    Stretch(*card, Spacing::small);

    auto* user = GameObject::Create("UserInfo", card);
    PlaceAt(*user, {120, 230}, {760, 220});
    auto* info = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Panel);

    auto* coins = MakeButton("CoinButton", card, "", Styles::secondaryButton);
    PlaceAt(*coins->gameObject(), {-380, 260}, {220, 90});
    auto* coinsText = MakeLabel("Coins", coins->gameObject(), "0", FontSize::button, Palette::onSecondary,
                                Platform::UI::TextAlignment::Center);
    auto* coinIcon = Theme::Sprites::MakePicture("CoinIcon", coins->gameObject(), "Coin")->gameObject();
    PlaceAt(*coinIcon, {-80, 0}, {48, 48});

    // Twelve feature buttons in rows of four, right to left, then the rating button
    // beside the new-match button.
    struct Entry {
        const char* name;
        const char* caption;
        Button* MainPanelView::*field;
    };
    static const Entry entries[] = {
        {"LeaugeButton", "لیگ", &MainPanelView::leaugeButton},
        {"RanksButton", "رتبه‌ها", &MainPanelView::ranksButton},
        {"RecordGameButton", "رکورد", &MainPanelView::recordGameButton},
        {"RealTimeGameButton", "رقابت زنده", &MainPanelView::realTimeGameButton},
        {"FriendsAndRequestersButton", "دوستان", &MainPanelView::friendsAndRequestersButton},
        {"InvitersButton", "دعوتی‌ها", &MainPanelView::invitersButton},
        {"NewsButton", "صندوق", &MainPanelView::newsButton},
        {"EventButton", "رویداد", &MainPanelView::eventButton},
        {"VideoButton", "ویدیو", &MainPanelView::videoButton},
        {"TopQustionDesignersButton", "طراحان برتر", &MainPanelView::topQustionDesignersButton},
        {"ShareButton", "اشتراک", &MainPanelView::shareButton},
        {"NewsDialogButton", "اخبار", &MainPanelView::newsDialogButton},
    };
    Button* made[std::size(entries)] = {};
    ButtonStyle feature = Styles::secondaryButton;
    feature.fontSize = FontSize::caption;
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        const float x = 345.0f - static_cast<float>(i % 4) * 230.0f;
        const float y = 70.0f - static_cast<float>(i / 4) * 115.0f;
        made[i] = MakeButton(entries[i].name, card, entries[i].caption, feature);
        PlaceAt(*made[i]->gameObject(), {x, y}, {210, 96});
    }
    auto* table = MakeButton("TableSelectionButton", card, "رقابت جدید", Styles::primaryButton);
    PlaceAt(*table->gameObject(), {115, -285}, {670, Size::buttonHeight});
    auto* review = MakeButton("ReviewButton", card, "امتیاز", feature);
    PlaceAt(*review->gameObject(), {-345, -285}, {210, 96});

    auto* badge = MakePanel("UnreadNewsCounter", made[6]->gameObject(), Palette::danger, Radius::pill);
    PlaceAt(*badge, {-85, 40}, {48, 48});
    auto* counter = badge->AddComponent<Core::Views::Counter>();
    counter->valueText = MakeLabel("Value", badge, "0", FontSize::caption, Palette::onPrimary,
                                   Platform::UI::TextAlignment::Center);

    auto* view = root->AddComponent<MainPanelView>();
    for (std::size_t i = 0; i < std::size(entries); ++i) view->*(entries[i].field) = made[i];
    view->tableSelectionButton = table;
    view->reviewButton = review;
    view->coinButton = coins;
    view->coinsText = coinsText;
    view->userInfoView = info;
    view->unreadNewsCounter = counter;
    view->eventButton->SetInteractable(false);
    root->SetActive(true);
    return root;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameMenu::Scroller
