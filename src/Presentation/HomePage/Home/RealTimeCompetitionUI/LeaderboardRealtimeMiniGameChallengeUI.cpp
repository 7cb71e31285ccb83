/*
 * Shows the standings between mini-games and counts down the time left. SetData keeps a copy of
 * the model, turns its users into rows, and then either runs the end action or starts the
 * countdown. Update lowers the same timer on each frame, and Timer rewrites the text. MyRank and
 * AreYouWin read the kept copy, so they answer for the latest SetData.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/LeaderboardRealtimeMiniGameChallengeUI.h"

#include <cmath>

#include <fmt/format.h>

#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/Text.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/DetailsRealtimeMiniGameChallengeItemView.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/QuestionCompetition.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/UsersRealtimeMiniGameChallenge.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Engine::GameObject;

void LeaderboardRealtimeMiniGameChallengeUI::SetData(const Model& data, std::function<void()> onFinished) {
    _data = data;
    std::vector<UsersRealtimeMiniGameChallenge::Row> rows;
    rows.reserve(data.users.size());
    for (std::size_t i = 0; i < data.users.size(); ++i) {
        const auto& user = data.users[i];
        UsersRealtimeMiniGameChallenge::Row row;
        row.avatar = user.avatar;
        row.displayName = user.displayName;
        row.level = user.level;
        row.totalRemaningTimeInSeconds = user.totalRemainingTimeInSeconds;
        row.rightAnsweredCount = user.rightAnsweredCount;
        row.points = user.points;
        row.userId = user.userId;
        // The rank is the position in the message, so index 0 becomes rank 1. Nothing is sorted by
        // points here.
        row.rank = static_cast<std::int32_t>(i) + 1;
        // The same state is given to each row; it is not read from the message.
        row.state = Domain::Enums::InformativeGameState::Playing;
        rows.push_back(std::move(row));
    }
    if (usersInformativeChallenge) usersInformativeChallenge->SetData(std::move(rows));
    if (questionCompetition) questionCompetition->Set(data.nextminiGameIndex, data.totalminiGameCount);
    // Both conditions are needed. With the games finished but 5 seconds left, the countdown runs
    // with the result text, and reaching zero calls nothing because onFinished is not stored; a
    // later SetData with zero time has to end the match. The action runs inside this call, after
    // _data is set, so it can already use AreYouWin.
    if (data.miniGamesFinished && data.leaderboardTimeInSeconds == 0) {
        // A countdown of an earlier message still running goes on, now under the result text.
        if (onFinished) onFinished();
        if (timerText) timerText->SetText("");
        return;
    }
    if (timerContainer) timerContainer->SetActive(true);
    // Has to come after _data is assigned, because Timer picks its wording from miniGamesFinished.
    Timer(data.leaderboardTimeInSeconds);
}

void LeaderboardRealtimeMiniGameChallengeUI::Timer(float value) {
    // NaN counts as nothing left.
    _timer = value > 0 ? value : 0;
    if (!timerText) return;
    // With the default rounding mode 2.5 shows 2 and 3.5 shows 4; 0.4 already shows 0 while the
    // timer still runs.
    const auto shown = static_cast<long long>(std::nearbyint(_timer));  // halves to even
    // The format is chosen at run time, so fmt cannot check it when compiling. Both strings must
    // stay valid for one integer argument, or formatting throws.
    timerText->SetText(fmt::format(fmt::runtime(_data.miniGamesFinished ? resultFormat : waitingFormat), shown));
}

// Restarts the countdown without touching _data, so the wording stays that of the last standings.
void LeaderboardRealtimeMiniGameChallengeUI::StartTimer(float value) {
    ResetValues();
    Timer(value);
}

// Only shows the container again; the seconds left are kept.
void LeaderboardRealtimeMiniGameChallengeUI::ResetValues() {
    if (timerContainer) timerContainer->SetActive(true);
}

void LeaderboardRealtimeMiniGameChallengeUI::Update() {
    // The step that reaches zero still writes its text, then the writing stops. Without the check,
    // a text cleared by SetData would be overwritten on the next frame.
    if (_timer > 0) Timer(_timer - Platform::Engine::Time::deltaTime());
}

std::int32_t LeaderboardRealtimeMiniGameChallengeUI::MyRank() const {
    if (!_accountService) return -1;
    const auto me = _accountService->userId();
    for (std::size_t i = 0; i < _data.users.size(); ++i) {
        if (_data.users[i].userId == me) return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::optional<bool> LeaderboardRealtimeMiniGameChallengeUI::AreYouWin() const {
    const auto rank = MyRank();
    if (rank < 0) return std::nullopt;
    // Tested before the number of players, so a player alone in the standings also counts as the
    // winner.
    if (rank == 0) return true;
    // The own row exists and is not first here, so of two rows it is the second. Second of three
    // gives no result.
    if (_data.users.size() == 2) return false;
    return std::nullopt;
}

LeaderboardRealtimeMiniGameChallengeUI* LeaderboardRealtimeMiniGameChallengeUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("Leaderboard", parent);

    // A running offset from the top: each block is placed at it, then its height and a gap are
    // added, so a new block pushes down those after it.
    float top = MiniGames::MiniGameStyle::timerTop;
    auto* title = MakeLabel("Title", root, "جدول رقابت", FontSize::headline, Palette::text,
                            Platform::UI::TextAlignment::Center);
    title->style.fontStyle = Platform::UI::FontStyleBold;
    MiniGames::MiniGameStyle::PlaceFromTop(title->gameObject(), top, {1000, 100});
    top += 100 + Spacing::small;

    auto* timer = MakePanel("Timer", root, Palette::header, Radius::medium);
    MiniGames::MiniGameStyle::PlaceFromTop(timer, top, {700, 170});
    auto* timerText = MakeLabel("Text", timer, "", FontSize::title, Palette::onHeader,
                                Platform::UI::TextAlignment::Center);
    top += 170 + Spacing::large;

    auto* captions = DetailsRealtimeMiniGameChallengeItemView::BuildCaptions(root);
    MiniGames::MiniGameStyle::PlaceFromTop(captions, top, {DetailsRealtimeMiniGameChallengeItemView::width, 60});
    top += 60 + Spacing::tiny;

    auto* rows = GameObject::Create("Users", root);
    MiniGames::MiniGameStyle::PlaceFromTop(rows, top, {DetailsRealtimeMiniGameChallengeItemView::width, 1200});
    auto* list = UsersRealtimeMiniGameChallenge::Build(rows);

    auto* pips = GameObject::Create("QuestionCompetition", root);
    auto& pipsRt = pips->rectTransform();
    // Anchored to the bottom edge, so the strip does not move with the blocks stacked from the
    // top.
    pipsRt.anchorMin = pipsRt.anchorMax = pipsRt.pivot = {0.5f, 0};
    pipsRt.anchoredPosition = {0, Spacing::large};
    pipsRt.sizeDelta = {1000, 60};
    auto* strip = QuestionCompetition::Build(pips, pipCount);

    // The account service is injected separately; until then MyRank gives -1 and AreYouWin gives
    // none.
    auto* view = root->AddComponent<LeaderboardRealtimeMiniGameChallengeUI>();
    view->usersInformativeChallenge = list;
    view->timerContainer = timer;
    view->timerText = timerText;
    view->questionCompetition = strip;
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
