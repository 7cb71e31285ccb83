// The operations of the start-up, level, location, client, inbox, turn-based
// match, content, daily reward, support, group and group-match areas, as the
// server's contract lists them: method, path, query pairs in order, body,
// whether the request is kept for replay, and the reply's model.

#include "EndpointHarness.h"

namespace Palquin::WebApi::Testing {

using namespace Models;
using Domain::Enums::GroupDonationType;
using Domain::Enums::GroupJoiningState;
using Domain::Enums::GroupRole;
using Domain::Enums::MultipleChoice;
using Domain::Enums::PageIndex;
using Domain::Enums::Province;
using Domain::Enums::ReportType;

namespace {

Client::LogErrorApiInput LogErrorInput() {
    Client::LogErrorApiInput input;
    input.message = "boom";
    input.type = "Exception";  // stackTrace left null: the body leaves it out
    return input;
}

Client::LoginByUserIdApiInput LoginByUserIdInput() {
    Client::LoginByUserIdApiInput input;
    input.encryptedDeviceId = "ENC==";
    input.platform = 2;
    input.platformVersion = "1.4.0";
    input.userId = 1001;
    return input;
}

Client::LoginByVerificationCodeApiInput LoginByCodeInput() {
    Client::LoginByVerificationCodeApiInput input;
    input.code = "4321";
    input.encryptedDeviceId = "ENC==";
    input.loginId = 9000000001;
    input.platform = 2;
    input.platformVersion = "1.4.0";
    return input;
}

Client::RefreshTokensApiInput RefreshInput() {
    Client::RefreshTokensApiInput input;
    input.platform = 2;
    input.platformVersion = "1.4.0";
    input.refreshToken = "refresh-1";
    return input;
}

Contents::AddInformativeGameApiInput AddQuestionInput() {
    Contents::AddInformativeGameApiInput input;
    input.answerKey = MultipleChoice::A;
    input.categoryId = 6;
    input.choiceA = "تهران";
    input.choiceB = "شیراز";
    input.choiceC = "تبریز";
    input.choiceD = "مشهد";
    input.question = "پایتخت ایران کجاست؟";
    input.descriptiveAnswer = "از ۱۲۰۰";
    input.source = "کتاب";
    input.time = 20;
    return input;
}

Contents::ReportInformativeGameApiInput ReportQuestionInput() {
    Contents::ReportInformativeGameApiInput input;
    input.id = 321;
    input.description = "غلط";
    return input;
}

Support::RateApiInput RateInput() {
    Support::RateApiInput input;
    input.description = "خوب";
    input.stars = 5;
    return input;
}

Support::SendReportApiInput SendReportInput() {
    Support::SendReportApiInput input;
    input.reportType = ReportType::Bug;  // description left null
    return input;
}

Groups::CreateGroupApiInput CreateGroupInput() {
    Groups::CreateGroupApiInput input;  // minLevelToJoin starts at 1
    input.badge = 4;
    input.joiningStatus = GroupJoiningState::RequestOnly;
    input.minScoreToJoin = 100;
    return input;
}

Groups::SearchGroupApiInput SearchGroupInput() {
    Groups::SearchGroupApiInput input;
    input.canJoin = true;
    input.minScore = 0;  // a filter set to 0 is still sent
    input.province = Province::Tehran;
    return input;
}

Domain::Enums::Category CategoryOf(std::int32_t id) {
    Domain::Enums::Category category;
    category.id = id;
    category.title = "ورزش";
    category.uniqueName = "sport";
    return category;
}

}  // namespace

const std::vector<OperationCase>& FirstAreaCases() {
    static const std::vector<OperationCase> cases = {
        // StartupApi
        {"StartupApi.GetGameData", Get, "Startup/GetGameData", NoQuery, NoBody, NotReplayed,
         R"({"accountDetails":{"id":1001,"coins":250},"levelsModifiedDate":"2026-12-01T00:00:00Z"})",
         [](Clients& c, Sink& s) { return c.startup.GetGameData(s.Typed<Startup::GameDataApiOutput>()); }},
        {"StartupApi.GetServerTime", Get, "Startup/GetServerTime", Query("="), NoBody, NotReplayed,
         R"({"time":"2026-12-27T10:15:00Z"})",
         [](Clients& c, Sink& s) { return c.startup.GetServerTime(s.Typed<Startup::ServerTimeApiOutput>()); }},
        {"StartupApi.GetStartupData", Get, "Startup/GetStartupData", Query("platform=3"), NoBody, NotReplayed,
         R"({"minVersion":"1.2.0","targetVersion":"1.4.0","serverTime":"2026-12-27T10:15:00Z"})",
         [](Clients& c, Sink& s) { return c.startup.GetStartupData(3, s.Typed<Startup::StartupDataApiOutput>()); }},

        // LevelApi
        {"LevelApi.GetAll", Get, "Startup/GetAllLevels", NoQuery, NoBody, NotReplayed,
         R"([{"capacity":100,"level":1},{"capacity":250,"level":2}])",
         [](Clients& c, Sink& s) { return c.level.GetAll(s.Typed<std::vector<Levels::LevelApiModel>>()); }},

        // LocationsApi
        {"LocationsApi.GetCities", Get, "Locations/GetCities", Query("Province=29"), NoBody, NotReplayed,
         R"([{"title":"تهران","id":301}])",
         [](Clients& c, Sink& s) {
             return c.locations.GetCities(Province::Tehran, s.Typed<std::vector<Locations::LocationApiOutput>>());
         }},
        {"LocationsApi.GetAreas", Get, "Locations/GetAreas", Query("CityId=301"), NoBody, NotReplayed,
         R"([{"title":"منطقه ۱","id":12}])",
         [](Clients& c, Sink& s) {
             return c.locations.GetAreas(301, s.Typed<std::vector<Locations::LocationApiOutput>>());
         }},
        {"LocationsApi.GetSchools", Get, "Locations/GetSchools", Query("AreaId=12"), NoBody, NotReplayed,
         R"([{"title":"دبستان","id":7}])",
         [](Clients& c, Sink& s) {
             return c.locations.GetSchools(12, s.Typed<std::vector<Locations::LocationApiOutput>>());
         }},

        // ClientApi
        {"ClientApi.GetAccountsByDeviceId", Get, "Accounts/GetGuestAccounts", Query("deviceId=dev-1"), NoBody,
         NotReplayed, R"([{"avatar":"1-2-3","displayName":"علی","level":3,"score":40,"userId":1001}])",
         [](Clients& c, Sink& s) {
             return c.client.GetAccountsByDeviceId("dev-1",
                                                   s.Typed<std::vector<Client::AccountsByDeviceIdApiOutput>>());
         }},
        {"ClientApi.LogError", Post, "Clients/Log", NoQuery, Body(R"({"message":"boom","type":"Exception"})"),
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.client.LogError(LogErrorInput(), s.Plain()); }},
        {"ClientApi.LoginByUserId", Post, "Auth/LoginAsGuest", NoQuery,
         Body(R"({"encryptedDeviceId":"ENC==","platform":2,"platformVersion":"1.4.0","userId":1001})"),
         NotReplayed, R"({"accessToken":"a-1","expire":3600,"refreshToken":"r-1"})",
         [](Clients& c, Sink& s) {
             return c.client.LoginByUserId(LoginByUserIdInput(), s.Typed<Client::LoginApiOutput>());
         }},
        {"ClientApi.LoginByMobile", Post, "Auth/LoginByMobile", NoQuery,
         Body(R"({"code":"4321","encryptedDeviceId":"ENC==","loginId":9000000001,"platform":2,)"
              R"("platformVersion":"1.4.0"})"),
         NotReplayed, R"({"accessToken":"a-2","expire":7200,"refreshToken":"r-2"})",
         [](Clients& c, Sink& s) {
             return c.client.LoginByMobile(LoginByCodeInput(), s.Typed<Client::LoginApiOutput>());
         }},
        {"ClientApi.RefreshTokens", Post, "Auth/RefreshTokens", NoQuery,
         Body(R"({"platform":2,"platformVersion":"1.4.0","refreshToken":"refresh-1"})"), IsReplayed,
         R"({"accessToken":"a-3","expire":60,"refreshToken":"r-3"})",
         [](Clients& c, Sink& s) {
             return c.client.RefreshTokens(RefreshInput(), s.Typed<Client::RefreshTokensApiOutput>());
         }},
        {"ClientApi.RequestLoginVerificationCodeByEmail", Post, "Auth/GetMobileLoginCode", NoQuery,
         Body(R"({"mobile":"a@b.ir"})"), NotReplayed, R"({"loginId":9000000001})",
         [](Clients& c, Sink& s) {
             return c.client.RequestLoginVerificationCodeByEmail(
                 "a@b.ir", s.Typed<Client::RequestLoginVerificationCodeApiOutput>());
         }},
        {"ClientApi.SetNotificationState", Post, "Settings/SetGameTurnNotificationStatus", NoQuery,
         Body(R"({"enabled":false})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.client.SetNotificationState(false, s.Plain()); }},
        {"ClientApi.SetNotificationToken", Post, "Startup/SetNotificationToken", NoQuery,
         Body(R"({"token":"fcm-token"})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.client.SetNotificationToken("fcm-token", s.Plain()); }},

        // InboxApi
        {"InboxApi.GetAll", Get, "Inboxes/GetMessages", NoQuery, NoBody, IsReplayed,
         R"([{"createdDate":"2026-12-20T08:00:00Z","description":"سلام","isPublic":true,"title":"خبر"}])",
         [](Clients& c, Sink& s) { return c.inbox.GetAll(s.Typed<std::vector<Inbox::InboxApiOutput>>()); }},

        // GameApi
        {"GameApi.AcceptFriendlyGame", Post, "TurnBasedGames/AcceptFriendlyGame", NoQuery,
         Body(R"({"userId":7})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.game.AcceptFriendlyGame(7, s.Plain()); }},
        {"GameApi.ActiveUnlimitedGame", Post, "TurnBasedGames/ActiveUnlimitedGame", NoQuery, OneSpace, IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.game.ActiveUnlimitedGame(s.Plain()); }},
        {"GameApi.AllowAnsweringMultipleTime", Post, "TurnBasedGames/AllowAnsweringMultipleTime", NoQuery,
         Body(R"({"gameId":42,"index":2})"), NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.game.AllowAnsweringMultipleTime(42, 2, s.Plain()); }},
        {"GameApi.Answer", Post, "TurnBasedGames/Answer", NoQuery,
         Body(R"({"gameId":42,"index":2,"userAnswer":2})"), NotReplayed, R"({"correctAnswer":2})",
         [](Clients& c, Sink& s) {
             return c.game.Answer(42, 2, MultipleChoice::C, s.Typed<Games::AnswerApiOutput>());
         }},
        {"GameApi.ChangeCategories", Post, "TurnBasedGames/ChangeCategories", NoQuery, Body(R"({"gameId":42})"),
         IsReplayed, R"([{"id":3,"title":"تاریخ","uniqueName":"history"}])",
         [](Clients& c, Sink& s) {
             return c.game.ChangeCategories(42, s.Typed<std::vector<Games::ChangeCategoriesApiOutput>>());
         }},
        {"GameApi.DeleteFinishedGames", Post, "TurnBasedGames/DeleteFinishedGames", NoQuery, OneSpace,
         NotReplayed, PlainReply, [](Clients& c, Sink& s) { return c.game.DeleteFinishedGames(s.Plain()); }},
        {"GameApi.GetCorrectAnswer", Get, "TurnBasedGames/GetCorrectAnswer", Query("gameId=42&index=2"), NoBody,
         NotReplayed, R"({"correctAnswer":3})",
         [](Clients& c, Sink& s) {
             return c.game.GetCorrectAnswer(42, 2, s.Typed<Games::CorrectAnswerApiOutput>());
         }},
        {"GameApi.GetDescriptiveAnswer", Get, "TurnBasedGames/GetDescriptiveAnswer", Query("id=905"), NoBody,
         NotReplayed, R"({"descriptiveAnswer":"چون","source":"ویکی"})",
         [](Clients& c, Sink& s) {
             return c.game.GetDescriptiveAnswer(905, s.Typed<Games::GetCompleteAnswerApiOutput>());
         }},
        {"GameApi.GetGame", Get, "TurnBasedGames/GetGame", Query("gameId=42"), NoBody, NotReplayed,
         R"({"id":42,"state":3,"type":1,"remainingMinutes":12.5})",
         [](Clients& c, Sink& s) { return c.game.GetGame(42, s.Typed<Games::GameApiOutput>()); }},
        {"GameApi.GetGamesHistory", Get, "TurnBasedGames/GetGameHistories", NoQuery, NoBody, NotReplayed,
         R"([{"points":9,"isGameStarter":true,"opponent":{"id":8,"points":6}}])",
         [](Clients& c, Sink& s) {
             return c.game.GetGamesHistory(s.Typed<std::vector<Games::GameHistoryApiOuput>>());
         }},
        {"GameApi.GetRecordGameGroups", Get, "TurnBasedGames/GetRecordGameGroups", NoQuery, NoBody, IsReplayed,
         R"([{"id":1,"title":"عمومی","cost":10,"bgColor":{"r":0.5,"g":0.25,"b":1.0,"a":1.0}}])",
         [](Clients& c, Sink& s) {
             return c.game.GetRecordGameGroups(s.Typed<std::vector<Games::GetRecordGameApiOutput>>());
         }},
        {"GameApi.GetStep", Get, "TurnBasedGames/GetStep", Query("gameId=42&index=2"), NoBody, IsReplayed,
         R"({"triviaQuestionId":905,"index":2,"gameId":42,"question":"؟","time":20,"imageUrl":"/q/905.png"})",
         [](Clients& c, Sink& s) { return c.game.GetStep(42, 2, s.Typed<Games::GetStepApiOutput>()); }},
        {"GameApi.GetTurnDurations", Get, "TurnBasedGames/GetTurnDurations", NoQuery, NoBody, IsReplayed,
         R"([{"turnDuration":30,"title":"۳۰ دقیقه"}])",
         [](Clients& c, Sink& s) {
             return c.game.GetTurnDurations(s.Typed<std::vector<Games::GetTableApiOutput>>());
         }},
        {"GameApi.NewRankedGame", Post, "TurnBasedGames/NewRankedGame", NoQuery, Body(R"({"turnDuration":30})"),
         IsReplayed, R"({"id":43})",
         [](Clients& c, Sink& s) { return c.game.NewRankedGame(30, s.Typed<Games::GameApiOutput>()); }},
        {"GameApi.NewRankedGame(missionTaskId)", Post, "TurnBasedGames/NewRankedGame", NoQuery,
         Body(R"({"turnDuration":30,"missionTaskId":77})"), IsReplayed, R"({"id":44})",
         [](Clients& c, Sink& s) {
             return c.game.NewRankedGame(30, std::optional<std::int64_t>(77), s.Typed<Games::GameApiOutput>());
         }},
        {"GameApi.NewRankedGame(no missionTaskId)", Post, "TurnBasedGames/NewRankedGame", NoQuery,
         Body(R"({"turnDuration":30})"), IsReplayed, R"({"id":45})",
         [](Clients& c, Sink& s) {
             return c.game.NewRankedGame(30, std::optional<std::int64_t>(), s.Typed<Games::GameApiOutput>());
         }},
        {"GameApi.NewRankedGameByCoin", Post, "TurnBasedGames/NewRankedGameByCoin", NoQuery,
         Body(R"({"turnDuration":240})"), IsReplayed, R"({"id":46})",
         [](Clients& c, Sink& s) { return c.game.NewRankedGameByCoin(240, s.Typed<Games::GameApiOutput>()); }},
        {"GameApi.NewRankedGameByCoin(missionTaskId)", Post, "TurnBasedGames/NewRankedGameByCoin", NoQuery,
         Body(R"({"turnDuration":240,"missionTaskId":78})"), IsReplayed, R"({"id":47})",
         [](Clients& c, Sink& s) {
             return c.game.NewRankedGameByCoin(240, std::optional<std::int64_t>(78),
                                               s.Typed<Games::GameApiOutput>());
         }},
        {"GameApi.RejectFriendlyGame", Post, "TurnBasedGames/RejectFriendlyGame", NoQuery,
         Body(R"({"userId":8})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.game.RejectFriendlyGame(8, s.Plain()); }},
        {"GameApi.RequestFriendlyGame", Post, "TurnBasedGames/RequestFriendlyGame", NoQuery,
         Body(R"({"userId":9})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.game.RequestFriendlyGame(9, s.Plain()); }},
        {"GameApi.SelectCategory", Post, "TurnBasedGames/SelectCategory", NoQuery,
         Body(R"({"gameId":42,"categoryId":13})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.game.SelectCategory(42, 13, s.Plain()); }},
        {"GameApi.UseExtraTime", Post, "TurnBasedGames/UseExtraTime", NoQuery, Body(R"({"gameId":42,"index":2})"),
         NotReplayed, R"({"remainingSeconds":25})",
         [](Clients& c, Sink& s) { return c.game.UseExtraTime(42, 2, s.Typed<Games::UseExtraTimeApiOutput>()); }},
        {"GameApi.UseTwoWrongChoicesHint", Post, "TurnBasedGames/UseTwoWrongChoicesHint", NoQuery,
         Body(R"({"gameId":42,"index":2})"), NotReplayed, R"([0,3])",
         [](Clients& c, Sink& s) {
             return c.game.UseTwoWrongChoicesHint(42, 2, s.Typed<std::vector<MultipleChoice>>());
         }},
        {"GameApi.GetGameChat", Get, "TurnBasedGames/GetGameChat", Query("gameId=42"), NoBody, NotReplayed,
         R"({"blockedChat":false,"chats":[{"message":"سلام","userId":7}]})",
         [](Clients& c, Sink& s) { return c.game.GetGameChat(42, s.Typed<Games::GameChatApiOutput>()); }},

        // ContentApi
        {"ContentApi.AddInformativeGame", Post, "Contents/AddTriviaQuestion", NoQuery,
         Body(R"({"answerKey":0,"categoryId":6,"choiceA":"تهران","choiceB":"شیراز","choiceC":"تبریز",)"
              R"("choiceD":"مشهد","question":"پایتخت ایران کجاست؟","descriptiveAnswer":"از ۱۲۰۰",)"
              R"("source":"کتاب","time":20})"),
         IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.content.AddInformativeGame(AddQuestionInput(), s.Plain()); }},
        {"ContentApi.ReportTriviaQuestion", Post, "Supports/ReportTriviaQuestion", NoQuery,
         Body(R"({"id":321,"description":"غلط"})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.content.ReportTriviaQuestion(ReportQuestionInput(), s.Plain()); }},
        {"ContentApi.GetInformativeGames", Get, "Contents/GetTriviaQuestions", NoQuery, NoBody, NotReplayed,
         R"([{"id":5,"state":2,"rejectReason":"تکراری","category":{"id":6,"title":"جغرافیا"}}])",
         [](Clients& c, Sink& s) {
             return c.content.GetInformativeGames(s.Typed<std::vector<Contents::InformativeGameApiOutput>>());
         }},

        // DailyRewardsApi
        {"DailyRewardsApi.Claim", Post, "Rewards/ClaimDailyReward", NoQuery, OneSpace, NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.dailyRewards.Claim(s.Plain()); }},
        {"DailyRewardsApi.ClaimInvitationReward", Post, "Rewards/ClaimInvitationReward", NoQuery,
         Body(R"({"userId":55})"), NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.dailyRewards.ClaimInvitationReward(55, s.Plain()); }},

        // SupportApi
        {"SupportApi.DeleteReport", Post, "Supports/DeleteReport", NoQuery, Body(R"({"reportId":66})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.support.DeleteReport(66, s.Plain()); }},
        {"SupportApi.GetReports", Get, "Supports/GetReports", Query("ReportType=4"), NoBody, NotReplayed,
         R"([{"id":66,"description":"پرداخت","createdDate":"2026-12-01T09:30:00Z"}])",
         [](Clients& c, Sink& s) {
             return c.support.GetReports(ReportType::Payment, s.Typed<std::vector<Support::ReportApiOutput>>());
         }},
        {"SupportApi.Rate", Post, "Supports/Rate", NoQuery, Body(R"({"description":"خوب","stars":5})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.support.Rate(RateInput(), s.Plain()); }},
        {"SupportApi.SendReport", Post, "Supports/SendReport", NoQuery, Body(R"({"reportType":1})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.support.SendReport(SendReportInput(), s.Plain()); }},

        // GroupApi
        {"GroupApi.ChangeGroupRole", Post, "Groups/ChangeGroupRole", NoQuery, Body(R"({"role":1,"userId":501})"),
         IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.ChangeGroupRole(GroupRole::CoLeader, 501, s.Plain()); }},
        {"GroupApi.Create", Post, "Groups/Create", NoQuery,
         Body(R"({"badge":4,"joiningStatus":1,"minLevelToJoin":1,"minScoreToJoin":100})"), IsReplayed,
         R"({"id":900,"uniqueId":"G-900","title":"گروه","description":"توضیح"})",
         [](Clients& c, Sink& s) {
             return c.group.Create(CreateGroupInput(), s.Typed<Groups::CreateGroupApiOutput>());
         }},
        {"GroupApi.DeleteMessage", Post, "Groups/DeleteMessage", NoQuery, Body(R"({"groupEventId":7001})"),
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.group.DeleteMessage(7001, s.Plain()); }},
        {"GroupApi.Donate", Post, "Groups/Donate", NoQuery, Body(R"({"groupEventId":7002})"), IsReplayed,
         R"({"donateAmount":20,"experience":1500,"level":7})",
         [](Clients& c, Sink& s) { return c.group.Donate(7002, s.Typed<Groups::DonateApiOutput>()); }},
        {"GroupApi.Edit", Post, "Groups/Edit", NoQuery,
         Body(R"({"badge":0,"joiningStatus":0,"minLevelToJoin":1,"minScoreToJoin":0})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.Edit(Groups::EditGroupApiInput{}, s.Plain()); }},
        {"GroupApi.GetData", Get, "Groups/GetGroupData", NoQuery, NoBody, NotReplayed,
         R"({"id":900,"title":"گروه","members":[{"id":501,"role":0}],"events":[{"id":1,"eventType":4}]})",
         [](Clients& c, Sink& s) { return c.group.GetData(s.Typed<Groups::GroupDataApiOutput>()); }},
        {"GroupApi.GetDetails", Get, "Groups/GetDetails", Query("groupId=900"), NoBody, NotReplayed,
         R"({"id":900,"province":29,"minLevelToJoin":3,"wins":4})",
         [](Clients& c, Sink& s) { return c.group.GetDetails(900, s.Typed<Groups::GroupDetailsApiOutput>()); }},
        {"GroupApi.GetRandomGroups", Get, "Groups/GetRandomGroups", NoQuery, NoBody, NotReplayed,
         R"([{"id":900,"memberCount":12,"joiningStatus":2}])",
         [](Clients& c, Sink& s) {
             return c.group.GetRandomGroups(s.Typed<std::vector<Groups::GroupApiOutput>>());
         }},
        {"GroupApi.Join", Post, "Groups/Join", NoQuery, Body(R"({"groupId":901})"), IsReplayed,
         R"({"id":901,"onlineMemberCount":3})",
         [](Clients& c, Sink& s) { return c.group.Join(901, s.Typed<Groups::GroupDataApiOutput>()); }},
        {"GroupApi.Kick", Post, "Groups/Kick", NoQuery, Body(R"({"userId":502})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.Kick(502, s.Plain()); }},
        {"GroupApi.Leave", Post, "Groups/Leave", NoQuery, OneSpace, IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.Leave(s.Plain()); }},
        {"GroupApi.ReportMessage", Post, "Groups/ReportChat", NoQuery, Body(R"({"groupEventId":7003})"), IsReplayed,
         PlainReply, [](Clients& c, Sink& s) { return c.group.ReportMessage(7003, s.Plain()); }},
        {"GroupApi.RequestDonation", Post, "Groups/RequestDonation", NoQuery, Body(R"({"donationType":0})"),
         IsReplayed, R"({"groupEventId":7004})",
         [](Clients& c, Sink& s) {
             return c.group.RequestDonation(GroupDonationType::Coins, s.Typed<Groups::RequestDonationApiOutput>());
         }},
        {"GroupApi.RequestJoining", Post, "Groups/RequestJoining", NoQuery,
         Body(R"({"groupId":902,"message":"لطفا"})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.RequestJoining(902, std::string("لطفا"), s.Plain()); }},
        {"GroupApi.RequestJoining(null message)", Post, "Groups/RequestJoining", NoQuery,
         Body(R"({"groupId":903})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.RequestJoining(903, std::nullopt, s.Plain()); }},
        {"GroupApi.Search", Post, "Groups/Search", NoQuery, Body(R"({"canJoin":true,"minScore":0,"province":29})"),
         NotReplayed, R"([{"id":904,"title":"جستجو"}])",
         [](Clients& c, Sink& s) {
             return c.group.Search(SearchGroupInput(), s.Typed<std::vector<Groups::GroupApiOutput>>());
         }},
        {"GroupApi.SendMessage", Post, "Groups/SendMessage", NoQuery, Body(R"({"message":"درود"})"), IsReplayed,
         R"({"groupEventId":7005})",
         [](Clients& c, Sink& s) { return c.group.SendMessage("درود", s.Typed<Groups::SendMessageApiOutput>()); }},
        {"GroupApi.SetJoiningResult", Post, "Groups/SetJoiningResult", NoQuery,
         Body(R"({"accepted":true,"groupEventId":7006})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.group.SetJoiningResult(true, 7006, s.Plain()); }},
        {"GroupApi.GetNearbyGroupsByScore", Get, "Leaderboards/GetNearbyGroupsOrderedByScore", NoQuery, NoBody,
         NotReplayed, R"([{"id":900,"rank":14,"totalScore":5000}])",
         [](Clients& c, Sink& s) {
             return c.group.GetNearbyGroupsByScore(s.Typed<std::vector<Groups::GroupsByScoreApiOutput>>());
         }},
        {"GroupApi.GetNearbyGroupsByWin", Get, "Leaderboards/GetNearbyGroupsOrderedByWin", NoQuery, NoBody,
         NotReplayed, R"([{"id":900,"rank":3,"wins":40}])",
         [](Clients& c, Sink& s) {
             return c.group.GetNearbyGroupsByWin(s.Typed<std::vector<Groups::GroupsByScoreApiOutput>>());
         }},
        {"GroupApi.GetTopGroupsByScore", Get, "Leaderboards/GetTopGroupsOrderedByScore", Query("Page=3"), NoBody,
         NotReplayed, R"([{"id":905,"rank":41}])",
         [](Clients& c, Sink& s) {
             return c.group.GetTopGroupsByScore(PageIndex::Page3,
                                                s.Typed<std::vector<Groups::GroupsByScoreApiOutput>>());
         }},
        {"GroupApi.GetTopGroupsByWin", Get, "Leaderboards/GetTopGroupsOrderedByWin", Query("Page=1"), NoBody,
         NotReplayed, R"([{"id":906,"rank":1,"wins":99}])",
         [](Clients& c, Sink& s) {
             return c.group.GetTopGroupsByWin(PageIndex::Page1,
                                              s.Typed<std::vector<Groups::GroupsByScoreApiOutput>>());
         }},

        // GroupGameApi
        {"GroupGameApi.GetCurrentGame", Get, "GroupGames/GetCurrentGame", NoQuery, NoBody, NotReplayed,
         R"({"id":3001,"firstGroupId":900,"secondGroupId":905})",
         [](Clients& c, Sink& s) { return c.groupGame.GetCurrentGame(s.Typed<GroupGames::GroupGameApiOutput>()); }},
        {"GroupGameApi.GetGameHistories", Get, "GroupGames/GetGameHistories", NoQuery, NoBody, NotReplayed,
         R"([{"id":2999,"firstGroupPoints":12,"secondGroupPoints":9}])",
         [](Clients& c, Sink& s) {
             return c.groupGame.GetGameHistories(s.Typed<std::vector<GroupGames::GroupGameHistoryApiOutput>>());
         }},
        {"GroupGameApi.GetGameHistory", Get, "GroupGames/GetGameHistory", Query("gameId=2999"), NoBody,
         NotReplayed, R"({"id":2999,"endDate":"2026-12-25T18:00:00Z"})",
         [](Clients& c, Sink& s) {
             return c.groupGame.GetGameHistory(2999, s.Typed<GroupGames::GroupGameApiOutput>());
         }},
        {"GroupGameApi.GetGroupState", Get, "GroupGames/GetGroupState", NoQuery, NoBody, NotReplayed,
         R"({"state":1,"participantNumbers":[3,5],"startGameCoins":30})",
         [](Clients& c, Sink& s) {
             return c.groupGame.GetGroupState(s.Typed<GroupGames::GroupStateApiOutput>());
         }},
        {"GroupGameApi.GetTurnDetails", Get, "GroupGames/GetTurnDetails", Query("roundId=880&userId=501"), NoBody,
         NotReplayed, R"([{"id":12,"index":0,"correctAnswer":1,"userAnswer":2}])",
         [](Clients& c, Sink& s) {
             return c.groupGame.GetTurnDetails(880, 501, s.Typed<std::vector<GroupGames::TurnDetailsApiOutput>>());
         }},
        {"GroupGameApi.SetReadyState", Post, "GroupGames/SetReadyState", NoQuery, Body(R"({"isReady":true})"),
         IsReplayed, PlainReply, [](Clients& c, Sink& s) { return c.groupGame.SetReadyState(true, s.Plain()); }},
        {"GroupGameApi.StartGame", Post, "GroupGames/StartGame", NoQuery, Body(R"({"categoryId":17})"),
         NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.groupGame.StartGame(CategoryOf(17), s.Plain()); }},
        {"GroupGameApi.StartSearching", Post, "GroupGames/StartSearching", NoQuery,
         Body(R"({"userIds":[503,501,502]})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) {
             return c.groupGame.StartSearching(std::vector<std::int64_t>{503, 501, 502}, s.Plain());
         }},
        {"GroupGameApi.StartSearching(empty)", Post, "GroupGames/StartSearching", NoQuery,
         Body(R"({"userIds":[]})"), IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.groupGame.StartSearching(std::vector<std::int64_t>{}, s.Plain()); }},
        {"GroupGameApi.StopSearching", Post, "GroupGames/StopSearching", NoQuery, OneSpace, IsReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.groupGame.StopSearching(s.Plain()); }},
        {"GroupGameApi.Answer", Post, "GroupGames/Answer", NoQuery,
         Body(R"({"index":1,"gameId":3001,"userAnswer":3})"), NotReplayed, R"({"correctAnswer":3})",
         [](Clients& c, Sink& s) {
             return c.groupGame.Answer(3001, 1, MultipleChoice::D, s.Typed<GroupGames::GroupAnswerApiOutput>());
         }},
        {"GroupGameApi.GetStep", Get, "GroupGames/GetStep", Query("gameId=42&index=2"), NoBody, NotReplayed,
         R"({"triviaQuestionId":77,"index":2,"gameId":42,"time":15})",
         [](Clients& c, Sink& s) {
             return c.groupGame.GetStep(42, 2, s.Typed<GroupGames::GroupGetStepApiOutput>());
         }},
        {"GroupGameApi.GetCorrectAnswer", Get, "GroupGames/GetCorrectAnswer", Query("gameId=3001&index=1"), NoBody,
         NotReplayed, R"({"correnctAnswer":2})",
         [](Clients& c, Sink& s) {
             return c.groupGame.GetCorrectAnswer(3001, 1, s.Typed<GroupGames::GroupCorrectAnswerApiOutput>());
         }},
        {"GroupGameApi.UseExtraTime", Post, "GroupGames/UseExtraTime", NoQuery,
         Body(R"({"index":1,"gameId":3001,"userAnswer":0})"), NotReplayed, R"({"remainingSeconds":18})",
         [](Clients& c, Sink& s) {
             return c.groupGame.UseExtraTime(3001, 1, s.Typed<GroupGames::GroupUseExtraTimeApiOutput>());
         }},
        {"GroupGameApi.AllowAnsweringMultipleTime", Post, "GroupGames/AllowAnsweringMultipleTime", NoQuery,
         Body(R"({"index":1,"gameId":3001,"userAnswer":0})"), NotReplayed, PlainReply,
         [](Clients& c, Sink& s) { return c.groupGame.AllowAnsweringMultipleTime(3001, 1, s.Plain()); }},
        {"GroupGameApi.UseToWrongChoicesHint", Post, "GroupGames/UseTwoWrongChoicesHint", NoQuery,
         Body(R"({"index":1,"gameId":3001,"userAnswer":0})"), NotReplayed, R"([1,2])",
         [](Clients& c, Sink& s) {
             return c.groupGame.UseToWrongChoicesHint(3001, 1, s.Typed<std::vector<MultipleChoice>>());
         }},
    };
    return cases;
}

}  // namespace Palquin::WebApi::Testing
