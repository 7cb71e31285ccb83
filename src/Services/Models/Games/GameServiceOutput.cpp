#include "Services/Models/Games/GameServiceOutput.h"

#include "Services/Models/Games/GameServiceOutputs.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/Shared/StepModels.h"

namespace Palquin::Services::Models::Games {

namespace {

using Api = WebApi::Models::Games::GameApiOutput;
using Out = GameServiceOutput;

template <typename To, typename From, typename Map>
std::vector<To> MapList(const std::optional<std::vector<From>>& items, Map map) {
    std::vector<To> out;
    if (!items) return out;
    out.reserve(items->size());
    for (const From& item : *items) out.push_back(map(item));
    return out;
}

template <typename To, typename From, typename Map>
std::optional<To> MapNested(const std::optional<From>& item, Map map) {
    if (!item) return std::nullopt;
    return map(*item);
}

Out::UserModel MapUser(const Api::UserModel& u) { return {u.avatar, u.displayName, u.id, u.level, u.points}; }

Out::UserGameResultModel MapResult(const Api::UserGameResultModel& r) {
    return {r.coinsReward, r.experienceReward, r.receivedScore};
}

Out::CategoryModel MapCategory(const Api::CategoryModel& c) { return {c.id, c.title, c.uniqueName}; }

Out::QuestionModel MapQuestion(const Api::QuestionModel& q) {
    return {q.choiceA, q.choiceB, q.choiceC, q.choiceD, q.correctAnswer, q.id, q.question, q.time, q.index};
}

Out::StepModel MapStep(const Api::StepModel& s) {
    return {s.answer, s.answeredCorrectly, s.endDate, s.finishDate, s.startDate, s.index};
}

Out::UserTurnModel MapTurn(const Api::UserTurnModel& t) {
    return {t.finished, MapList<Out::StepModel>(t.steps, MapStep)};
}

Out::RoundModel MapRound(const Api::RoundModel& r) {
    Out::RoundModel out;
    out.categories = MapList<Out::CategoryModel>(r.categories, MapCategory);
    out.firstUserTurn = MapNested<Out::UserTurnModel>(r.firstUserTurn, MapTurn);
    out.questions = MapList<Out::QuestionModel>(r.questions, MapQuestion);
    out.index = r.index;
    out.secondUserTurn = MapNested<Out::UserTurnModel>(r.secondUserTurn, MapTurn);
    out.selectedCategory = MapNested<Out::CategoryModel>(r.selectedCategory, MapCategory);
    return out;
}

}  // namespace

GameServiceOutput GameServiceOutput::FromApi(const WebApi::Models::Games::GameApiOutput& g) {
    GameServiceOutput out;
    out.isOpponentOnline = g.isOpponentOnline;
    out.endDate = g.endDate;
    out.firstUser = MapNested<UserModel>(g.firstUser, MapUser);
    out.firstUserGameResult = MapNested<UserGameResultModel>(g.firstUserGameResult, MapResult);
    out.id = g.id;
    out.modifiedDate = g.modifiedDate;
    out.rounds = MapList<RoundModel>(g.rounds, MapRound);
    out.secondUser = MapNested<UserModel>(g.secondUser, MapUser);
    out.secondUserGameResult = MapNested<UserGameResultModel>(g.secondUserGameResult, MapResult);
    out.startDate = g.startDate;
    out.state = g.state;
    out.turn = g.turn;
    out.turnStartedDate = g.turnStartedDate;
    out.type = g.type;
    out.remainingMinutes = g.remainingMinutes;
    return out;
}

GetStepServiceOutput GetStepServiceOutput::FromApi(const WebApi::Models::Shared::StepQuestionOutput& m) {
    return {m.triviaQuestionId, m.index, m.choiceA, m.choiceB, m.choiceC, m.choiceD,
            m.gameId,           m.question, m.time, m.imageUrl, m.audioUrl, m.videoUrl};
}

}  // namespace Palquin::Services::Models::Games
