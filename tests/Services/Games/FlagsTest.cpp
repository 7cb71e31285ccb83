/*
 * Checks that one-time flags and tutorial marks answer correctly within a run and are still
 * recorded after Restart(). The service under test is destroyed before each restart and built
 * again on *repository afterwards, so later answers cannot come from the old object's memory. Row
 * counts read straight from the repository show that each service keeps to a single record.
 */
#include "Services/Games/GamesFixture.h"

#include "Services/OneTimeRunService.h"
#include "Services/TutorialService.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Palquin;
using namespace Palquin::Services;
using Palquin::Domain::Enums::Category;

namespace {

class FlagsTest : public Palquin::Testing::GamesFixture {};

}  // namespace

TEST_F(FlagsTest, EachOnceOnlyStepAnswersTrueOnceAcrossRestartsUntilCleared) {
    struct Case {
        const char* name;
        bool (IOneTimeRunService::*check)();
    };
    const Case cases[] = {
        {"game hub", &IOneTimeRunService::CheckIfGameHub},
        {"home page", &IOneTimeRunService::CheckIfHomePageUI},
        {"installer name", &IOneTimeRunService::CheckIfSentInstallerName},
        {"start-up data", &IOneTimeRunService::CheckIfStartupData},
        {"start-up screen", &IOneTimeRunService::CheckIfStartupUI},
    };
    auto flags = std::make_unique<OneTimeRunService>(*repository);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check itself uses up the step: the first call answers true and the second, on the
        // same object, false. Each expectation must therefore evaluate it exactly once.
        EXPECT_TRUE(((*flags).*c.check)());
        EXPECT_FALSE(((*flags).*c.check)());
    }
    flags.reset();
    Restart();
    flags = std::make_unique<OneTimeRunService>(*repository);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(((*flags).*c.check)());
    }
    // The five steps share one row, so the count is 1 and not 5.
    EXPECT_EQ(repository->GetAll<Domain::OneTimeRuns::OneTimeRun>()->size(), 1u);
    flags->ClearCache();
    flags.reset();
    Restart();
    flags = std::make_unique<OneTimeRunService>(*repository);
    EXPECT_EQ(repository->GetAll<Domain::OneTimeRuns::OneTimeRun>()->size(), 1u);  // the same row, cleared
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(((*flags).*c.check)());
    }
}

TEST_F(FlagsTest, QuestionTutorialsAreSeenOnceOnlyWhileATutorialRecordExists) {
    const Category history{4, "History", "history"};
    const Category art{5, "Art", "art"};
    auto tutorials = std::make_unique<TutorialService>(account, *repository);
    EXPECT_FALSE(tutorials->isFirstGamePlayed());  // no game data yet
    EXPECT_FALSE(tutorials->isTutorialCompleted());
    EXPECT_TRUE(tutorials->IsSeenQuestionTutorial(history));  // no record: all seen
    // Marking a category without a record must not create one, as the empty table confirms.
    tutorials->SetQuestionTutorialAsSeen(history);
    EXPECT_TRUE(repository->GetAll<Domain::Tutorials::TutorialCache>()->empty());

    tutorials->CreateCacheIfNotExists();
    // The repeated call must leave the existing row alone, or the count would be 2.
    tutorials->CreateCacheIfNotExists();
    EXPECT_EQ(repository->GetAll<Domain::Tutorials::TutorialCache>()->size(), 1u);
    EXPECT_FALSE(tutorials->IsSeenQuestionTutorial(history));
    EXPECT_FALSE(tutorials->IsSeenQuestionTutorial(art));
    tutorials->SetQuestionTutorialAsSeen(art);
    EXPECT_TRUE(tutorials->IsSeenQuestionTutorial(history));  // one tutorial for every category

    tutorials.reset();
    Restart();
    tutorials = std::make_unique<TutorialService>(account, *repository);
    EXPECT_TRUE(tutorials->IsSeenQuestionTutorial(history));
    auto rows = repository->GetAll<Domain::Tutorials::TutorialCache>();
    ASSERT_EQ(rows->size(), 1u);
    // The stored value is 1 although the category marked was id 5, so it does not hold the
    // category id.
    EXPECT_EQ(rows->front().seenQuestionTypes, 1);

    tutorials->ClearCache();
    EXPECT_TRUE(repository->GetAll<Domain::Tutorials::TutorialCache>()->empty());
    tutorials->CreateCacheIfNotExists();
    EXPECT_FALSE(tutorials->IsSeenQuestionTutorial(history));

    LoadGameData();
    startup.gameData()->accountDetails->isFirstGamePlayed = true;
    // The service was built before the game data was loaded, so it has to look the flag up at call
    // time.
    EXPECT_TRUE(tutorials->isFirstGamePlayed());
    EXPECT_FALSE(tutorials->isTutorialCompleted());
}
