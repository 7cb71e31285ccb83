#pragma once

// The base of the store modules: a component on an object of its own, made once
// by the composition root for the app's run. No per-frame work.
//
//   container.BindComponentOnNewObject<MyketMarketService, IMarketService>();
//   container.Resolve<IMarketService>().ShowReviewDialogBox();   // "myket://comment?id=<package>"

#include "Platform/Engine/Component.h"
#include "Services/Markets/IMarketService.h"

#include <string>

namespace Palquin::Services::Markets {

class MarketService : public Platform::Engine::Component, public IMarketService {
public:
    void ShowReviewDialogBox() override = 0;
};

// The module of the Myket store.
class MyketMarketService final : public MarketService {
public:
    void ShowReviewDialogBox() override;

    // The app's package name in the store: the application identifier of the build.
    static std::string packageName();
};

}  // namespace Palquin::Services::Markets
