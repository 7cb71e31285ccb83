// How the wire models meet the server's contract: member names as the server
// spells them, nulls left out of bodies, defaults a model names, absent members
// read as absent rather than zero.

#include "WebApi/Models/Account/AccountModels.h"
#include "WebApi/Models/Contents/ContentModels.h"
#include "WebApi/Models/GameEvents/GameEventModels.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/GroupGames/GroupGameModels.h"
#include "WebApi/Models/Groups/GroupModels.h"
#include "WebApi/Models/Leagues/LeagueModels.h"
#include "WebApi/Models/RealtimeInformativeGame/RealtimeInformativeGameModels.h"
#include "WebApi/Models/RecordGame/RecordGameModels.h"
#include "WebApi/Models/Shops/ShopModels.h"
#include "WebApi/Models/Support/SupportModels.h"
#include "WebApi/Models/Users/UserModels.h"
#include "WebApi/Models/Video/VideoModels.h"

#include "Core/Json/JsonService.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

namespace Palquin::WebApi::Models {
namespace {

using namespace Domain::Enums;

template <typename T>
T ReadModel(std::string_view text) {
    std::optional<T> model = Core::Json::Read<T>(text);
    if (!model) throw std::runtime_error("no model read");
    return std::move(*model);
}

// Bodies compared as JSON values: member order carries no meaning.
::testing::AssertionResult WritesAs(const std::string& written, std::string_view expected) {
    if (boost::json::parse(written) == boost::json::parse(expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << written << " is not " << expected;
}

TEST(WireRules, RequestBodiesLeaveNullsOutAndKeepDefaultsAndDeclaredNames) {
    Groups::SearchGroupApiInput search;
    Groups::SearchGroupApiInput filtered;
    filtered.minScore = 0;
    filtered.province = Province::Fars;
    Groups::RequestJoiningGroupApiInput joining;
    joining.groupId = 903;
    Support::SendReportApiInput report;
    report.reportType = ReportType::Payment;
    Video::VideoRewardApiInput reward;
    reward.Id = 12;
    Video::VideoRewardApiInput rewardForTask = reward;
    rewardForTask.MissionTaskId = 77;
    RecordGame::NewRecordGameApiInput newGame;
    Games::TurnDurationApiInput duration;
    duration.turnDuration = 30;
    GroupGames::StartSearchingApiInput none;
    GroupGames::StartSearchingApiInput empty;
    empty.userIds.emplace();

    struct Case {
        const char* name;
        std::string written;
        const char* expected;
    } cases[] = {
        {"search without filters", Core::Json::Write(search), R"({"canJoin":false})"},
        {"a filter set to 0 is sent", Core::Json::Write(filtered), R"({"canJoin":false,"minScore":0,"province":7})"},
        {"new group settings", Core::Json::Write(Groups::CreateGroupApiInput{}),
         R"({"badge":0,"joiningStatus":0,"minLevelToJoin":1,"minScoreToJoin":0})"},
        {"edit shares the defaults", Core::Json::Write(Groups::EditGroupApiInput{}),
         R"({"badge":0,"joiningStatus":0,"minLevelToJoin":1,"minScoreToJoin":0})"},
        {"join request without a note", Core::Json::Write(joining), R"({"groupId":903})"},
        {"report without a description", Core::Json::Write(report), R"({"reportType":4})"},
        {"video report in PascalCase", Core::Json::Write(reward), R"({"Id":12})"},
        {"video report for a task", Core::Json::Write(rewardForTask), R"({"Id":12,"MissionTaskId":77})"},
        {"record game without subject", Core::Json::Write(newGame), "{}"},
        {"ranked match without task", Core::Json::Write(duration), R"({"turnDuration":30})"},
        {"group help keeps userAnswer 0", Core::Json::Write(GroupGames::GroupGameAnswerApiInput{}),
         R"({"gameId":0,"index":0,"userAnswer":0})"},
        {"null member list", Core::Json::Write(none), "{}"},
        {"empty member list", Core::Json::Write(empty), R"({"userIds":[]})"},
        {"chat switched off", Core::Json::Write(Account::EnableChatApiInput{}), R"({"enabled":false})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WritesAs(c.written, c.expected));
    }
}

TEST(WireRules, AbsentReplyMembersStayAbsentRatherThanZero) {
    auto game = ReadModel<Games::GameApiOutput>(R"({"id":5,"state":0})");
    EXPECT_FALSE(game.secondUser.has_value());
    EXPECT_FALSE(game.turn.has_value());
    EXPECT_FALSE(game.turnStartedDate.has_value());
    EXPECT_FALSE(game.endDate.has_value());
    EXPECT_FALSE(game.remainingMinutes.has_value());

    auto group = ReadModel<GroupGames::GroupGameApiOutput>(R"({"id":1,"rounds":[{"id":2}]})");
    EXPECT_FALSE(group.endDate.has_value());
    EXPECT_FALSE((*group.rounds)[0].SecondUserTurn.has_value());

    auto details = ReadModel<std::vector<GroupGames::TurnDetailsApiOutput>>(R"([{"id":1,"correctAnswer":2}])");
    EXPECT_FALSE(details[0].userAnswer.has_value());

    auto shop = ReadModel<Shops::ShopApiOutput>(R"({"coins":[{"id":1}]})");
    EXPECT_FALSE(shop.avatars.has_value());
    EXPECT_FALSE((*shop.coins)[0].arrangement.has_value());

    auto stats = ReadModel<Users::UserStatsApiOutput>(R"({"id":7})");
    EXPECT_FALSE(stats.group.has_value());
    EXPECT_FALSE(stats.leagueRank.has_value());

    auto league = ReadModel<Leagues::LeagueApiOutput>(R"({"topUsers":[{"userId":3},{"userId":1}]})");
    EXPECT_FALSE(league.user.has_value());
    EXPECT_EQ((*league.topUsers)[0].userId, 3);  // the server's order

    auto board = ReadModel<GameEvents::GetLeaderboardApiOutput>(R"({"rows":[]})");
    EXPECT_FALSE(board.currentPlayer.has_value());
    EXPECT_TRUE(board.rows && board.rows->empty());

    auto player = ReadModel<GameEvents::GetPlayerStateApiOutput>(R"({"found":false})");
    EXPECT_FALSE(player.state.has_value());

    auto report = ReadModel<Support::ReportApiOutput>(R"({"id":66,"description":"x"})");
    EXPECT_FALSE(report.reply.has_value());

    auto chat = ReadModel<Account::ChatApiOutput>(R"({"message":"m"})");
    EXPECT_FALSE(chat.seen.has_value());

    auto groups = ReadModel<Games::GetRecordGameApiOutput>(R"({"id":1})");
    EXPECT_EQ(groups.bgColor.r + groups.bgColor.g + groups.bgColor.b + groups.bgColor.a, 0.0f);
}

TEST(WireRules, ServerSpellingsAndPascalCaseMembersReadAsDeclared) {
    // The group match's right answer is spelled "correnctAnswer" by the server.
    EXPECT_EQ(ReadModel<GroupGames::GroupCorrectAnswerApiOutput>(R"({"correnctAnswer":3})").correnctAnswer,
              MultipleChoice::D);
    EXPECT_EQ(ReadModel<GroupGames::GroupCorrectAnswerApiOutput>(R"({"correctAnswer":3})").correnctAnswer,
              MultipleChoice::A);

    auto last = ReadModel<RecordGame::GetLastGameStateApiOutput>(R"({"canContinue":true,"continueCoin":40,"stepCount":11})");
    EXPECT_TRUE(last.CanContinue);
    EXPECT_EQ(last.ContinueCoin, 40);
    EXPECT_EQ(last.StepCount, 11);
    EXPECT_FALSE(ReadModel<RecordGame::GetLastGameStateApiOutput>(R"({"CanContinue":false})").ContinueCoin);

    auto tables = ReadModel<std::vector<RealtimeInformativeGame::GetTablesApiOutput>>(
        R"([{"id":3,"scores":[{"rank":1,"score":30},{"Rank":2,"Score":-10}]}])");
    ASSERT_TRUE(tables[0].Scores && tables[0].Scores->size() == 2);
    EXPECT_EQ((*tables[0].Scores)[1].Score, -10);

    auto profile = ReadModel<Startup::GameData::Profile>(R"({"status":1,"verificationRejectReason":"r"})");
    EXPECT_EQ(profile.Status, VerificationStatus::Accepted);
    EXPECT_EQ(profile.VerificationRejectReason, "r");

    auto hint = ReadModel<std::vector<MultipleChoice>>("[0,3]");
    EXPECT_EQ(hint, (std::vector<MultipleChoice>{MultipleChoice::A, MultipleChoice::D}));

    auto round = ReadModel<GroupGames::GroupGameRoundApiModel>(
        R"({"category":{"id":4,"title":"علوم","uniqueName":"science"},"firstUserTurn":{"userId":8}})");
    ASSERT_TRUE(round.category && round.FirstUserTurn);
    EXPECT_EQ(round.category->uniqueName, "science");
    EXPECT_EQ(round.FirstUserTurn->userId, 8);
}

TEST(WireRules, SharedShapesKeepEachAreasNames) {
    // One definition stands behind models the contract names apart.
    static_assert(std::is_same_v<Games::RequesterApiInput, Games::RequestFriendlyMatchApiInput>);
    static_assert(std::is_same_v<Games::AnswerApiInput, RecordGame::AnswerApiInput>);
    static_assert(std::is_same_v<Users::UsersByLevelApiOutput, Users::UsersByScoreApiOutput>);
    static_assert(std::is_same_v<Games::ChangeCategoriesApiOutput, GroupGames::CategoryModel>);
    EXPECT_TRUE(WritesAs(Core::Json::Write(Account::VerificationCode{std::string("5555")}), R"({"code":"5555"})"));
    EXPECT_TRUE(WritesAs(Core::Json::Write(Groups::DonateApiInput{7002}), R"({"groupEventId":7002})"));
}

}  // namespace
}  // namespace Palquin::WebApi::Models
