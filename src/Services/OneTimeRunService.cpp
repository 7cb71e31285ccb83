#include "Services/OneTimeRunService.h"

#include <utility>

namespace Palquin::Services {

using Domain::OneTimeRuns::OneTimeRun;

OneTimeRunService::OneTimeRunService(DataAccess::IRepository& repository) : _repository(repository) {
    auto stored = _repository.GetAll<OneTimeRun>();
    if (!stored->empty()) {
        _oneTimeRun = std::move(stored->front());
        return;
    }
    // When rows exist but none could be read, the new row joins them; the first
    // readable one is used from then on.
    (void)_repository.Insert(_oneTimeRun);
}

bool OneTimeRunService::Check(bool OneTimeRun::*flag) {
    if (_oneTimeRun.*flag) return false;
    _oneTimeRun.*flag = true;
    (void)_repository.Update(_oneTimeRun);
    return true;
}

void OneTimeRunService::ClearCache() {
    OneTimeRun fresh;
    fresh.entityId = _oneTimeRun.entityId;
    _oneTimeRun = fresh;
    if (_oneTimeRun.entityId && !_oneTimeRun.entityId->empty())
        (void)_repository.Update(_oneTimeRun);
    else
        (void)_repository.Insert(_oneTimeRun);
}

}  // namespace Palquin::Services
