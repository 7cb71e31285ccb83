#include "Services/GroupGameService.h"

#include "Services/Infrastructure/RemoteCall.h"
#include "Services/Infrastructure/ServerTime.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using namespace Models::GroupGames;
using namespace Models::GroupGames::Users;
using Domain::Enums::Category;
using Domain::Games::Questions::Question;
using WebApi::ApiCallback;
namespace Api = WebApi::Models::GroupGames;

namespace {

bool IsBlank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

template <typename T>
const std::vector<T>& OrEmpty(const WebApi::Models::List<T>& list) {
    static const std::vector<T> empty;
    return list ? *list : empty;
}

// The first and the second group of any match-shaped reply.
template <typename Reply>
std::pair<GroupModel, GroupModel> GroupsOf(const Reply& r) {
    return {GroupModel{r.firstGroupBadge, r.firstGroupTitle, r.firstGroupId, r.firstGroupPoints},
            GroupModel{r.secondGroupBadge, r.secondGroupTitle, r.secondGroupId, r.secondGroupPoints}};
}

std::optional<UserRoundModel> TurnOf(const WebApi::Models::Nested<Api::GroupGameTurnApiModel>& turn) {
    if (!turn) return std::nullopt;
    return UserRoundModel{turn->answeredCount, turn->starCount, turn->finished, turn->userId};
}

ActiveGameUserModel ActiveUserOf(const Api::States::ActiveGameUserApiModel& u) {
    ActiveGameUserModel user;
    user.avatarPartIds = u.avatar;
    user.displayName = u.displayName;
    user.id = u.id;
    user.level = u.level;
    user.playedTime = u.playedTime;
    return user;
}

}  // namespace

GroupGameService::GroupGameService(WebApi::IGroupGameApi& groupGameApi,
                                   IServiceResponseHandler& serviceResponseHandler,
                                   const InternetReachabilityChecker& internetReachabilityChecker,
                                   const IGroupService& groupService, const IAccountService& accountService,
                                   DataAccess::IRepository& repository)
    : groupGameApi_(groupGameApi),
      _serviceResponseHandler(serviceResponseHandler),
      _internetReachabilityChecker(internetReachabilityChecker),
      _groupService(groupService),
      _accountService(accountService),
      _repository(repository) {
    // The first stored row is the one; any others are never read or changed.
    auto rows = _repository.GetAll<Domain::GroupGameAnswerCache>();
    if (!rows->empty()) {
        _groupGameAnswerCache = std::move(rows->front());
    } else {
        // A failed save is logged by the repository; the row still serves this run.
        (void)_repository.Insert(_groupGameAnswerCache);
    }
}

void GroupGameService::Save() { (void)_repository.Update(_groupGameAnswerCache); }

// ---- the answer cache ----------------------------------------------------------------

void GroupGameService::SaveAnswerStartDate() {
    _groupGameAnswerCache.startDate = ServerTime::now();
    Save();
}

void GroupGameService::ClearCache() {
    _groupGameAnswerCache.ClearAnswer();
    _groupGameAnswerCache.questionUniqueKey = std::string();
    _groupGameAnswerCache.hasSubmitted = false;
    Save();
}

void GroupGameService::CheckAnswerCache(const GroupGameServiceOutput& game) {
    const std::int64_t me = _accountService.userId();
    const bool openTurn = std::any_of(game.groupGameRounds.begin(), game.groupGameRounds.end(), [me](const auto& r) {
        return r.teammateRound && r.teammateRound->userId == me && !r.teammateRound->finished;
    });
    auto& cache = _groupGameAnswerCache;
    if ((cache.HasAnswer() || !IsBlank(cache.questionUniqueKey)) && !openTurn) {
        cache.questionUniqueKey = std::string();
        cache.hasSubmitted = false;
        cache.ClearAnswer();
        Save();
    }
    isLatesetQuestionSeenButNotSubmitted_ = openTurn && !cache.hasSubmitted;
}

// ---- matches -------------------------------------------------------------------------

bool GroupGameService::PlayerIsFirst(std::int64_t firstGroupId) const {
    const auto& group = _groupService.currentGroup();
    return group && group->id == firstGroupId;
}

GroupGameServiceOutput GroupGameService::MapGame(const Api::GroupGameApiOutput& r) const {
    GroupGameServiceOutput game;
    for (const auto& c : OrEmpty(r.categories)) game.categories.push_back(CategoryModel{c.id, c.title, c.uniqueName});
    game.id = r.id;
    game.endDate = r.endDate;
    const bool first = PlayerIsFirst(r.firstGroupId);
    auto [firstGroup, secondGroup] = GroupsOf(r);
    game.currentGroup = first ? firstGroup : secondGroup;
    game.opponentGroup = first ? secondGroup : firstGroup;
    for (const auto& round : OrEmpty(r.rounds)) {
        GroupGameRoundServiceModel model;
        model.category = round.category;
        model.id = round.id;
        model.index = round.index;
        model.teammateRound = TurnOf(first ? round.FirstUserTurn : round.SecondUserTurn);
        model.competitorRound = TurnOf(first ? round.SecondUserTurn : round.FirstUserTurn);
        game.groupGameRounds.push_back(std::move(model));
    }
    for (const auto& u : OrEmpty(r.users)) game.groupGameUsers.push_back(UserModel{u.avatar, u.displayName, u.id, u.level});
    game.startDate = r.startDate;
    return game;
}

Routine GroupGameService::GetCurrentGame(Callback<std::optional<GroupGameServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupGameServiceOutput>, Api::GroupGameApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::GroupGameApiOutput> done) { return groupGameApi_.GetCurrentGame(std::move(done)); },
        [this](const Api::GroupGameApiOutput& reply) { return std::optional(MapGame(reply)); },
        [this](const HttpResponse<Api::GroupGameApiOutput>&, const std::optional<GroupGameServiceOutput>& game) {
            if (game) CheckAnswerCache(*game);
        },
        std::move(callback));
}

Routine GroupGameService::GetGameHistory(std::int64_t gameId, Callback<std::optional<GroupGameServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupGameServiceOutput>, Api::GroupGameApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId](ApiCallback<Api::GroupGameApiOutput> done) {
            return groupGameApi_.GetGameHistory(gameId, std::move(done));
        },
        [this](const Api::GroupGameApiOutput& reply) { return std::optional(MapGame(reply)); }, std::move(callback));
}

Routine GroupGameService::GetGameHistories(Callback<std::optional<std::vector<GroupGameHistoryServiceOutput>>> callback) {
    using Reply = std::vector<Api::GroupGameHistoryApiOutput>;
    return RemoteCall<std::optional<std::vector<GroupGameHistoryServiceOutput>>, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Reply> done) { return groupGameApi_.GetGameHistories(std::move(done)); },
        [this](const Reply& rows) {
            std::vector<GroupGameHistoryServiceOutput> histories;
            for (const auto& r : rows) {
                const bool first = PlayerIsFirst(r.firstGroupId);
                auto [firstGroup, secondGroup] = GroupsOf(r);
                histories.push_back(GroupGameHistoryServiceOutput{first ? firstGroup : secondGroup, r.endDate, r.id,
                                                                  first ? secondGroup : firstGroup});
            }
            return std::optional(std::move(histories));
        },
        std::move(callback));
}

Routine GroupGameService::GetGroupState(Callback<std::optional<GroupStateServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupStateServiceOutput>, Api::GroupStateApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<Api::GroupStateApiOutput> done) { return groupGameApi_.GetGroupState(std::move(done)); },
        [this](const Api::GroupStateApiOutput& r) {
            GroupStateServiceOutput state;
            state.state = r.state;
            state.userReadyState = r.userReadyState;
            state.participantNumbers = OrEmpty(r.participantNumbers);
            state.startGameCoins = r.startGameCoins;
            state.gameDurationHours = r.gameDurationHours;
            state.coinRewardForWinning = r.coinRewardForWinning;
            state.coinRewardForTying = r.coinRewardForTying;
            state.coinRewardForLosing = r.coinRewardForLosing;
            if (const auto& active = r.activeGameDetails) {
                ActiveGameDetailsServiceModel details;
                details.startDate = active->startDate;
                const bool first = PlayerIsFirst(active->firstGroupId);
                auto [firstGroup, secondGroup] = GroupsOf(*active);
                details.currentGroup = first ? firstGroup : secondGroup;
                details.opponentGroup = first ? secondGroup : firstGroup;
                // The two player lists stay as the server named them.
                for (const auto& u : OrEmpty(active->users)) details.users.push_back(ActiveUserOf(u));
                for (const auto& u : OrEmpty(active->opponents)) details.opponents.push_back(ActiveUserOf(u));
                state.activeGameDetails = std::move(details);
            }
            if (const auto& last = r.lastFinishedGame) {
                const bool first = PlayerIsFirst(last->firstGroupId);
                auto [firstGroup, secondGroup] = GroupsOf(*last);
                state.lastFinishedGame = GroupGameHistoryServiceOutput{first ? firstGroup : secondGroup, last->endDate,
                                                                       last->id, first ? secondGroup : firstGroup};
            }
            if (r.users) {
                state.users.emplace();
                for (const auto& u : *r.users) {
                    GroupStateUserModel member;
                    member.avatarPartIds = u.avatar;
                    member.displayName = u.displayName;
                    member.id = u.id;
                    member.level = u.level;
                    member.readyForGroupGame = u.readyForGroupGame;
                    member.role = u.role;
                    member.score = u.score;
                    state.users->push_back(std::move(member));
                }
            }
            return std::optional(std::move(state));
        },
        std::move(callback));
}

Routine GroupGameService::GetTurnDetails(std::int64_t roundId, std::int64_t userId, Category,
                                         Callback<TurnDetailsServiceOutput> callback) {
    using Reply = std::vector<Api::TurnDetailsApiOutput>;
    return RemoteCall<TurnDetailsServiceOutput, Reply>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, roundId, userId](ApiCallback<Reply> done) {
            return groupGameApi_.GetTurnDetails(roundId, userId, std::move(done));
        },
        [](const Reply& items) {
            TurnDetailsServiceOutput turn;
            turn.answers.emplace();
            turn.questions.emplace();
            for (const auto& item : items) {
                turn.answers->push_back(
                    GroupGameAnswer{item.userAnswer, item.userAnswer.has_value() && *item.userAnswer == item.correctAnswer});
                Question q;
                q.id = item.id;
                q.index = item.index;
                q.question = item.question;
                q.choiceA = item.choiceA;
                q.choiceB = item.choiceB;
                q.choiceC = item.choiceC;
                q.choiceD = item.choiceD;
                q.correctAnswer = item.correctAnswer;
                turn.questions->push_back(std::move(q));
            }
            return turn;
        },
        std::move(callback));
}

// ---- the lobby -----------------------------------------------------------------------

Routine GroupGameService::SetReadyState(bool isReady, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, isReady](ApiCallback<> done) { return groupGameApi_.SetReadyState(isReady, std::move(done)); },
        std::move(callback));
}

Routine GroupGameService::StartGame(Category category, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, category](ApiCallback<> done) { return groupGameApi_.StartGame(category, std::move(done)); },
        std::move(callback));
}

Routine GroupGameService::StartSearching(std::vector<std::int64_t> userIds, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, userIds = std::move(userIds)](ApiCallback<> done) {
            return groupGameApi_.StartSearching(userIds, std::move(done));
        },
        std::move(callback));
}

Routine GroupGameService::StopSearching(Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<> done) { return groupGameApi_.StopSearching(std::move(done)); }, std::move(callback));
}

// ---- question steps ------------------------------------------------------------------

Routine GroupGameService::GetStep(std::int64_t gameId, std::int32_t index,
                                  Callback<std::optional<GroupGetStepServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupGetStepServiceOutput>, Api::GroupGetStepApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, index](ApiCallback<Api::GroupGetStepApiOutput> done) {
            return groupGameApi_.GetStep(gameId, index, std::move(done));
        },
        [](const Api::GroupGetStepApiOutput& s) {
            return std::optional(GroupGetStepServiceOutput{s.triviaQuestionId, s.index, s.choiceA, s.choiceB, s.choiceC,
                                                           s.choiceD, s.gameId, s.question, s.time});
        },
        std::move(callback));
}

Routine GroupGameService::Answer(std::int64_t gameId, std::int32_t index, MultipleChoice userAnswer,
                                 Callback<std::optional<GroupAnswerServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupAnswerServiceOutput>, Api::GroupAnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, index, userAnswer](ApiCallback<Api::GroupAnswerApiOutput> done) {
            return groupGameApi_.Answer(gameId, index, userAnswer, std::move(done));
        },
        [](const Api::GroupAnswerApiOutput& a) { return std::optional(GroupAnswerServiceOutput{a.correctAnswer}); },
        std::move(callback));
}

Routine GroupGameService::GetCorrectAnswer(std::int64_t gameId, std::int32_t index,
                                           Callback<std::optional<GroupCorrectAnswerServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupCorrectAnswerServiceOutput>, Api::GroupCorrectAnswerApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, index](ApiCallback<Api::GroupCorrectAnswerApiOutput> done) {
            return groupGameApi_.GetCorrectAnswer(gameId, index, std::move(done));
        },
        [](const Api::GroupCorrectAnswerApiOutput& a) {
            return std::optional(GroupCorrectAnswerServiceOutput{a.correnctAnswer});
        },
        std::move(callback));
}

Routine GroupGameService::UseExtraTime(std::int64_t gameId, std::int32_t index,
                                       Callback<std::optional<GroupUseExtraTimeServiceOutput>> callback) {
    return RemoteCall<std::optional<GroupUseExtraTimeServiceOutput>, Api::GroupUseExtraTimeApiOutput>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, index](ApiCallback<Api::GroupUseExtraTimeApiOutput> done) {
            return groupGameApi_.UseExtraTime(gameId, index, std::move(done));
        },
        [](const Api::GroupUseExtraTimeApiOutput& t) {
            return std::optional(GroupUseExtraTimeServiceOutput{t.remainingSeconds});
        },
        std::move(callback));
}

Routine GroupGameService::AllowAnsweringMultipleTime(std::int64_t gameId, std::int32_t index, Callback<void> callback) {
    return RemoteCallPlain(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, index](ApiCallback<> done) {
            return groupGameApi_.AllowAnsweringMultipleTime(gameId, index, std::move(done));
        },
        std::move(callback));
}

Routine GroupGameService::UseToWrongChoicesHint(std::int64_t gameId, std::int32_t index,
                                                Callback<std::optional<std::vector<MultipleChoice>>> callback) {
    return RemoteCall<std::optional<std::vector<MultipleChoice>>, std::vector<MultipleChoice>>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this, gameId, index](ApiCallback<std::vector<MultipleChoice>> done) {
            return groupGameApi_.UseToWrongChoicesHint(gameId, index, std::move(done));
        },
        [](const std::vector<MultipleChoice>& choices) { return std::optional(choices); }, std::move(callback));
}

}  // namespace Palquin::Services
