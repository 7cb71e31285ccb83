#include "Presentation/HomePage/Header/HeaderStateUpdater.h"

#include <initializer_list>
#include <string_view>

#include "Core/Page/Page.h"
#include "Core/Page/PageStack.h"
#include "Core/Views/BottomNavigations/BottomNavigation.h"
#include "Presentation/HomePage/HomePageUI.h"
#include "Presentation/HomePage/PageTypeName.h"

namespace Palquin::Presentation::HomePage::Header {

namespace {
using Action = HeaderDecision::Action;
using V = HeaderButtonVisibility;

HeaderDecision Show(V buttons) { return {Action::Show, buttons}; }
HeaderDecision Hide() { return {Action::Hide, std::nullopt}; }

bool OneOf(const std::string& name, std::initializer_list<std::string_view> names) {
    for (auto n : names)
        if (name == n) return true;
    return false;
}

HeaderDecision QuestionRule(std::optional<QuestionViewMode> mode) {
    return mode == QuestionViewMode::View ? Show(V::Back) : Hide();
}

HeaderDecision HomeTab(const std::string& top, int depth, std::optional<QuestionViewMode> mode) {
    if (top == "GameMenuUI") return Hide();
    if (top == "GameStatusUI") return Show(V::Back | V::Help);
    if (top == "GameChatUI") return Show(V::Back);
    if (OneOf(top, {"GetReadyUI", "GameRewardUI", "RealtimeMiniGameChallengeRewardUI"})) return Hide();
    if (top == "QuestionUI") return QuestionRule(mode);
    if (OneOf(top, {"AvatarShopUI", "SelectGameCategoryUI", "ChangeDisplayNameUI"})) return Show(V::Coins | V::Back);
    if (OneOf(top, {"LeagueUI", "InvitersUI"})) return Show(V::Back | V::Help);
    if (top == "RecordGameLeagueUI") return Show(V::Back);
    if (OneOf(top, {"VideoUICategorySelection", "VideoUISubCategorySelection", "VideoUI"}))
        return Show(V::Coins | V::Back);
    if (OneOf(top, {"EventPageUI", "RecordGameSubjectSelectionUI", "InboxUI", "RankingUI", "RecordGameUI",
                    "ReadyRecordGameUI"}))
        return Show(V::Back);
    if (top == "RecordGameGameplayUI") return {Action::Hide, V::None};
    if (OneOf(top, {"TopQuestionDesignersUI", "WebViewUI", "FriendsAndRequestersUI"})) return Show(V::Back);
    if (top == "RealtimeMiniGameChallengeTypeUI") return Show(V::Coins | V::Back | V::Help);
    if (OneOf(top, {"RealtimeMiniGameChallengeSearchUI", "RealtimeCompetitionUI"})) return Hide();
    return Show(depth <= 2 ? V::AllExceptBack : V::AllExceptHelp);
}

HeaderDecision GroupsTab(const std::string& top, std::optional<QuestionViewMode> mode) {
    if (OneOf(top, {"GroupProfileUI", "GroupEditorUI"})) return Show(V::Back);
    if (OneOf(top, {"GroupGameUI", "GroupGameStatusUI", "GroupGameHistoryUI"})) return Show(V::Back | V::Help);
    if (top == "QuestionUI") return QuestionRule(mode);
    return Hide();
}
}  // namespace

HeaderDecision HeaderStateUpdater::Decide(const std::string& root, const std::string& top, int depth,
                                          std::optional<QuestionViewMode> questionMode) {
    if (root == "ShopUI") return Show(V::Coins);
    if (root == "StatisticsUI") return Hide();
    if (root == "HomeUI") return HomeTab(top, depth, questionMode);
    if (root == "GroupContainerUI") return GroupsTab(top, questionMode);
    if (root == "SettingsUI") return depth < 2 ? Hide() : Show(V::Back);
    return {};
}

void HeaderStateUpdater::OnEnable() {
    subscriptions_.push_back(Core::Page::Page::onEachPageOpened().Subscribe([this](Core::Page::Page*) { UpdateState(); }));
    subscriptions_.push_back(Core::Page::Page::onEachPageClosed().Subscribe([this](Core::Page::Page*) { UpdateState(); }));
    auto* home = HomePageUI::instance();
    if (home && home->bottomNavigation)
        subscriptions_.push_back(home->bottomNavigation->onSelect.Subscribe([this](bool initial, bool) {
            if (!initial) UpdateState();
        }));
}

void HeaderStateUpdater::OnDisable() { subscriptions_.clear(); }

void HeaderStateUpdater::UpdateState() {
    auto* home = HomePageUI::instance();
    if (!home || !home->header) return;
    auto* root = home->GetActiveRootPage();
    if (!root) return;
    auto* stack = root->stack();
    std::optional<QuestionViewMode> mode;
    if (stack && stack->depth() > 0)
        if (auto* question = dynamic_cast<const IQuestionPage*>(stack->Peek())) mode = question->viewMode();
    const auto decision =
        Decide(PageTypeName(*root), TopPageTypeName(*root), stack ? stack->depth() : 0, mode);
    auto& header = *home->header;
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

}  // namespace Palquin::Presentation::HomePage::Header
