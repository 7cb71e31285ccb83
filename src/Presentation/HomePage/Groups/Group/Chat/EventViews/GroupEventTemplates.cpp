// The trees of the chat's cells: notices as one centred line, chat bubbles at
// the player's side (right) or the others' (left), and the two cards.
#include <string>

#include <boost/describe/enum_to_string.hpp>

#include "Core/Dialogs/ProgressBar/ProgressBar.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Groups/Group/Chat/EventViews/GroupEventViews.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Groups::Group::Chat::EventViews {

using namespace Theme;
using Domain::Enums::GroupEventType;
using Platform::Engine::GameObject;
using Platform::UI::TextAlignment;

namespace {

constexpr float noticeHeight = Size::rowHeight * 0.6f;
constexpr float bubbleHeight = 151.5f;
constexpr float requestHeight = 188;
constexpr float donationHeight = Size::rowHeight * 2.6f;
constexpr float dateWidth = Size::buttonWidth / 3;

GameObject* Cell(const std::string& name, GameObject* parent, float minHeight) {
    auto* root = GameObject::Create(name, parent);
    root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = minHeight;
    return root;
}

// A box from `xMin` to `xMax` of the parent's width, inset by `inset`.
GameObject* Band(const std::string& name, GameObject* parent, float xMin, float xMax, float inset = 0) {
    auto* o = GameObject::Create(name, parent);
    auto& rt = o->rectTransform();
    rt.anchorMin = {xMin, 0};
    rt.anchorMax = {xMax, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {-2 * inset, -2 * inset};
    return o;
}

Platform::UI::Text* DateLabel(GameObject* parent, bool atRight) {
    auto* holder = GameObject::Create("Date", parent);
    auto& rt = holder->rectTransform();
    rt.anchorMin = {atRight ? 1.0f : 0.0f, 0};
    rt.anchorMax = rt.anchorMin;
    rt.pivot = {atRight ? 1.0f : 0.0f, 0};
    rt.anchoredPosition = {atRight ? -Spacing::medium : Spacing::medium, Spacing::tiny};
    rt.sizeDelta = {dateWidth, FontSize::caption * 1.5f};
    auto* text = MakeLabel("Text", holder, "", FontSize::caption, Palette::textMuted,
                           atRight ? TextAlignment::Right : TextAlignment::Left);
    return text;
}

template <class View>
View* Notice(GameObject* parent, const std::string& name) {
    auto* root = Cell(name, parent, noticeHeight);
    auto* strip = MakePanel("Button", root, Palette::secondary, Radius::pill);
    Stretch(*strip, Spacing::tiny);
    strip->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* button = strip->AddComponent<Platform::UI::Button>();
    button->SetTargetGraphic(strip->GetComponent<Platform::UI::Image>());
    auto* caption = MakeLabel("Caption", strip, "", FontSize::caption, Palette::onSecondary, TextAlignment::Center);
    auto* date = DateLabel(strip, false);
    auto* view = root->AddComponent<View>();
    view->button = button;
    view->captionText = caption;
    view->dateText = date;
    return view;
}

// The sender's avatar, name and role beside the bubble, the date under it.
struct Bubble {
    GameObject* root;
    Platform::UI::Image* body;
    Avatars::UserInfoView* info;
    Platform::UI::Text* role;
    Platform::UI::Text* date;
    Platform::UI::Button* tap;
    Platform::UI::Button* remove;
    Platform::UI::Button* report;
};

// The sender's share of a row's width: room for the avatar and a guest's name ("مهمان" and a number) beside it.
constexpr float senderShare = 0.36f;

Bubble MakeBubble(GameObject* parent, const std::string& name, bool mine, float minHeight) {
    auto* root = Cell(name, parent, minHeight);
    // The sender beside the bubble: at the right for the player, at the left for the others.
    auto* sender = Band("Sender", root, mine ? 1.0f - senderShare : 0.0f, mine ? 1.0f : senderShare, Spacing::tiny);
    auto* senderButton = sender->AddComponent<Platform::UI::Button>();
    auto* senderFace = sender->AddComponent<Platform::UI::Image>();
    senderFace->color = Color::clear();
    senderButton->SetTargetGraphic(senderFace);
    // The player widget lays itself out in a rectangle of fixed size.
    auto* infoHolder = GameObject::Create("UserInfo", sender);
    PlaceAt(*infoHolder, {0, FontSize::caption * 0.75f},
            {Size::designWidth * senderShare - 2 * Spacing::small, Size::avatar * 0.8f});
    auto* info = Avatars::UserInfoView::Build(infoHolder, Avatars::UserInfoView::Layout::Row);
    // The column is narrow: a long name shrinks to the caption size to stay on one line.
    for (auto* label : {info->displayNameView.displayNameText, info->displayNameView.guestLabelText,
                        info->displayNameView.guestValueText})
        if (label) {
            label->style.enableAutoSizing = true;
            label->style.fontSizeMin = FontSize::caption;
            label->style.fontSizeMax = FontSize::body;
        }
    auto* roleHolder = GameObject::Create("Role", sender);
    PlaceBottom(*roleHolder, FontSize::caption * 1.5f);
    auto* role = MakeLabel("Text", roleHolder, "", FontSize::caption, Palette::primary, TextAlignment::Center);

    auto* bubble = MakePanel("Body", root, mine ? Palette::ownBubble : Palette::otherBubble, Radius::medium);
    auto& rt = bubble->rectTransform();
    rt.anchorMin = {mine ? 0.08f : senderShare, 0};
    rt.anchorMax = {mine ? 1.0f - senderShare : 0.92f, 1};
    rt.sizeDelta = {-Spacing::small, -Spacing::small};
    auto* date = DateLabel(bubble, !mine);

    auto* remove = MakeButton("DeleteButton", root, "حذف",
                              ButtonStyle{Color::clear(), Palette::dangerText, FontSize::caption, Size::icon, Size::icon / 2,
                                          Radius::pill});
    auto& d = remove->gameObject()->rectTransform();
    d.anchorMin = d.anchorMax = {mine ? 0.04f : 0.96f, 0.75f};
    Platform::UI::Button* report = nullptr;
    if (!mine) {
        report = MakeButton("ReportButton", root, "گزارش",
                            ButtonStyle{Color::clear(), Palette::textMuted, FontSize::caption, Size::icon,
                                        Size::icon / 2, Radius::pill});
        auto& r = report->gameObject()->rectTransform();
        r.anchorMin = r.anchorMax = {0.96f, 0.3f};
    }
    return {root, bubble->GetComponent<Platform::UI::Image>(), info, role, date, senderButton, remove, report};
}

}  // namespace

Platform::UI::Template GroupEventTemplates::Notice(GroupEventType type) {
    const std::string name = std::string(boost::describe::enum_to_string(type, "Event")) + "Notice";
    return Platform::UI::Template(name, [type, name](GameObject* parent) -> GameObject* {
        GroupEventView* view = nullptr;
        switch (type) {
            case GroupEventType::Join: view = EventViews::Notice<JoinGroupEventView>(parent, name); break;
            case GroupEventType::Left: view = EventViews::Notice<LeftGroupEventView>(parent, name); break;
            case GroupEventType::ChangedRole: view = EventViews::Notice<ChangeRoleGroupEventView>(parent, name); break;
            case GroupEventType::Kicked: view = EventViews::Notice<KickGroupEventView>(parent, name); break;
            case GroupEventType::GroupGameSearching:
                view = EventViews::Notice<GameSearchStartedGroupEventView>(parent, name);
                break;
            case GroupEventType::GroupGameStopSearching:
                view = EventViews::Notice<GameSearchStoppedGroupEventView>(parent, name);
                break;
            case GroupEventType::GroupGameStarted:
                view = EventViews::Notice<GameStartedGroupEventView>(parent, name);
                break;
            case GroupEventType::Edited: view = EventViews::Notice<EditGroupEventView>(parent, name); break;
            default: view = EventViews::Notice<JoinGroupEventView>(parent, name); break;
        }
        return view->gameObject();
    });
}

Platform::UI::Template GroupEventTemplates::JoinResult() {
    return Platform::UI::Template("JoiningResultNotice", [](GameObject* parent) -> GameObject* {
        auto* view = EventViews::Notice<JoinResultGroupEventView>(parent, "JoiningResultNotice");
        view->acceptedSprite = Platform::UI::Sprite::Create("Groups/JoinAccepted");
        view->declinedSprite = Platform::UI::Sprite::Create("Groups/JoinDeclined");
        view->acceptedTextColor = Palette::successText;
        view->declinedTextColor = Palette::dangerText;
        view->outlineText = view->captionText;
        return view->gameObject();
    });
}

Platform::UI::Template GroupEventTemplates::RequestJoin() {
    return Platform::UI::Template("RequestJoinCard", [](GameObject* parent) -> GameObject* {
        auto* root = Cell("RequestJoinCard", parent, requestHeight);
        auto* card = MakeCard("Button", root);
        Stretch(*card, Spacing::tiny);
        card->rectTransform().sizeDelta.x = -2 * Spacing::large;
        auto* tap = card->AddComponent<Platform::UI::Button>();
        tap->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        auto* top = GameObject::Create("Caption", card);
        PlaceTop(*top, FontSize::body * 1.6f, Spacing::small);
        auto* caption = MakeLabel("Text", top, "", FontSize::body, Palette::text, TextAlignment::Center);
        caption->style.fontStyle = Platform::UI::FontStyleBold;
        auto* body = GameObject::Create("RequestMessage", card);
        PlaceTop(*body, FontSize::body * 1.4f, Spacing::small + FontSize::body * 1.6f);
        auto* message = MakeLabel("Text", body, "", FontSize::caption, Palette::textMuted, TextAlignment::Center);
        const ButtonStyle small{Palette::successText, Palette::onPrimary, FontSize::caption, Size::buttonWidth / 3,
                                Size::buttonHeight / 2, Radius::pill};
        auto* accept = MakeButton("AcceptButton", card, "تایید", small);
        auto& a = accept->gameObject()->rectTransform();
        a.anchorMin = a.anchorMax = {0.7f, 0};
        a.anchoredPosition = {0, Size::buttonHeight / 4 + Spacing::small};
        auto* decline = MakeButton("DeclineButton", card, "رد",
                                   ButtonStyle{Palette::danger, Palette::onPrimary, FontSize::caption,
                                               Size::buttonWidth / 3, Size::buttonHeight / 2, Radius::pill});
        auto& d = decline->gameObject()->rectTransform();
        d.anchorMin = d.anchorMax = {0.3f, 0};
        d.anchoredPosition = {0, Size::buttonHeight / 4 + Spacing::small};
        auto* date = DateLabel(card, false);
        auto* view = root->AddComponent<RequestJoinGroupEventView>();
        view->button = tap;
        view->captionText = caption;
        view->dateText = date;
        view->acceptButton = accept;
        view->declineButton = decline;
        view->requestMessageText = message;
        view->minHeight = requestHeight;
        return root;
    });
}

Platform::UI::Template GroupEventTemplates::RequestDonation() {
    return Platform::UI::Template("RequestDonationCard", [](GameObject* parent) -> GameObject* {
        auto* root = Cell("RequestDonationCard", parent, donationHeight);
        auto* card = MakeCard("Button", root);
        Stretch(*card, Spacing::tiny);
        card->rectTransform().sizeDelta.x = -2 * Spacing::large;
        auto* tap = card->AddComponent<Platform::UI::Button>();
        tap->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        const float line = FontSize::body * 1.6f;
        auto* top = GameObject::Create("Caption", card);
        PlaceTop(*top, line, Spacing::small);
        top->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        auto* caption = MakeLabel("Text", top, "", FontSize::body, Palette::text);
        caption->style.fontStyle = Platform::UI::FontStyleBold;
        auto* roleHolder = GameObject::Create("Role", card);
        PlaceTop(*roleHolder, line, Spacing::small + line);
        roleHolder->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        auto* role = MakeLabel("Text", roleHolder, "", FontSize::caption, Palette::primary);

        auto* barObject = MakePanel("Progress", card, Palette::secondary, Radius::pill);
        PlaceTop(*barObject, Spacing::medium, Spacing::small + 2 * line + Spacing::small);
        barObject->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        auto* fill = MakePanel("Fill", barObject, Palette::accent, Radius::pill);
        auto* bar = barObject->AddComponent<Core::Dialogs::ProgressBar::ProgressBar>();
        bar->autoInitialize = false;
        bar->fill = fill;
        bar->fillMode = Core::Dialogs::ProgressBar::FillMode::TransformRect;
        bar->transformRectFiller.fillDirection = Core::Dialogs::ProgressBar::FillDirection::RightToLeft;
        auto* amountHolder = GameObject::Create("Amount", card);
        PlaceTop(*amountHolder, line, Spacing::small + 2 * line + Spacing::medium + Spacing::small);
        amountHolder->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        auto* amount = MakeLabel("Text", amountHolder, "", FontSize::caption, Palette::textMuted, TextAlignment::Center);
        auto* donorsHolder = GameObject::Create("Donors", card);
        PlaceTop(*donorsHolder, 2 * line, Spacing::small + 3 * line + Spacing::medium + Spacing::small);
        donorsHolder->rectTransform().sizeDelta.x = -2 * Spacing::medium;
        auto* donors = MakeLabel("Text", donorsHolder, "", FontSize::caption, Palette::textMuted);

        auto* donate = MakeButton("DonateButton", card, "",
                                  ButtonStyle{Palette::accent, Palette::text, FontSize::caption, Size::buttonWidth / 3,
                                              Size::buttonHeight / 2, Radius::pill});
        auto& d = donate->gameObject()->rectTransform();
        d.anchorMin = d.anchorMax = {0.2f, 0};
        d.anchoredPosition = {0, Size::buttonHeight / 4 + Spacing::small};
        auto* date = DateLabel(card, true);
        auto* view = root->AddComponent<RequestDonationGroupEventView>();
        view->button = tap;
        view->captionText = caption;
        view->dateText = date;
        view->donateButton = donate;
        view->donateButtonText = MakeLabel("Label", donate->gameObject(), "", FontSize::caption, Palette::text, TextAlignment::Center);
        view->donationAmountText = amount;
        view->donorNamesText = donors;
        view->groupRoleText = role;
        view->progressBar = bar;
        return root;
    });
}

Platform::UI::Template GroupEventTemplates::TextMessage(bool mine) {
    const std::string name = mine ? "CurrentUserTextMessage" : "OtherUserTextMessage";
    return Platform::UI::Template(name, [mine, name](GameObject* parent) -> GameObject* {
        auto b = MakeBubble(parent, name, mine, bubbleHeight);
        auto* holder = GameObject::Create("Message", b.body->gameObject());
        Stretch(*holder, Spacing::small);
        holder->rectTransform().sizeDelta.y = -(2 * Spacing::small + FontSize::caption * 1.5f);
        holder->rectTransform().anchoredPosition.y = FontSize::caption * 0.75f;
        auto* text = MakeLabel("Text", holder, "", FontSize::body, Palette::text);
        text->style.enableWordWrapping = true;
        auto* view = b.root->AddComponent<TextMessageGroupEventView>();
        view->button = b.tap;
        view->dateText = b.date;
        view->deleteButton = b.remove;
        view->reportButton = b.report;
        view->userInfoView = b.info;
        view->groupRoleText = b.role;
        view->messageText = text;
        view->bodyButton = b.body;
        view->currentUserColor = Palette::ownBubble;
        view->otherUserColor = Palette::otherBubble;
        view->minHeight = bubbleHeight;
        return b.root;
    });
}

Platform::UI::Template GroupEventTemplates::StickerMessage(bool mine) {
    const std::string name = mine ? "CurrentUserStickerMessage" : "OtherUserStickerMessage";
    return Platform::UI::Template(name, [mine, name](GameObject* parent) -> GameObject* {
        auto b = MakeBubble(parent, name, mine, Size::avatar * 1.6f);
        b.body->color = Color::clear();
        auto* sticker = MakePanel("Sticker", b.body->gameObject(), Palette::secondary, Radius::medium);
        auto& rt = sticker->rectTransform();
        rt.anchorMin = rt.anchorMax = {mine ? 0.8f : 0.2f, 0.55f};
        rt.sizeDelta = {Size::avatar, Size::avatar};
        auto* view = b.root->AddComponent<StickerMessageGroupEventView>();
        view->button = b.tap;
        view->dateText = b.date;
        view->deleteButton = b.remove;
        view->reportButton = b.report;
        view->userInfoView = b.info;
        view->groupRoleText = b.role;
        view->stickerImage = sticker->GetComponent<Platform::UI::Image>();
        return b.root;
    });
}

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat::EventViews
