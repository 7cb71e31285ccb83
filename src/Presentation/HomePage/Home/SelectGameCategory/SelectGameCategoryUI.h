#pragma once

// The round's category choice: the offered categories dealt on cards, a
// renewal of the offer for coins, and the question tutorial. The match page
// opens it for the round it is about to play and hears the choice through
// `onCategorySelected`; storing and sending the choice is the match page's.
//
//   selectGameCategoryUI->Open(gameStatusUI, game, round);
//   selectGameCategoryUI->onCategorySelected = [this](const Category& c) { ... };
//
// While `IsAnimating` or `IsRenewing` is set the page refuses to close. An
// offer with more categories than there are cards shows as many as fit.
// Main thread only.

#include <functional>
#include <optional>
#include <vector>

#include "Core/Page/Page.h"
#include "Domain/Enums/Category.h"
#include "Platform/Engine/Messages.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/HomePage/Home/SelectGameCategory/CategoryCard.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IAccountService.h"
#include "Services/IGameHelperService.h"
#include "Services/IStartupService.h"

namespace Palquin::Platform::Animation {
class Animator;
}
namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::SelectGameCategory {

class SelectGameCategoryUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(SelectGameCategoryUI)
    std::vector<CategoryCard*> categoryCards;
    std::function<void(const Domain::Enums::Category&)> onCategorySelected;
    // Opens the question page in tutorial mode over this page; set by whoever builds that page.
    std::function<void(Core::Page::IPage* parent)> openQuestionTutorial;
    Platform::UI::Button* renewButton = nullptr;
    Platform::UI::Button* helpButton = nullptr;
    Platform::UI::Text* renewPriceText = nullptr;
    bool IsAnimating = false;
    bool IsRenewing = false;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGameHelperService& gameHelperService,
                        Services::IAccountService& accountService, Services::IStartupService& startupService,
                        Applications::IApplicationService& applicationService);

    void Open(Core::Page::IPage* parent, Services::GamePtr game, const Domain::Games::GameRound& round);
    void OnOpen(bool initial) override;

    // Throws std::invalid_argument when the round's category is already chosen.
    void UpdateCategoryCards();
    void UpdateRenewButton();
    // Throws std::logic_error "Insufficient amount of coins" below the price.
    void RenewButton_OnClick();
    void OnCategorySelected(const Domain::Enums::Category& category);
    void OnCategoryHelpSelected();
    void OnAnimationEvent_EndShow();
    void OnAnimationEvent_EndHide();

    const Services::GamePtr& game() const { return _game; }
    static void DeclareMessages(Platform::Engine::MessageTable& t);
    static SelectGameCategoryUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void CloseQuery() override;
    void OnClose() override;

private:
    Domain::Games::GameRound* round() const;
    std::int32_t price() const;
    void Renew();

    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGameHelperService* _gameHelperService = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IStartupService* _startupService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    Platform::Animation::Animator* _animator = nullptr;
    Services::GamePtr _game;
    std::optional<std::int32_t> roundNumber_;  // the round is found again in the match, which may be remapped
    std::vector<Platform::Engine::Subscription> clicks_;
};

}  // namespace Palquin::Presentation::HomePage::Home::SelectGameCategory
