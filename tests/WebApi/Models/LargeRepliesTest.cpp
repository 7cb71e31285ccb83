// Realistic replies of the large models, read with the app's JSON rules: every
// nested list and record lands where the screens and services look for it.

#include "WebApi/Models/Account/AccountModels.h"
#include "WebApi/Models/GameEvents/GameEventModels.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/GroupGames/GroupGameModels.h"
#include "WebApi/Models/Groups/GroupModels.h"
#include "WebApi/Models/Shops/ShopModels.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include "Core/Json/JsonService.h"

#include <gtest/gtest.h>

namespace Palquin::WebApi::Models {
namespace {

using Core::Utils::DateTime;
using Core::Utils::DateTimeKind;
using namespace Domain::Enums;

template <typename T>
T ReadModel(std::string_view text) {
    std::optional<T> model = Core::Json::Read<T>(text);
    if (!model) throw std::runtime_error("no model read");
    return std::move(*model);
}

constexpr std::string_view kMatch = R"({
  "isOpponentOnline": true,
  "endDate": null,
  "firstUser": {"avatar": "3-14-2-9", "displayName": "نگار", "id": 1001, "level": 12, "points": 7},
  "firstUserGameResult": null,
  "id": 880042,
  "modifiedDate": "2026-12-27T09:41:12.5Z",
  "rounds": [
    {
      "categories": [{"id": 3, "title": "تاریخ", "uniqueName": "history"},
                     {"id": 6, "title": "جغرافیا", "uniqueName": "geography"},
                     {"id": 9, "title": "ورزش", "uniqueName": "sport"}],
      "firstUserTurn": {"finished": true, "steps": [
        {"answer": 2, "answeredCorrectly": true, "endDate": "2026-12-27T09:30:09Z", "startDate": "2026-12-27T09:30:00Z", "index": 0},
        {"answer": 0, "answeredCorrectly": false, "endDate": "2026-12-27T09:30:30Z", "startDate": "2026-12-27T09:30:12Z", "index": 1},
        {"answer": null, "answeredCorrectly": null, "endDate": null, "finishDate": "2026-12-27T09:31:00Z", "startDate": "2026-12-27T09:30:33Z", "index": 2}]},
      "questions": [
        {"choiceA": "۱۲۰۰", "choiceB": "۱۳۰۰", "choiceC": "۱۴۰۰", "choiceD": "۱۵۰۰", "correctAnswer": 2, "id": 501, "question": "کدام سال؟", "time": 20, "index": 0},
        {"choiceA": "الف", "choiceB": "ب", "choiceC": "ج", "choiceD": "د", "correctAnswer": 1, "id": 502, "question": "کدام حرف؟", "time": 15, "index": 1}],
      "index": 0,
      "secondUserTurn": null,
      "selectedCategory": {"id": 6, "title": "جغرافیا", "uniqueName": "geography"},
      "unknownRoundMember": {"nested": [1, 2, 3]}
    },
    {"categories": [], "questions": [], "index": 1}
  ],
  "secondUser": {"avatar": "1-1-1-1", "displayName": "Reza", "id": 1002, "level": 9, "points": 4},
  "startDate": "2026-12-27T09:29:58Z",
  "state": 0,
  "turn": 1,
  "turnStartedDate": "2026-12-27T09:31:02Z",
  "type": 0,
  "remainingMinutes": 239.5
})";

TEST(LargeReplies, MatchReadsRoundsTurnsStepsAndQuestions) {
    auto game = ReadModel<Games::GameApiOutput>(kMatch);
    EXPECT_EQ(game.id, 880042);
    EXPECT_TRUE(game.isOpponentOnline);
    EXPECT_FALSE(game.endDate.has_value());
    EXPECT_FALSE(game.firstUserGameResult.has_value());
    ASSERT_TRUE(game.firstUser && game.secondUser);
    EXPECT_EQ(game.firstUser->displayName, "نگار");
    EXPECT_EQ(game.secondUser->points, 4);
    EXPECT_EQ(game.turn, GameTurnType::SecondUser);
    ASSERT_TRUE(game.remainingMinutes.has_value());
    EXPECT_FLOAT_EQ(*game.remainingMinutes, 239.5f);
    EXPECT_EQ(game.modifiedDate.kind(), DateTimeKind::Utc);
    EXPECT_EQ(game.modifiedDate.fractionTicks(), 5'000'000);

    ASSERT_TRUE(game.rounds && game.rounds->size() == 2);
    const auto& round = (*game.rounds)[0];
    ASSERT_TRUE(round.categories && round.categories->size() == 3);
    EXPECT_EQ((*round.categories)[2].uniqueName, "sport");
    ASSERT_TRUE(round.selectedCategory);
    EXPECT_EQ(round.selectedCategory->id, 6);
    EXPECT_FALSE(round.secondUserTurn.has_value());
    ASSERT_TRUE(round.firstUserTurn && round.firstUserTurn->steps);
    const auto& steps = *round.firstUserTurn->steps;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].answer, MultipleChoice::C);
    EXPECT_EQ(steps[1].answeredCorrectly, false);
    EXPECT_FALSE(steps[2].answer.has_value());
    EXPECT_FALSE(steps[2].endDate.has_value());
    EXPECT_TRUE(steps[2].finishDate.has_value());
    ASSERT_TRUE(round.questions && round.questions->size() == 2);
    EXPECT_EQ((*round.questions)[0].correctAnswer, MultipleChoice::C);
    EXPECT_EQ((*round.questions)[1].time, 15);
    EXPECT_TRUE((*game.rounds)[1].categories && (*game.rounds)[1].categories->empty());
}

TEST(LargeReplies, GameDataSnapshotReadsAccountSettingsMatchesAndCounters) {
    std::string text = R"({
      "accountDetails": {
        "profile": {"fullName": "نگار رضایی", "gender": 1, "province": 29, "nationalCode": "0012345678",
                    "cityId": 301, "cityTitle": "تهران", "birthdate": "1375/06/21",
                    "status": 2, "verificationRejectReason": "تصویر ناخوانا"},
        "avatar": "3-14-2-9", "chatEnabled": true, "coins": 1250, "dailyRewardDay": 4,
        "displayName": "نگار", "email": null, "experience": 5400, "firstGamePlayed": true,
        "friendIds": [1002, 1003, 9007199254740993], "friendlyGameRequestStatus": 1, "groupId": 900,
        "id": 1001, "inboxUnseenMessageCount": 3, "inventoryAvatars": "3-14-2-9-21", "isGuest": false,
        "lastReceivedEnergyDate": "2026-12-27T08:00:00Z", "lastRequestDonationDate": null, "level": 12,
        "mobile": "09120000000", "nextValidAdTime": "2026-12-27T10:00:00+03:30",
        "unlimitedTurnBasedGameUntilDate": null, "notificationEnabled": true, "notificationToken": "fcm-1",
        "pendingFriendlyGameRequestCount": 2, "renameAbilityCount": 1, "score": 8800,
        "stickerPacks": [1, 4], "tutorialCompleted": true},
      "allowedCategoriesToSubmitQuestions": [{"id": 3, "title": "تاریخ", "uniqueName": "history"}],
      "dailyRewards": [{"coins": 20, "day": 1}, {"coins": null, "day": 2}],
      "games": [)" + std::string(kMatch) + R"(, {"id": 880043, "state": 3, "type": 1, "secondUser": null}],
      "unseenMessages": [{"count": 2, "userId": 1002}],
      "levelsModifiedDate": "2026-11-30T00:00:00",
      "settings": {"accepetedQuestionCoinsReward": 50, "additionalGameCoin": 30, "changeCategoriesCoins": 15,
                   "tutorialVideoUrl": "https://cdn/tutorial.mp4", "validPauseDuration": 20,
                   "dayFirstUserCoinsReward": 500, "winEachTrueAnswerCoinsReward": 3},
      "unSeenReportCount": {"bug": 1, "content": 0, "contactUs": 2, "payment": 0, "suggestions": 5}
    })";
    auto data = ReadModel<Startup::GameDataApiOutput>(text);

    ASSERT_TRUE(data.accountDetails);
    const auto& account = *data.accountDetails;
    ASSERT_TRUE(account.profile);
    EXPECT_EQ(account.profile->Status, VerificationStatus::Rejected);
    EXPECT_EQ(account.profile->VerificationRejectReason, "تصویر ناخوانا");
    EXPECT_EQ(account.profile->province, Province::Tehran);
    EXPECT_EQ(account.dailyRewardDay, 4);
    EXPECT_FALSE(account.email.has_value());
    EXPECT_EQ(account.friendlyGameRequestStatus, FriendlyGameRequest::FriendsOnly);
    EXPECT_EQ(account.groupId, 900);
    ASSERT_TRUE(account.friendIds);
    EXPECT_EQ(account.friendIds->back(), 9007199254740993);  // beyond a double's exact range
    EXPECT_FALSE(account.lastRequestDonationDate.has_value());
    ASSERT_TRUE(account.nextValidAdTime);
    EXPECT_EQ(account.nextValidAdTime->kind(), DateTimeKind::Local);
    EXPECT_EQ(account.stickerPacks, (std::vector<std::int32_t>{1, 4}));

    ASSERT_TRUE(data.dailyRewards && data.dailyRewards->size() == 2);
    EXPECT_FALSE((*data.dailyRewards)[1].coins.has_value());
    ASSERT_TRUE(data.games && data.games->size() == 2);
    EXPECT_EQ((*data.games)[0].rounds->size(), 2u);
    EXPECT_FALSE((*data.games)[1].secondUser.has_value());
    EXPECT_EQ((*data.games)[1].state, GameState::Finished);
    EXPECT_EQ(data.levelsModifiedDate.kind(), DateTimeKind::Unspecified);
    ASSERT_TRUE(data.settings);
    EXPECT_EQ(data.settings->accepetedQuestionCoinsReward, 50);
    EXPECT_EQ(data.settings->validPauseDuration, 20);
    EXPECT_EQ(data.settings->renameCoins, 0);
    ASSERT_TRUE(data.unSeenReportCount);
    EXPECT_EQ(data.unSeenReportCount->suggestions, 5);
    ASSERT_TRUE(data.unseenMessages && data.unseenMessages->size() == 1);
    EXPECT_EQ((*data.unseenMessages)[0].userId, 1002);
}

TEST(LargeReplies, GroupDataReadsMembersAndEventsWithTheirPayloadText) {
    auto group = ReadModel<Groups::GroupDataApiOutput>(R"({
      "badge": 7, "id": 900, "onlineMemberCount": 3, "score": 15400, "title": "دانایان",
      "members": [
        {"avatar": "1-2-3", "displayName": "مدیر", "donate": 120, "id": 1001, "level": 20, "rank": 1, "role": 0, "score": 9000},
        {"avatar": "4-5-6", "displayName": "معاون", "donate": 40, "id": 1002, "level": 11, "rank": 2, "role": 1, "score": 4000},
        {"avatar": "7-8-9", "displayName": "عضو", "donate": 0, "id": 1003, "level": 5, "rank": 3, "role": 2, "score": 2400}],
      "events": [
        {"event": "{\"message\":\"سلام\",\"userId\":1002}", "createdDate": "2026-12-27T08:10:00Z", "eventType": 4, "id": 71},
        {"event": "{\"userId\":1004,\"message\":null}", "createdDate": "2026-12-27T08:12:00Z", "eventType": 0, "id": 72},
        {"event": "{}", "createdDate": "2026-12-27T08:15:00Z", "eventType": 99, "id": 73}]
    })");
    ASSERT_TRUE(group.members && group.members->size() == 3);
    EXPECT_EQ((*group.members)[1].role, GroupRole::CoLeader);
    EXPECT_EQ((*group.members)[2].rank, 3);
    ASSERT_TRUE(group.events && group.events->size() == 3);
    EXPECT_EQ((*group.events)[0].eventType, GroupEventType::Message);
    EXPECT_EQ((*group.events)[0].event, R"({"message":"سلام","userId":1002})");
    EXPECT_EQ(static_cast<int>((*group.events)[2].eventType), 99);  // an unknown kind is kept
}

TEST(LargeReplies, GroupMatchReadsRoundsWithCategoryRecordsAndTurnsOfEitherSpelling) {
    auto match = ReadModel<GroupGames::GroupGameApiOutput>(R"({
      "categories": [{"id": 3, "title": "تاریخ", "uniqueName": "history"}, {"id": 9, "title": "ورزش", "uniqueName": "sport"}],
      "endDate": null,
      "firstGroupBadge": 7, "firstGroupId": 900, "firstGroupPoints": 14, "firstGroupTitle": "دانایان",
      "secondGroupBadge": 2, "secondGroupId": 905, "secondGroupPoints": 11, "secondGroupTitle": "Owls",
      "id": 3001, "startDate": "2026-12-26T18:00:00Z",
      "users": [{"avatar": "1-2-3", "displayName": "مدیر", "id": 1001, "level": 20},
                {"avatar": "9-9-9", "displayName": "Owl", "id": 2001, "level": 17}],
      "rounds": [
        {"category": {"id": 3, "title": "تاریخ", "uniqueName": "history", "icon": "ignored"}, "id": 40, "index": 0,
         "firstUserTurn": {"answeredCount": 3, "finished": true, "starCount": 2, "userId": 1001},
         "SecondUserTurn": {"answeredCount": 1, "finished": false, "starCount": 0, "userId": 2001}},
        {"category": {"id": 9, "title": "ورزش", "uniqueName": "sport"}, "id": 41, "index": 1,
         "FirstUserTurn": null, "secondUserTurn": null}]
    })");
    EXPECT_FALSE(match.endDate.has_value());
    EXPECT_EQ(match.secondGroupTitle, "Owls");
    ASSERT_TRUE(match.categories && match.categories->size() == 2);
    ASSERT_TRUE(match.users && match.users->size() == 2);
    ASSERT_TRUE(match.rounds && match.rounds->size() == 2);
    const auto& first = (*match.rounds)[0];
    ASSERT_TRUE(first.category);
    EXPECT_EQ(*first.category, (Category{3, "تاریخ", "history"}));
    ASSERT_TRUE(first.FirstUserTurn && first.SecondUserTurn);
    EXPECT_EQ(first.FirstUserTurn->starCount, 2);
    EXPECT_EQ(first.SecondUserTurn->userId, 2001);
    EXPECT_FALSE((*match.rounds)[1].FirstUserTurn.has_value());
    EXPECT_FALSE((*match.rounds)[1].SecondUserTurn.has_value());
}

TEST(LargeReplies, GroupStateReadsTheRunningMatchAndTheReadyMembers) {
    auto state = ReadModel<GroupGames::GroupStateApiOutput>(R"({
      "activeGameDetails": {"firstGroupId": 900, "secondGroupId": 905, "firstGroupPoints": 3, "startDate": "2026-12-27T06:00:00Z",
        "users": [{"id": 1001, "playedTime": 2, "displayName": "مدیر"}, {"id": 1002, "playedTime": 0}],
        "opponents": [{"id": 2001, "playedTime": 1}, {"id": 2002, "playedTime": 3}]},
      "coinRewardForLosing": 5, "coinRewardForTying": 10, "coinRewardForWinning": 25, "gameDurationHours": 24,
      "lastFinishedGame": {"id": 2999, "endDate": "2026-12-25T18:00:00Z", "firstGroupPoints": 12, "secondGroupPoints": 9},
      "participantNumbers": [3, 5, 7], "startGameCoins": 30, "state": 2, "userReadyState": true,
      "users": [{"id": 1001, "readyForGroupGame": true, "role": 0, "score": 9000},
                {"id": 1003, "readyForGroupGame": false, "role": 2, "score": 2400}]
    })");
    EXPECT_EQ(state.state, GroupGameState::HasGame);
    ASSERT_TRUE(state.activeGameDetails);
    ASSERT_TRUE(state.activeGameDetails->users && state.activeGameDetails->opponents);
    EXPECT_EQ(state.activeGameDetails->users->size(), state.activeGameDetails->opponents->size());
    EXPECT_EQ((*state.activeGameDetails->opponents)[1].playedTime, 3);
    ASSERT_TRUE(state.lastFinishedGame);
    EXPECT_EQ(state.lastFinishedGame->secondGroupPoints, 9);
    EXPECT_EQ(state.participantNumbers, (std::vector<std::int32_t>{3, 5, 7}));
    ASSERT_TRUE(state.users && state.users->size() == 2);
    EXPECT_FALSE((*state.users)[1].readyForGroupGame);
    EXPECT_EQ((*state.users)[1].role, GroupRole::Member);
}

TEST(LargeReplies, PlayerEventStateReadsCategoriesMissionsAndTasks) {
    auto reply = ReadModel<GameEvents::GetPlayerStateApiOutput>(R"({
      "found": true, "message": null,
      "state": {
        "eventId": 9, "title": "جشنواره زمستان", "totalScore": 5000000000, "currentMissionId": 301,
        "dailyCompletedMissionCount": 1, "maxDailyCompletedMissions": 0,
        "prerequisiteCompleted": true, "requiresProfileCompletion": true, "profileCompleted": false,
        "allIntroVideosWatched": true, "canCompletePrerequisites": false,
        "introVideos": [{"id": 91, "videoUrl": "/v/91.mp4", "title": "معرفی", "order": 2, "isWatched": true},
                        {"id": 92, "videoUrl": "/v/92.mp4", "title": "قوانین", "order": null, "isWatched": true}],
        "categories": [{
          "categoryId": 31, "title": "دانش", "order": 1,
          "missions": [{
            "missionId": 301, "title": "گام اول", "order": 1, "isCompleted": false, "isCurrent": true,
            "tasks": [
              {"taskId": 3004, "title": "رکورد", "taskType": 4, "requiredCount": 1, "currentCount": 0, "isCompleted": false,
               "isOptional": false, "scorePerStep": 100, "recordCategoryId": 7, "recordMinCorrectAnswerCount": 10},
              {"taskId": 3005, "title": "بخوان", "taskType": 5, "requiredCount": 1, "currentCount": 1, "isCompleted": true,
               "isOptional": true, "scorePerStep": 10, "instructionsText": "متن راهنما"},
              {"taskId": 3006, "title": "ببین", "taskType": 2, "requiredCount": 3, "currentCount": 2, "isCompleted": false,
               "isOptional": false, "scorePerStep": 20, "videoAdIds": [120, 121]}]}]}]}
    })");
    EXPECT_TRUE(reply.found);
    ASSERT_TRUE(reply.state);
    const auto& state = *reply.state;
    EXPECT_EQ(state.totalScore, 5000000000);
    EXPECT_EQ(state.currentMissionId, 301);
    ASSERT_TRUE(state.introVideos && state.introVideos->size() == 2);
    EXPECT_FALSE((*state.introVideos)[1].order.has_value());
    ASSERT_TRUE(state.categories && state.categories->size() == 1);
    const auto& mission = (*(*state.categories)[0].missions)[0];
    EXPECT_TRUE(mission.isCurrent);
    ASSERT_TRUE(mission.tasks && mission.tasks->size() == 3);
    const auto& tasks = *mission.tasks;
    EXPECT_EQ(tasks[0].recordCategoryId, 7);
    EXPECT_EQ(tasks[0].recordMinCorrectAnswerCount, 10);
    EXPECT_FALSE(tasks[1].recordCategoryId.has_value());
    EXPECT_EQ(tasks[1].instructionsText, "متن راهنما");
    EXPECT_EQ(tasks[2].videoAdIds, (std::vector<std::int32_t>{120, 121}));
    EXPECT_FALSE(tasks[0].videoAdIds.has_value());
}

TEST(LargeReplies, ShopCatalogueReadsAvatarsCoinPacksAndStickerPacks) {
    auto shop = ReadModel<Shops::ShopApiOutput>(R"({
      "avatars": [{"arrangement": 2, "avatar": "14", "id": 21, "requiredCoins": 300, "requiredLevel": 5},
                  {"arrangement": null, "avatar": "15", "id": 22, "requiredCoins": 900, "requiredLevel": 12}],
      "coins": [{"arrangement": 1, "coins": 1000, "id": 1, "isOneTimeOffer": false, "pictureId": 3, "price": 49000},
                {"coins": 5000, "id": 2, "isOneTimeOffer": true, "pictureId": 4, "price": 199000}],
      "stickers": [{"arrangement": 1, "discountPercent": 12.5, "id": 31, "oneTimeOffer": true, "packId": 4, "price": 29000},
                   {"discountPercent": null, "id": 32, "oneTimeOffer": false, "packId": 5, "price": 39000}]
    })");
    ASSERT_TRUE(shop.avatars && shop.avatars->size() == 2);
    EXPECT_EQ((*shop.avatars)[0].arrangement, 2);
    EXPECT_FALSE((*shop.avatars)[1].arrangement.has_value());
    EXPECT_EQ((*shop.avatars)[1].requiredLevel, 12);
    ASSERT_TRUE(shop.coins && shop.coins->size() == 2);
    EXPECT_TRUE((*shop.coins)[1].isOneTimeOffer);
    EXPECT_FALSE((*shop.coins)[1].arrangement.has_value());
    ASSERT_TRUE(shop.stickers && shop.stickers->size() == 2);
    ASSERT_TRUE((*shop.stickers)[0].discountPercent.has_value());
    EXPECT_FLOAT_EQ(*(*shop.stickers)[0].discountPercent, 12.5f);
    EXPECT_TRUE((*shop.stickers)[0].oneTimeOffer);
    EXPECT_FALSE((*shop.stickers)[1].discountPercent.has_value());
}

}  // namespace
}  // namespace Palquin::WebApi::Models
