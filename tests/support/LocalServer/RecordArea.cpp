// The record game of the local world: a paid run of questions of one subject (or of
// all), step after step, until a miss; a miss may be continued for coins a limited
// number of times; finishing credits coins by the steps reached and keeps the best
// run for the top list. Its bodies and replies are the server's own wire structs: the
// step, answer and help shapes it shares with turn-based matches (MatchWire.h), the
// rest below.
#include "support/LocalServer/WorldArea.h"

#include "Core/Json/JsonModel.h"
#include "Domain/Enums/Enums.h"

#include <algorithm>
#include <boost/describe.hpp>

namespace Palquin::Testing::LocalServer {

namespace {

// ---- the wire of "RecordGames/..." beside the shapes of MatchWire.h

struct RecordSubjectsApiOutput {
    std::int32_t id = 0;
    Domain::Enums::Grade grade{};
    std::string title;
    std::string uniqName;
    bool isSpecial = false;
};
// Boost.Describe lists the members by name for generic code, so a field added to the struct but
// not to this list stays unseen by it. The same holds for the other wire structs below.
BOOST_DESCRIBE_STRUCT(RecordSubjectsApiOutput, (), (id, grade, title, uniqName, isSpecial))

struct NewRecordGameApiInput {
    // Left empty, the run draws on the questions of every subject.
    std::optional<std::int32_t> categoryId;
    // Kept on the run and handed to CountEventTask when the run is finished.
    std::optional<std::int64_t> missionTaskId;
};
BOOST_DESCRIBE_STRUCT(NewRecordGameApiInput, (), (categoryId, missionTaskId))

struct NewGameApiOutput {
    std::int64_t gameId = 0;
};
BOOST_DESCRIBE_STRUCT(NewGameApiOutput, (), (gameId))

// Named in PascalCase on the wire, as the server's document declares them.
struct GetLastGameStateApiOutput {
    bool CanContinue = false;
    // Filled only while a continue is possible and the tables ask for the price to be sent.
    std::optional<std::int32_t> ContinueCoin;
    std::int32_t StepCount = 0;
};
BOOST_DESCRIBE_STRUCT(GetLastGameStateApiOutput, (), (CanContinue, ContinueCoin, StepCount))

struct TopUserApiOutput {
    std::string avatar;
    std::string displayName;
    std::int32_t level = 0;
    // Carries the player's best run here, not the score of the account.
    std::int32_t score = 0;
    std::int64_t userId = 0;
};
BOOST_DESCRIBE_STRUCT(TopUserApiOutput, (), (avatar, displayName, level, score, userId))

// The question of a step: the subject's rows in table order, over and over.
const QuestionRow* QuestionOf(const WorldTables& tables, const RecordRun& run, std::int32_t step) {
    // The pool is built anew at each call, so the run and its step number fix the question:
    // GetStep, Answer and GetCorrectAnswer agree on it without the run storing a question id. The
    // pointers lead into the tables' own rows.
    std::vector<const QuestionRow*> pool;
    for (const auto& q : tables.questions)
        if (!run.categoryId || q.categoryId == *run.categoryId) pool.push_back(&q);
    // Has to come before the modulo below, which would divide by zero on an empty pool.
    // NewRecordGame turns this null into a refusal, so the later handlers use the result without a
    // check.
    if (pool.empty()) return nullptr;
    // With three questions in the pool, steps 0, 1 and 2 give rows 0, 1 and 2, and step 3 gives
    // row 0 again.
    return pool[static_cast<std::size_t>(step) % pool.size()];
}

// A run goes round a small cycle held in its step, opened and missed fields. GetStep opens the
// current step; Answer closes it and moves on, or marks a miss; Continue clears the miss and moves
// past it. GetCorrectAnswer is the other way into a miss. Finish puts the run out of reach of
// RunOf, through which the handlers of a running game find it. A handler that alters the world's
// state sets call.changed.
class RecordArea final : public Area<RecordArea> {
public:
    explicit RecordArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"GET", "RecordGames/GetCategories", Access::SignedIn, &RecordArea::GetCategories},
            {"POST", "RecordGames/NewRecordGame", Access::SignedIn, &RecordArea::NewRecordGame},
            {"GET", "RecordGames/GetStep", Access::SignedIn, &RecordArea::GetStep},
            {"POST", "RecordGames/Answer", Access::SignedIn, &RecordArea::Answer},
            {"GET", "RecordGames/GetCorrectAnswer", Access::SignedIn, &RecordArea::GetCorrectAnswer},
            {"GET", "RecordGames/GetLastGameState", Access::SignedIn, &RecordArea::GetLastGameState},
            {"POST", "RecordGames/Continue", Access::SignedIn, &RecordArea::Continue},
            {"POST", "RecordGames/Finish", Access::SignedIn, &RecordArea::Finish},
            {"GET", "RecordGames/GetTopUsers", Access::SignedIn, &RecordArea::GetTopUsers},
            {"POST", "RecordGames/UseExtraTime", Access::SignedIn, &RecordArea::UseExtraTime},
            {"POST", "RecordGames/UseTwoWrongChoicesHint", Access::SignedIn, &RecordArea::UseTwoWrongChoices},
            {"POST", "RecordGames/AllowAnsweringMultipleTime", Access::SignedIn, &RecordArea::AllowAnswerAgain},
        };
        Serve(kRoutes);
    }

private:
    // The caller's own run that is not finished.
    RecordRun* RunOf(Call& call, std::optional<std::int64_t> gameId) {
        // Id, owner and state are checked together, so another player's run or a finished one
        // looks just like an unknown one to the caller. An absent id matches nothing. The pointer
        // leads into the world's state: what a handler writes through it is written to the run
        // itself.
        for (auto& r : world.state.recordRuns)
            if (gameId && r.gameId == *gameId && r.userId == call.player->id && !r.finished) return &r;
        return nullptr;
    }
    // Passes status 400 itself, while the other refusals in this class name no status.
    static LoopbackReply NoRun() { return Refused(ApiResultCode::NotFound, "بازی پیدا نشد", 400); }

    LoopbackReply GetCategories(Call&) {
        std::vector<RecordSubjectsApiOutput> out;
        for (const auto& c : world.tables.categories) out.push_back({c.id, c.grade, c.title, c.uniqueName, false});
        return Ok(out);
    }

    LoopbackReply NewRecordGame(Call& call) {
        auto body = call.Body<NewRecordGameApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        RecordRun run;
        run.categoryId = body->categoryId;
        run.missionTaskId = body->missionTaskId;
        // A trial draw of step 0 with the run not yet stored: a subject without questions is
        // refused before coins are taken.
        if (!QuestionOf(world.tables, run, 0)) return Refused(ApiResultCode::NotFound, "این موضوع سؤال ندارد");
        // The last check that can fail. The game id is used up and the run stored after the
        // payment, so a refusal leaves neither behind.
        if (!WorldCore::Debit(*call.player, world.tables.settings.recordGameCoins))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        run.gameId = world.state.nextGameId++;
        run.userId = call.player->id;
        world.state.recordRuns.push_back(run);
        call.changed = true;
        NewGameApiOutput out;
        out.gameId = run.gameId;
        return Ok(out);
    }

    LoopbackReply GetStep(Call& call) {
        auto* run = RunOf(call, call.QueryInt("gameId"));
        if (!run) return NoRun();
        const auto index = call.QueryInt("index");
        // Serves the current step alone. A step that is already open may be fetched again and
        // gives the same question; after a miss the run has to be continued first.
        if (!index || *index != run->step || run->missed) return Refused(ApiResultCode::GeneralError, "مرحله نامعتبر");
        const auto& q = *QuestionOf(world.tables, *run, run->step);
        // Answer, GetCorrectAnswer and the helps refuse a step that was not opened here.
        run->opened = true;
        call.changed = true;
        Wire::GetStepApiOutput out;
        out.triviaQuestionId = q.id;
        out.index = run->step;
        out.choiceA = q.choices[0];
        out.choiceB = q.choices[1];
        out.choiceC = q.choices[2];
        out.choiceD = q.choices[3];
        out.gameId = run->gameId;
        out.question = q.question;
        out.time = q.seconds;
        return Ok(out);
    }

    LoopbackReply Answer(Call& call) {
        auto body = call.Body<Wire::AnswerApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* run = RunOf(call, body->gameId);
        if (!run) return NoRun();
        if (body->index != run->step || !run->opened || run->missed)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        // Read before the step advances, because QuestionOf goes by run->step and would afterwards
        // name the choice of the next question.
        const auto correct = QuestionOf(world.tables, *run, run->step)->correct;
        // A bought second chance: a wrong answer names no right choice and the step stays open.
        if (body->userAnswer != correct && world.answerAgain.erase({run->gameId, call.player->id, run->step}) > 0) {
            // The erase in the condition has used up the chance. A right answer stops at the first
            // half of that condition and leaves the entry in place; its key holds the step, so it
            // cannot serve a later one.
            call.changed = true;
            return Ok(Wire::AnswerApiOutput{});
        }
        if (body->userAnswer == correct) {
            ++run->step;
            // The next step has to be fetched with GetStep before it can be answered.
            run->opened = false;
        } else {
            // The step number stays on the missed question; Continue is what moves past it.
            run->missed = true;
        }
        call.changed = true;
        Wire::AnswerApiOutput out;
        out.correctAnswer = correct;
        return Ok(out);
    }

    // Asked when the step's time ran out: that is a miss.
    LoopbackReply GetCorrectAnswer(Call& call) {
        auto* run = RunOf(call, call.QueryInt("gameId"));
        if (!run) return NoRun();
        // An absent index compares unequal to a number, so it is refused too. A step already
        // missed passes: asked after a wrong answer, this names the right choice and leaves the
        // miss as it is.
        if (call.QueryInt("index") != run->step || !run->opened)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        run->missed = true;
        call.changed = true;
        Wire::CorrectAnswerApiOutput out;
        out.correctAnswer = QuestionOf(world.tables, *run, run->step)->correct;
        return Ok(out);
    }

    LoopbackReply GetLastGameState(Call& call) {
        auto* run = RunOf(call, call.QueryInt("gameId"));
        if (!run) return NoRun();
        const auto& prices = world.tables.recordContinueCoins;
        GetLastGameStateApiOutput out;
        // The price list is also the limit: with two prices, a run continued 0 or 1 times may go
        // on and one continued twice may not. The same test keeps the index below inside the list.
        out.CanContinue = run->missed && run->continues < static_cast<std::int32_t>(prices.size());
        if (out.CanContinue && world.tables.recordContinueCoinSent)
            out.ContinueCoin = prices[static_cast<std::size_t>(run->continues)];
        // The questions played, the missed one included: the record is one less.
        out.StepCount = run->step + (run->missed ? 1 : 0);
        return Ok(out);
    }

    // Going on skips the missed question.
    LoopbackReply Continue(Call& call) {
        auto body = call.Body<Wire::StepInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* run = RunOf(call, body->gameId);
        if (!run) return NoRun();
        const auto& prices = world.tables.recordContinueCoins;
        if (!run->missed || run->continues >= static_cast<std::int32_t>(prices.size()))
            return Refused(ApiResultCode::GeneralError, "ادامه این بازی ممکن نیست");
        // The first continue costs prices[0], the second prices[1]. A failed payment returns
        // before the run is touched, so the miss can still be continued later.
        if (!WorldCore::Debit(*call.player, prices[static_cast<std::size_t>(run->continues)]))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        ++run->continues;
        run->missed = false;
        run->opened = false;
        // A miss on step 3 goes on at step 4, which GetStep has to open.
        ++run->step;
        call.changed = true;
        return Ok();
    }

    LoopbackReply Finish(Call& call) {
        auto body = call.Body<Wire::StepInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* run = RunOf(call, body->gameId);
        if (!run) return NoRun();
        // RunOf passes over finished runs, so a repeated Finish finds nothing and the coins are
        // credited once. No miss is needed to finish.
        run->finished = true;
        call.player->recordBest = std::max(call.player->recordBest, run->step);
        // At 5 coins a step, a run standing at step 7 adds 35 coins; one still at step 0 adds
        // none.
        call.player->coins += world.tables.recordCoinsPerStep * run->step;
        CountEventTask(world, call.player->id, run->missionTaskId, Domain::Enums::EventTaskType::PlayRecordGame);
        call.changed = true;
        return Ok();
    }

    LoopbackReply GetTopUsers(Call&) {
        std::vector<const PlayerState*> ranked;
        for (const auto& p : world.state.players)
            if (p.recordBest > 0) ranked.push_back(&p);
        // Stable, so players with equal records keep their order in the state and do not swap
        // places between calls.
        std::stable_sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a->recordBest > b->recordBest; });
        std::vector<TopUserApiOutput> out;
        // Filled by position: the order must follow the declaration of TopUserApiOutput, where
        // level and score share a type and a swap would still compile.
        for (const auto* p : ranked) out.push_back({p->avatar, p->displayName, p->level, p->recordBest, p->id});
        return Ok(out);
    }

    // The helps, on the run's open step.
    std::optional<LoopbackReply> OpenStepOf(Call& call, const Wire::StepInput& step,
                                            MultipleChoice& correct) {
        // An unknown run gets the same refusal as a closed step here, not NoRun. A reply in the
        // result is the refusal; an empty result means the step is open and correct has been
        // filled in.
        auto* run = RunOf(call, step.gameId);
        if (!run || step.index != run->step || !run->opened || run->missed)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        correct = QuestionOf(world.tables, *run, run->step)->correct;
        return std::nullopt;
    }

    LoopbackReply UseHelp(Call& call, Help help) {
        // OpenStepOf goes in as a callback, so the three helps share one path and differ only in
        // their Help value.
        return PaidHelp(world, call, help,
                        [this](Call& c, const auto& step, MultipleChoice& correct) { return OpenStepOf(c, step, correct); });
    }

    LoopbackReply UseExtraTime(Call& call) { return UseHelp(call, Help::ExtraTime); }
    LoopbackReply UseTwoWrongChoices(Call& call) { return UseHelp(call, Help::TwoWrongChoices); }
    LoopbackReply AllowAnswerAgain(Call& call) { return UseHelp(call, Help::AnswerAgain); }
};

}  // namespace

// The class is local to this source, so this function is the way for other code to get one.
std::unique_ptr<WorldArea> MakeRecordArea(WorldCore& world) { return std::make_unique<RecordArea>(world); }

}  // namespace Palquin::Testing::LocalServer
