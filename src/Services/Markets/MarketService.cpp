#include "Services/Markets/MarketService.h"

#include "Platform/Engine/Application.h"

namespace Palquin::Services::Markets {

using Platform::Engine::Application;

std::string MyketMarketService::packageName() { return Application::identifier(); }

void MyketMarketService::ShowReviewDialogBox() {
    // Without the Myket app the platform ignores the scheme.
    Application::OpenURL("myket://comment?id=" + packageName());
}

}  // namespace Palquin::Services::Markets
