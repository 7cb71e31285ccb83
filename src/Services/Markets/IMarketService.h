#pragma once

// The app store the app is made for: sends the player to the app's page there
// to rate and review it. Main thread only.

namespace Palquin::Services::Markets {

class IMarketService {
public:
    virtual ~IMarketService() = default;
    // Opens the store's review page; nothing is checked or awaited.
    virtual void ShowReviewDialogBox() = 0;
};

}  // namespace Palquin::Services::Markets
