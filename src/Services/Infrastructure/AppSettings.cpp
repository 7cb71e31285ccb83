#include "Services/Infrastructure/AppSettings.h"

#include "Platform/Engine/Application.h"

namespace Palquin::Services::Infrastructure {

const std::string& AppSettings::version() { return Platform::Engine::Application::version(); }

}  // namespace Palquin::Services::Infrastructure
