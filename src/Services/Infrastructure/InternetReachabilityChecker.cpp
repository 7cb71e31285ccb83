#include "Services/Infrastructure/InternetReachabilityChecker.h"

#include "Platform/Engine/Application.h"

namespace Palquin::Services::Infrastructure {

bool InternetReachabilityChecker::IsNotReachable() const {
    using Platform::Engine::Application;
    using Platform::Engine::NetworkReachability;
    return Application::internetReachability() == NetworkReachability::NotReachable;
}

}  // namespace Palquin::Services::Infrastructure
