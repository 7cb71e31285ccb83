#include "DataAccess/DataAccessConfiguration.h"

#include "Core/Persistent/StoreData/BatchedFileStoreDataService.h"
#include "Core/Persistent/StoreData/FileStoreDataService.h"
#include "Core/Persistent/StoreData/PreferenceStoreDataService.h"
#include "Domain/Account/TempEmailRegistrationCredential.h"
#include "Domain/Account/TempMobileRegistrationCredential.h"
#include "Domain/Ads/WatchedAds.h"
#include "Domain/Client/TempLoginCredential.h"
#include "Domain/Games/Game.h"
#include "Domain/Games/GameChatClearDate.h"
#include "Domain/GroupGames/GroupGameAnswerCache.h"
#include "Domain/Levels/LevelDescriptorsCache.h"
#include "Domain/OAuthTokens.h"
#include "Domain/OneTimeRuns/OneTimeRun.h"
#include "Domain/PendingRequests/PendingRequest.h"
#include "Domain/Reviews/ReviewStatus.h"
#include "Domain/Settings/GeneralSettings.h"
#include "Domain/Shops/ShopCache.h"
#include "Domain/Tutorials/TutorialCache.h"

namespace Palquin::DataAccess {

using Core::Persistent::StoreData::BatchedFileStoreDataService;
using Core::Persistent::StoreData::FileStoreDataService;
using Core::Persistent::StoreData::PreferenceStoreDataService;

DataAccessConfiguration::DataAccessConfiguration(
    std::vector<Core::Persistent::StoreData::IStoreDataService*> storeDataServices) {
    for (auto* service : storeDataServices) {
        if (service == nullptr) throw std::invalid_argument("Store data service is null");
        auto [it, added] = _storeDataServices.emplace(std::type_index(typeid(*service)), service);
        if (!added) throw std::invalid_argument("Two store data services of the same type");
    }
    Configure();
}

void DataAccessConfiguration::Configure() {
    Register<Domain::OAuthTokens, PreferenceStoreDataService>("OAuthTokens");
    Register<Domain::Shops::ShopCache, PreferenceStoreDataService>("ShopCache");
    Register<Domain::Levels::LevelDescriptorsCache, PreferenceStoreDataService>("LevelDescriptorsCache");
    // Every game-data reply changes many matches at once: their rows go to the disk in
    // one batch off the main thread, when the batched back end is given.
    if (_storeDataServices.count(std::type_index(typeid(BatchedFileStoreDataService))) != 0)
        Register<Domain::Games::Game, BatchedFileStoreDataService>("Game");
    else
        Register<Domain::Games::Game, FileStoreDataService>("Game");
    Register<Domain::PendingRequests::PendingRequest, FileStoreDataService>("PendingRequest");
    Register<Domain::Reviews::ReviewStatus, PreferenceStoreDataService>("ReviewStatus");
    // Stored under "GeneralSettings4": rows of older settings layouts stay unread.
    Register<Domain::Settings::GeneralSettings, PreferenceStoreDataService>("GeneralSettings4");
    Register<Domain::Games::GameChatClearDate, PreferenceStoreDataService>("GameChatClearDate");
    Register<Domain::OneTimeRuns::OneTimeRun, PreferenceStoreDataService>("OneTimeRun");
    Register<Domain::Ads::WatchedAds, PreferenceStoreDataService>("WatchedAds");
    Register<Domain::Tutorials::TutorialCache, PreferenceStoreDataService>("TutorialCache");
    Register<Domain::GroupGameAnswerCache, FileStoreDataService>("GroupGameAnswerCache");
    Register<Domain::Client::TempLoginCredential, PreferenceStoreDataService>("TempLoginCredential");
    Register<Domain::Account::TempEmailRegistrationCredential, PreferenceStoreDataService>(
        "TempEmailRegistrationCredential");
    Register<Domain::Account::TempMobileRegistrationCredential, PreferenceStoreDataService>(
        "TempMobileRegistrationCredential");
}

void DataAccessConfiguration::Add(std::type_index entityType, Config config) {
    if (configurations.count(entityType) != 0) throw std::logic_error("Entity type registered twice");
    configurations.emplace(entityType, std::move(config));
}

const DataAccessConfiguration::Config& DataAccessConfiguration::GetConfig(std::type_index entityType) const {
    auto it = configurations.find(entityType);
    if (it == configurations.end())
        throw std::out_of_range(std::string("No data access configuration for ") + entityType.name());
    return it->second;
}

}  // namespace Palquin::DataAccess
