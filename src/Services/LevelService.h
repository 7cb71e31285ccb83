#pragma once

// The level table, stored on the device as one LevelDescriptorsCache row with
// the levels date of the game data it was fetched for. One shared instance; the
// references are owned by the composition root. Main thread.

#include "DataAccess/IRepository.h"
#include "Domain/Levels/LevelDescriptorsCache.h"
#include "Services/ILevelService.h"
#include "Services/IStartupService.h"
#include "Services/Infrastructure/InternetReachabilityChecker.h"
#include "Services/Infrastructure/ServiceResponseHandler.h"
#include "WebApi/ILevelApi.h"

#include <map>

namespace Palquin::Services {

class LevelService final : public ILevelService {
public:
    LevelService(const Infrastructure::InternetReachabilityChecker& internetReachabilityChecker,
                 WebApi::ILevelApi& levelsApi, DataAccess::IRepository& repository,
                 Infrastructure::IServiceResponseHandler& serviceResponseHandler, IStartupService& startupService)
        : _internetReachabilityChecker(internetReachabilityChecker),
          _levelsApi(levelsApi),
          _repository(repository),
          _serviceResponseHandler(serviceResponseHandler),
          _startupService(startupService) {}

    const std::optional<LevelTable>& levels() const override { return levels_; }
    void ClearCache() override;
    Platform::Engine::Routine Fetch(Infrastructure::ServiceCallback<LevelTable> callback) override;
    Platform::Engine::Routine GetAll(Infrastructure::ServiceCallback<LevelTable> callback) override;
    std::int32_t GetExperienceCapacity(std::int32_t level) override;
    void UpdateCache() override;

private:
    // The first stored row; none when nothing (or nothing readable) is stored.
    std::optional<Domain::Levels::LevelDescriptorsCache> StoredTable();
    void Store(Domain::Levels::LevelDescriptorsCache& table, bool isNew);

    const Infrastructure::InternetReachabilityChecker& _internetReachabilityChecker;
    WebApi::ILevelApi& _levelsApi;
    DataAccess::IRepository& _repository;
    Infrastructure::IServiceResponseHandler& _serviceResponseHandler;
    IStartupService& _startupService;
    std::optional<std::map<std::int32_t, std::int32_t>> _experienceCapacities;
    std::optional<LevelTable> levels_;
};

}  // namespace Palquin::Services
