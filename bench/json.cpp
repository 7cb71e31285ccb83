// Decoding and mapping a large reply (a game-data snapshot of 200 matches) against a
// plain parse of the same text, and writing it. Bytes per second are the reply's size.

#include "Core/Json/JsonService.h"

#include <benchmark/benchmark.h>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

namespace BenchModels {

using Palquin::DateTime;
using Palquin::DateTimeKind;

enum class GameState : std::int32_t { Playing = 0, FirstPlayerTimeIsUp = 1, SecondPlayerTimeIsUp = 2, Finished = 3 };
enum class GameTurnType : std::int32_t { FirstUser = 0, SecondUser = 1 };
enum class GameType : std::int32_t { RankedMatch = 0, FriendlyMatch = 1 };
enum class MultipleChoice : std::int32_t { A = 0, B = 1, C = 2, D = 3 };

struct UserModel {
    std::optional<std::string> avatar;
    std::optional<std::string> displayName;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t points = 0;
};
BOOST_DESCRIBE_STRUCT(UserModel, (), (avatar, displayName, id, level, points))

struct UserGameResultModel {
    std::int32_t coinsReward = 0;
    std::int32_t experienceReward = 0;
    std::int32_t receivedScore = 0;
};
BOOST_DESCRIBE_STRUCT(UserGameResultModel, (), (coinsReward, experienceReward, receivedScore))

struct CategoryModel {
    std::int32_t id = 0;
    std::optional<std::string> title;
    std::optional<std::string> uniqueName;
};
BOOST_DESCRIBE_STRUCT(CategoryModel, (), (id, title, uniqueName))

struct QuestionModel {
    std::optional<std::string> choiceA, choiceB, choiceC, choiceD;
    MultipleChoice correctAnswer = MultipleChoice::A;
    std::int32_t id = 0;
    std::optional<std::string> question;
    std::int32_t time = 0;
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(QuestionModel, (), (choiceA, choiceB, choiceC, choiceD, correctAnswer, id, question, time, index))

struct StepModel {
    std::optional<MultipleChoice> answer;
    std::optional<bool> answeredCorrectly;
    std::optional<DateTime> endDate;
    std::optional<DateTime> finishDate;
    DateTime startDate;
    std::int32_t index = 0;
};
BOOST_DESCRIBE_STRUCT(StepModel, (), (answer, answeredCorrectly, endDate, finishDate, startDate, index))

struct UserTurnModel {
    bool finished = false;
    std::optional<std::vector<StepModel>> steps;
};
BOOST_DESCRIBE_STRUCT(UserTurnModel, (), (finished, steps))

struct RoundModel {
    std::optional<std::vector<CategoryModel>> categories;
    std::optional<UserTurnModel> firstUserTurn;
    std::optional<std::vector<QuestionModel>> questions;
    std::int32_t index = 0;
    std::optional<UserTurnModel> secondUserTurn;
    std::optional<CategoryModel> selectedCategory;
};
BOOST_DESCRIBE_STRUCT(RoundModel, (), (categories, firstUserTurn, questions, index, secondUserTurn, selectedCategory))

struct GameApiOutput {
    bool isOpponentOnline = false;
    std::optional<DateTime> endDate;
    std::optional<UserModel> firstUser;
    std::optional<UserGameResultModel> firstUserGameResult;
    std::int64_t id = 0;
    DateTime modifiedDate;
    std::optional<std::vector<RoundModel>> rounds;
    std::optional<UserModel> secondUser;
    std::optional<UserGameResultModel> secondUserGameResult;
    DateTime startDate;
    GameState state = GameState::Playing;
    std::optional<GameTurnType> turn;
    std::optional<DateTime> turnStartedDate;
    GameType type = GameType::RankedMatch;
    std::optional<float> remainingMinutes;
};
BOOST_DESCRIBE_STRUCT(GameApiOutput, (), (isOpponentOnline, endDate, firstUser, firstUserGameResult, id, modifiedDate,
                                          rounds, secondUser, secondUserGameResult, startDate, state, turn,
                                          turnStartedDate, type, remainingMinutes))

struct GameDataSnapshot {
    std::int32_t resultCode = 0;
    std::optional<std::string> message;
    std::optional<std::vector<GameApiOutput>> games;
    std::int32_t coins = 0;
    std::int32_t level = 0;
};
BOOST_DESCRIBE_STRUCT(GameDataSnapshot, (), (resultCode, message, games, coins, level))

GameDataSnapshot MakeSnapshot(int matches) {
    GameDataSnapshot data;
    data.coins = 1520;
    data.level = 17;
    data.games.emplace();
    DateTime base = DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    for (int m = 0; m < matches; ++m) {
        GameApiOutput g;
        g.id = 100000 + m;
        g.isOpponentOnline = m % 3 == 0;
        g.firstUser = UserModel{"12-4-7-1-9", "بازیکن " + std::to_string(m), 5000 + m, 12, 9};
        g.secondUser = UserModel{"3-3-8-2-5", "حریف شماره " + std::to_string(m), 9000 + m, 20, 7};
        g.modifiedDate = base + std::chrono::seconds(m * 61);
        g.startDate = base;
        g.state = m % 4 == 0 ? GameState::Finished : GameState::Playing;
        g.turn = GameTurnType::SecondUser;
        g.turnStartedDate = base + std::chrono::minutes(m);
        g.remainingMinutes = 29.5f;
        if (g.state == GameState::Finished) {
            g.endDate = base + std::chrono::hours(3);
            g.firstUserGameResult = UserGameResultModel{40, 120, 15};
            g.secondUserGameResult = UserGameResultModel{10, 60, -5};
        }
        g.rounds.emplace();
        for (int r = 0; r < 6; ++r) {
            RoundModel round;
            round.index = r;
            round.categories = std::vector<CategoryModel>{{r + 1, "تاریخ و جغرافیا", "history"}};
            round.selectedCategory = round.categories->front();
            round.questions.emplace();
            UserTurnModel turn;
            turn.finished = true;
            turn.steps.emplace();
            for (int q = 0; q < 3; ++q) {
                QuestionModel question;
                question.id = 7000 + r * 3 + q;
                question.index = q;
                question.time = 20;
                question.question = "پایتخت کدام کشور در کنار دریای خزر قرار ندارد؟";
                question.choiceA = "باکو";
                question.choiceB = "تهران";
                question.choiceC = "آستانه";
                question.choiceD = "عشق‌آباد";
                question.correctAnswer = MultipleChoice::C;
                round.questions->push_back(question);
                StepModel step;
                step.index = q;
                step.startDate = base + std::chrono::seconds(r * 100 + q * 20);
                step.endDate = step.startDate + std::chrono::milliseconds(8125);
                step.answer = MultipleChoice::B;
                step.answeredCorrectly = false;
                turn.steps->push_back(step);
            }
            round.firstUserTurn = turn;
            if (r < 5) round.secondUserTurn = turn;
            g.rounds->push_back(std::move(round));
        }
        data.games->push_back(std::move(g));
    }
    return data;
}

const std::string& SnapshotText() {
    static const std::string text = Palquin::Core::Json::JsonService().Serialize(MakeSnapshot(200));
    return text;
}

}  // namespace BenchModels

namespace {

void PlainParse(benchmark::State& state) {
    const auto& text = BenchModels::SnapshotText();
    for (auto _ : state) {
        auto value = boost::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainParse)->Unit(benchmark::kMillisecond);

// The same parse into an arena, as the service parses: the fair floor for mapping.
void PlainParseArena(benchmark::State& state) {
    const auto& text = BenchModels::SnapshotText();
    for (auto _ : state) {
        unsigned char buffer[4096];
        boost::json::monotonic_resource arena(buffer, sizeof buffer);
        auto value = boost::json::parse(text, &arena);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(PlainParseArena)->Unit(benchmark::kMillisecond);

void DecodeAndMap(benchmark::State& state) {
    const auto& text = BenchModels::SnapshotText();
    Palquin::Core::Json::JsonService json;
    for (auto _ : state) {
        auto snapshot = json.Deserialize<BenchModels::GameDataSnapshot>(text);
        if (!snapshot || snapshot->games->size() != 200) state.SkipWithError("snapshot lost matches");
        benchmark::DoNotOptimize(snapshot);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(DecodeAndMap)->Unit(benchmark::kMillisecond);

void Write(benchmark::State& state) {
    auto snapshot = BenchModels::MakeSnapshot(200);
    Palquin::Core::Json::JsonService json;
    std::size_t size = 0;
    for (auto _ : state) {
        auto text = json.Serialize(snapshot);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(Write)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
