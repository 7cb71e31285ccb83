// The record game of the local world: a paid run of questions of one subject (or of
// all), step after step, until a miss; a miss may be continued for coins a limited
// number of times; finishing credits coins by the steps reached and keeps the best
// run for the top list.
#include "support/LocalServer/WorldImpl.h"

#include "WebApi/Models/RecordGame/RecordGameModels.h"

namespace Palquin::Testing::LocalServer {

namespace Record = WebApi::Models::RecordGame;

namespace {

// The question of a step: the subject's rows in table order, over and over.
const QuestionRow* QuestionOf(const WorldTables& tables, const RecordRun& run, std::int32_t step) {
    std::vector<const QuestionRow*> pool;
    for (const auto& q : tables.questions)
        if (!run.categoryId || q.categoryId == *run.categoryId) pool.push_back(&q);
    if (pool.empty()) return nullptr;
    return pool[static_cast<std::size_t>(step) % pool.size()];
}

}  // namespace

void LocalWorld::Impl::RegisterRecordGames() {
    // The caller's own run that is not finished, or the refusal.
    auto runOf = [this](Call& call, std::optional<std::int64_t> gameId) -> RecordRun* {
        for (auto& r : state.recordRuns)
            if (gameId && r.gameId == *gameId && r.userId == call.player->id && !r.finished) return &r;
        return nullptr;
    };
    const auto noRun = [] { return Refused(ApiResultCode::NotFound, "بازی پیدا نشد", 400); };

    Api("GET", "RecordGames/GetCategories", Access::SignedIn, [this](Call&) {
        std::vector<Record::RecordSubjectsApiOutput> out;
        for (const auto& c : tables.categories) out.push_back({c.id, c.grade, c.title, c.uniqueName, false});
        return Ok(out);
    });
    Api("POST", "RecordGames/NewRecordGame", Access::SignedIn, [this](Call& call) {
        auto body = call.Body<Record::NewRecordGameApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        RecordRun run;
        run.categoryId = body->categoryId;
        run.missionTaskId = body->missionTaskId;
        if (!QuestionOf(tables, run, 0)) return Refused(ApiResultCode::NotFound, "این موضوع سؤال ندارد");
        if (!Debit(*call.player, tables.settings.recordGameCoins))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        run.gameId = state.nextGameId++;
        run.userId = call.player->id;
        state.recordRuns.push_back(run);
        call.changed = true;
        Record::NewGameApiOutput out;
        out.gameId = run.gameId;
        return Ok(out);
    });
    Api("GET", "RecordGames/GetStep", Access::SignedIn, [this, runOf, noRun](Call& call) {
        auto* run = runOf(call, call.QueryInt("gameId"));
        if (!run) return noRun();
        const auto index = call.QueryInt("index");
        if (!index || *index != run->step || run->missed) return Refused(ApiResultCode::GeneralError, "مرحله نامعتبر");
        const auto& q = *QuestionOf(tables, *run, run->step);
        run->opened = true;
        call.changed = true;
        Record::GetStepApiOutput out;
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
    });
    Api("POST", "RecordGames/Answer", Access::SignedIn, [this, runOf, noRun](Call& call) {
        auto body = call.Body<Record::AnswerApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* run = runOf(call, body->gameId);
        if (!run) return noRun();
        if (body->index != run->step || !run->opened || run->missed)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        const auto correct = QuestionOf(tables, *run, run->step)->correct;
        // A bought second chance: a wrong answer names no right choice and the step stays open.
        if (body->userAnswer != correct && answerAgain.erase({run->gameId, call.player->id, run->step}) > 0) {
            call.changed = true;
            return Ok(Record::AnswerApiOutput{});
        }
        if (body->userAnswer == correct) {
            ++run->step;
            run->opened = false;
        } else {
            run->missed = true;
        }
        call.changed = true;
        Record::AnswerApiOutput out;
        out.correctAnswer = correct;
        return Ok(out);
    });
    // Asked when the step's time ran out: that is a miss.
    Api("GET", "RecordGames/GetCorrectAnswer", Access::SignedIn, [this, runOf, noRun](Call& call) {
        auto* run = runOf(call, call.QueryInt("gameId"));
        if (!run) return noRun();
        if (call.QueryInt("index") != run->step || !run->opened)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        run->missed = true;
        call.changed = true;
        Record::CorrectAnswerApiOutput out;
        out.correctAnswer = QuestionOf(tables, *run, run->step)->correct;
        return Ok(out);
    });
    Api("GET", "RecordGames/GetLastGameState", Access::SignedIn, [this, runOf, noRun](Call& call) {
        auto* run = runOf(call, call.QueryInt("gameId"));
        if (!run) return noRun();
        const auto& prices = tables.recordContinueCoins;
        Record::GetLastGameStateApiOutput out;
        out.CanContinue = run->missed && run->continues < static_cast<std::int32_t>(prices.size());
        if (out.CanContinue && tables.recordContinueCoinSent)
            out.ContinueCoin = prices[static_cast<std::size_t>(run->continues)];
        // The questions played, the missed one included: the record is one less.
        out.StepCount = run->step + (run->missed ? 1 : 0);
        return Ok(out);
    });
    // Going on skips the missed question.
    Api("POST", "RecordGames/Continue", Access::SignedIn, [this, runOf, noRun](Call& call) {
        auto body = call.Body<Record::UseExtraTimeApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* run = runOf(call, body->gameId);
        if (!run) return noRun();
        const auto& prices = tables.recordContinueCoins;
        if (!run->missed || run->continues >= static_cast<std::int32_t>(prices.size()))
            return Refused(ApiResultCode::GeneralError, "ادامه این بازی ممکن نیست");
        if (!Debit(*call.player, prices[static_cast<std::size_t>(run->continues)]))
            return Refused(ApiResultCode::InsufficientCoins, "سکه کافی نداری");
        ++run->continues;
        run->missed = false;
        run->opened = false;
        ++run->step;
        call.changed = true;
        return Ok();
    });
    Api("POST", "RecordGames/Finish", Access::SignedIn, [this, runOf, noRun](Call& call) {
        auto body = call.Body<Record::UseExtraTimeApiInput>();
        if (!body) return BadRequest("بدنه نامعتبر");
        auto* run = runOf(call, body->gameId);
        if (!run) return noRun();
        run->finished = true;
        call.player->recordBest = std::max(call.player->recordBest, run->step);
        call.player->coins += tables.recordCoinsPerStep * run->step;
        CountEventTask(call.player->id, run->missionTaskId, Domain::Enums::EventTaskType::PlayRecordGame);
        call.changed = true;
        return Ok();
    });
    Api("GET", "RecordGames/GetTopUsers", Access::SignedIn, [this](Call&) {
        std::vector<const PlayerState*> ranked;
        for (const auto& p : state.players)
            if (p.recordBest > 0) ranked.push_back(&p);
        std::stable_sort(ranked.begin(), ranked.end(), [](auto a, auto b) { return a->recordBest > b->recordBest; });
        std::vector<Record::TopUserApiOutput> out;
        for (const auto* p : ranked) out.push_back({p->avatar, p->displayName, p->level, p->recordBest, p->id});
        return Ok(out);
    });
    RegisterHelps("RecordGames", [this, runOf](Call& call, const WebApi::Models::Shared::StepInput& step,
                                         MultipleChoice& correct) -> std::optional<LoopbackReply> {
        auto* run = runOf(call, step.gameId);
        if (!run || step.index != run->step || !run->opened || run->missed)
            return Refused(ApiResultCode::GeneralError, "این مرحله باز نیست");
        correct = QuestionOf(tables, *run, run->step)->correct;
        return std::nullopt;
    });
}

}  // namespace Palquin::Testing::LocalServer
