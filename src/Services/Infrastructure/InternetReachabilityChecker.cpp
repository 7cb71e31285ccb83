#include "Services/Infrastructure/InternetReachabilityChecker.h"

#include "Platform/Engine/Application.h"
#include "Platform/Engine/Runtime.h"

namespace Palquin::Services::Infrastructure {

bool InternetReachabilityChecker::IsNotReachable() const {
    using Platform::Engine::Application;
    using Platform::Engine::NetworkReachability;
    // Without a runtime there is no platform to ask; let the transfer find out.
    if (!Platform::Engine::Runtime::TryCurrent()) return false;
    return Application::internetReachability() == NetworkReachability::NotReachable;
}

}  // namespace Palquin::Services::Infrastructure
