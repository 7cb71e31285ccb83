// A mini-game played over a real "realtimeMiniGame" hub connection to a
// scripted server end: the pushed game text starts the view, the verdict goes
// out as the hub's "Answer" with its three typed arguments, and the server's
// "Answered" ends the round. A game text that does not read is dropped there.
#include <gtest/gtest.h>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include "MiniGameFixture.h"
#include "Presentation/WebSocket/HubFixture.h"
#include "Platform/SignalR/HubProtocol.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/Travia/RealtimeInformativeChallengeGame.h"
#include "Presentation/WebSocket/MainThreadDispatcher.h"
#include "Presentation/WebSocket/RealtimeMiniGameHub.h"
#include "WebApi/Infrastructure/ServerSettings.h"
#include "support/ScriptedHub.h"

namespace Palquin::Testing {
namespace {

using Platform::UI::UiDriver;
using Presentation::WebSocket::RealtimeMiniGameHub;

// Joins the trivia view to a RealtimeMiniGameHub whose transport leads to the scripted server. The
// view gets this hub and not the recording one, so what it sends has to be read from the server's
// sockets with Wrote; hub.answers stays empty here.
class MiniGameWireTest : public MiniGameFixture {
protected:
    Presentation::WebSocket::MainThreadDispatcher* dispatcher =
        Platform::Engine::GameObject::Create("Dispatcher")->AddComponent<Presentation::WebSocket::MainThreadDispatcher>();
    WebApi::Infrastructure::ServerSettings settings{"2", "http://hub.test"};
    FixedTokens tokens;
    ScriptedHub server;
    // Declared after the settings, dispatcher and tokens because members are built in declaration
    // order and its constructor takes all three. It is also destroyed before them and before the
    // server.
    RealtimeMiniGameHub miniGameHub{settings, *dispatcher, tokens};
    MiniGames::RealtimeInformativeChallengeGame* trivia = nullptr;
    std::vector<Platform::Engine::Subscription> page;
    // Counts the pushes handled, including those whose game text was refused, so a test can wait
    // for a push that starts no round.
    int started = 0;

    void SetUp() override {
        trivia = MiniGames::RealtimeInformativeChallengeGame::Build(canvas);
        trivia->Injection(miniGameHub, json, audio);
        // What the match page does with the two pushes.
        page.push_back(miniGameHub.onNewMiniGame.Subscribe([this](const auto& model) {
            trivia->gameObject()->SetActive(true);
            // 901 differs from the fixture's gameId, so finding it in the outgoing message shows
            // that the id passed to StartGame is the one sent.
            trivia->StartGame(model, 901);
            ++started;
        }));
        page.push_back(miniGameHub.onAnswerResult.Subscribe([this] { trivia->AnswerResult(); }));
        // Must be set before Connect, so that the connection is opened through the scripted
        // server.
        miniGameHub.transportFactory = server.Transport();
        miniGameHub.Initialize();
        auto op = miniGameHub.Connect();
        // The connection finishes over several queued steps, so frames are pumped until the
        // operation is done; being done does not yet mean being connected, hence the second check.
        ASSERT_TRUE(Pump([&] { return op->isDone(); }));
        ASSERT_TRUE(op->connected());
    }
    void TearDown() override {
        // The handlers use the view, so they are unsubscribed before the base class tears down the
        // scene.
        page.clear();
        MiniGameFixture::TearDown();
    }

    // Runs a frame whenever the connection queued something, until `done`.
    bool Pump(const std::function<bool()>& done) { return PumpQueued(*dispatcher, [this] { RunFrame(); }, done); }
    bool Push(const std::string& target, const boost::json::array& arguments) {
        return server.Send(Platform::SignalR::WriteInvocation(target, arguments));
    }
    // Builds the argument list of the push, holding one model. The game text travels as a string
    // inside that model, so a broken game text still arrives in a well-formed message and fails
    // only where the view reads it.
    static boost::json::array MiniGame(int index, const std::string& gameJson) {
        return boost::json::array{boost::json::object{{"miniGameType", 0}, {"index", index}, {"gameJson", gameJson}}};
    }
    // Looks for an exact piece of text in what was written to the latest socket. It needs at least
    // one socket, which the connection made in SetUp provides.
    bool Wrote(const std::string& text) const {
        const auto sockets = server.Sockets();
        for (const auto& m : sockets.back().written) {
            if (m.find(text) != std::string::npos) return true;
        }
        return false;
    }
};

// The right choice is index 2, which is OptionC. The 2 in the expected arguments is something
// else: the index of the pushed game, between the match id 901 and the verdict.
TEST_F(MiniGameWireTest, APushedTriviaIsAnsweredOverTheHubAndEndedByTheServer) {
    ASSERT_TRUE(Push("NewMiniGame",
                     MiniGame(2, R"({"correctAnswer":2,"choiceA":"۱","choiceB":"۲","choiceC":"۳","choiceD":"۴",)"
                                 R"("question":"یک به علاوه دو؟","time":10})")));
    ASSERT_TRUE(Pump([&] { return started == 1; }));
    ASSERT_TRUE(trivia->isGameRun());
    EXPECT_EQ(UiDriver::ReadText("/Canvas/Travia/OptionC/Text"), "۳");

    // The number of writes is taken before the press, so the wait below is for a write that the
    // press caused and not for one left from connecting.
    const auto before = server.Sockets().back().written.size();
    ASSERT_EQ(UiDriver::Press("/Canvas/Travia/OptionC"), UiDriver::PressResult::Pressed);
    ASSERT_TRUE(server.WaitForWrites(before + 1));
    EXPECT_TRUE(Wrote(R"("target":"Answer","arguments":[901,2,true])"));

    ASSERT_TRUE(Push("Answered", boost::json::array{}));
    // The round goes on after the answer is sent and ends once the pushed "Answered" has been
    // dispatched on a frame.
    ASSERT_TRUE(Pump([&] { return !trivia->isGameRun(); }));
    EXPECT_EQ(UiDriver::FindComponent<Platform::UI::Image>("/Canvas/Travia/OptionC")->spriteName(), "TriviaOptionTrue");
    // The whole list is compared, so the press and the reply together played this one sound.
    EXPECT_EQ(audio.played, std::vector<std::string>{"AudioTrue"});
}

TEST_F(MiniGameWireTest, APushedGameTextThatDoesNotReadIsSkippedAndSendsNothing) {
    // The text breaks off after a key, so it cannot be parsed. It carries a recognisable phrase
    // that the log is searched for afterwards.
    ASSERT_TRUE(Push("NewMiniGame", MiniGame(5, R"({"question":"private-words","correctAnswer":)")));
    // Waiting for the count shows that the push reached the view; without it the checks below
    // could pass simply because nothing had arrived yet.
    ASSERT_TRUE(Pump([&] { return started == 1; }));
    EXPECT_FALSE(trivia->isGameRun());
    EXPECT_FALSE(trivia->gameObject()->activeSelf());
    EXPECT_FALSE(LoggedAnywhere("private-words"));
    EXPECT_FALSE(Wrote(R"("target":"Answer")"));
    // The next one plays.
    ASSERT_TRUE(Push("NewMiniGame", MiniGame(6, R"({"correctAnswer":0,"question":"q","time":5})")));
    ASSERT_TRUE(Pump([&] { return started == 2; }));
    EXPECT_TRUE(trivia->isGameRun());
}

}  // namespace
}  // namespace Palquin::Testing
