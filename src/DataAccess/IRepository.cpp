#include "DataAccess/IRepository.h"

#include "Platform/Engine/Application.h"

namespace Palquin::DataAccess {

void IRepository::LogFailure(std::string_view operation, const std::string& entityName, const std::string& error) {
    Platform::Engine::Debug::LogError("Repository: cannot " + std::string(operation) + " " + entityName + ": " + error);
}

}  // namespace Palquin::DataAccess
