#pragma once

// The local server's script: who lives in the world and what they have, as plain
// tables. A fresh world (no state file) is seeded from them; later screens add rows
// here rather than code paths.
//
//   WorldTables tables = DefaultTables();
//   tables.players.push_back({.id = 9, .displayName = "آزمون", .coins = 50});
//   LocalWorld world(std::move(tables), options);
//
// Plain data; any thread.

#include "Domain/Enums/AccountEnums.h"
#include "Domain/Enums/MatchEnums.h"
#include "support/LocalServer/StartupWire.h"

#include <array>
#include <optional>
#include <cstdint>
#include <string>
#include <vector>

namespace Palquin::Testing::LocalServer {

struct PlayerRow {
    std::int64_t id = 0;
    std::string displayName;
    std::string avatar;  // avatar part identifiers
    std::int32_t level = 1;
    std::int32_t experience = 0;
    std::int32_t score = 0;
    std::int32_t coins = 0;
    // Bots never sign in; they play their turns on their own, this many right per turn.
    bool isBot = false;
    std::int32_t botRightAnswers = 2;
    // The address a code sign-in names; empty for a guest-only account.
    std::string mobile;
    std::int32_t recordBest = 0;  // steps of the best record game, for the top list
};

struct CategoryRow {
    std::int32_t id = 0;
    std::string uniqueName;
    std::string title;
    Domain::Enums::Grade grade = Domain::Enums::Grade::None;  // the record game's subject
};

struct QuestionRow {
    std::int32_t id = 0;
    std::int32_t categoryId = 0;
    std::string question;
    std::array<std::string, 4> choices;
    Domain::Enums::MultipleChoice correct = Domain::Enums::MultipleChoice::A;
    std::int32_t seconds = 20;
};

struct LevelRow {
    std::int32_t level = 0;
    std::int32_t capacity = 0;  // experience the level holds
};

struct TurnDurationRow {
    std::int32_t minutes = 0;  // sent back as the new match's turn duration
    std::string title;
};

// How a seeded match of the first player stands when the world starts.
enum class MatchSeed {
    PlayerChooses,      // the player's round, no category chosen yet
    PlayerPlays,        // the opponent chose and played; the player answers the same questions
    OpponentPlays,      // the player finished the turn; the opponent has not played yet
    Won,
    Lost,
    Tied,
    PlayerTimeIsUp,     // the player let the turn run out
};

struct MatchRow {
    std::int64_t id = 0;
    std::int64_t opponentId = 0;
    Domain::Enums::GameType type = Domain::Enums::GameType::RankedMatch;
    MatchSeed seed = MatchSeed::PlayerChooses;
    std::int32_t roundsPlayed = 0;  // whole rounds both players finished before the seed's own
    bool playerStarted = true;      // the player is the match's first user
};

struct GroupMemberRow {
    std::int64_t userId = 0;
    std::int32_t role = 0;  // the group role's number
};

struct GroupChatRow {
    std::int64_t userId = 0;
    std::string message;
};

struct GroupRow {
    std::int64_t id = 0;
    std::string title;
    std::int32_t badge = 0;
    std::string description;
    std::int32_t joiningState = 0;        // 0 open, 1 by request (the leader answers), 2 closed
    std::optional<std::int32_t> province{};  // the province's number, when the group names one
    std::vector<GroupMemberRow> members;  // the first is the leader
    std::vector<GroupChatRow> chat;       // the chat history, oldest first
    // What a bot member answers to a message, in turn.
    std::vector<std::string> botReplies;
};

// A table of the real-time competitions; its other seats are taken by bots.
struct RealtimeTableRow {
    std::int32_t id = 0;
    std::string title;
    std::int32_t playerCount = 0;
    std::int32_t prizeCoins = 0;
    std::int32_t requiredCoins = 0;
};

// A timed event: intro videos to watch first, then mission categories of missions of tasks.
struct EventVideoRow {
    std::int64_t id = 0;
    std::string title;
    std::string videoUrl;
};

struct EventCategoryRow {
    std::int64_t id = 0;
    std::string title;
};

struct EventMissionRow {
    std::int64_t id = 0;
    std::int64_t categoryId = 0;
    std::string title;
};

struct EventTaskRow {
    std::int64_t id = 0;
    std::int64_t missionId = 0;
    std::string title;
    Domain::Enums::EventTaskType type = Domain::Enums::EventTaskType::ReadInstructions;
    std::int64_t requiredCount = 1;
    std::int64_t scorePerStep = 10;
    std::string instructions;  // for a task of reading
    std::optional<std::int32_t> recordCategoryId{};             // a record game: its category
    std::optional<std::int32_t> recordMinCorrectAnswerCount{};  // and the right answers that count
    std::vector<std::int32_t> videoAdIds{};                     // a video task: the videos that count
};

// A rival's standing on the event's leaderboards.
struct EventRivalRow {
    std::int64_t userId = 0;
    std::int64_t score = 0;
};

struct EventRow {
    std::int64_t id = 0;
    std::string title;
    std::string description;
    std::string coverImageUrl;
    std::int32_t days = 7;  // from the world's start
    std::vector<EventVideoRow> introVideos;
    std::vector<EventCategoryRow> categories;  // in order
    std::vector<EventMissionRow> missions;     // in order
    std::vector<EventTaskRow> tasks;
    std::vector<EventRivalRow> rivals;
    std::int32_t maxDailyCompletedMissions = 3;
    bool requiresProfileCompletion = false;  // enrolment waits for the player's profile
};

struct InboxRow {
    std::string title;
    std::string description;
    std::string pageUrl;  // empty: none
    bool isPublic = true;
    std::int32_t hoursAgo = 1;
};

struct CityRow {
    std::int32_t province = 0;  // the province's number
    std::int32_t id = 0;
    std::string title;
};

// Who knows whom: seeded friendships, friendly-match requests waiting for an
// answer, and invitations (an inviter, the player who registered with their code).
struct FriendshipRow {
    std::int64_t playerId = 0;
    std::int64_t friendId = 0;
};
struct FriendlyRequestRow {
    std::int64_t fromId = 0;  // who asks
    std::int64_t toId = 0;    // who is asked
};
struct InvitationRow {
    std::int64_t inviterId = 0;
    std::int64_t userId = 0;     // the invited player, who plays elsewhere in the world
    std::string displayName;
    std::string avatar;
    std::int32_t level = 1;
    std::int32_t daysAgo = 0;    // when the invited player registered
    bool claimed = false;
    std::int32_t coins = 0;      // the inviter's reward for this player
};

// The bot group the player's group meets in a group match, and the lobby's numbers.
// Its members are bots of the match only: they play, they never sign in or chat.
struct GroupMatchRow {
    std::int64_t groupId = 79;
    std::string title = "رقیبان";
    std::int32_t badge = 6;
    std::vector<PlayerRow> members;
    std::vector<std::int32_t> participantNumbers = {2, 3};  // team sizes a search may start with
    std::int32_t startGameCoins = 20;                        // the price of one turn
    std::int32_t gameDurationHours = 26;
    // Coins per star of a participant, by the match's result for the group.
    std::int32_t coinRewardForWinning = 30;
    std::int32_t coinRewardForTying = 15;
    std::int32_t coinRewardForLosing = 10;
    std::int32_t categoriesPerMatch = 3;  // the first categories of the table
    std::int32_t turnsPerMember = 2;
    std::int32_t questionsPerTurn = 5;
    // Bot delays (LocalWorldOptions::botDelay) from a search to the opponent found, and
    // from the match start to a bot teammate's first turn.
    std::int32_t searchDelays = 3;
    std::int32_t teammateDelays = 2;
    // The player's group has one match behind it when the world starts.
    bool seedFinishedMatch = true;
};

struct WorldTables {
    std::vector<PlayerRow> players;  // the first non-bot row is "the player"
    // A mobile number a code sign-in also signs "the player" in with, as his address does:
    // the login form takes numbers only (the window tests sign in by it).
    std::string mainPlayerMobileNumber = "09120001001";
    std::vector<CategoryRow> categories;
    std::vector<QuestionRow> questions;
    std::vector<LevelRow> levels;
    std::vector<TurnDurationRow> turnDurations;
    std::vector<MatchRow> matches;  // matches of the first player
    std::vector<GroupRow> groups;
    GroupMatchRow groupMatch;  // the player's group plays its group matches against this one
    std::vector<RealtimeTableRow> realtimeTables;
    std::vector<EventRow> events;  // the first is the active one
    std::vector<InboxRow> inbox;    // every player's inbox, newest first
    std::vector<CityRow> cities;
    std::vector<FriendshipRow> friendships;
    std::vector<FriendlyRequestRow> friendlyRequests;
    std::vector<InvitationRow> invitations;
    std::vector<std::int64_t> onlinePlayers;  // shown online in friend lists
    // Bots that turn every friendly-match request down; the others accept and play.
    std::vector<std::int64_t> friendlyRefusers;
    // A player's own invite code is this prefix and their id ("INV1001").
    std::string inviteCodePrefix = "INV";
    // The daily-reward calendar: coins of day 1, 2, ...; the player is due `dailyRewardDay`.
    std::vector<std::int32_t> dailyRewardCoins = {10, 20, 30, 40, 50, 60, 100};
    std::optional<std::int32_t> dailyRewardDay = 3;
    std::int32_t miniGamesPerMatch = 3;
    // The kind of each mini-game of a real-time match by its index (the list repeats): trivia
    // takes the next question, three addends the board below (2 + 3 + 5 make 10).
    std::vector<Domain::Enums::MiniGameType> realtimeMiniGameTypes = {
        Domain::Enums::MiniGameType::Trivia, Domain::Enums::MiniGameType::ThreeAddends};
    std::string threeAddendsJson = R"({"numbers":[2,3,5,7,1,4,6,8,9],"result":10,"time":20})";
    // A lost record game may go on this many times, each for the next price of the list.
    std::vector<std::int32_t> recordContinueCoins = {20, 40};
    // False: the end state allows a continue without saying its price (the server still charges it).
    bool recordContinueCoinSent = true;
    std::int32_t recordCoinsPerStep = 2;  // credited when a record game is finished  // trivia rounds of one real-time match
    // What a real-time match gives by the player's final rank (1, 2, 3, ...); the last row repeats.
    std::vector<std::int32_t> realtimeScoreByRank = {10, 5, -5};
    Wire::ShopApiOutput shop;  // the catalogue as the shop sends it
    Wire::SettingsApiModel settings;
    std::string minVersion = "0.0.0";
    std::string targetVersion = "0.0.0";
    std::string updateLink;     // where the update prompts send the player
    std::string updateMessage;
    std::int32_t newPlayerCoins = 200;  // a new guest or code account starts with these
    // The seeded players have been through the first-run tutorial; new accounts have not.
    bool seededTutorialCompleted = true;
    std::int32_t categoriesPerRound = 3;
    std::int32_t roundsPerMatch = 6;
    // Ranked matches a player may run at once before NewRankedGame answers Full; 0: no limit.
    std::int32_t maxRunningRankedMatches = 0;
};

// The world scripts/run shows and the end-to-end tests start from.
WorldTables DefaultTables();

}  // namespace Palquin::Testing::LocalServer
