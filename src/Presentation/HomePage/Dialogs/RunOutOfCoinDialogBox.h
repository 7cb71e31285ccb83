#pragma once

// Tells the player the coins do not cover a price and offers to buy coins,
// watch an advert or cancel. Every button closes it; the caller reads
// `selectedButton` in its close handler (buy 1, advert 2, cancel 4).
//
//   auto* box = CreateDialog<RunOutOfCoinDialogBox>("RunOutOfCoinDialogBox", container);
//   box->itemCoin = price;
//   box->AddCloseHandler([](DialogBox* d) { if (static_cast<RunOutOfCoinDialogBox*>(d)->selectedButton() == 1) ...; });
//   box->Open();
//
// The back key presses cancel. Main thread only.

#include <cstdint>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Dialogs/DialogBoxManager.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Button;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class RunOutOfCoinDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "RunOutOfCoinDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_BUY = 1;
    static constexpr int BTN_ADS = 2;
    static constexpr int BTN_CANCEL = 4;
    static constexpr int BTN_ALL_BUTTONS = 7;

    Platform::Engine::Weak<Platform::UI::Button> buyButton, adsButton, cancelButton;
    std::int32_t itemCoin = 0;  // the price the coins do not cover, for the caller

    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
