#include "Services/Models/Games/GameServiceOutput.h"

#include "Services/Models/Games/GameServiceOutputs.h"
#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/Shared/StepModels.h"

#include <type_traits>
#include <utility>

namespace Palquin::Services::Models::Games {

namespace {

using Api = WebApi::Models::Games::GameApiOutput;
using Out = GameServiceOutput;

// A member of a reply part held as `S` (a const reference, or the part itself when it
// is handed over): copied from the first, moved out of the second.
template <typename S, typename T>
decltype(auto) Part(T& member) {
    if constexpr (std::is_lvalue_reference_v<S>) return static_cast<const T&>(member);
    else return std::move(member);
}

template <typename To, typename Items, typename Map>
std::vector<To> MapList(Items&& items, Map map) {
    std::vector<To> out;
    if (!items) return out;
    out.reserve(items->size());
    for (auto& item : *items) out.push_back(map(Part<Items>(item)));
    return out;
}

template <typename To, typename Item, typename Map>
std::optional<To> MapNested(Item&& item, Map map) {
    if (!item) return std::nullopt;
    return map(Part<Item>(*item));
}

// Each part's mapping takes the part as a const reference (copying from it) or handed
// over (moving out of it); `Part<decltype(x)>` picks which.
constexpr auto MapUser = [](auto&& u) -> Out::UserModel {
    using S = decltype(u);
    return {Part<S>(u.avatar), Part<S>(u.displayName), u.id, u.level, u.points};
};

Out::UserGameResultModel MapResult(const Api::UserGameResultModel& r) {
    return {r.coinsReward, r.experienceReward, r.receivedScore};
}

constexpr auto MapCategory = [](auto&& c) -> Out::CategoryModel {
    using S = decltype(c);
    return {c.id, Part<S>(c.title), Part<S>(c.uniqueName)};
};

constexpr auto MapQuestion = [](auto&& q) -> Out::QuestionModel {
    using S = decltype(q);
    return {Part<S>(q.choiceA), Part<S>(q.choiceB), Part<S>(q.choiceC), Part<S>(q.choiceD), q.correctAnswer, q.id,
            Part<S>(q.question), q.time, q.index};
};

Out::StepModel MapStep(const Api::StepModel& s) {
    return {s.answer, s.answeredCorrectly, s.endDate, s.finishDate, s.startDate, s.index};
}

constexpr auto MapTurn = [](auto&& t) -> Out::UserTurnModel {
    return {t.finished, MapList<Out::StepModel>(Part<decltype(t)>(t.steps), MapStep)};
};

constexpr auto MapRound = [](auto&& r) -> Out::RoundModel {
    using S = decltype(r);
    Out::RoundModel out;
    out.categories = MapList<Out::CategoryModel>(Part<S>(r.categories), MapCategory);
    out.firstUserTurn = MapNested<Out::UserTurnModel>(Part<S>(r.firstUserTurn), MapTurn);
    out.questions = MapList<Out::QuestionModel>(Part<S>(r.questions), MapQuestion);
    out.index = r.index;
    out.secondUserTurn = MapNested<Out::UserTurnModel>(Part<S>(r.secondUserTurn), MapTurn);
    out.selectedCategory = MapNested<Out::CategoryModel>(Part<S>(r.selectedCategory), MapCategory);
    return out;
};

template <typename S>
GameServiceOutput MapGame(S&& g) {
    GameServiceOutput out;
    out.isOpponentOnline = g.isOpponentOnline;
    out.endDate = g.endDate;
    out.firstUser = MapNested<Out::UserModel>(Part<S>(g.firstUser), MapUser);
    out.firstUserGameResult = MapNested<Out::UserGameResultModel>(g.firstUserGameResult, MapResult);
    out.id = g.id;
    out.modifiedDate = g.modifiedDate;
    out.rounds = MapList<Out::RoundModel>(Part<S>(g.rounds), MapRound);
    out.secondUser = MapNested<Out::UserModel>(Part<S>(g.secondUser), MapUser);
    out.secondUserGameResult = MapNested<Out::UserGameResultModel>(g.secondUserGameResult, MapResult);
    out.startDate = g.startDate;
    out.state = g.state;
    out.turn = g.turn;
    out.turnStartedDate = g.turnStartedDate;
    out.type = g.type;
    out.remainingMinutes = g.remainingMinutes;
    return out;
}

}  // namespace

GameServiceOutput GameServiceOutput::FromApi(const WebApi::Models::Games::GameApiOutput& g) { return MapGame(g); }
GameServiceOutput GameServiceOutput::FromApi(WebApi::Models::Games::GameApiOutput&& g) { return MapGame(std::move(g)); }

GetStepServiceOutput GetStepServiceOutput::FromApi(const WebApi::Models::Shared::StepQuestionOutput& m) {
    return {m.triviaQuestionId, m.index, m.choiceA, m.choiceB, m.choiceC, m.choiceD,
            m.gameId,           m.question, m.time, m.imageUrl, m.audioUrl, m.videoUrl};
}

}  // namespace Palquin::Services::Models::Games
