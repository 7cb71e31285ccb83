#pragma once

// The names the home shell's tables give pages. The shell sits below the pages
// it shows (they include it), so it names them here rather than through their
// classes; each constant equals its class's own `pageName` (PALQUIN_PAGE_NAME),
// which the page-name test checks for every class that exists. A page not built
// yet keeps its constant here until its class lands with the same name.
//
//   if (TopPageName(*root) == PageNames::GameMenuUI) ...
//
// Main thread only.

#include <string_view>

namespace Palquin::Core::Page {
class IPage;
}

namespace Palquin::Presentation::HomePage {

namespace PageNames {

// Tab roots.
inline constexpr std::string_view ShopUI = "ShopUI";
inline constexpr std::string_view StatisticsUI = "StatisticsUI";
inline constexpr std::string_view HomeUI = "HomeUI";
inline constexpr std::string_view SettingsUI = "SettingsUI";
inline constexpr std::string_view GroupContainerUI = "GroupContainerUI";

// Pages of the home tab.
inline constexpr std::string_view GameMenuUI = "GameMenuUI";
inline constexpr std::string_view GameStatusUI = "GameStatusUI";
inline constexpr std::string_view GameChatUI = "GameChatUI";
inline constexpr std::string_view GetReadyUI = "GetReadyUI";
inline constexpr std::string_view GameRewardUI = "GameRewardUI";
inline constexpr std::string_view QuestionUI = "QuestionUI";
inline constexpr std::string_view AvatarShopUI = "AvatarShopUI";
inline constexpr std::string_view SelectGameCategoryUI = "SelectGameCategoryUI";
inline constexpr std::string_view ChangeDisplayNameUI = "ChangeDisplayNameUI";
inline constexpr std::string_view LeagueUI = "LeagueUI";
inline constexpr std::string_view InvitersUI = "InvitersUI";
inline constexpr std::string_view RecordGameLeagueUI = "RecordGameLeagueUI";
inline constexpr std::string_view VideoUICategorySelection = "VideoUICategorySelection";
inline constexpr std::string_view VideoUISubCategorySelection = "VideoUISubCategorySelection";
inline constexpr std::string_view VideoUI = "VideoUI";
inline constexpr std::string_view EventPageUI = "EventPageUI";
inline constexpr std::string_view RecordGameSubjectSelectionUI = "RecordGameSubjectSelectionUI";
inline constexpr std::string_view InboxUI = "InboxUI";
inline constexpr std::string_view RankingUI = "RankingUI";
inline constexpr std::string_view RecordGameUI = "RecordGameUI";
inline constexpr std::string_view ReadyRecordGameUI = "ReadyRecordGameUI";
inline constexpr std::string_view RecordGameGameplayUI = "RecordGameGameplayUI";
inline constexpr std::string_view TopQuestionDesignersUI = "TopQuestionDesignersUI";
inline constexpr std::string_view WebViewUI = "WebViewUI";
inline constexpr std::string_view FriendsAndRequestersUI = "FriendsAndRequestersUI";
inline constexpr std::string_view RealtimeMiniGameChallengeTypeUI = "RealtimeMiniGameChallengeTypeUI";
inline constexpr std::string_view RealtimeMiniGameChallengeSearchUI = "RealtimeMiniGameChallengeSearchUI";
inline constexpr std::string_view RealtimeMiniGameChallengeRewardUI = "RealtimeMiniGameChallengeRewardUI";
inline constexpr std::string_view RealtimeCompetitionUI = "RealtimeCompetitionUI";

// Pages of the groups tab.
inline constexpr std::string_view GroupProfileUI = "GroupProfileUI";
inline constexpr std::string_view GroupEditorUI = "GroupEditorUI";
inline constexpr std::string_view GroupGameUI = "GroupGameUI";
inline constexpr std::string_view GroupGameStatusUI = "GroupGameStatusUI";
inline constexpr std::string_view GroupGameHistoryUI = "GroupGameHistoryUI";

}  // namespace PageNames

// The declared name of the top page of `root`'s stack; empty without one.
std::string_view TopPageName(const Core::Page::IPage& root);

}  // namespace Palquin::Presentation::HomePage
