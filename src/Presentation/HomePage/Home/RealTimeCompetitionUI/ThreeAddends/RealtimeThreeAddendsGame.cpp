/*
 * Lets the player pick numbers that should add up to a shown target, and sends the verdict once
 * the judge gives one. A tap on a `Unit` toggles it through `AddToSelectedOptions` or
 * `RemoveFromSelectedOptions`, which keep four things in step: the picked list, the response
 * slots, the unit's flag and the judge. The verdict is sent and heard at once, but its colour is
 * held in `_colorResult` until `AnswerResult` paints the picks. `ResetValues` and `SetValues` read
 * the parsed record, so `ReadGameModel` must have accepted it first.
 */
#include "Presentation/HomePage/Home/RealTimeCompetitionUI/ThreeAddends/RealtimeThreeAddendsGame.h"

#include <algorithm>
#include <string>

#include "Platform/Engine/GameObject.h"
#include "Presentation/MiniGames/MiniGameStyle.h"
#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

using Platform::Engine::GameObject;
using Platform::UI::Color;

void Unit::Awake() {
    // `button` must be assigned before this runs, or the unit never reacts to taps.
    if (!button) return;
    button->onClick.RemoveAllListeners();
    clicked_ = button->onClick.AddListener([this] { Select(); });
}

void Unit::value(int v) {
    _value = v;
    if (text) text->SetText(std::to_string(v));
}

void Unit::Select() {
    // The only check of `threeAddends`: the two methods called below dereference it directly.
    if (!threeAddends || !threeAddends->isGameRun()) return;
    if (selected) {
        RemoveFromSelectedOptions();
    } else {
        AddToSelectedOptions();
    }
}

void Unit::AddToSelectedOptions() { threeAddends->AddToSelectedOptions(this); }

void Unit::RemoveFromSelectedOptions() {
    threeAddends->RemoveFromSelectedOptions(this);
    // The sound belongs to the player's tap; the game's own `RemoveFromSelectedOptions` is silent.
    threeAddends->PlaySound("AudioBack");
}

void Unit::ChangeColor(Color color) {
    if (image) image->color = color;
}

void ResponseHouse::Value(std::optional<int> value) {
    _value = value;
    // An empty value clears the label, while zero is a real number and shows as "0".
    if (Text) Text->SetText(value ? std::to_string(*value) : std::string());
    // Only numbers below zero take the negative colour: -3 does, 0 and an empty slot do not.
    if (ColorText) ColorText->color = value && *value < 0 ? Negative : Positive;
}

void ResponseHouse::SetOption(Unit* option) {
    Option = option;
    // Option and number change together. Both matter, because a free slot is found by its missing
    // value and an occupied one by its option.
    Value(option ? std::optional<int>(option->value()) : std::nullopt);
}

void RealtimeThreeAddendsGame::Answer(int value) {
    _answer = value;
    if (answerHouse) answerHouse->Value(value);
}

std::optional<std::string> RealtimeThreeAddendsGame::ReadGameModel() {
    if (auto refused = ParseRecord(gameModel_)) return refused;
    // The unit count is passed along because `SetValues` reads one number per button without a
    // bounds check.
    return ThreeAddendsJudge::Validate(*gameModel_, units.size());
}

void RealtimeThreeAddendsGame::ResetValues() {
    selectedUnits.clear();
    numberSelected = 0;
    for (auto* unit : units) {
        unit->selected = false;
        unit->ChangeColor(colors->Default);
    }
    for (auto* response : responses) response->SetOption(nullptr);
    // The judge is rebuilt around the new target, which also forgets the picks of the last round.
    judge_ = ThreeAddendsJudge(gameModel_->result);
    // If a confirmation comes before any verdict, the picks are painted in this neutral colour.
    _colorResult = colors->Default;
}

void RealtimeThreeAddendsGame::SetValues() {
    const TripleAddendsQuestion& model = *gameModel_;
    Answer(model.result);
    for (std::size_t i = 0; i < units.size(); ++i) units[i]->value(model.numbers[i]);
    timer->Beginning(model.time, [this] { OnEndTime(); });
}

void RealtimeThreeAddendsGame::AddToSelectedOptions(Unit* option) {
    selectedUnits.push_back(option);
    // Takes the first empty slot, which need not be the one after the last pick. Pick A and B,
    // take A back, then pick C: C goes into slot 0 before B, while `selectedUnits` holds B, C.
    auto free = std::find_if(responses.begin(), responses.end(), [](auto* r) { return !r->Value(); });
    if (free != responses.end()) (*free)->SetOption(option);
    option->selected = true;
    ++numberSelected;
    // The judge knows a button by its place in `units`, since two buttons may carry the same
    // number.
    const int button = static_cast<int>(std::find(units.begin(), units.end(), option) - units.begin());
    // Tests whether there is a verdict, not whether it is true: a false one enters this branch
    // too. Without one the selection is still open and the pick is just highlighted.
    if (auto verdict = judge_.Pick(button, option->value())) {
        CheckAnswer(*verdict);
    } else {
        option->ChangeColor(colors->Select);
        PlaySound("AudioClick");
    }
}

void RealtimeThreeAddendsGame::RemoveFromSelectedOptions(Unit* option) {
    selectedUnits.erase(std::remove(selectedUnits.begin(), selectedUnits.end(), option), selectedUnits.end());
    // Searched by unit rather than by number, so with equal numbers the right slot is emptied. The
    // other slots do not move up.
    auto slot = std::find_if(responses.begin(), responses.end(), [&](auto* r) { return r->Option == option; });
    if (slot != responses.end()) (*slot)->SetOption(nullptr);
    option->selected = false;
    // Expects a unit that is selected, as `Select` ensures; for another one the count would drop
    // below the real number of picks.
    --numberSelected;
    // Has to be the same index that `Pick` was given, or the judge would keep the pick.
    judge_.Unpick(static_cast<int>(std::find(units.begin(), units.end(), option) - units.begin()));
    option->ChangeColor(colors->Default);
}

void RealtimeThreeAddendsGame::CheckAnswer(bool rightAnswered) {
    if (rightAnswered) {
        Result(true, colors->True);
        PlaySound("AudioTrue");
    } else {
        Result(false, colors->False);
        PlaySound("AudioFalse");
    }
}

void RealtimeThreeAddendsGame::Result(bool successed, Color color) {
    // Only remembered here; the picks keep their present colours until the confirmation arrives.
    _colorResult = color;
    SendAnswer(successed);
}

void RealtimeThreeAddendsGame::ColorSelected(Color color) {
    // Buttons that were not picked keep their default colour.
    for (auto* unit : selectedUnits) unit->ChangeColor(color);
}

void RealtimeThreeAddendsGame::AnswerResult() {
    timer->Stop();
    ColorSelected(_colorResult);
    MiniGameChallengeGame::AnswerResult();
}

void RealtimeThreeAddendsGame::MiniGameTimeFinished() {
    ColorSelected(colors->False);
    MiniGameChallengeGame::MiniGameTimeFinished();
}

void RealtimeThreeAddendsGame::OnEndTime() {
    // Reached from the timer callback set in `SetValues`: an unfinished selection is marked wrong
    // before the base class handles the timeout. With nothing picked, no button changes.
    ColorSelected(colors->False);
    MiniGameChallengeGame::OnEndTime();
}

namespace {

// A number shown on a rounded surface, as a slot.
ResponseHouse* MakeHouse(const std::string& name, GameObject* parent, Platform::UI::Vector2 position,
                         Platform::UI::Vector2 size, float fontSize, Color background) {
    using namespace Theme;
    auto* object = MakePanel(name, parent, background, Radius::medium);
    auto& rt = object->rectTransform();
    // Anchored to the parent's top centre, so x counts from the middle and a negative y moves
    // down; callers therefore pass `-top`.
    rt.anchorMin = rt.anchorMax = {0.5f, 1};
    rt.pivot = {0.5f, 1};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    auto* label = MakeLabel("Text", object, "", fontSize, Palette::text, Platform::UI::TextAlignment::Center);
    label->style.fontStyle = Platform::UI::FontStyleBold;
    // A number, not a sentence: its minus sign stays in front.
    label->isRightToLeftText = false;
    auto* house = object->AddComponent<ResponseHouse>();
    house->Text = label;
    // One label serves both roles, so `Value` writes the number and tints that same text.
    house->ColorText = label;
    house->Positive = Palette::text;
    house->Negative = Palette::danger;
    return house;
}

}  // namespace

RealtimeThreeAddendsGame* RealtimeThreeAddendsGame::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = MiniGames::MiniGameStyle::BuildViewRoot("ThreeAddends", parent);
    auto* timer = MiniGames::MiniGameStyle::BuildTimer(root);
    auto* game = root->AddComponent<RealtimeThreeAddendsGame>();
    game->timer = timer;

    auto* colors = root->AddComponent<ColorsThreeAddends>();
    colors->Default = Palette::surface;
    colors->Select = Palette::secondary;
    colors->True = Palette::success;
    colors->False = Palette::danger;
    game->colors = colors;

    float top = MiniGames::MiniGameStyle::boardTop;
    game->answerHouse = MakeHouse("Answer", root, {0, -top}, {420, 220}, FontSize::headline, Palette::accent);
    // `top` is a running offset from the view's top edge: each block adds its height and a gap
    // before the next is placed.
    top += 220 + Spacing::large;

    constexpr float slotWidth = 260;
    constexpr float slotGap = Spacing::large;
    for (int i = 0; i < _numberAllowed; ++i) {
        // Slots fill from the right, the reading start.
        const float x = (1 - static_cast<float>(i)) * (slotWidth + slotGap);
        // List order is fill order, as the first free entry is taken. Slot 0 lies one pitch to the
        // right of centre, slot 1 at the centre and slot 2 one pitch to the left.
        game->responses.push_back(
            MakeHouse("Response" + std::to_string(i), root, {x, -top}, {slotWidth, 200}, FontSize::headline,
                      Palette::secondary));
    }
    top += 200 + Spacing::large * 2;

    constexpr float unitWidth = 300;
    constexpr float unitHeight = 200;
    constexpr float unitGap = Spacing::medium;
    for (int i = 0; i < buttonCount; ++i) {
        // Three to a row: button 4 gets column 1, row 1, the middle of the second row, and button
        // 5 gets column 2, one pitch to its left.
        const int column = i % 3;
        const int row = i / 3;
        auto* button = MakeButton("Unit" + std::to_string(i), root, "",
                                  ButtonStyle{Palette::surface, Palette::text, FontSize::headline, unitWidth,
                                              unitHeight, Radius::medium});
        button->colors.disabledColor = Color::white();
        auto* object = MiniGames::MiniGameStyle::PlaceFromTop(button->gameObject(), top + static_cast<float>(row) * (unitHeight + unitGap),
                                                   {unitWidth, unitHeight});
        // Overrides only x and keeps the y that `PlaceFromTop` has set, so it must come after that
        // call.
        object->rectTransform().anchoredPosition.x = (1 - static_cast<float>(column)) * (unitWidth + unitGap);
        auto* label = MakeLabel("Text", object, "", FontSize::headline, Palette::text, Platform::UI::TextAlignment::Center);
        label->isRightToLeftText = false;
        auto* unit = object->AddComponent<Unit>();
        unit->text = label;
        unit->button = button;
        // The button's own surface, so `ChangeColor` tints the whole button and not just a mark on
        // it.
        unit->image = object->GetComponent<Platform::UI::Image>();
        unit->threeAddends = game;
        unit->ChangeColor(colors->Default);
        // The position in this list is the index into the record's numbers and the id given to the
        // judge, so the order must stay fixed once the game is built.
        game->units.push_back(unit);
    }
    return game;
}

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
