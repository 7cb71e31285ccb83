#pragma once

// The app's one look: colours, font sizes, spacings, corner radii and the
// styles of the standard widgets, for a portrait phone screen designed at
// 1080x1920 and read right to left. Every screen builder takes its values
// from here and makes its widgets with the helpers below, so the whole app is
// restyled in this one file.
//
//   using namespace Palquin::Presentation::Theme;
//   auto* canvas = MakeCanvas("Canvas");                          // full screen, design size
//   auto* header = MakePanel("Header", canvas, Palette::header);
//   PlaceTop(*header, Size::headerHeight);
//   auto* title  = MakeLabel("Title", header, "خانه", FontSize::title, Palette::onHeader);
//   auto* play   = MakeButton("Play", canvas, "بازی", Styles::primaryButton);
//   auto* row    = MakeListRow("Row0", list, "گروه ما", Styles::listRow);
//
// Rows stack from the top; labels are right aligned unless a style says
// otherwise. Builders name entries (`Palette::surface`, `Spacing::medium`),
// never numbers or colours of their own. Main thread only (the helpers make
// game objects).

#include <array>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Text.h"

namespace Palquin::Platform::UI {
class Canvas;
}

namespace Palquin::Presentation::Theme {

using Platform::Engine::GameObject;
using Platform::UI::Color;

// Colours are 0..1 RGBA. Names say what a colour is for, not what it looks like.
namespace Palette {
inline constexpr Color background{0.953f, 0.945f, 0.980f, 1};  // behind every page
inline constexpr Color surface{1, 1, 1, 1};                     // cards, rows, dialog forms
inline constexpr Color primary{0.392f, 0.227f, 0.769f, 1};      // the main action, the selected tab
inline constexpr Color onPrimary{1, 1, 1, 1};
inline constexpr Color secondary{0.894f, 0.878f, 0.961f, 1};    // second actions
inline constexpr Color onSecondary{0.247f, 0.141f, 0.514f, 1};
inline constexpr Color accent{1.0f, 0.718f, 0.165f, 1};         // coins, badges, highlights
inline constexpr Color danger{0.863f, 0.224f, 0.251f, 1};
inline constexpr Color success{0.173f, 0.678f, 0.392f, 1};
inline constexpr Color text{0.129f, 0.114f, 0.200f, 1};         // body text on a surface
inline constexpr Color textMuted{0.373f, 0.357f, 0.451f, 1};    // secondary lines, hints (4.5:1 on the page)
inline constexpr Color answer{0.820f, 0.796f, 0.945f, 1};       // answer buttons, set off from the page
inline constexpr Color divider{0.878f, 0.871f, 0.918f, 1};
inline constexpr Color header{0.314f, 0.165f, 0.659f, 1};       // page header and status strip
inline constexpr Color onHeader{1, 1, 1, 1};
inline constexpr Color onHeaderMuted{0.871f, 0.839f, 0.976f, 1};  // secondary lines on the header
inline constexpr Color bottomBar{1, 1, 1, 1};
inline constexpr Color tabIdle{0.373f, 0.357f, 0.451f, 1};
inline constexpr Color dim{0, 0, 0, 0.55f};                     // behind dialogs
inline constexpr Color banner{0.129f, 0.114f, 0.200f, 0.94f};   // in-app notices
inline constexpr Color onBanner{1, 1, 1, 1};
inline constexpr Color medalGold{0.988f, 0.761f, 0.0f, 1};    // ranks 1 to 3 of a table
inline constexpr Color medalSilver{0.741f, 0.765f, 0.780f, 1};
inline constexpr Color medalBronze{0.804f, 0.498f, 0.196f, 1};
inline constexpr Color ownRow{0.961f, 0.929f, 0.784f, 1};       // the player's own row of a table
inline constexpr Color ownBubble{0.867f, 0.835f, 0.973f, 1};    // the player's own chat bubble
inline constexpr Color otherBubble{1, 1, 1, 1};                 // another member's chat bubble
// The group badges' backgrounds, by badge number.
inline constexpr std::array<Color, 12> badgeTints{{{0.392f, 0.227f, 0.769f, 1}, {0.863f, 0.224f, 0.251f, 1},
                                                   {0.173f, 0.678f, 0.392f, 1}, {0.988f, 0.580f, 0.094f, 1},
                                                   {0.141f, 0.510f, 0.871f, 1}, {0.600f, 0.200f, 0.600f, 1},
                                                   {0.000f, 0.588f, 0.533f, 1}, {0.490f, 0.337f, 0.235f, 1},
                                                   {0.910f, 0.118f, 0.388f, 1}, {0.247f, 0.318f, 0.710f, 1},
                                                   {0.545f, 0.765f, 0.290f, 1}, {0.376f, 0.490f, 0.545f, 1}}};
// Text in the colours above, dark enough to read on a surface or the page (4.5:1 and more).
inline constexpr Color successText{0.086f, 0.420f, 0.227f, 1};
inline constexpr Color dangerText{0.698f, 0.133f, 0.157f, 1};
inline constexpr Color accentText{0.561f, 0.357f, 0.0f, 1};   // prices and coin counts on a surface
inline constexpr Color linkText{0.145f, 0.310f, 0.686f, 1};
// The tint of a filled button that cannot be pressed now: darker, so its light caption still reads.
inline constexpr Color disabledTint{0.62f, 0.62f, 0.62f, 1};
}  // namespace Palette

// Markup's colour names ("<color=green>") drawn in the palette's text colours,
// for every label of the app; the scenes' set-up calls it once.
void ApplyTextColorNames();

// Design units (pixels of the 1080x1920 design screen, 3 to an sp of a phone
// 360 dp wide). Readable at arm's length: captions 12 sp, body and answer
// text 16 sp, as quiz apps of the field set them.
namespace FontSize {
inline constexpr float designPixelsPerSp = 3;
inline constexpr float caption = 12 * designPixelsPerSp;
inline constexpr float body = 16 * designPixelsPerSp;
inline constexpr float button = 16 * designPixelsPerSp;
inline constexpr float title = 20 * designPixelsPerSp;
inline constexpr float headline = 26 * designPixelsPerSp;
}  // namespace FontSize

namespace Spacing {
inline constexpr float tiny = 8;
inline constexpr float small = 16;
inline constexpr float medium = 32;
inline constexpr float large = 48;
inline constexpr float page = 40;  // the margin of a page's content from the screen edges
}  // namespace Spacing

namespace Radius {
inline constexpr float none = 0;
inline constexpr float small = 12;
inline constexpr float medium = 24;
inline constexpr float large = 40;
inline constexpr float pill = 999;  // fully rounded ends
}  // namespace Radius

namespace Size {
inline constexpr float designWidth = 1080;
inline constexpr float designHeight = 1920;
inline constexpr float headerHeight = 200;
inline constexpr float bottomBarHeight = 180;
inline constexpr float buttonHeight = 130;
inline constexpr float buttonWidth = 600;
inline constexpr float rowHeight = 160;
inline constexpr float icon = 96;
inline constexpr float avatar = 140;
inline constexpr float dialogWidth = 920;
inline constexpr float bannerHeight = 200;
}  // namespace Size

struct ButtonStyle {
    Color background;
    Color label;
    float fontSize;
    float width;
    float height;
    float radius;
};

struct CardStyle {
    Color background;
    float radius;
    float padding;
};

struct LabelStyle {
    float fontSize;
    Color color;
    Platform::UI::TextAlignment alignment;
    int fontStyle = Platform::UI::FontStyleNormal;
};

struct RowStyle {
    CardStyle card;
    float height;
    LabelStyle title;
    LabelStyle detail;
};

struct HeaderStyle {
    Color background;
    float height;
    LabelStyle title;
};

namespace Styles {
inline constexpr ButtonStyle primaryButton{Palette::primary, Palette::onPrimary, FontSize::button,
                                           Size::buttonWidth, Size::buttonHeight, Radius::pill};
inline constexpr ButtonStyle secondaryButton{Palette::secondary, Palette::onSecondary, FontSize::button,
                                             Size::buttonWidth, Size::buttonHeight, Radius::pill};
inline constexpr ButtonStyle dangerButton{Palette::danger, Palette::onPrimary, FontSize::button,
                                          Size::buttonWidth, Size::buttonHeight, Radius::pill};
// A square icon-sized button with no fill (header and bar icons).
inline constexpr ButtonStyle iconButton{Color::clear(), Palette::onHeader, FontSize::caption,
                                        Size::icon, Size::icon, Radius::pill};
// The answers of a question: body-sized text on a fill that stands out from the page.
inline constexpr ButtonStyle answerButton{Palette::answer, Palette::text, FontSize::button,
                                          Size::buttonWidth, Size::buttonHeight, Radius::large};
inline constexpr CardStyle card{Palette::surface, Radius::medium, Spacing::medium};
inline constexpr LabelStyle bodyText{FontSize::body, Palette::text, Platform::UI::TextAlignment::Right};
inline constexpr LabelStyle mutedText{FontSize::caption, Palette::textMuted, Platform::UI::TextAlignment::Right};
inline constexpr LabelStyle titleText{FontSize::title, Palette::text, Platform::UI::TextAlignment::Right,
                                      Platform::UI::FontStyleBold};
inline constexpr RowStyle listRow{CardStyle{Palette::surface, Radius::small, Spacing::medium}, Size::rowHeight,
                                  bodyText, mutedText};
inline constexpr HeaderStyle header{Palette::header, Size::headerHeight,
                                    LabelStyle{FontSize::title, Palette::onHeader,
                                               Platform::UI::TextAlignment::Center, Platform::UI::FontStyleBold}};
}  // namespace Styles

// Placing a rectangle in its parent.
void Stretch(GameObject& object, float inset = 0);               // fills the parent, `inset` on every side
void PlaceTop(GameObject& object, float height, float offset = 0);    // full width, at the top
void PlaceBottom(GameObject& object, float height, float offset = 0); // full width, at the bottom
// Fills the parent between a band of `top` and one of `bottom` (a page between header and bar).
void PlaceBetween(GameObject& object, float top, float bottom);
// A box of `size` by `height` at the parent's left or right edge, `offset` in from it, centred vertically.
void PlaceSide(GameObject& object, bool right, float size, float offset, float height);
// A fixed-size rectangle whose centre lies `position` away from the parent's centre.
void PlaceAt(GameObject& object, Platform::UI::Vector2 position, Platform::UI::Vector2 size);

// A root object with a canvas covering the screen, scaled so the design width fits it.
GameObject* MakeCanvas(const std::string& name, bool surviveLoads = false);
// A nested canvas on `object` that takes touches: a page shown and hidden by switching it.
Platform::UI::Canvas* AddPageCanvas(GameObject& object);
// A plain rectangle filling its parent, drawn in `color` (clear: draws nothing and lets touches through).
GameObject* MakePanel(const std::string& name, GameObject* parent, Color color, float radius = Radius::none);
// A right-to-left label filling its parent; touches go through it.
Platform::UI::Text* MakeLabel(const std::string& name, GameObject* parent, const std::string& text,
                              float fontSize, Color color,
                              Platform::UI::TextAlignment alignment = Platform::UI::TextAlignment::Right);
Platform::UI::Text* MakeLabel(const std::string& name, GameObject* parent, const std::string& text,
                              const LabelStyle& style);
// A text field filling its parent: a rounded frame, the typed text in "Text" and the
// hint in "Placeholder", both in `alignment`.
Platform::UI::InputField* MakeInputField(const std::string& name, GameObject* parent,
                                         Platform::UI::TextAlignment alignment = Platform::UI::TextAlignment::Center);
// A button of the style's size, centred in its parent, with its caption in a child "Label".
Platform::UI::Button* MakeButton(const std::string& name, GameObject* parent, const std::string& caption,
                                 const ButtonStyle& style = Styles::primaryButton);
// A button as above in a holder "<name>Place", centred across its parent and
// `fromBottom` above the parent's bottom edge (the buttons of a dialog's form).
Platform::UI::Button* MakeButtonFromBottom(const std::string& name, GameObject* parent, const std::string& caption,
                                           const ButtonStyle& style, float fromBottom);
// A card filling its parent: a rounded surface.
GameObject* MakeCard(const std::string& name, GameObject* parent, const CardStyle& style = Styles::card);
// A list row below the parent's last row: a card with a "Title" label, and a
// "Detail" label under it when `detail` is not empty. The row is a button
// (its `Button` answers taps on the whole row).
GameObject* MakeListRow(const std::string& name, GameObject* parent, const std::string& title,
                        const RowStyle& style = Styles::listRow, const std::string& detail = {});

// The frame every home-page dialog is built in: an inactive root `name` filling
// `parent` and dimming what is behind, a card "Form" of the dialog width and
// `formHeight` centred on it, and a centred "Title" label `titleHeight` tall at
// the form's top. Callers add the body and buttons to `form`.
struct DialogFrame {
    GameObject* root = nullptr;
    GameObject* form = nullptr;
    Platform::UI::Text* title = nullptr;
};
DialogFrame MakeDialogFrame(const std::string& name, GameObject* parent, float formHeight,
                            const std::string& title = {}, float titleHeight = 90);

// Gives a dialog made by the framework's plain templates the app's look: the dim,
// a rounded surface for its "Form", its "Title" bold at the title size, its
// "Message" as body text, and pill buttons with captions at the button size (OK
// and Yes in the primary style, the others secondary). Names and behaviour stay
// as they are.
void StyleDialog(GameObject& dialogRoot);

}  // namespace Palquin::Presentation::Theme
