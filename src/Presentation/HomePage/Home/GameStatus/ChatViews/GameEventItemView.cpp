#include "Presentation/HomePage/Home/GameStatus/ChatViews/GameEventItemView.h"

#include "Core/Utils/DateTimeUtils.h"
#include "Core/Utils/StringUtils.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Theme/Theme.h"
#include "Services/Infrastructure/ServerTime.h"

namespace Palquin::Presentation::HomePage::Home::GameStatus::ChatViews {

using Platform::Engine::GameObject;

void GameEventItemView::SetCreatedDate(std::optional<Core::Utils::DateTime> createdDate, Platform::UI::Text* label) {
    dateText = label;
    SetCreatedDate(createdDate);
}

void GameEventItemView::SetCreatedDate(std::optional<Core::Utils::DateTime> createdDate) {
    if (!dateText) return;
    dateText->gameObject()->SetActive(createdDate.has_value());
    if (createdDate)
        dateText->SetText(Core::Utils::DateTimeUtils::ToPersianElapsedTimeString(
            *createdDate, Services::Infrastructure::ServerTime::now()));
}

GameTextMessageView* GameTextMessageView::Set(std::int64_t userId, const std::optional<std::string>& text,
                                              Core::Utils::DateTime createdDate) {
    GameEventItemView::Set(userId);
    if (messageText) {
        // Whatever the other player typed is shown as plain text.
        messageText->SetRichText(false);
        messageText->SetText(Core::Utils::StringUtils::StripSurrogatePairs(text).value_or(""));
    }
    SetCreatedDate(createdDate);
    return this;
}

GameStickerMessageView* GameStickerMessageView::Set(std::int64_t userId, Platform::UI::SpritePtr sticker,
                                                    Core::Utils::DateTime createdDate) {
    GameEventItemView::Set(userId);
    SetCreatedDate(createdDate);
    if (stickerImage) stickerImage->sprite = std::move(sticker);
    return this;
}

namespace {

constexpr float rowWidth = 1000;

// A row of the list with a bubble on one side and the time under it.
GameObject* Bubble(GameObject* parent, const char* name, bool mine, float width, float height,
                   Platform::UI::Text*& date) {
    using namespace Theme;
    auto* row = GameObject::Create(name, parent);
    row->rectTransform().sizeDelta = {rowWidth, height + 60};
    row->AddComponent<Platform::UI::LayoutElement>()->preferredHeightValue = height + 60;
    const float side = (rowWidth - width) / 2 - Spacing::medium;
    // The player writes on the right, as Persian reads.
    auto* bubble = MakePanel("Bubble", row, mine ? Palette::secondary : Palette::surface, Radius::medium);
    PlaceAt(*bubble, {mine ? side : -side, 30}, {width, height});
    auto* time = GameObject::Create("Date", row);
    PlaceAt(*time, {mine ? side : -side, -(height / 2) + 5}, {width, 50});
    date = MakeLabel("Text", time, "", FontSize::caption, Palette::textMuted,
                     mine ? Platform::UI::TextAlignment::Right : Platform::UI::TextAlignment::Left);
    return row;
}

}  // namespace

GameTextMessageView* GameTextMessageView::Build(GameObject* parent, bool mine) {
    using namespace Theme;
    Platform::UI::Text* date = nullptr;
    auto* row = Bubble(parent, mine ? "CurrentUserTextMessage" : "CompetitorTextMessage", mine, 700, 140, date);
    auto* view = row->AddComponent<GameTextMessageView>();
    view->dateText = date;
    auto* text = GameObject::Create("Message", row->FindChild("Bubble"));
    Stretch(*text, Spacing::small);
    view->messageText = MakeLabel("Text", text, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Right);
    view->messageText->SetRichText(false);
    return view;
}

GameStickerMessageView* GameStickerMessageView::Build(GameObject* parent, bool mine) {
    using namespace Theme;
    Platform::UI::Text* date = nullptr;
    auto* row = Bubble(parent, mine ? "CurrentUserStickerMessage" : "CompetitorStickerMessage", mine, 240, 240, date);
    auto* view = row->AddComponent<GameStickerMessageView>();
    view->dateText = date;
    auto* sticker = GameObject::Create("Sticker", row->FindChild("Bubble"));
    Stretch(*sticker, Spacing::small);
    view->stickerImage = sticker->AddComponent<Platform::UI::Image>();
    return view;
}

}  // namespace Palquin::Presentation::HomePage::Home::GameStatus::ChatViews
