#pragma once

// The repository over the entity configuration; holds no rows itself.

#include "DataAccess/IRepository.h"

namespace Palquin::DataAccess {

class Repository final : public IRepository {
public:
    explicit Repository(const DataAccessConfiguration& dataAccessConfiguration)
        : _dataAccessConfiguration(dataAccessConfiguration) {}

    static std::string NewGuid();

protected:
    const DataAccessConfiguration::Config& ConfigOf(std::type_index entityType) const override {
        return _dataAccessConfiguration.GetConfig(entityType);
    }
    std::string NewEntityId() override { return NewGuid(); }

private:
    const DataAccessConfiguration& _dataAccessConfiguration;
};

}  // namespace Palquin::DataAccess
