#include "Presentation/HomePage/Header/HeaderBuilder.h"

#include "Core/Dialogs/BalloonBox.h"
#include "Core/Dialogs/DefaultDialogs.h"
#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"
#include "Presentation/HomePage/Header/Header.h"
#include "Presentation/HomePage/Header/HeaderMotion.h"
#include "Presentation/Theme/Sprites.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Header {

using namespace Theme;
using Platform::Engine::GameObject;
using Platform::UI::CanvasGroup;

Header* BuildHeader(GameObject* canvas, GameObject* dialogCanvas) {
    auto* object = MakePanel("Header", canvas, Styles::header.background);
    PlaceTop(*object, Styles::header.height);
    auto* group = object->AddComponent<CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    auto* header = object->AddComponent<Header>();
    header->canvasGroup = group;
    auto* motion = object->AddComponent<TweenHeaderMotion>();
    motion->shownSize = {0, Styles::header.height};
    motion->hiddenSize = {0, 0};

    // Back at the reading start (right), help beside it; coins at the far left, experience between.
    auto* back = MakeButton("Back", object, "بازگشت", Styles::secondaryButton);
    const float backWidth = Size::buttonWidth / 3;
    PlaceSide(*back->gameObject(), true, backWidth, Spacing::page, Size::icon);
    header->backButton = back;

    auto* help = MakeButton("Help", object, "؟", Styles::secondaryButton);
    PlaceSide(*help->gameObject(), true, Size::icon, Spacing::page + backWidth + Spacing::small, Size::icon);
    header->helpButton = help;

    // Coins: the amount with its icon, and the "add" button at its left.
    auto* coinsObject = MakePanel("Coins", object, Color::clear());
    const float amountWidth = Size::buttonWidth / 2;
    PlaceSide(*coinsObject, false, amountWidth + Size::icon + Spacing::small, Spacing::page, Size::icon);
    auto* coins = coinsObject->AddComponent<HeaderButton>();
    coins->button = MakeButton("Amount", coinsObject, "", Styles::secondaryButton);
    PlaceSide(*coins->button->gameObject(), true, amountWidth, 0, Size::icon);
    coins->amountText = MakeLabel("Value", coins->button->gameObject(), "0", FontSize::button, Palette::onSecondary,
                                  Platform::UI::TextAlignment::Center);
    auto* icon = Sprites::MakePicture("Icon", coins->button->gameObject(), "Coin")->gameObject();
    PlaceSide(*icon, true, Size::icon / 2, Spacing::small, Size::icon / 2);
    coins->iconImage = icon->GetComponent<Platform::UI::Image>();
    coins->addButton = MakeButton("Add", coinsObject, "خرید", Styles::primaryButton);
    PlaceSide(*coins->addButton->gameObject(), false, Size::icon, 0, Size::icon);
    header->coinsButton = coins;

    // Experience: a bar with the level number on it, between coins and help.
    auto* xpObject = MakePanel("XP", object, Palette::secondary, Radius::pill);
    PlaceSide(*xpObject, false, Size::buttonWidth / 2,
              Spacing::page + Size::buttonWidth / 2 + Size::icon + Spacing::small + Spacing::medium, Size::icon / 2);
    auto* fill = MakePanel("Fill", xpObject, Palette::accent, Radius::pill);
    auto* bar = xpObject->AddComponent<Core::Dialogs::ProgressBar::ProgressBar>();
    bar->autoInitialize = false;
    bar->fill = fill;
    bar->fillMode = Core::Dialogs::ProgressBar::FillMode::TransformRect;
    bar->transformRectFiller.fillDirection = Core::Dialogs::ProgressBar::FillDirection::RightToLeft;
    header->xpButton = bar;
    header->levelText = MakeLabel("Level", xpObject, "", FontSize::caption, Palette::onSecondary,
                                  Platform::UI::TextAlignment::Center);

    auto balloon = [dialogCanvas](const char* name) {
        auto* b = Core::Dialogs::DefaultDialogs::BuildBalloonBox(dialogCanvas);
        b->SetName(name);
        // The app's look: dark body text on a rounded surface as wide as a dialog,
        // the value (a help text's title) bold below it.
        StyleDialog(*b);
        // A light dim sets the balloon off from the page under it.
        if (auto* dim = b->GetComponent<Platform::UI::Image>()) dim->color = Palette::dim.WithAlpha(0.3f);
        auto* box = b->GetComponent<Core::Dialogs::BalloonBox>();
        if (auto* form = box->form.Get()) form->rectTransform().sizeDelta.x = Size::dialogWidth;
        const float textWidth = Size::dialogWidth - 2 * Spacing::medium;
        if (auto* message = box->messageText.Get()) {
            message->SetFontSize(FontSize::body);
            message->rectTransform().sizeDelta.x = textWidth;
        }
        if (auto* value = box->valueText.Get()) {
            value->SetFontSize(FontSize::title);
            value->style.fontStyle = Platform::UI::FontStyleBold;
            value->rectTransform().sizeDelta = {textWidth, FontSize::title * 1.6f};
        }
        return box;
    };
    header->coinsBalloonBox = balloon("CoinsBalloon");
    header->helpBalloonBox = balloon("HelpBalloon");
    return header;
}

}  // namespace Palquin::Presentation::HomePage::Header
