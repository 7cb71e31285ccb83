#include "Services/LevelService.h"

#include "Services/Infrastructure/RemoteCall.h"

#include <string>
#include <utility>

namespace Palquin::Services {

using namespace Infrastructure;
using Domain::Levels::LevelDescriptor;
using Domain::Levels::LevelDescriptorsCache;
using Platform::Engine::Routine;
using WebApi::ApiCallback;
using WebApi::Models::Levels::LevelApiModel;

// Storage failures are logged by the repository; here they only decide what is kept.
std::optional<LevelDescriptorsCache> LevelService::StoredTable() {
    auto rows = _repository.GetAll<LevelDescriptorsCache>();
    if (!rows.ok()) {
        // An unreadable row is no table: drop every row, so the server's table
        // fetched next is the one row kept.
        ClearCache();
        return std::nullopt;
    }
    if (rows->empty()) return std::nullopt;
    return std::move(rows->front());
}

void LevelService::Store(LevelDescriptorsCache& table, bool isNew) {
    // When the write fails the table still serves this run; the next start fetches it again.
    (void)(isNew ? _repository.Insert(table) : _repository.Update(table));
}

void LevelService::ClearCache() { (void)_repository.DeleteAll<LevelDescriptorsCache>(); }

void LevelService::UpdateCache() {
    auto stored = StoredTable();
    if (!stored) return;
    stored->levels = levels_;
    Store(*stored, false);
}

Routine LevelService::Fetch(ServiceCallback<LevelTable> callback) {
    return RemoteCall<LevelTable, std::vector<LevelApiModel>>(
        _internetReachabilityChecker, _serviceResponseHandler,
        [this](ApiCallback<std::vector<LevelApiModel>> done) { return _levelsApi.GetAll(std::move(done)); },
        [](const std::vector<LevelApiModel>& reply) {
            LevelTable table;
            table.reserve(reply.size());
            for (const auto& l : reply) table.push_back(LevelDescriptor{l.level, l.capacity});
            return table;
        },
        std::move(callback));
}

Routine LevelService::GetAll(ServiceCallback<LevelTable> callback) {
    // Without game data the server's date is unknown: fetch, and store the
    // table as oldest so that the next start with game data fetches again.
    const GameDataPtr& gameData = _startupService.gameData();
    const DateTime serverDate = gameData ? gameData->levelsModifiedDate : DateTime{};
    std::optional<LevelDescriptorsCache> stored = StoredTable();

    if (gameData && stored && stored->modifiedDate >= serverDate) {
        levels_ = stored->levels.value_or(LevelTable{});
        if (callback) callback(ServiceResponse<LevelTable>::CreateSucceededResponse(*levels_));
        co_return;
    }

    std::optional<ServiceResponse<LevelTable>> response;
    co_await Fetch([&response](const ServiceResponse<LevelTable>& r) { response = r; });
    if (!response) co_return;

    if (!response->isHandled && response->isSucceeded) {
        bool isNew = !stored;
        if (isNew) stored.emplace();
        stored->modifiedDate = serverDate;
        stored->levels = response->output;
        Store(*stored, isNew);
    }
    // After a failed fetch even an outdated stored table beats none.
    if (stored) levels_ = stored->levels.value_or(LevelTable{});
    if (callback) callback(*response);
}

std::int32_t LevelService::GetExperienceCapacity(std::int32_t level) {
    if (!_experienceCapacities) {
        if (!levels_) return 0;  // built from a loaded table only
        _experienceCapacities.emplace();
        // A level listed twice keeps its first capacity.
        for (const LevelDescriptor& d : *levels_) _experienceCapacities->emplace(d.level, d.capacity);
    }
    auto it = _experienceCapacities->find(level);
    return it == _experienceCapacities->end() ? 0 : it->second;
}

}  // namespace Palquin::Services
