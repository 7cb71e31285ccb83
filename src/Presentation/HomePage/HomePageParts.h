#pragma once

// What the home shell needs of the tab pages that other parts of the app build:
// the shop and settings pages, the question page's view mode, and the tutorial
// chain. Each is implemented by its page; the shell holds plain pointers set by
// the scene, valid while the scene lives. Main thread only.

#include <cstdint>
#include <functional>
#include <optional>

namespace Palquin::Presentation::HomePage {

enum class ShopGroupType : std::int32_t { OneTimeOffer = 0, Coin = 1, Sticker = 2 };

// The shop tab's root page.
class IShopUI {
public:
    virtual ~IShopUI() = default;
    // Remembers the group the page scrolls to when it shows.
    virtual void RegisterScrollTo(ShopGroupType group) = 0;
};

// The settings tab's root page.
class ISettingsUI {
public:
    virtual ~ISettingsUI() = default;
    // Refreshes the support entry's and each report category's badge from the game data.
    virtual void UpdateUnreadReportsCounter() = 0;
    virtual bool OpenAccountSettingUI() = 0;
};

enum class QuestionViewMode : std::int32_t { Answer = 0, View = 1, Tutorial = 2 };

// The question page, as the header reads it.
class IQuestionPage {
public:
    virtual ~IQuestionPage() = default;
    // None while the page has not been given a mode.
    virtual std::optional<QuestionViewMode> viewMode() const = 0;
};

// Whether the first-run tutorial chain is playing (the back key and the
// header's shop requests then do nothing). The scene sets it once the tutorial
// director exists; until then no chain ever plays.
using TutorialPlaying = std::function<bool()>;

}  // namespace Palquin::Presentation::HomePage
