/*
 * Builds the app's widgets as game objects and places them in their parents. Every Place function
 * and Stretch sets anchors, pivot, position and size together, so the last placement called on an
 * object wins; the Make functions rely on this, filling the parent first and narrowing afterwards.
 * Larger widgets are put together from smaller ones: a card is a panel, and rows and dialog frames
 * are cards with labels. StyleDialog works the other way round, restyling an existing tree that it
 * recognises by object names.
 */
#include "Presentation/Theme/Theme.h"

#include <algorithm>

#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/TextLayout.h"

namespace Palquin::Presentation::Theme {

using Platform::UI::Button;
using Platform::UI::Image;
using Platform::UI::Text;
using Platform::UI::TextAlignment;

// With the anchors at the parent's corners, sizeDelta is added to the parent's size, so an inset
// must be subtracted twice per axis: 32 in a parent 920 wide leaves 856.
void Stretch(GameObject& object, float inset) {
    auto& rt = object.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = {-2 * inset, -2 * inset};
}

void PlaceTop(GameObject& object, float height, float offset) {
    auto& rt = object.rectTransform();
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    // The pivot is on the top edge and y grows upwards, so moving down from the top needs a
    // negative value.
    rt.anchoredPosition = {0, -offset};
    rt.sizeDelta = {0, height};
}

void PlaceBottom(GameObject& object, float height, float offset) {
    auto& rt = object.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, offset};
    rt.sizeDelta = {0, height};
}

void PlaceSide(GameObject& object, bool right, float size, float offset, float height) {
    auto& rt = object.rectTransform();
    // Anchor and pivot share the same edge, so `offset` is the gap between the box and that edge
    // whatever the box's size. On the right the offset is negated to move inwards.
    rt.anchorMin = {right ? 1.0f : 0.0f, 0.5f};
    rt.anchorMax = rt.anchorMin;
    rt.pivot = {right ? 1.0f : 0.0f, 0.5f};
    rt.anchoredPosition = {right ? -offset : offset, 0};
    rt.sizeDelta = {size, height};
}

void PlaceBetween(GameObject& object, float top, float bottom) {
    auto& rt = object.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    // The centre shifts by half the difference of the bands. With top 200 and bottom 180 in a
    // parent 1920 tall, the height is 1540 and the centre moves down 10, so the rectangle runs
    // from 180 to 1720 above the bottom edge.
    rt.anchoredPosition = {0, (bottom - top) / 2};
    rt.sizeDelta = {0, -(top + bottom)};
}

void PlaceAt(GameObject& object, Platform::UI::Vector2 position, Platform::UI::Vector2 size) {
    auto& rt = object.rectTransform();
    rt.anchorMin = {0.5f, 0.5f};
    rt.anchorMax = {0.5f, 0.5f};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
}

void ApplyTextColorNames() {
    // Several names share one entry because the palette has fewer text colours than markup has
    // names; both spellings of grey are listed so that either works.
    Platform::UI::TextLayout::SetColorNames({{"green", Palette::successText},
                                             {"red", Palette::dangerText},
                                             {"yellow", Palette::accentText},
                                             {"orange", Palette::accentText},
                                             {"blue", Palette::linkText},
                                             {"lightblue", Palette::linkText},
                                             {"purple", Palette::primary},
                                             {"grey", Palette::textMuted},
                                             {"gray", Palette::textMuted}});
}

GameObject* MakeCanvas(const std::string& name, bool surviveLoads) {
    auto* object = GameObject::Create(name);
    if (surviveLoads) Platform::Engine::Object::DontDestroyOnLoad(object);
    auto* canvas = object->AddComponent<Platform::UI::Canvas>();
    const float width = Platform::UI::Screen::width();
    // Only the width decides the scale: a screen 720 wide gives about 0.667, and the height in
    // design units then follows from the screen's shape. A width of zero would scale everything to
    // nothing, so 1 is used instead.
    canvas->scaleFactor = width > 0 ? width / Size::designWidth : 1.0f;
    object->AddComponent<Platform::UI::GraphicRaycaster>();
    return object;
}

// Unlike MakeCanvas, this sets no scale factor on the new canvas.
Platform::UI::Canvas* AddPageCanvas(GameObject& object) {
    auto* canvas = object.AddComponent<Platform::UI::Canvas>();
    object.AddComponent<Platform::UI::GraphicRaycaster>();
    return canvas;
}

GameObject* MakePanel(const std::string& name, GameObject* parent, Color color, float radius) {
    auto* panel = GameObject::Create(name, parent);
    Stretch(*panel);
    // A clear colour adds no Image at all, so code that later asks the panel for its Image, as
    // MakeInputField and MakeListRow do, needs a colour with alpha above 0.
    if (color.a > 0) {
        auto* image = panel->AddComponent<Image>();
        image->color = color;
        image->cornerRadius = radius;
    }
    return panel;
}

Text* MakeLabel(const std::string& name, GameObject* parent, const std::string& text, float fontSize, Color color,
                TextAlignment alignment) {
    auto* object = GameObject::Create(name, parent);
    Stretch(*object);
    auto* label = object->AddComponent<Text>();
    label->isRightToLeftText = true;
    // A label lies over the widget it belongs to, so it must not catch the touches meant for a
    // button beneath it.
    label->raycastTarget = false;
    label->color = color;
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetText(text);
    return label;
}

Text* MakeLabel(const std::string& name, GameObject* parent, const std::string& text, const LabelStyle& style) {
    auto* label = MakeLabel(name, parent, text, style.fontSize, style.color, style.alignment);
    label->style.fontStyle = style.fontStyle;
    return label;
}

Button* MakeButton(const std::string& name, GameObject* parent, const std::string& caption,
                   const ButtonStyle& style) {
    auto* object = GameObject::Create(name, parent);
    object->rectTransform().sizeDelta = {style.width, style.height};
    auto* image = object->AddComponent<Image>();
    image->color = style.background;
    // Caps the radius at half the height, which turns Radius::pill into round ends: min(999, 130 /
    // 2) is 65. The image is added even for a clear background such as iconButton's, so the button
    // has a target graphic.
    image->cornerRadius = std::min(style.radius, style.height / 2);
    auto* button = object->AddComponent<Button>();
    button->SetTargetGraphic(image);
    if (!caption.empty()) MakeLabel("Label", object, caption, style.fontSize, style.label, TextAlignment::Center);
    return button;
}

Button* MakeButtonFromBottom(const std::string& name, GameObject* parent, const std::string& caption,
                             const ButtonStyle& style, float fromBottom) {
    // The holder carries the position and has the button's exact size, so the button inside keeps
    // MakeButton's own placement. To move the button later, move its parent holder.
    auto* holder = GameObject::Create(name + "Place", parent);
    auto& rt = holder->rectTransform();
    rt.anchorMin = rt.anchorMax = {0.5f, 0};
    rt.pivot = {0.5f, 0};
    rt.anchoredPosition = {0, fromBottom};
    rt.sizeDelta = {style.width, style.height};
    return MakeButton(name, holder, caption, style);
}

Platform::UI::InputField* MakeInputField(const std::string& name, GameObject* parent,
                                         Platform::UI::TextAlignment alignment) {
    auto* frame = MakePanel(name, parent, Palette::secondary, Radius::medium);
    auto* field = frame->AddComponent<Platform::UI::InputField>();
    field->SetTargetGraphic(frame->GetComponent<Image>());
    // Both labels fill the same frame and start empty; the caller sets the hint through the
    // returned field's placeholder.
    field->textComponent = MakeLabel("Text", frame, "", FontSize::body, Palette::text, alignment);
    field->placeholder = MakeLabel("Placeholder", frame, "", FontSize::body, Palette::textMuted, alignment);
    return field;
}

// The style's padding is not applied here; whoever fills the card insets the content, as
// MakeListRow does.
GameObject* MakeCard(const std::string& name, GameObject* parent, const CardStyle& style) {
    return MakePanel(name, parent, style.background, style.radius);
}

DialogFrame MakeDialogFrame(const std::string& name, GameObject* parent, float formHeight, const std::string& title,
                            float titleHeight) {
    DialogFrame frame;
    // The root starts inactive, so the caller can finish the dialog before activating it.
    frame.root = GameObject::Create(name, parent, /*active=*/false);
    Stretch(*frame.root);
    frame.root->AddComponent<Image>()->color = Palette::dim;
    frame.form = MakeCard("Form", frame.root);
    // Replaces the full stretch that MakeCard gave the form with a fixed size at the centre.
    PlaceAt(*frame.form, {0, 0}, {Size::dialogWidth, formHeight});
    frame.title = MakeLabel("Title", frame.form, title, Styles::titleText);
    frame.title->SetAlignment(TextAlignment::Center);
    PlaceTop(*frame.title->gameObject(), titleHeight, Spacing::medium);
    return frame;
}

GameObject* MakeListRow(const std::string& name, GameObject* parent, const std::string& title,
                        const RowStyle& style, const std::string& detail) {
    // Counted before the row is created, since the row itself becomes a child. The third row gets
    // index 2 and offset 2 * (160 + 16) = 352. Every child of the parent counts, so the list
    // should hold only rows of one height.
    const auto index = parent ? parent->childCount() : 0;
    auto* row = MakeCard(name, parent, style.card);
    PlaceTop(*row, style.height, static_cast<float>(index) * (style.height + Spacing::small));
    auto* button = row->AddComponent<Button>();
    button->SetTargetGraphic(row->GetComponent<Image>());

    const float inset = style.card.padding;
    auto* titleLabel = MakeLabel("Title", row, title, style.title);
    Stretch(*titleLabel->gameObject(), inset);
    if (!detail.empty()) {
        // Title in the upper half, detail in the lower.
        const float half = (style.height - 2 * inset) / 2;
        // With listRow, half is (160 - 2 * 32) / 2 = 48: the title covers 32 to 80 from the top
        // and the detail 32 to 80 from the bottom, so they meet in the middle.
        PlaceTop(*titleLabel->gameObject(), half, inset);
        auto* detailLabel = MakeLabel("Detail", row, detail, style.detail);
        PlaceBottom(*detailLabel->gameObject(), half, inset);
    }
    return row;
}

void StyleDialog(GameObject& dialogRoot) {
    // A root that is almost or fully clear stays so; only one that already darkens the screen
    // takes the theme's dim.
    if (auto* dim = dialogRoot.GetComponent<Image>(); dim && dim->color.a > 0.1f) dim->color = Palette::dim;
    for (auto* image : dialogRoot.GetComponentsInChildren<Image>(true)) {
        if (image->gameObject()->name() == "Form" || image->gameObject()->name() == "Items") {
            image->color = Styles::card.background;
            image->cornerRadius = Styles::card.radius;
        }
    }
    // Text at the theme's sizes: the title bold, the message as body text, captions as buttons'.
    for (auto* text : dialogRoot.GetComponentsInChildren<Text>(true)) {
        // Every text gets the surface colour first; the button pass below then overrides captions,
        // so it must run after this loop.
        text->color = Palette::text;
        const auto& name = text->gameObject()->name();
        if (name == "Title") {
            text->SetFontSize(FontSize::title);
            text->style.fontStyle = Platform::UI::FontStyleBold;
        } else if (name == "Message") {
            text->SetFontSize(FontSize::body);
        } else if (name == "Label") {
            text->SetFontSize(FontSize::button);
        }
    }
    // Skipping "Form" also protects the title and message, because this loop recolours every text
    // beneath a button it styles.
    for (auto* button : dialogRoot.GetComponentsInChildren<Button>(true)) {
        auto* image = button->gameObject()->GetComponent<Image>();
        const auto& name = button->gameObject()->name();
        // The dim, the icon and a form that closes on a tap keep their looks.
        if (!image || button->gameObject() == &dialogRoot || name == "Icon" || name == "Form") continue;
        const ButtonStyle& style = name == "Ok" || name == "Yes" ? Styles::primaryButton : Styles::secondaryButton;
        image->color = style.background;
        // The button keeps the size its template gave it, so the cap uses its own height and not
        // the style's: one 100 tall gets a radius of 50.
        image->cornerRadius = std::min(style.radius, button->gameObject()->rectTransform().sizeDelta.y / 2);
        for (auto* label : button->gameObject()->GetComponentsInChildren<Text>(true)) label->color = style.label;
    }
}

}  // namespace Palquin::Presentation::Theme
