#pragma once

// The one ITutorialService, over the account data and the one stored
// TutorialCache row (read when made, never created then). Main thread only.

#include "DataAccess/IRepository.h"
#include "Domain/Enums/MatchEnums.h"
#include "Domain/Tutorials/TutorialCache.h"
#include "Services/IAccountService.h"
#include "Services/ITutorialService.h"

#include <optional>

namespace Palquin::Services {

class TutorialService final : public ITutorialService {
public:
    TutorialService(IAccountService& accountService, DataAccess::IRepository& repository);

    bool isFirstGamePlayed() const override;
    bool isTutorialCompleted() const override;
    void ClearCache() override;
    void CreateCacheIfNotExists() override;
    bool IsSeenQuestionTutorial(const Domain::Enums::Category& category) const override;
    void SetQuestionTutorialAsSeen(const Domain::Enums::Category& category) override;

    // Every category shares the one question tutorial.
    static Domain::Enums::QuestionType QuestionTypeOf(const Domain::Enums::Category&) {
        return Domain::Enums::QuestionType::QuadrupleQuestion;
    }

private:
    IAccountService& _accountService;
    DataAccess::IRepository& _repository;
    std::optional<Domain::Tutorials::TutorialCache> _tutorialCache;
};

}  // namespace Palquin::Services
