#include "Presentation/HomePage/Dialogs/DailyRewardDialog/DailyRewardDialogBox.h"

#include <fmt/format.h>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ShineEffect.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/ServiceRunners/RetryOrQuit.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IDailyRewardsService.h"

namespace Palquin::Presentation::HomePage::Dialogs {

using Platform::Engine::GameObject;
using Platform::Engine::Weak;
namespace Strings = Texts::Strings;

// ---- one step

void DailyRewardView::Awake() { shine_ = GetComponent<Platform::UI::ShineEffect>(); }

void DailyRewardView::Set(const Services::Models::Startup::DailyRewardServiceModel& reward, bool highlight) {
    highlighted_ = highlight;
    if (reward.coins) {
        for (const auto& c : categories) {
            if (c.category != DailyRewardCategory::Coin) continue;
            if (rewardText) rewardText->SetText(fmt::format(fmt::runtime(c.unitName), *reward.coins));
            break;
        }
        if (singleIconImage) singleIconImage->gameObject()->SetActive(true);
        if (compositeIconContainer) compositeIconContainer->SetActive(false);
    }
    const auto& state = highlight ? highlightViewState : normalViewState;
    if (backgroundImage) backgroundImage->color = state.backgroundColor;
    if (singleIconImage) singleIconImage->color = state.iconColor;
    if (!shine_) shine_ = GetComponent<Platform::UI::ShineEffect>();
    if (shine_) {
        // The dialog may be filled before it shows: the shine starts when it does.
        shine_->playOnEnable = highlight;
        if (highlight) shine_->Play();
        else shine_->Stop();
    }
}

// ---- the dialog

void DailyRewardDialogBox::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                          Services::IAccountService& accountService,
                                          Services::IDailyRewardsService& dailyRewardsService,
                                          Applications::IApplicationService& applicationService) {
    _serviceRunner = &serviceRunner;
    _accountService = &accountService;
    _dailyRewardsService = &dailyRewardsService;
    _applicationService = &applicationService;
}

void DailyRewardDialogBox::OnCreate() {
    DialogBox::OnCreate();
    Weak<DailyRewardDialogBox> self(this);
    for (auto* b : {claimButton, closeButton}) {
        if (!b) continue;
        Keep(b->onClick.AddListener([self, b = Weak<Platform::UI::Button>(b)] {
            if (auto* box = self.Get()) box->OnButtonClick(b.Get());
        }));
    }
}

Core::Dialogs::DialogBox* DailyRewardDialogBox::Open() {
    const auto rewards = _dailyRewardsService ? _dailyRewardsService->rewards() : std::nullopt;
    const auto day = _dailyRewardsService ? _dailyRewardsService->day() : std::nullopt;
    // A ladder shorter than the template's views leaves the extra views out.
    for (std::size_t i = 0; i < dailyRewardViews.size(); ++i) {
        auto* view = dailyRewardViews[i];
        if (!view) continue;
        const bool has = rewards && i < rewards->size();
        view->gameObject()->SetActive(has);
        if (has) view->Set((*rewards)[i], day && *day == static_cast<std::int32_t>(i + 1));
    }
    SetTitle(title);
    return DialogBox::Open();
}

void DailyRewardDialogBox::OnButtonClick(Platform::UI::Button* sender) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(Strings::AudioClick);
    if (sender && sender == claimButton) {
        selectedButton_ = BTN_CLAIM;
        Claim();
        return;
    }
    selectedButton_ = BTN_NONE;
    if (sender && sender == closeButton) Close();
}

void DailyRewardDialogBox::Claim() {
    if (!_serviceRunner || !_dailyRewardsService) return;
    using Response = Services::Infrastructure::ServiceResponse<>;
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false, [this](auto callback) { return _dailyRewardsService->Claim(std::move(callback)); },
        [self = Weak<DailyRewardDialogBox>(this)](const Response& r) {
            auto* box = self.Get();
            if (!box || r.isHandled) return;
            if (r.isSucceeded) {
                const auto reward = box->_dailyRewardsService->GetCurrentDailyReward();
                auto* data = box->_accountService ? box->_accountService->data() : nullptr;
                if (reward && reward->coins && data) data->coins(data->coins() + *reward->coins);
                box->Close();
                return;
            }
            if (r.resultCode == Services::Infrastructure::ApiResultCode::NotFound) {
                // The day is over: nothing is left to claim, so the ladder goes too.
                box->_serviceRunner->Prompt(timeIsUp, ServiceRunners::RetryMode::NoRetry, Core::Dialogs::MessageType::Error);
                box->Close();
                return;
            }
            ServiceRunners::PromptRetryOrQuit(*box->_serviceRunner, r, box->_applicationService, [self] {
                if (auto* again = self.Get()) again->Claim();
            });
        });
}

namespace {

using namespace Theme;
constexpr int kViews = 7;

GameObject* BuildTemplate(GameObject* parent) {
    auto* root = GameObject::Create(DailyRewardDialogBox::templateName, parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::dim;
    const float viewSize = (Size::dialogWidth - 2 * Spacing::medium - 3 * Spacing::small) / 4;
    const float formHeight = Size::buttonHeight + 2 * viewSize + Size::buttonHeight * 2 + 5 * Spacing::medium;
    auto* form = MakeCard("Form", root);
    PlaceAt(*form, {0, 0}, {Size::dialogWidth, formHeight});
    auto* heading = MakeLabel("Title", form, "", Styles::titleText);
    heading->SetAlignment(Platform::UI::TextAlignment::Center);
    PlaceTop(*heading->gameObject(), Size::buttonHeight, Spacing::medium);

    auto* box = root->AddComponent<DailyRewardDialogBox>();
    box->titleText = heading;
    // Seven steps in two rows, right to left: four, then three.
    for (int i = 0; i < kViews; ++i) {
        const int row = i / 4, column = i % 4;
        const float x = Size::dialogWidth / 2 - Spacing::medium - viewSize / 2 - column * (viewSize + Spacing::small);
        const float y = formHeight / 2 - Size::buttonHeight - Spacing::medium - viewSize / 2 - row * (viewSize + Spacing::small);
        auto* step = MakePanel("DailyRewardView-" + std::to_string(i), form, Palette::secondary, Radius::medium);
        PlaceAt(*step, {x, y}, {viewSize, viewSize});
        auto* view = step->AddComponent<DailyRewardView>();
        step->AddComponent<Platform::UI::ShineEffect>()->loop = true;
        view->backgroundImage = step->GetComponent<Platform::UI::Image>();
        view->dayText = MakeLabel("Day", step, "روز " + std::to_string(i + 1), FontSize::caption, Palette::text,
                                  Platform::UI::TextAlignment::Center);
        PlaceTop(*view->dayText->gameObject(), FontSize::title, Spacing::tiny);
        auto* icon = Theme::Sprites::MakePicture("Icon", step, "Coin")->gameObject();
        PlaceAt(*icon, {0, 0}, {Size::icon / 2, Size::icon / 2});
        view->singleIconImage = icon->GetComponent<Platform::UI::Image>();
        view->rewardText = MakeLabel("Reward", step, "", FontSize::caption, Palette::text,
                                     Platform::UI::TextAlignment::Center);
        PlaceBottom(*view->rewardText->gameObject(), FontSize::title, Spacing::tiny);
        view->categories = {{DailyRewardCategory::Coin, "{0} سکه"}};
        view->normalViewState = {Palette::secondary, Palette::text, Color::white()};  // the coin in its own colours
        view->highlightViewState = {Palette::ownRow, Palette::text, Color::white()};
        box->dailyRewardViews.push_back(view);
    }
    box->claimButton = MakeButtonFromBottom("Claim", form, "دریافت جایزه", Styles::primaryButton,
                                            Size::buttonHeight + 2 * Spacing::medium);
    box->closeButton = MakeButtonFromBottom("Close", form, "بستن", Styles::secondaryButton, Spacing::medium);
    return root;
}

}  // namespace

void DailyRewardDialogBox::Register(Core::Dialogs::DialogBoxManager& manager) {
    manager.AddTemplate(templateName, BuildTemplate);
}

}  // namespace Palquin::Presentation::HomePage::Dialogs
