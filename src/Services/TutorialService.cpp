#include "Services/TutorialService.h"

#include <utility>

namespace Palquin::Services {

using Domain::Tutorials::TutorialCache;

TutorialService::TutorialService(IAccountService& accountService, DataAccess::IRepository& repository)
    : _accountService(accountService), _repository(repository) {
    auto stored = _repository.GetAll<TutorialCache>();
    if (!stored->empty()) _tutorialCache = std::move(stored->front());
}

bool TutorialService::isFirstGamePlayed() const {
    auto* data = _accountService.data();
    return data && data->isFirstGamePlayed;
}

bool TutorialService::isTutorialCompleted() const {
    auto* data = _accountService.data();
    return data && data->isTutorialCompleted;
}

void TutorialService::ClearCache() {
    (void)_repository.DeleteAll<TutorialCache>();
    _tutorialCache.reset();
}

void TutorialService::CreateCacheIfNotExists() {
    if (_tutorialCache) return;
    _tutorialCache.emplace();
    (void)_repository.Insert(*_tutorialCache);
}

bool TutorialService::IsSeenQuestionTutorial(const Domain::Enums::Category& category) const {
    if (!_tutorialCache) return true;
    return (_tutorialCache->seenQuestionTypes & static_cast<std::int32_t>(QuestionTypeOf(category))) != 0;
}

void TutorialService::SetQuestionTutorialAsSeen(const Domain::Enums::Category& category) {
    if (!_tutorialCache) return;
    const auto bit = static_cast<std::int32_t>(QuestionTypeOf(category));
    if ((_tutorialCache->seenQuestionTypes & bit) != 0) return;
    _tutorialCache->seenQuestionTypes |= bit;
    (void)_repository.Update(*_tutorialCache);
}

}  // namespace Palquin::Services
