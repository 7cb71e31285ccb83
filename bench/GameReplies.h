#pragma once

// The replies the benchmarks read, built from the app's own wire models: a full
// match (six rounds of three questions, both turns played: about 11 KB of JSON)
// and the game data of 200 such matches (about 2.2 MB), as the server sends them.

#include "Core/Json/JsonService.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/Startup/StartupModels.h"

#include <chrono>
#include <string>

namespace BenchReplies {

using Palquin::DateTime;
using Palquin::DateTimeKind;
using namespace Palquin::WebApi::Models;
using Games::GameApiOutput;
using Startup::GameDataApiOutput;

inline GameApiOutput MakeMatch(int m) {
    using Palquin::Domain::Enums::GameState;
    using Palquin::Domain::Enums::GameTurnType;
    using Palquin::Domain::Enums::MultipleChoice;
    GameApiOutput g;
    DateTime base = DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    g.id = 100000 + m;
    g.isOpponentOnline = m % 3 == 0;
    g.firstUser = GameApiOutput::UserModel{"12-4-7-1-9", "بازیکن " + std::to_string(m), 5000 + m, 12, 9};
    g.secondUser = GameApiOutput::UserModel{"3-3-8-2-5", "حریف شماره " + std::to_string(m), 9000 + m, 20, 7};
    g.modifiedDate = base + std::chrono::seconds(m * 61);
    g.startDate = base;
    g.state = m % 4 == 0 ? GameState::Finished : GameState::Playing;
    g.turn = GameTurnType::SecondUser;
    g.turnStartedDate = base + std::chrono::minutes(m);
    g.remainingMinutes = 29.5f;
    if (g.state == GameState::Finished) {
        g.endDate = base + std::chrono::hours(3);
        g.firstUserGameResult = GameApiOutput::UserGameResultModel{40, 120, 15};
        g.secondUserGameResult = GameApiOutput::UserGameResultModel{10, 60, -5};
    }
    g.rounds.emplace();
    for (int r = 0; r < 6; ++r) {
        GameApiOutput::RoundModel round;
        round.index = r;
        round.categories = std::vector<GameApiOutput::CategoryModel>{{r + 1, "تاریخ و جغرافیا", "history"}};
        round.selectedCategory = round.categories->front();
        round.questions.emplace();
        GameApiOutput::UserTurnModel turn;
        turn.finished = true;
        turn.steps.emplace();
        for (int q = 0; q < 3; ++q) {
            GameApiOutput::QuestionModel question;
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
            GameApiOutput::StepModel step;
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
    return g;
}

inline GameDataApiOutput MakeGameData(int matches) {
    GameDataApiOutput data;
    data.levelsModifiedDate = DateTime::FromParts(2024, 2, 1, 8, 0, 0, 0, DateTimeKind::Utc);
    data.dailyRewards = std::vector<Startup::GameData::DailyRewardApiModel>(7);
    data.games.emplace();
    for (int m = 0; m < matches; ++m) data.games->push_back(MakeMatch(m));
    return data;
}

// The envelope the server wraps every reply in.
inline std::string Envelope(const std::string& model) {
    return R"({"code":0,"message":null,"model":)" + model + "}";
}

inline const std::string& GameDataText() {
    static const std::string text = Palquin::Core::Json::JsonService().Serialize(MakeGameData(200));
    return text;
}

inline const std::string& MatchReplyText() {
    static const std::string text = Envelope(Palquin::Core::Json::JsonService().Serialize(MakeMatch(1)));
    return text;
}

}  // namespace BenchReplies
