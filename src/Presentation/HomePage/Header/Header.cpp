#include "Presentation/HomePage/Header/Header.h"

#include <string>

#include "Core/Dialogs/BalloonBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Header/HeaderMotion.h"
#include "Services/ILevelService.h"

namespace Palquin::Presentation::HomePage::Header {

using Platform::Engine::Weak;

void HeaderButton::Awake() {
    if (!iconImage && button && button->gameObject()->childCount() > 0)
        iconImage = button->gameObject()->GetChild(0)->GetComponent<Platform::UI::Graphic>();
    Weak<HeaderButton> self(this);
    if (button) clicks_.push_back(button->onClick.AddListener([self] {
        if (auto* b = self.Get()) b->onClick.Raise();
    }));
    if (addButton) clicks_.push_back(addButton->onClick.AddListener([self] {
        if (auto* b = self.Get()) b->onAddClick.Raise();
    }));
}

void Header::InjectServices(Services::IAccountService& accountService, Services::ILevelService& levelService) {
    _accountService = &accountService;
    _levelService = &levelService;
}

std::optional<std::string> Header::level() const {
    if (!levelText) return std::nullopt;
    return levelText->text();
}

void Header::level(const std::string& value) {
    if (levelText) levelText->SetText(value);
}

void Header::Start() {
    motion_ = GetComponent<HeaderMotion>();
    if (motion_) {
        Weak<Header> self(this);
        motion_->onEnd = [self] {
            if (auto* h = self.Get()) h->OnEndTransition();
        };
    }
    Core::Dialogs::DialogBoxManager::HandleBackStackOnOpening(coinsBalloonBox.Get());
    if (coinsButton) {
        clicks_.push_back(coinsButton->onClick.Subscribe([this] { onCoinsButtonClick.Raise(); }));
        // The "add" beside the amount asks for the coin shop; the shell may refuse (a tutorial plays).
        clicks_.push_back(coinsButton->onAddClick.Subscribe([this] { CoinsButton_OnAddClick(); }));
    }
    if (backButton) clicks_.push_back(backButton->onClick.AddListener([this] { BackButton_OnClick(); }));
    if (helpButton) clicks_.push_back(helpButton->onClick.AddListener([this] { HelpButton_OnClick(); }));
    if (_accountService)
        dataChanged_ = _accountService->dataChanged.Subscribe([this](Services::AccountPtr, Services::AccountPtr) {
            AccountDataChanged();
        });
    RebindAccountDataEvents();
    Refresh();
}

void Header::OnDestroy() {
    coinsChanged_.Reset();
    experienceChanged_.Reset();
    dataChanged_.Reset();
    clicks_.clear();
}

void Header::Refresh() {
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!data) return;
    if (coinsButton && coinsButton->amountText) coinsButton->amountText->SetText(std::to_string(data->coins()));
    if (xpButton) {
        const std::int32_t capacity = _levelService ? _levelService->GetExperienceCapacity(data->level()) : 0;
        // An unknown level has no capacity: an empty bar rather than a division by zero.
        xpButton->SetAmount(capacity > 0 ? static_cast<float>(data->experience()) / static_cast<float>(capacity) : 0.0f);
    }
    level(std::to_string(data->level()));
}

void Header::RebindAccountDataEvents() {
    auto* data = _accountService ? _accountService->data() : nullptr;
    if (!data) return;
    coinsChanged_ = data->coinsChanged.Subscribe([this](std::int32_t, std::int32_t) { Refresh(); });
    experienceChanged_ = data->experienceChanged.Subscribe([this](std::int32_t, std::int32_t) { Refresh(); });
}

void Header::AccountDataChanged() {
    RebindAccountDataEvents();
    Refresh();
}

void Header::SetButtonsVisibility(HeaderButtonVisibility flags) {
    if (coinsButton) coinsButton->gameObject()->SetActive(HasFlag(flags, HeaderButtonVisibility::Coins));
    if (backButton) backButton->gameObject()->SetActive(HasFlag(flags, HeaderButtonVisibility::Back));
    if (helpButton) helpButton->gameObject()->SetActive(HasFlag(flags, HeaderButtonVisibility::Help));
    if (xpButton) xpButton->gameObject()->SetActive(HasFlag(flags, HeaderButtonVisibility::XP));
}

void Header::SetVisibility(bool value) {
    if (isVisible_ == value) return;
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    isVisible_ = value;
    if (value && canvasGroup) canvasGroup->alpha = 1;
    if (motion_) motion_->PlayVisibilityMotion();
    else OnEndTransition();
}

void Header::OnEndTransition() {
    if (!canvasGroup) return;
    canvasGroup->alpha = isVisible_ ? 1.0f : 0.0f;
    canvasGroup->blocksRaycasts = isVisible_;
}

void Header::OpenHelpBalloonBox(const std::string& title, const std::string& message) {
    if (auto* balloon = helpBalloonBox.Get()) balloon->Open(message, title);
}

void Header::OpenCoinsBalloonBox() {
    if (auto* balloon = coinsBalloonBox.Get()) balloon->Open();
}

}  // namespace Palquin::Presentation::HomePage::Header
