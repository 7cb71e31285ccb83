// The app's reply models read by the streaming JSON read exactly as the tree read
// reads them, and through the streaming read itself for common replies (no fallback
// to the tree for a match, a list of matches, the game data or a step).

#include "WebApi/Models/Games/GameModels.h"
#include "WebApi/Models/Startup/StartupModels.h"
#include "support/StreamedReadCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Palquin::Testing::StreamedRead;
namespace Models = Palquin::WebApi::Models;

constexpr auto S = Path::Stream;
constexpr auto T = Path::Tree;

TEST(StreamedReplies, ReadTheAppsModelsAsTheTreeDoes) {
    const std::string round =
        R"({"categories":[{"id":1,"title":"علم"}],"firstUserTurn":{"finished":true,"steps":[{"answer":2,"answeredCorrectly":false,"startDate":"2024-03-01T12:00:00Z","index":1}]},)"
        R"("questions":[{"choiceA":"الف","choiceB":"ب","choiceC":"ج","choiceD":"د","correctAnswer":"C","id":7,)"
        R"("question":"؟","time":20,"index":1}],"index":0,"secondUserTurn":null,"selectedCategory":{"id":1}})";
    const std::string game =
        R"({"isOpponentOnline":true,"endDate":null,"firstUser":{"avatar":"1-2","displayName":"من","id":4,"level":3,"points":-20},)"
        R"("id":100001,"modifiedDate":"2024-03-01T12:00:00Z","rounds":[)" + round + "," + round +
        R"(],"startDate":"2024-03-01T11:00:00","state":"Finished","turn":1,"type":0,"remainingMinutes":29.5})";
    ExpectSameAsTree<Models::Games::GameApiOutput>({
        {"a match", game, S},
        {"a match with the answer as a number", R"({"rounds":[{"questions":[{"correctAnswer":3}]}]})", S},
        {"a match with an unknown answer name", R"({"rounds":[{"questions":[{"correctAnswer":"E"}]}]})", T},
        {"a match with a round of the wrong kind", R"({"rounds":[1]})", T},
    });
    ExpectSameAsTree<std::vector<Models::Games::GameApiOutput>>({
        {"a list of matches", "[" + game + ",null," + game + "]", S},
    });
    ExpectSameAsTree<Models::Startup::GameDataApiOutput>({
        {"game data", R"({"games":[)" + game + "]}", S},
        {"game data in other letter case", R"({"GAMES":[)" + game + "]}", S},
    });
    ExpectSameAsTree<Models::Games::GetStepApiOutput>({
        {"a step", R"({"triviaQuestionId":12,"index":2,"choiceA":"a","gameId":5,"question":"q","time":20,"imageUrl":null})", S},
    });
}

}  // namespace
