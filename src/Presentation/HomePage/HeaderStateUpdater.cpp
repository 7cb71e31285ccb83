#include "Presentation/HomePage/HeaderStateUpdater.h"

#include <initializer_list>
#include <string_view>

#include "Core/Page/Page.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/PageNames.h"

namespace Palquin::Presentation::HomePage {

namespace {
using Action = HeaderDecision::Action;
using V = Header::HeaderButtonVisibility;
namespace N = PageNames;

HeaderDecision Show(V buttons) { return {Action::Show, buttons}; }
HeaderDecision Hide() { return {Action::Hide, std::nullopt}; }

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (name == n) return true;
    return false;
}

HeaderDecision QuestionRule(std::optional<QuestionViewMode> mode) {
    return mode == QuestionViewMode::View ? Show(V::Back) : Hide();
}

HeaderDecision HomeTab(std::string_view top, int depth, std::optional<QuestionViewMode> mode) {
    if (top == N::GameMenuUI) return Hide();
    if (top == N::GameStatusUI) return Show(V::Back | V::Help);
    if (top == N::GameChatUI) return Show(V::Back);
    if (OneOf(top, {N::GetReadyUI, N::GameRewardUI, N::RealtimeMiniGameChallengeRewardUI})) return Hide();
    if (top == N::QuestionUI) return QuestionRule(mode);
    if (OneOf(top, {N::AvatarShopUI, N::SelectGameCategoryUI, N::ChangeDisplayNameUI})) return Show(V::Coins | V::Back);
    if (OneOf(top, {N::LeagueUI, N::InvitersUI})) return Show(V::Back | V::Help);
    if (top == N::RecordGameLeagueUI) return Show(V::Back);
    if (OneOf(top, {N::VideoUICategorySelection, N::VideoUISubCategorySelection, N::VideoUI}))
        return Show(V::Coins | V::Back);
    if (OneOf(top, {N::EventPageUI, N::RecordGameSubjectSelectionUI, N::InboxUI, N::RankingUI, N::RecordGameUI,
                    N::ReadyRecordGameUI}))
        return Show(V::Back);
    if (top == N::RecordGameGameplayUI) return {Action::Hide, V::None};
    if (OneOf(top, {N::TopQuestionDesignersUI, N::WebViewUI, N::FriendsAndRequestersUI})) return Show(V::Back);
    if (top == N::RealtimeMiniGameChallengeTypeUI) return Show(V::Coins | V::Back | V::Help);
    if (OneOf(top, {N::RealtimeMiniGameChallengeSearchUI, N::RealtimeCompetitionUI})) return Hide();
    return Show(depth <= 2 ? V::AllExceptBack : V::AllExceptHelp);
}

HeaderDecision GroupsTab(std::string_view top, std::optional<QuestionViewMode> mode) {
    if (OneOf(top, {N::GroupProfileUI, N::GroupEditorUI})) return Show(V::Back);
    if (OneOf(top, {N::GroupGameUI, N::GroupGameStatusUI, N::GroupGameHistoryUI})) return Show(V::Back | V::Help);
    if (top == N::QuestionUI) return QuestionRule(mode);
    return Hide();
}
}  // namespace

HeaderDecision HeaderStateUpdater::Decide(std::string_view root, std::string_view top, int depth,
                                          std::optional<QuestionViewMode> questionMode) {
    if (root == N::ShopUI) return Show(V::Coins);
    if (root == N::StatisticsUI) return Hide();
    if (root == N::HomeUI) return HomeTab(top, depth, questionMode);
    if (root == N::GroupContainerUI) return GroupsTab(top, questionMode);
    if (root == N::SettingsUI) return depth < 2 ? Hide() : Show(V::Back);
    return {};
}

void HeaderStateUpdater::OnEnable() {
    subscriptions_.push_back(Core::Page::Page::onEachPageOpened().Subscribe([this](Core::Page::Page*) { UpdateState(); }));
    subscriptions_.push_back(Core::Page::Page::onEachPageClosed().Subscribe([this](Core::Page::Page*) { UpdateState(); }));
    auto* home = HomePageUI::instance();
    if (home && home->bottomNavigation())
        subscriptions_.push_back(home->bottomNavigation()->onSelect.Subscribe([this](bool initial, bool) {
            if (!initial) UpdateState();
        }));
}

void HeaderStateUpdater::OnDisable() { subscriptions_.clear(); }

void HeaderStateUpdater::UpdateState() {
    auto* home = HomePageUI::instance();
    if (!home || !home->header()) return;
    auto* root = home->GetActiveRootPage();
    if (!root) return;
    auto* stack = root->stack();
    std::optional<QuestionViewMode> mode;
    if (stack && stack->depth() > 0)
        if (auto* question = dynamic_cast<const IQuestionPage*>(stack->Peek())) mode = question->viewMode();
    const auto decision =
        Decide(root->GetPageName(), TopPageName(*root), stack ? stack->depth() : 0, mode);
    auto& header = *home->header();
    switch (decision.action) {
        case HeaderDecision::Action::Nothing:
            break;
        case HeaderDecision::Action::Show:
            header.SetButtonsVisibility(*decision.buttons);
            header.SetVisibility(true);
            break;
        case HeaderDecision::Action::Hide:
            if (decision.buttons) header.SetButtonsVisibility(*decision.buttons);
            header.SetVisibility(false);
            break;
    }
}

}  // namespace Palquin::Presentation::HomePage
