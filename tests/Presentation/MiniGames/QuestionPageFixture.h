#pragma once

// The question page against the local world: the seeded player signed in, a
// ranked match made with its first category chosen and its first step opened
// and started, and the page built and injected as the match page does. The
// server clock follows the virtual clock, so the countdown runs on virtual time.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Presentation/HomePage/MatchScreenFixture.h"
#include "Presentation/HomePage/RealTimeCompetitionUI/MiniGameFixture.h"

#include "Core/Page/Page.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/MiniGames/QuestionPage.h"
#include "Services/IMultiChoiceHelper.h"
#include "Services/ITutorialService.h"
#include "WebApi/Infrastructure/ServerSettings.h"
#include "support/PlainPage.h"

namespace Palquin::Testing {

namespace Q = Presentation::MiniGames;
using Domain::Enums::MultipleChoice;

class QuestionPageFixture : public MatchScreenFixture {
protected:
    QuestionPageFixture() { SetFrameDelta(0.05); }

    void SetUp() override {
        SignIn();
        auto& helper = Get<Services::IGameHelperService>();
        auto made = Call<Services::GamePtr>([&](auto cb) { return helper.CreateRankedMatch(60, cb); });
        // A fatal failure in SetUp keeps gtest from running the test body, so tests can take the
        // members as set.
        ASSERT_TRUE(made.isSucceeded && made.output) << made.errorMessage.value_or("");
        game = made.output;
        auto* round = game->GetLatestRound();
        ASSERT_TRUE(round && !round->categories.empty());
        category = round->categories.front();
        auto chosen = Call<void>([&](auto cb) { return helper.SelectCategory(game, *round, category, cb); });
        ASSERT_TRUE(chosen.isSucceeded) << chosen.errorMessage.value_or("");
        // The player's turn comes with the match as the server now has it.
        auto updated = Call<Services::GamePtr>([&](auto cb) { return helper.UpdateGame(game, cb); });
        ASSERT_TRUE(updated.isSucceeded && updated.output) << updated.errorMessage.value_or("");
        game = updated.output;
        NextQuestion();
        page = Q::QuestionPage::Build(canvas);
        Q::QuestionPage::Inject(page, {Get<Presentation::ServiceRunners::ServiceRunner>(),
                                       Get<Services::IMultiChoiceHelper>(), Get<Services::IAccountService>(),
                                       helper, Get<Services::ITutorialService>(),
                                       Get<Presentation::Applications::IApplicationService>(), audio,
                                       Get<WebApi::Infrastructure::ServerSettings>(),
                                       Get<Platform::Downloads::MediaDownloader>()});
        // The match asks the fixture for game at each call, so it follows a later reassignment of
        // game.
        page.player->match = Q::QuestionPage::TurnBasedMatch([this] { return game; }, Get<Services::IAccountService>());
        parent = Platform::Engine::GameObject::Create("MatchPage", canvas)->AddComponent<PlainPage>();
        parent->OpenAsPrimary();
    }

    // Opens the player's next step and starts its bookkeeping, as the match page does.
    void NextQuestion() {
        auto& helper = Get<Services::IGameHelperService>();
        auto* round = game->GetLatestRound();
        const auto me = Get<Services::IAccountService>().userId();
        if (!game->GetTurnByRound(round, me)) {
            // The server makes the turn with its first step; the match page starts it locally.
            Domain::Games::GameTurn fresh;
            fresh.roundNumber = round->roundNumber;
            fresh.userId = me;
            game->turns.push_back(fresh);
        }
        // Looked up after the push_back, so it points at the stored turn and not at the local
        // fresh.
        const auto* turn = game->GetTurnByRound(round, me);
        auto step = Call<std::optional<Domain::Games::Questions::Question>>(
            [&](auto cb) { return helper.GetStep(game, *round, *turn, cb); });
        ASSERT_TRUE(step.isSucceeded && step.output.has_value()) << step.errorMessage.value_or("");
        question = std::make_shared<Domain::Games::Questions::Question>(*step.output);
        helper.StartAnswerLatestQuestion(*game);
        answer = std::make_shared<Q::Answer>();
    }

    void Open() {
        page.ui->Open(
            parent, [this] { ++saves; }, [this](bool forced) { hides.push_back(forced); }, question, answer,
            category, Q::QuestionViewMode::Answer);
    }

    // Finds the right choice by the question's text in the local server's tables. The function
    // returns a value, so it cannot use ASSERT: an unknown question is recorded as a failure and A
    // is returned to let the test finish.
    MultipleChoice Right() const {
        for (const auto& row : LocalServer::DefaultTables().questions) {
            if (question->question && row.question == *question->question) return row.correct;
        }
        ADD_FAILURE() << "question not in the tables";
        return MultipleChoice::A;
    }
    // The next choice, wrapping from value 3 to 0, so it differs from the one given.
    static MultipleChoice Other(MultipleChoice c) { return static_cast<MultipleChoice>((static_cast<int>(c) + 1) % 4); }

    // Look and Press use the result directly, so they need a key that one of the page's options
    // carries.
    Q::Option* OptionOf(MultipleChoice key) const {
        for (auto* option : page.player->options) {
            if (option->key() == key) return option;
        }
        return nullptr;
    }
    std::string Look(MultipleChoice key) const { return OptionOf(key)->image->spriteName(); }
    Platform::UI::UiDriver::PressResult Press(MultipleChoice key) { return ui.Press(OptionOf(key)->button); }


    Services::GamePtr game;
    Domain::Enums::Category category;
    std::shared_ptr<Domain::Games::Questions::Question> question;
    std::shared_ptr<Q::Answer> answer;
    Q::QuestionPage::Parts page;
    Core::Page::Page* parent = nullptr;
    RecordingMiniGameAudio audio;
    int saves = 0;
    // One entry for each hide callback, holding its forced flag, so a test can check both how
    // often and in which way the page closed.
    std::vector<bool> hides;
};

}  // namespace Palquin::Testing
