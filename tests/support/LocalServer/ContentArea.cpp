// Questions players write in the local world: a submission is checked as the server
// checks it (a category open for submissions, every text filled, choices of at most
// 100 UTF-16 units and the question of at most 300, a positive answer time) and kept
// pending; each player's questions come back newest first with their review state.
// The reviewers accept a pending question a staff delay later and tell its author in his
// inbox ("NewInboxMessageNotified" on the game hub). The main player starts with one
// accepted and one rejected question. Kept in memory, as support reports are (the
// inbox message is in the state). Bodies and replies use the world's own wire structs.
#include "support/LocalServer/WorldArea.h"

#include <boost/describe.hpp>

#include <algorithm>
#include <cctype>

namespace Palquin::Testing::LocalServer {

namespace Wire {
namespace {  // this area's own shapes, internal to this file so no other area's can meet them

struct NewQuestion {
    std::int32_t answerKey = 0;
    std::int32_t categoryId = 0;
    std::optional<std::string> choiceA, choiceB, choiceC, choiceD;
    std::optional<std::string> question, descriptiveAnswer, source;
    std::int32_t time = 0;
};
BOOST_DESCRIBE_STRUCT(NewQuestion, (),
                      (answerKey, categoryId, choiceA, choiceB, choiceC, choiceD, question, descriptiveAnswer, source,
                       time))

struct QuestionCategory {
    std::int32_t id = 0;
    std::string title;
    std::string uniqueName;
};
BOOST_DESCRIBE_STRUCT(QuestionCategory, (), (id, title, uniqueName))

struct SentQuestion {
    std::int32_t answerKey = 0;
    QuestionCategory category;
    std::string choiceA, choiceB, choiceC, choiceD;
    std::int64_t id = 0;
    std::string question;
    std::optional<std::string> rejectReason;
    std::int32_t state = 0;  // pending 0, accepted 1, rejected 2
};
BOOST_DESCRIBE_STRUCT(SentQuestion, (),
                      (answerKey, category, choiceA, choiceB, choiceC, choiceD, id, question, rejectReason, state))

}  // namespace
}  // namespace Wire

namespace {

// UTF-16 units of UTF-8 text: one per character, two beyond the basic plane.
std::size_t Utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) ++units;  // a lead byte starts a character
        if ((c & 0xF8) == 0xF0) ++units;  // four-byte characters take a surrogate pair
    }
    return units;
}

bool Filled(const std::optional<std::string>& text) {
    return text && std::any_of(text->begin(), text->end(), [](unsigned char c) { return !std::isspace(c); });
}

struct StoredQuestion {
    std::int64_t userId = 0;
    Wire::SentQuestion question;
};

class ContentArea final : public Area<ContentArea> {
public:
    explicit ContentArea(WorldCore& world) : Area(world) {
        static constexpr Route kRoutes[] = {
            {"POST", "Contents/AddTriviaQuestion", Access::SignedIn, &ContentArea::Add},
            {"GET", "Contents/GetTriviaQuestions", Access::SignedIn, &ContentArea::List},
        };
        Serve(kRoutes);
    }

    void Seed(DateTime) override {
        const auto& categories = world.tables.categories;
        if (categories.empty()) return;
        const auto& first = categories.front();
        const auto& last = categories.back();
        questions_.push_back({world.MainPlayerId(),
                              {0, {first.id, first.title, first.uniqueName}, "هفت", "پنج", "شش", "هشت", nextId_++,
                               "رنگین‌کمان چند رنگ دارد؟", std::nullopt, 1}});
        questions_.push_back({world.MainPlayerId(),
                              {0, {last.id, last.title, last.uniqueName}, "تهران", "مشهد", "تبریز", "شیراز", nextId_++,
                               "پایتخت ایران کجاست؟", "این سوال پیش از این در بازی هست.", 2}});
    }

private:
    std::vector<StoredQuestion> questions_;  // oldest first
    std::int64_t nextId_ = 1;

    LoopbackReply Add(Call& call) {
        auto body = call.Body<Wire::NewQuestion>();
        if (!body) return BadRequest("بدنه نامعتبر");
        const auto& categories = world.tables.categories;
        const auto category = std::find_if(categories.begin(), categories.end(),
                                           [&](const auto& c) { return c.id == body->categoryId; });
        if (category == categories.end()) return BadRequest("دسته نامعتبر");
        for (const auto* text : {&body->choiceA, &body->choiceB, &body->choiceC, &body->choiceD})
            if (!Filled(*text) || Utf16Units(**text) > 100) return BadRequest("گزینه نامعتبر");
        if (!Filled(body->question) || Utf16Units(*body->question) > 300) return BadRequest("سوال نامعتبر");
        if (!Filled(body->descriptiveAnswer) || !Filled(body->source) || body->time <= 0)
            return BadRequest("توضیح، منبع یا زمان نامعتبر");
        if (body->answerKey < 0 || body->answerKey > 3) return BadRequest("جواب نامعتبر");
        questions_.push_back({call.player->id,
                              {body->answerKey, {category->id, category->title, category->uniqueName}, *body->choiceA,
                               *body->choiceB, *body->choiceC, *body->choiceD, nextId_++, *body->question,
                               std::nullopt, 0}});
        const std::int64_t id = questions_.back().question.id;
        world.Schedule(world.options.staffDelay, [this, id](auto, After& after) { return Review(id, after); });
        return Ok();
    }

    // The reviewers accept the question, and its author finds a word of it in his inbox.
    bool Review(std::int64_t id, After& after) {
        for (auto& stored : questions_) {
            if (stored.question.id != id || stored.question.state != 0) continue;
            stored.question.state = 1;
            auto* author = world.FindPlayer(stored.userId);
            if (!author) return false;
            world.state.inbox.push_back({author->id, world.Now(), "سوالت پذیرفته شد",
                                         "سوال «" + stored.question.question + "» بررسی شد و به بازی اضافه شد."});
            author->inboxUnseen += 1;
            world.Push(after, HubName::Game, "NewInboxMessageNotified", {}, Audience::Player(author->id));
            return true;
        }
        return false;
    }

    LoopbackReply List(Call& call) {
        std::vector<Wire::SentQuestion> out;
        for (auto it = questions_.rbegin(); it != questions_.rend(); ++it)
            if (it->userId == call.player->id) out.push_back(it->question);
        return Ok(out);
    }
};

}  // namespace

std::unique_ptr<WorldArea> MakeContentArea(WorldCore& world) { return std::make_unique<ContentArea>(world); }

}  // namespace Palquin::Testing::LocalServer
