/*
 * Holds the filters of the group search and turns them into optional values, where a control at
 * its default means no filter. Build lays out the panel and leaves it hidden, Start connects
 * sounds and handlers, and Open and Close just show and hide it. No search starts here: the owner
 * reads the getters, which look at the controls directly. The start and end steppers of a range
 * are kept in order as the player moves them.
 */
#include "Presentation/HomePage/Groups/Browse/Search/AdvancedGroupSearchUI.h"

#include <string>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Core/Views/Stepper.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/HomePage/Settings/SliderButton.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/OptionSheet.h"
#include "Presentation/Widgets/StepperField.h"

namespace Palquin::Presentation::HomePage::Groups::Browse::Search {

using Core::Views::Stepper;
using Domain::Enums::Province;
using Platform::Engine::GameObject;

namespace {

void Play(const char* clip) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(clip);
}
void Click() { Play("AudioClick"); }

// Gives no bound for a stepper at its default or for a missing one. The upper member count
// defaults to 50, so 50 yields nothing while 30 yields 30.
std::optional<int> Bound(const Platform::Engine::Weak<Stepper>& stepper) {
    auto* s = stepper.Get();
    if (!s || s->intValue() == s->defaultValue) return std::nullopt;
    return s->intValue();
}

bool AwayFromDefault(const Platform::Engine::Weak<Stepper>& stepper) { return Bound(stepper).has_value(); }

// Keeps `low` at or under `high`: the one that did not move follows the one that did.
void KeepOrder(const Platform::Engine::Weak<Stepper>& low, const Platform::Engine::Weak<Stepper>& high, bool lowMoved) {
    // With both ends at 30, raising the low one to 31 lifts the high one to 31, and lowering the
    // high one to 29 pulls the low one down to 29. The silent setter keeps the follower's own
    // handler, and a second click sound, from running.
    auto* l = low.Get();
    auto* h = high.Get();
    if (!l || !h || h->intValue() >= l->intValue()) return;
    if (lowMoved) h->SetValueSilently(l->intValue());
    else l->SetValueSilently(h->intValue());
}

}  // namespace

std::optional<int> AdvancedGroupSearchUI::memberCountStart() const { return Bound(memberCountStartStepper); }
std::optional<int> AdvancedGroupSearchUI::memberCountEnd() const { return Bound(memberCountEndStepper); }
std::optional<int> AdvancedGroupSearchUI::scoreStart() const { return Bound(scoreStartStepper); }
std::optional<int> AdvancedGroupSearchUI::scoreEnd() const { return Bound(scoreEndStepper); }

// Option 0 stands for all provinces and yields no filter. The other indexes are cast directly, so
// option 5 is the province with value 5.
std::optional<Province> AdvancedGroupSearchUI::province() const {
    auto* d = provinceDropdown.Get();
    if (!d || d->value() <= 0) return std::nullopt;
    return static_cast<Province>(d->value());
}

bool AdvancedGroupSearchUI::availableGroupsOnly() const {
    auto* t = availableGroupsOnlyToggle.Get();
    return t && t->value();
}

// Uses the same readings as the getters, so it is true exactly when at least one of them would
// give a filter.
bool AdvancedGroupSearchUI::isChanged() const {
    return AwayFromDefault(memberCountStartStepper) || AwayFromDefault(memberCountEndStepper) ||
           AwayFromDefault(scoreStartStepper) || AwayFromDefault(scoreEndStepper) || province().has_value() ||
           availableGroupsOnly();
}

void AdvancedGroupSearchUI::Open() { gameObject()->SetActive(true); }
// The controls keep their values, so the filters still count while the panel is hidden and show
// again when it reopens.
void AdvancedGroupSearchUI::Close() { gameObject()->SetActive(false); }

// Sets the controls silently, so the ordering handlers do not step in while a range is half reset,
// and the button that calls this makes a single click sound.
void AdvancedGroupSearchUI::SetDefaultValues() {
    for (const auto* stepper : {&memberCountStartStepper, &memberCountEndStepper, &scoreStartStepper, &scoreEndStepper})
        if (auto* s = stepper->Get()) s->SetValueSilently(s->defaultValue);
    if (auto* d = provinceDropdown.Get()) d->SetValueWithoutNotify(0);
    if (auto* t = availableGroupsOnlyToggle.Get()) t->SetValueSilently(false);
}

void AdvancedGroupSearchUI::Start() {
    // Subscribes the click sound and then `after` to a stepper's changes. KeepOrder compares
    // current values, so the stepper must already hold its new value when it raises the event.
    const auto onStep = [this](const Platform::Engine::Weak<Stepper>& stepper, auto&& after) {
        if (auto* s = stepper.Get())
            subscriptions_.push_back(s->onValueChange.Subscribe([after] {
                Click();
                after();
            }));
    };
    // Either end can cross the other, so both are watched; the flag says which one the player
    // moved and must be left alone.
    onStep(memberCountStartStepper, [this] { KeepOrder(memberCountStartStepper, memberCountEndStepper, true); });
    onStep(memberCountEndStepper, [this] { KeepOrder(memberCountStartStepper, memberCountEndStepper, false); });
    onStep(scoreStartStepper, [this] { KeepOrder(scoreStartStepper, scoreEndStepper, true); });
    onStep(scoreEndStepper, [this] { KeepOrder(scoreStartStepper, scoreEndStepper, false); });
    if (auto* t = availableGroupsOnlyToggle.Get())
        subscriptions_.push_back(
            t->onValueChanged.Subscribe([](bool on) { Play(on ? "AudioSliderActivate" : "AudioSliderDeactivate"); }));
    if (auto* d = provinceDropdown.Get()) subscriptions_.push_back(d->onValueChanged.Subscribe([](int) { Click(); }));
    if (auto* b = closeButton.Get())
        subscriptions_.push_back(b->onClick.AddListener([this] {
            Close();
            Click();
        }));
    if (auto* b = defaultValuesButton.Get())
        subscriptions_.push_back(b->onClick.AddListener([this] {
            SetDefaultValues();
            Click();
        }));
}

// ---- the panel's tree

namespace {

using namespace Theme;

// Height of a row plus the gap under it, used for the row positions and the card's height alike.
constexpr float line = Size::buttonHeight + Spacing::medium;

GameObject* Row(GameObject* card, const std::string& name, const char* caption, int index) {
    auto* row = GameObject::Create(name, card);
    PlaceTop(*row, Size::buttonHeight, Spacing::large + line * static_cast<float>(index));
    row->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* label = MakeLabel("Caption", row, caption, Styles::bodyText);
    label->gameObject()->rectTransform().anchorMin = {0.6f, 0};
    return row;
}

// The 0.6 must match the left edge of the caption in Row, or the value and its caption would
// overlap or drift apart.
GameObject* ValuePart(GameObject* row) {
    auto* holder = GameObject::Create("Value", row);
    auto& rt = holder->rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.6f, 1};
    rt.sizeDelta = {0, 0};
    return holder;
}

Stepper* StepperRow(GameObject* card, const std::string& name, const char* caption, int index, int minValue,
                    int maxValue, int step, int defaultValue) {
    return Widgets::MakeStepperField(ValuePart(Row(card, name, caption, index)), minValue, maxValue, step, defaultValue);
}

}  // namespace

AdvancedGroupSearchUI* AdvancedGroupSearchUI::Build(GameObject* parent) {
    auto* root = MakePanel("AdvancedGroupSearchUI", parent, Palette::dim);
    Stretch(*root);
    auto* card = MakeCard("Filters", root);
    // Makes room for seven rows: six line steps, the height of the last row, and a large gap at
    // top and bottom. Rows 0 to 5 hold filters and row 6 the buttons, so another filter means
    // raising both sixes.
    PlaceTop(*card, Spacing::large * 2 + line * 6 + Size::buttonHeight, 0);
    card->rectTransform().sizeDelta.x = -2 * Spacing::page;

    // Bounds and defaults: a filter at its default is not sent, so the defaults are the widest ranges.
    auto* page = root->AddComponent<AdvancedGroupSearchUI>();
    page->memberCountStartStepper = StepperRow(card, "MemberCountStartRow", "حداقل اعضا", 0, 1, 50, 1, 1);
    page->memberCountEndStepper = StepperRow(card, "MemberCountEndRow", "حداکثر اعضا", 1, 1, 50, 1, 50);
    page->scoreStartStepper = StepperRow(card, "ScoreStartRow", "حداقل امتیاز", 2, 0, 20000, 500, 0);
    // At 20000 this end yields no bound at all, so it does not cut off groups with higher scores.
    // The lowest upper limit that counts is 0 and the highest is 19500.
    page->scoreEndStepper = StepperRow(card, "ScoreEndRow", "حداکثر امتیاز", 3, 0, 20000, 500, 20000);

    // The province options in the provinces' own order, so option i is the province of value i.
    std::vector<std::string> provinces{"همه استان‌ها"};
    // A province without a display name still gets an empty entry. Skipping it would shift the
    // later options and break the match between index and value.
    for (int value = 1; value <= 31; ++value)
        provinces.emplace_back(Core::Attributes::GetDisplayName(static_cast<Province>(value)).value_or(""));
    auto* provinceRow = Row(card, "ProvinceRow", "استان", 4);
    // The sheet goes under the whole panel, not the card, so its list is not tied to the narrow
    // value part of the row.
    auto* province = Widgets::MakeOptionSheet("ProvinceDropdown", ValuePart(provinceRow), root, provinces);
    page->provinceDropdown = province;
    // Start has just the dropdown to subscribe to, so the sound for opening the sheet is connected
    // here, where the sheet is at hand.
    if (auto* sheet = province->GetComponent<Widgets::OptionSheet>())
        page->subscriptions_.push_back(sheet->onOpened.Subscribe(Click));

    auto* toggleRow = Row(card, "AvailableGroupsOnlyRow", "فقط گروه‌هایی که می‌توانم عضو شوم", 5);
    auto* place = GameObject::Create("Switch", toggleRow);
    // The negative offset moves the switch to the left, where the other rows have their values. At
    // design width its centre is 160 units inside the card's left edge, so its 180-unit width
    // begins 70 units in.
    PlaceAt(*place, {-(Size::designWidth / 2 - Spacing::page - 160), 0}, {180, 80});
    page->availableGroupsOnlyToggle = Settings::SliderButton::Build(place);

    auto* buttons = GameObject::Create("Buttons", card);
    PlaceTop(*buttons, Size::buttonHeight, Spacing::large + line * 6);
    buttons->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    const ButtonStyle half{Palette::secondary, Palette::onSecondary, FontSize::button, Size::buttonWidth * 0.6f,
                           Size::buttonHeight, Radius::pill};
    auto* defaults = MakeButton("DefaultValuesButton", buttons, "پیش‌فرض", half);
    auto& d = defaults->gameObject()->rectTransform();
    d.anchorMin = d.anchorMax = {0.75f, 0.5f};
    auto* close = MakeButton("CloseButton", buttons, "تایید",
                             ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::button,
                                         Size::buttonWidth * 0.6f, Size::buttonHeight, Radius::pill});
    auto& c = close->gameObject()->rectTransform();
    c.anchorMin = c.anchorMax = {0.25f, 0.5f};
    page->defaultValuesButton = defaults;
    page->closeButton = close;
    // Done once the card and its buttons exist, since raising the sheet earlier would leave the
    // later objects out of account.
    if (auto* sheet = province->GetComponent<Widgets::OptionSheet>()) sheet->RaiseSheet();
    // The panel starts hidden and waits for Open.
    root->SetActive(false);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
