// The memory wheel and making-words rules as tables of rounds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/ApplyWord.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MakingWords/MakingWordsJudge.h"
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/MemoryWheel/MemoryWheelJudge.h"

namespace Palquin::Testing {
namespace {

namespace MiniGames = Presentation::HomePage::Home::RealTimeCompetitionUI;
using MiniGames::ApplyWord;
using MiniGames::MakingWordsJudge;
using MiniGames::MakingWordsResult;
using MiniGames::MemoryWheelJudge;
using MiniGames::MemoryWheelPick;
using MiniGames::MemoryWheelQuestion;

// The answers follow the order of the second list, not the order of the numbers: with 1 known, the
// ring {9, 1, 3} gives {9, 3}. Pictures from the first list drop out and a repeat counts once, so
// {5, 1, 5} gives {5}.
TEST(MemoryWheelJudge, TheAnswersAreTheDistinctNewPicturesInTheirFirstOrder) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> primary, total, answers;
    } cases[] = {
        {"two new", {1, 2}, {1, 2, 7, 8}, {7, 8}},
        {"order of the ring", {1}, {9, 1, 3}, {9, 3}},
        {"a new picture twice is one answer", {1}, {5, 1, 5}, {5}},
        {"nothing new", {1, 2}, {2, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MemoryWheelJudge::Answers(c.primary, c.total), c.answers);
    }
}

// A pick's result has two parts: whether the picture is right, and the verdict to send, if there
// is one. A wrong pick sends false at once, a right one sends nothing until the last distinct new
// picture is found, and that one sends true. A wrong pick does not end the round: {2, 7, 8} still
// finishes with true.
TEST(MemoryWheelJudge, DistinctRightPicksWinAndAWrongPickNeverCountsTowardsTheTotal) {
    const std::optional<bool> none;
    struct Case {
        const char* what;
        std::vector<std::int32_t> primary, total, picks;
        std::vector<MemoryWheelPick> results;
    } cases[] = {
        {"both new pictures", {1, 2}, {1, 2, 7, 8}, {7, 8}, {{true, none}, {true, true}}},
        {"an old picture sends false", {1, 2}, {1, 2, 7, 8}, {1}, {{false, false}}},
        // Counting every pick would send true at the second pick here.
        {"a wrong pick, then one right: not won", {1, 2}, {1, 2, 7, 8}, {1, 7}, {{false, false}, {true, none}}},
        {"a wrong pick, then all right: true", {1, 2}, {1, 2, 7, 8}, {2, 7, 8},
         {{false, false}, {true, none}, {true, true}}},
        // Counting every pick would send true with one new picture never found.
        {"the same new picture twice on the ring", {1}, {1, 5, 5, 6}, {5, 5, 6},
         {{true, none}, {true, none}, {true, true}}},
        {"nothing new: every pick is wrong", {1, 2}, {2, 1}, {2}, {{false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryWheelJudge judge(c.primary, c.total);
        std::vector<MemoryWheelPick> results;
        for (auto pick : c.picks) results.push_back(judge.Pick(pick));
        EXPECT_EQ(results, c.results);
        // The log keeps every pick, wrong and repeated ones included: {5, 5, 6} stays three
        // entries although just two distinct pictures were needed.
        EXPECT_EQ(judge.userAnswers(), c.picks);
    }
}

// Validate returns a value when it refuses. It takes the test for a known picture from its caller;
// here the ids 0 to 23 are known, so 99 and -1 are refused.
TEST(MemoryWheelJudge, ARecordWithNoPicturesOrAnUnknownOneIsRefused) {
    auto known = [](int id) { return id >= 0 && id < 24; };
    struct Case {
        const char* what;
        // The record lists the pictures after the spin first and those to memorise second, the
        // reverse of the judge's constructor, which takes the memorised ones first.
        MemoryWheelQuestion record;
        bool refused;
    } cases[] = {
        {"a playable wheel", {{1, 2, 3}, {1, 2}, 2, 20}, false},
        {"no first set", {{1, 2, 3}, {}, 2, 20}, true},
        {"no second set", {{}, {1}, 2, 20}, true},
        {"an unknown picture after the spin", {{1, 99}, {1}, 2, 20}, true},
        {"an unknown picture to memorise", {{1, 2}, {-1}, 2, 20}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MemoryWheelJudge::Validate(c.record, known).has_value(), c.refused);
    }
}

// The two functions change different letters. The first turns alef with madda into plain alef and
// leaves kaf and yeh alone; the second turns the Persian kaf and yeh into the Arabic U+0643 and
// U+064A and leaves the alef alone. Both trim the ends, the no-break space U+00A0 included, and
// keep inner spaces.
TEST(ApplyWord, LetterVariantsAndEndSpacesAreNormalised) {
    struct Case {
        const char* what;
        std::string in, alef, yeKe;
    } cases[] = {
        {"empty", "", "", ""},
        {"alef with madda", "آب", "اب", "آب"},
        {"persian yeh and kaf", "کی", "کی", "\u0643\u064A"},
        {"arabic letters stay", "\u0643\u064A", "\u0643\u064A", "\u0643\u064A"},
        {"end spaces", "  دو\u00A0", "دو", "دو"},
        {"inner space stays", "دو تا", "دو تا", "دو تا"},
        {"only spaces", "   ", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ApplyWord::ApplyCorrectAAlef(c.in), c.alef);
        EXPECT_EQ(ApplyWord::ApplyCorrectYeKe(c.in), c.yeKe);
    }
    // Normalize joins both mappings and the trimming, which gives one form for spellings that
    // differ only in these letters.
    EXPECT_EQ(ApplyWord::Normalize(" آکی "), "\u0627\u0643\u064A");
}

// An accepted word comes back in the spelling of the right list, not as it was drawn. An empty
// result means the word was not taken, either because it is no right word or because it was found
// before.
TEST(MakingWordsJudge, RightWordsAreTakenOnceAsWrittenAndTheThirdSendsTrue) {
    const std::optional<bool> none;
    // There is one word more than the three that win, so a case can go on after the win and show
    // that true is sent once.
    const std::vector<std::string> right = {"کتاب", "تاب", "باک", "آب"};
    struct Case {
        const char* what;
        std::vector<std::string> drawn;
        std::vector<MakingWordsResult> results;
    } cases[] = {
        {"three words", {"تاب", "کتاب", "باک"}, {{"تاب", none}, {"کتاب", none}, {"باک", true}}},
        {"the arabic kaf draws the persian one", {"\u0643تاب"}, {{"کتاب", none}}},
        {"alef for alef with madda", {"اب"}, {{"آب", none}}},
        {"not a right word", {"بات"}, {{}}},
        {"a word found before", {"تاب", "تاب"}, {{"تاب", none}, {}}},
        {"a variant of a word found before", {"کتاب", "\u0643تاب"}, {{"کتاب", none}, {}}},
        {"a fourth word sends nothing", {"تاب", "کتاب", "باک", "آب"},
         {{"تاب", none}, {"کتاب", none}, {"باک", true}, {"آب", none}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The judge remembers found words, so a shared one would refuse words that an earlier case
        // had already drawn.
        MakingWordsJudge judge(right);
        std::vector<MakingWordsResult> results;
        for (const auto& word : c.drawn) results.push_back(judge.Submit(word));
        EXPECT_EQ(results, c.results);
    }
}

}  // namespace
}  // namespace Palquin::Testing
