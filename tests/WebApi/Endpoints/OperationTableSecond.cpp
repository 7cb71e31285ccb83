// The operations of the account, user ranking, league, record-game, real-time
// table, game-event, shop and video areas, as the server's contract lists them.

#include "EndpointHarness.h"

namespace Palquin::WebApi::Testing {

using namespace Models;
using Domain::Enums::FriendlyGameRequest;
using Domain::Enums::Gender;
using Domain::Enums::Grade;
using Domain::Enums::MultipleChoice;
using Domain::Enums::PageIndex;

namespace {

GameEvents::MarkIntroVideoWatchedApiInput MarkVideoInput() {
    GameEvents::MarkIntroVideoWatchedApiInput input;
    input.eventId = 9;
    input.introVideoId = 91;
    return input;
}

GameEvents::GetLeaderboardApiInput LeaderboardInput() {
    GameEvents::GetLeaderboardApiInput input;
    input.eventId = 9;
    input.take = 50;
    return input;
}

GameEvents::GetMissionCategoryLeaderboardApiInput CategoryLeaderboardInput() {
    GameEvents::GetMissionCategoryLeaderboardApiInput input;
    input.missionCategoryId = 31;
    input.take = 50;
    return input;
}

GameEvents::GetMissionLeaderboardApiInput MissionLeaderboardInput() {
    GameEvents::GetMissionLeaderboardApiInput input;
    input.missionId = 301;
    input.take = 20;
    return input;
}

template <typename T>
T EventInput(std::int64_t eventId) {
    T input;
    input.eventId = eventId;
    return input;
}

GameEvents::CompleteInstructionsTaskApiInput InstructionsInput() {
    GameEvents::CompleteInstructionsTaskApiInput input;
    input.missionTaskId = 3005;
    return input;
}

Users::UsersSearchApiInput SearchByName() {
    Users::UsersSearchApiInput input;
    input.displayName = "sara";
    input.minLevel = 2;
    return input;
}

constexpr const char* kLeagueReply =
    R"({"endDate":"2026-12-31T20:30:00Z","topUsers":[{"userId":5,"rank":1,"leagueScore":90}],)"
    R"("user":{"userId":1001,"rank":17}})";
constexpr const char* kGroupLeagueReply =
    R"({"topGroups":[{"id":900,"rank":1,"score":800,"win":12}],"group":{"id":905,"rank":9}})";

using UserRows = std::vector<Startup::GameData::UserApiModel>;
using LeagueReply = Leagues::LeagueApiOutput;
using GroupLeagueReply = Leagues::GroupLeagueApiOutput;

}  // namespace

const std::vector<OperationCase>& SecondAreaCases() {
    static const std::vector<OperationCase> cases = {
        // AccountApi
        {"AccountApi.AddFriend", Post, "Users/AddFriend", NoQuery, Body(R"({"userId":11})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.account.AddFriend(11, s.Plain()); }},
        {"AccountApi.Block", Post, "Users/Block", NoQuery, Body(R"({"userId":12})"), NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.account.Block(12, s.Plain()); }},
        {"AccountApi.ChangeDisplayName", Post, "Accounts/ChangeDisplayName", NoQuery,
         Body(R"({"displayName":"سارا"})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.account.ChangeDisplayName("سارا", s.Plain()); }},
        {"AccountApi.ChangeDisplayName(null)", Post, "Accounts/ChangeDisplayName", NoQuery, Body("{}"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.account.ChangeDisplayName(std::nullopt, s.Plain()); }},
        {"AccountApi.CompleteTutorial", Post, "Accounts/CompleteTutorial", NoQuery, OneSpace, IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.account.CompleteTutorial(s.Plain()); }},
        {"AccountApi.ConfirmMobile", Post, "Accounts/ConfirmMobileRegistration", NoQuery, Body(R"({"code":"5555"})"),
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.account.ConfirmMobile("5555", s.Plain()); }},
        {"AccountApi.Create", Post, "Accounts/Create", NoQuery, Body(R"({"encryptedDeviceId":"ENC=="})"), IsReplayed,
         R"({"userId":1002})",
         [](Clients& c, Sink& s) { return c.account.Create("ENC==", s.Typed<Account::CreateApiOutput>()); }},
        {"AccountApi.EnableChat", Post, "Settings/SetChatStatus", NoQuery, Body(R"({"enabled":false})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.account.EnableChat(false, s.Plain()); }},
        {"AccountApi.GetBlockedUsers", Get, "Users/GetBlockedUsers", NoQuery, NoBody, NotReplayed,
         R"([{"id":12,"displayName":"مسدود","isUserOnline":false}])",
         [](Clients& c, Sink& s) { return c.account.GetBlockedUsers(s.Typed<UserRows>()); }},
        {"AccountApi.GetChat", Get, "Users/GetChat", Query("UserId=42"), NoBody, NotReplayed,
         R"([{"message":"سلام","senderUserId":42,"receiverUserId":1001,"seen":true}])",
         [](Clients& c, Sink& s) {
             return c.account.GetChat(42, s.Typed<std::vector<Account::ChatApiOutput>>());
         }},
        {"AccountApi.GetFriends", Get, "Users/GetFriends", NoQuery, NoBody, NotReplayed,
         R"([{"id":11,"group":{"badge":3,"title":"گروه"},"level":9}])",
         [](Clients& c, Sink& s) { return c.account.GetFriends(s.Typed<UserRows>()); }},
        {"AccountApi.GetGameRequesters", Get, "Users/GetGameRequesters", NoQuery, NoBody, NotReplayed,
         R"([{"id":13,"score":300}])",
         [](Clients& c, Sink& s) { return c.account.GetGameRequesters(s.Typed<UserRows>()); }},
        {"AccountApi.GetReferralLinks", Get, "Accounts/GetReferralLinks", NoQuery, NoBody, NotReplayed,
         R"({"myketLink":"https://m/1","cafebazaarLink":"https://c/1","directLink":"https://d/1"})",
         [](Clients& c, Sink& s) { return c.account.GetReferralLinks(s.Typed<Account::InviteCodeApiOutput>()); }},
        {"AccountApi.RedeemInviterCode", Post, "Accounts/RedeemInviterCode", NoQuery, Body(R"({"code":"INV-7"})"),
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.account.RedeemInviterCode("INV-7", s.Plain()); }},
        {"AccountApi.RemoveFriend", Post, "Users/RemoveFriend", NoQuery, Body(R"({"userId":14})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.account.RemoveFriend(14, s.Plain()); }},
        {"AccountApi.SendMessage", Post, "Users/SendMessage", NoQuery, Body(R"({"message":"چطوری","userId":15})"),
         NotReplayed, PlainReply, [](Clients& c, Sink& s) { return c.account.SendMessage(15, "چطوری", s.Plain()); }},
        {"AccountApi.SetAvatar", Post, "Accounts/SetAvatar", NoQuery, Body(R"({"avatar":37})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.account.SetAvatar(37, s.Plain()); }},
        {"AccountApi.SetFriendlyGameState", Post, "Settings/SetFriendlyGameRequestStatus", NoQuery,
         Body(R"({"friendlyGameRequestStatus":1})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) {
             return c.account.SetFriendlyGameState(FriendlyGameRequest::FriendsOnly, s.Plain());
         }},
        {"AccountApi.SetProfile", Post, "Accounts/SetProfile", NoQuery,
         Body(R"({"fullName":"سارا احمدی","displayName":"324324","gender":1,"birthdate":"1380/02/09",)"
              R"("cityId":301})"),
         NotReplayed, PlainReply,
         [](Clients& c, Sink& s) {
             return c.account.SetProfile("سارا احمدی", Gender::Female, "1380/02/09", 301, s.Plain());
         }},
        {"AccountApi.SetMobile", Post, "Accounts/RegisterMobile", NoQuery, Body(R"({"mobile":"09120000000"})"),
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.account.SetMobile("09120000000", s.Plain()); }},
        {"AccountApi.Unblock", Post, "Users/Unblock", NoQuery, Body(R"({"userId":12})"), NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.account.Unblock(12, s.Plain()); }},
        {"AccountApi.SetGrade", Post, "Accounts/SetGrade", NoQuery, Body(R"({"grade":3})"), NotReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.account.SetGrade(Grade::C, s.Plain()); }},

        // UsersApi
        {"UsersApi.GetNearbyUsersByLevel", Get, "Leaderboards/GetNearbyUsersOrderedByLevel", NoQuery, NoBody,
         NotReplayed, R"([{"userId":5,"rank":8,"level":30}])",
         [](Clients& c, Sink& s) {
             return c.users.GetNearbyUsersByLevel(s.Typed<std::vector<Users::UsersByLevelApiOutput>>());
         }},
        {"UsersApi.GetNearbyUsersByScore", Get, "Leaderboards/GetNearbyUsersOrderedByScore", NoQuery, NoBody,
         NotReplayed, R"([{"userId":5,"rank":8,"score":3000}])",
         [](Clients& c, Sink& s) {
             return c.users.GetNearbyUsersByScore(s.Typed<std::vector<Users::UsersByScoreApiOutput>>());
         }},
        {"UsersApi.GetNearbyUsersByQuestion", Get, "Leaderboards/GetNearbyUsersOrderedByConfirmedQuestionCount",
         NoQuery, NoBody, NotReplayed, R"([{"userId":5,"confirmedQuestionCount":44}])",
         [](Clients& c, Sink& s) {
             return c.users.GetNearbyUsersByQuestion(s.Typed<std::vector<Users::UserByQuestionApiOutput>>());
         }},
        {"UsersApi.GetTopUsersByLevel", Get, "Leaderboards/GetTopUsersOrderedByLevel", Query("Page=2"), NoBody,
         NotReplayed, R"([{"userId":6,"rank":21}])",
         [](Clients& c, Sink& s) {
             return c.users.GetTopUsersByLevel(PageIndex::Page2, s.Typed<std::vector<Users::UsersByLevelApiOutput>>());
         }},
        {"UsersApi.GetTopUsersByScore", Get, "Leaderboards/GetTopUsersOrderedByScore", Query("Page=3"), NoBody,
         NotReplayed, R"([{"userId":7,"rank":41}])",
         [](Clients& c, Sink& s) {
             return c.users.GetTopUsersByScore(PageIndex::Page3, s.Typed<std::vector<Users::UsersByScoreApiOutput>>());
         }},
        {"UsersApi.GetTopUsersByQuestion", Get, "Leaderboards/GetTopUsersOrderedByConfirmedQuestionCount",
         Query("Page=4"), NoBody, NotReplayed, R"([{"userId":8,"rank":61,"confirmedQuestionCount":2}])",
         [](Clients& c, Sink& s) {
             return c.users.GetTopUsersByQuestion(PageIndex::Page4,
                                                  s.Typed<std::vector<Users::UserByQuestionApiOutput>>());
         }},
        {"UsersApi.GetInvitedUsers", Get, "Users/GetInvitedUsers", NoQuery, NoBody, NotReplayed,
         R"([{"userId":20,"claimed":false,"coinsReward":50,"registerDate":"2026-11-02T07:00:00Z"}])",
         [](Clients& c, Sink& s) {
             return c.users.GetInvitedUsers(s.Typed<std::vector<Users::InvitedUserApiOutput>>());
         }},
        {"UsersApi.GetUserStats", Get, "Users/GetStats", Query("userId=7"), NoBody, NotReplayed,
         R"({"id":7,"wins":3,"draws":1,"losses":2,"details":[{"category":{"id":2},"correctAnswers":9}]})",
         [](Clients& c, Sink& s) { return c.users.GetUserStats(7, s.Typed<Users::UserStatsApiOutput>()); }},
        {"UsersApi.Search", Get, "Users/Search", Query("displayName=sara&minLevel=2"), NoBody, NotReplayed,
         R"([{"id":30,"displayName":"sara","level":4}])",
         [](Clients& c, Sink& s) {
             return c.users.Search(SearchByName(), s.Typed<std::vector<Users::UsersSearchApiOutput>>());
         }},

        // LeagueApi
        {"LeagueApi.GetDailyTopUsers", Get, "Leagues/GetDailyTopUsers", Query("Page=1"), NoBody, NotReplayed,
         kLeagueReply,
         [](Clients& c, Sink& s) { return c.league.GetDailyTopUsers(PageIndex::Page1, s.Typed<LeagueReply>()); }},
        {"LeagueApi.GetWeeklyTopUsers", Get, "Leagues/GetWeeklyTopUsers", Query("Page=2"), NoBody, NotReplayed,
         kLeagueReply,
         [](Clients& c, Sink& s) { return c.league.GetWeeklyTopUsers(PageIndex::Page2, s.Typed<LeagueReply>()); }},
        {"LeagueApi.GetMonthlyTopUsers", Get, "Leagues/GetMonthlyTopUsers", Query("Page=3"), NoBody, NotReplayed,
         kLeagueReply,
         [](Clients& c, Sink& s) { return c.league.GetMonthlyTopUsers(PageIndex::Page3, s.Typed<LeagueReply>()); }},
        {"LeagueApi.GetRecordGameDailyTopUsers", Get, "Leagues/GetRecordGameDailyTopUsers",
         Query("Page=1&CategoryId=12"), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRecordGameDailyTopUsers(12, PageIndex::Page1, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetRecordGameDailyTopUsers(no category)", Get, "Leagues/GetRecordGameDailyTopUsers",
         Query("Page=1&CategoryId="), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRecordGameDailyTopUsers(std::nullopt, PageIndex::Page1, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetRecordGameWeeklyTopUsers", Get, "Leagues/GetRecordGameWeeklyTopUsers",
         Query("Page=2&CategoryId=-3"), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRecordGameWeeklyTopUsers(-3, PageIndex::Page2, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetRecordGameMonthlyTopUsers", Get, "Leagues/GetRecordGameMonthlyTopUsers",
         Query("Page=4&CategoryId="), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRecordGameMonthlyTopUsers(std::nullopt, PageIndex::Page4, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetSeasonalTopGroups", Get, "Leagues/GetSeasonalTopGroups", Query("Page=1"), NoBody,
         NotReplayed, kGroupLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetSeasonalTopGroups(PageIndex::Page1, s.Typed<GroupLeagueReply>());
         }},
        {"LeagueApi.GetMonthlyTopGroups", Get, "Leagues/GetMonthlyTopGroups", Query("Page=3"), NoBody, NotReplayed,
         kGroupLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetMonthlyTopGroups(PageIndex::Page3, s.Typed<GroupLeagueReply>());
         }},
        {"LeagueApi.GetWeeklyTopGroups", Get, "Leagues/GetWeeklyTopGroups", Query("Page=2"), NoBody, NotReplayed,
         kGroupLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetWeeklyTopGroups(PageIndex::Page2, s.Typed<GroupLeagueReply>());
         }},
        {"LeagueApi.GetRealtimeMiniGameDailyTopUsers", Get, "Leagues/GetRealtimeMiniGameDailyTopUsers",
         Query("Page=1"), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRealtimeMiniGameDailyTopUsers(PageIndex::Page1, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetRealtimeMiniGameWeeklyTopUsers", Get, "Leagues/GetRealtimeMiniGameWeeklyTopUsers",
         Query("Page=2"), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRealtimeMiniGameWeeklyTopUsers(PageIndex::Page2, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetRealtimeMiniGameMonthlyTopUsers", Get, "Leagues/GetRealtimeMiniGameMonthlyTopUsers",
         Query("Page=3"), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRealtimeMiniGameMonthlyTopUsers(PageIndex::Page3, s.Typed<LeagueReply>());
         }},
        {"LeagueApi.GetRealtimeMiniGameSeasonalTopUsers", Get, "Leagues/GetRealtimeMiniGameSeasonalTopUsers",
         Query("Page=4"), NoBody, NotReplayed, kLeagueReply,
         [](Clients& c, Sink& s) {
             return c.league.GetRealtimeMiniGameSeasonalTopUsers(PageIndex::Page4, s.Typed<LeagueReply>());
         }},

        // RecordGameApi
        {"RecordGameApi.Answer", Post, "RecordGames/Answer", NoQuery, Body(R"({"gameId":5,"index":2,"userAnswer":2})"),
         NotReplayed, R"({"correctAnswer":1})",
         [](Clients& c, Sink& s) {
             return c.recordGame.Answer(5, 2, MultipleChoice::C, s.Typed<RecordGame::AnswerApiOutput>());
         }},
        {"RecordGameApi.GetCorrectAnswer", Get, "RecordGames/GetCorrectAnswer", Query("gameId=5&index=2"), NoBody,
         NotReplayed, R"({"correctAnswer":1})",
         [](Clients& c, Sink& s) {
             return c.recordGame.GetCorrectAnswer(5, 2, s.Typed<RecordGame::CorrectAnswerApiOutput>());
         }},
        {"RecordGameApi.GetStep", Get, "RecordGames/GetStep", Query("gameId=5&index=0"), NoBody, NotReplayed,
         R"({"gameId":5,"index":0,"time":12,"question":"؟","audioUrl":"/a/1.mp3"})",
         [](Clients& c, Sink& s) { return c.recordGame.GetStep(5, 0, s.Typed<RecordGame::GetStepApiOutput>()); }},
        {"RecordGameApi.GetLastGameState", Get, "RecordGames/GetLastGameState", Query("gameId=5"), NoBody,
         NotReplayed, R"({"canContinue":true,"continueCoin":40,"stepCount":11})",
         [](Clients& c, Sink& s) {
             return c.recordGame.GetLastGameState(5, s.Typed<RecordGame::GetLastGameStateApiOutput>());
         }},
        {"RecordGameApi.NewRecordGame(no category)", Post, "RecordGames/NewRecordGame", NoQuery, Body("{}"),
         NotReplayed, R"({"gameId":5})",
         [](Clients& c, Sink& s) {
             return c.recordGame.NewRecordGame(std::nullopt, s.Typed<RecordGame::NewGameApiOutput>());
         }},
        {"RecordGameApi.NewRecordGame", Post, "RecordGames/NewRecordGame", NoQuery, Body(R"({"categoryId":7})"),
         NotReplayed, R"({"gameId":6})",
         [](Clients& c, Sink& s) { return c.recordGame.NewRecordGame(7, s.Typed<RecordGame::NewGameApiOutput>()); }},
        {"RecordGameApi.NewRecordGame(missionTaskId)", Post, "RecordGames/NewRecordGame", NoQuery,
         Body(R"({"categoryId":7,"missionTaskId":3004})"), NotReplayed, R"({"gameId":7})",
         [](Clients& c, Sink& s) {
             return c.recordGame.NewRecordGame(7, std::optional<std::int64_t>(3004),
                                               s.Typed<RecordGame::NewGameApiOutput>());
         }},
        {"RecordGameApi.NewRecordGame(null missionTaskId)", Post, "RecordGames/NewRecordGame", NoQuery, Body("{}"),
         NotReplayed, R"({"gameId":8})",
         [](Clients& c, Sink& s) {
             return c.recordGame.NewRecordGame(std::nullopt, std::optional<std::int64_t>(),
                                               s.Typed<RecordGame::NewGameApiOutput>());
         }},
        {"RecordGameApi.UseExtraTime", Post, "RecordGames/UseExtraTime", NoQuery, Body(R"({"gameId":5,"index":3})"),
         NotReplayed, R"({"remainingSeconds":14})",
         [](Clients& c, Sink& s) {
             return c.recordGame.UseExtraTime(5, 3, s.Typed<RecordGame::UseExtraTimeApiOutput>());
         }},
        {"RecordGameApi.UseTwoWrongChoicesHint", Post, "RecordGames/UseTwoWrongChoicesHint", NoQuery,
         Body(R"({"gameId":5,"index":3})"), NotReplayed, R"([2,0])",
         [](Clients& c, Sink& s) {
             return c.recordGame.UseTwoWrongChoicesHint(5, 3, s.Typed<std::vector<MultipleChoice>>());
         }},
        {"RecordGameApi.GetCategories", Get, "RecordGames/GetCategories", NoQuery, NoBody, NotReplayed,
         R"([{"id":7,"grade":2,"title":"قرآن","uniqName":"quran","isSpecial":true}])",
         [](Clients& c, Sink& s) {
             return c.recordGame.GetCategories(s.Typed<std::vector<RecordGame::RecordSubjectsApiOutput>>());
         }},
        {"RecordGameApi.AllowAnsweringMultipleTime", Post, "RecordGames/AllowAnsweringMultipleTime", NoQuery,
         Body(R"({"gameId":5,"index":3})"), NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.recordGame.AllowAnsweringMultipleTime(5, 3, s.Plain()); }},
        {"RecordGameApi.Continue", Post, "RecordGames/Continue", NoQuery, Body(R"({"gameId":5,"index":0})"),
         NotReplayed, PlainReply, [](Clients& c, Sink& s) { return c.recordGame.Continue(5, s.Plain()); }},
        {"RecordGameApi.Finish", Post, "RecordGames/Finish", NoQuery, Body(R"({"gameId":5,"index":9})"),
         NotReplayed, PlainReply, [](Clients& c, Sink& s) { return c.recordGame.Finish(5, 9, s.Plain()); }},
        {"RecordGameApi.GetTopUsers", Get, "RecordGames/GetTopUsers", NoQuery, NoBody, NotReplayed,
         R"([{"userId":5,"score":120,"displayName":"بهترین"}])",
         [](Clients& c, Sink& s) {
             return c.recordGame.GetTopUsers(s.Typed<std::vector<RecordGame::TopUserApiOutput>>());
         }},

        // RealtimeInformativeGameApi
        {"RealtimeInformativeGameApi.GetTables", Get, "RealtimeMiniGames/GetTables", NoQuery, NoBody, IsReplayed,
         R"([{"id":3,"title":"میز","playerCount":4,"Scores":[{"Rank":1,"Score":30},{"rank":4,"score":-10}]}])",
         [](Clients& c, Sink& s) {
             return c.realtime.GetTables(s.Typed<std::vector<RealtimeInformativeGame::GetTablesApiOutput>>());
         }},
        {"RealtimeInformativeGameApi.StartSearching", Post, "RealtimeMiniGames/StartSearching", NoQuery,
         Body(R"({"tableId":3})"), IsReplayed, R"({"inSearchPlayerCount":2})",
         [](Clients& c, Sink& s) {
             return c.realtime.StartSearching(3, s.Typed<RealtimeInformativeGame::StartSearchingApiOutput>());
         }},
        {"RealtimeInformativeGameApi.StopSearching", Post, "RealtimeMiniGames/StopSearching", NoQuery, OneSpace,
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.realtime.StopSearching(s.Plain()); }},

        // GameEventsApi
        {"GameEventsApi.GetActiveBanner", Post, "GameEvents/GetActiveBanner", NoQuery, OneSpace, NotReplayed,
         R"({"hasActiveEvent":true,"event":{"eventId":9,"introVideos":[{"id":91,"order":1}]}})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.GetActiveBanner(s.Typed<GameEvents::GetActiveBannerApiOutput>());
         }},
        {"GameEventsApi.MarkIntroVideoWatched", Post, "GameEvents/MarkIntroVideoWatched", NoQuery,
         Body(R"({"eventId":9,"introVideoId":91})"), NotReplayed,
         R"({"success":true,"result":{"watchedCount":1,"totalIntroVideos":2}})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.MarkIntroVideoWatched(MarkVideoInput(),
                                                       s.Typed<GameEvents::MarkIntroVideoWatchedApiOutput>());
         }},
        {"GameEventsApi.CompleteEventPrerequisites", Post, "GameEvents/CompleteEventPrerequisites", NoQuery,
         Body(R"({"eventId":9})"), NotReplayed, R"({"success":true,"message":"ok"})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.CompleteEventPrerequisites(
                 EventInput<GameEvents::CompleteEventPrerequisitesApiInput>(9),
                 s.Typed<GameEvents::CompleteEventPrerequisitesApiOutput>());
         }},
        {"GameEventsApi.CompleteInstructionsTask", Post, "GameEvents/CompleteInstructionsTask", NoQuery,
         Body(R"({"missionTaskId":3005})"), NotReplayed, R"({"success":false,"message":"نه"})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.CompleteInstructionsTask(InstructionsInput(),
                                                          s.Typed<GameEvents::CompleteInstructionsTaskApiOutput>());
         }},
        {"GameEventsApi.GetPlayerState", Post, "GameEvents/GetPlayerState", NoQuery, Body(R"({"eventId":9})"),
         NotReplayed, R"({"found":true,"state":{"eventId":9,"totalScore":5000000000}})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.GetPlayerState(EventInput<GameEvents::GetPlayerStateApiInput>(9),
                                                s.Typed<GameEvents::GetPlayerStateApiOutput>());
         }},
        {"GameEventsApi.GetLeaderboard", Post, "GameEvents/GetLeaderboard", NoQuery,
         Body(R"({"eventId":9,"take":50})"), NotReplayed, R"({"rows":[{"rank":1,"userId":5,"score":70}]})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.GetLeaderboard(LeaderboardInput(), s.Typed<GameEvents::GetLeaderboardApiOutput>());
         }},
        {"GameEventsApi.GetMissionCategoryLeaderboard", Post, "GameEvents/GetMissionCategoryLeaderboard", NoQuery,
         Body(R"({"missionCategoryId":31,"take":50})"), NotReplayed, R"({"rows":[],"currentPlayer":{"rank":4}})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.GetMissionCategoryLeaderboard(CategoryLeaderboardInput(),
                                                               s.Typed<GameEvents::GetLeaderboardApiOutput>());
         }},
        {"GameEventsApi.GetMissionLeaderboard", Post, "GameEvents/GetMissionLeaderboard", NoQuery,
         Body(R"({"missionId":301,"take":20})"), NotReplayed, R"({"rows":[{"rank":2,"userId":6}]})",
         [](Clients& c, Sink& s) {
             return c.gameEvents.GetMissionLeaderboard(MissionLeaderboardInput(),
                                                       s.Typed<GameEvents::GetLeaderboardApiOutput>());
         }},

        // ShopApi
        {"ShopApi.BuyAvatar", Post, "Shops/BuyAvatar", NoQuery, Body(R"({"shopItemId":21})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.shop.BuyAvatar(21, s.Plain()); }},
        {"ShopApi.BuyExperienceAccelerator", Post, "Shops/BuyExperienceAccelerator", NoQuery,
         Body(R"({"shopItemId":22})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.shop.BuyExperienceAccelerator(22, s.Plain()); }},
        {"ShopApi.BuyRenameAbility", Post, "Shops/BuyRenameAbility", NoQuery, OneSpace, IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.shop.BuyRenameAbility(s.Plain()); }},
        {"ShopApi.GetAll", Get, "Shops/GetAll", NoQuery, NoBody, NotReplayed,
         R"({"avatars":[{"id":21,"avatar":"14","requiredCoins":300}],"coins":[{"id":1,"coins":1000}]})",
         [](Clients& c, Sink& s) { return c.shop.GetAll(s.Typed<Shops::ShopApiOutput>()); }},

        // VideoApi
        {"VideoApi.GetVideos", Get, "Ads/GetVideos", Query("CategoryId=44"), NoBody, NotReplayed,
         R"([{"id":120,"claimed":false,"coinReward":15,"videoUrl":"/v/120.mp4"}])",
         [](Clients& c, Sink& s) { return c.video.GetVideos(44, s.Typed<std::vector<Video::GetVideoApiOutput>>()); }},
        {"VideoApi.GetEventTaskVideos", Get, "Ads/GetEventTaskVideos", Query("MissionTaskId=3006"), NoBody,
         NotReplayed, R"([{"id":121,"claimed":true}])",
         [](Clients& c, Sink& s) {
             return c.video.GetEventTaskVideos(3006, s.Typed<std::vector<Video::GetVideoApiOutput>>());
         }},
        {"VideoApi.GetVideoAdCategories", Get, "Ads/GetVideoAdCategories", NoQuery, NoBody, NotReplayed,
         R"([{"id":4,"title":"علمی","imageUrl":"/c/4.png"}])",
         [](Clients& c, Sink& s) {
             return c.video.GetVideoAdCategories(s.Typed<std::vector<Video::GetVideoAdCategoriesApiOutput>>());
         }},
        {"VideoApi.GetVideoAdCategories(category)", Get, "Ads/GetVideoAdCategories", Query("ParentId=4"), NoBody,
         NotReplayed, R"([{"id":44,"title":"فیزیک"}])",
         [](Clients& c, Sink& s) {
             return c.video.GetVideoAdCategories(4, s.Typed<std::vector<Video::GetVideoAdCategoriesApiOutput>>());
         }},
        {"VideoApi.RewardedVideoWereSeen", Post, "Ads/RewardedVideoWereSeen", NoQuery, Body(R"({"Id":12})"),
         NotReplayed, R"({"nextValidTime":"2026-12-27T11:00:00Z"})",
         [](Clients& c, Sink& s) {
             return c.video.RewardedVideoWereSeen(12, s.Typed<Video::RewardedVideWereSeenApiOutput>());
         }},
        {"VideoApi.RewardedVideoWereSeen(missionTaskId)", Post, "Ads/RewardedVideoWereSeen", NoQuery,
         Body(R"({"Id":12,"MissionTaskId":77})"), NotReplayed, R"({"nextValidTime":"2026-12-27T11:00:00Z"})",
         [](Clients& c, Sink& s) {
             return c.video.RewardedVideoWereSeen(12, std::optional<std::int64_t>(77),
                                                  s.Typed<Video::RewardedVideWereSeenApiOutput>());
         }},
        {"VideoApi.PostRewardedVideoWereSeen", Post, "Ads/RewardedVideoWereSeen", NoQuery,
         Body(R"({"Id":13,"MissionTaskId":78})"), NotReplayed, R"({"nextValidTime":"2026-12-27T12:00:00Z"})",
         [](Clients& c, Sink& s) {
             return c.video.PostRewardedVideoWereSeen(R"({"Id":13,"MissionTaskId":78})",
                                                      s.Typed<Video::RewardedVideWereSeenApiOutput>());
         }},
    };
    return cases;
}

}  // namespace Palquin::WebApi::Testing
