#pragma once

// Which back end stores each entity type, and under which entity name. The table is
// filled once by Configure(); entity types that arrive with later features add their
// row there (Register<T, TStore>("Name")).
//
//   DataAccessConfiguration config({&preferenceStore, &fileStore});
//   const auto& c = config.GetConfig<OAuthTokens>();   // "OAuthTokens", the preference store
//
// Match rows ("Game") go to the batched file back end when one is given (the app
// gives it), else to the plain file back end.
// Built once by the container; never changes afterwards. Main thread only.

#include "Core/Persistent/StoreData/IStoreDataService.h"

#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Palquin::DataAccess {

class DataAccessConfiguration {
public:
    class Config {
    public:
        Config(std::string entityName_, Core::Persistent::StoreData::IStoreDataService& storeDataService_)
            : entityName(std::move(entityName_)), storeDataService(storeDataService_) {}
        const std::string entityName;
        Core::Persistent::StoreData::IStoreDataService& storeDataService;
    };

    // One back end per class; a second of the same class is refused (std::invalid_argument).
    explicit DataAccessConfiguration(std::vector<Core::Persistent::StoreData::IStoreDataService*> storeDataServices);

    template <class TStore>
    Config CreateConfig(std::string name) const {
        auto it = _storeDataServices.find(std::type_index(typeid(TStore)));
        if (it == _storeDataServices.end())
            throw std::out_of_range(std::string("No store data service of type ") + typeid(TStore).name());
        return Config(std::move(name), *it->second);
    }

    template <class T>
    const Config& GetConfig() const {
        return GetConfig(std::type_index(typeid(T)));
    }
    // std::out_of_range for an entity type missing from the table.
    const Config& GetConfig(std::type_index entityType) const;

    template <class T, class TStore>
    void Register(std::string name) {
        Add(std::type_index(typeid(T)), CreateConfig<TStore>(std::move(name)));
    }

    std::size_t size() const { return configurations.size(); }

private:
    void Configure();
    void Add(std::type_index entityType, Config config);

    std::map<std::type_index, Core::Persistent::StoreData::IStoreDataService*> _storeDataServices;
    std::map<std::type_index, Config> configurations;
};

}  // namespace Palquin::DataAccess
