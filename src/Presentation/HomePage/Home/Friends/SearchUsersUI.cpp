/*
 * Searches for users by name, id, level range and score range, and lists the hits in rows that
 * open a user card. A submit reads the name field and the advanced panel, turns blank or untouched
 * controls into absent filters and sends the rest as one input to the users service. The answer
 * fills the list, or on failure a prompt offers to send the same input again. The advanced panel
 * keeps the two ends of a range in order and signals id edits, which the page uses to enable or
 * disable its submit button. InjectServices has to come first, as a search without its services
 * does nothing.
 */
#include "Presentation/HomePage/Home/Friends/SearchUsersUI.h"

#include <charconv>
#include <climits>

#include "Core/Utils/StringUtils.h"
#include "Core/Views/RapidButton.h"
#include "Core/Views/Stepper.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Application.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/UserCard.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IUsersService.h"

namespace Palquin::Presentation::HomePage::Home::Friends {

using namespace Theme;
using Platform::Engine::GameObject;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Users::UsersSearchServiceInput;
using Results = std::optional<std::vector<UsersSearchServiceOutput>>;

namespace {

// A missing audio player just means no sound.
void Play(const char* sound) {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play(sound);
}

// The value a stepper filters by: none while it shows its default.
std::optional<std::int32_t> Filter(const Core::Views::Stepper* stepper) {
    // For a level stepper that runs from 0 to 500 with default 0, showing 12 gives 12 and showing
    // 0 gives no filter. A bound equal to the default can therefore not be sent as a filter.
    if (!stepper || stepper->intValue() == stepper->defaultValue) return std::nullopt;
    return stepper->intValue();
}

// Whole decimal digits that fit a 64-bit number; anything else reads as nothing.
std::optional<std::int64_t> ParseId(const std::string& text) {
    std::int64_t value = 0;
    const auto* end = text.data() + text.size();
    // from_chars skips no leading spaces and takes no plus sign, but it does read a leading minus,
    // so "-5" gives -5.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // All three tests are needed. "12a" parses as 12 but stops before the end, 9223372036854775808
    // is one too large and sets the error, and blank text is turned away as well.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

// ---- rows

bool UserItemView::isCurrentUser() const { return currentUserTag && currentUserTag->activeSelf(); }

void UserItemView::Inject(const Parts& container) {
    // Later calls return here, so binding the cell again does not inject the view twice.
    if (_injected) return;
    _injected = true;
    if (userInfoView) container.Inject(*userInfoView);
}

void UserItemView::Set(const UsersSearchServiceOutput& data, bool current) {
    if (userInfoView) userInfoView->Set(data.id, data.displayName, data.avatarPartIds, 0, data.level, data.score);
    if (current && button)
        if (auto* graphic = button->targetGraphic.Get()) graphic->color = currentUserTagColor;
    if (!button) return;
    // Clearing comes before the isCurrentUser test, so a cell whose tag is active ends up without
    // a tap handler even if an earlier Set had added one.
    button->onClick.Clear();
    if (isCurrentUser()) return;
    click_ = button->onClick.AddListener([this] {
        if (onClick) onClick(this);
    });
}

Platform::UI::Template UserItemView::MakeTemplate() {
    return Platform::UI::Template("UserItemView", [](GameObject* parent) {
        constexpr float height = 130;
        // Stays inactive until the cell and its children are wired, then is switched on as the
        // last step.
        auto* root = GameObject::Create("UserItemView", parent, /*active=*/false);
        root->rectTransform().sizeDelta = {Size::designWidth, height};
        root->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = height;
        auto* card = MakeCard("Card", root, Styles::listRow.card);
        Stretch(*card, Spacing::tiny);
        auto* cell = root->AddComponent<UserItemView>();
        cell->button = card->AddComponent<Platform::UI::Button>();
        // The card's image is what Set recolours through targetGraphic, so the card has to carry
        // an Image.
        cell->button->SetTargetGraphic(card->GetComponent<Platform::UI::Image>());
        cell->currentUserTagColor = Palette::ownRow;
        auto* user = GameObject::Create("UserInfo", card);
        PlaceAt(*user, {100, 0}, {700, height - 10});
        cell->userInfoView = Avatars::UserInfoView::Build(user, Avatars::UserInfoView::Layout::Row);
        // The whole row is one touch: the name and avatar inside it do not take taps of their own.
        for (auto* graphic : user->GetComponentsInChildren<Platform::UI::Graphic>(true)) graphic->raycastTarget = false;
        root->SetActive(true);
        return root;
    });
}

void SearchUserScrollController::Reload(const Results& rows) {
    // An absent result becomes an empty list, so hits of an earlier search are cleared and not
    // left on screen.
    SetData(rows.value_or(std::vector<UsersSearchServiceOutput>{}));
}

void SearchUserScrollController::BindCell(UserItemView& cell, const UsersSearchServiceOutput& row) {
    // Puts the user's id into the object's name, for example "Id 42", which tells the rows apart
    // in the object tree.
    cell.gameObject()->SetName("Id " + std::to_string(row.id));
    // The row is looked up at the time of the tap, not captured, so the cell answers for the row
    // it shows then. Without a row the tap is ignored.
    cell.onClick = [this](UserItemView* pressed) {
        auto shown = RowOf(pressed);
        if (shown && onClick) onClick(*shown);
    };
    cell.Set(row, false);
}

SearchUserScrollController* SearchUserScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("UsersList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    auto* controller = object->AddComponent<SearchUserScrollController>();
    controller->scroller = list;
    controller->cellViewTemplate = UserItemView::MakeTemplate();
    // Has to match the row height of 130 in UserItemView::MakeTemplate.
    controller->cellSize = 130;
    return controller;
}

// ---- the advanced panel

std::optional<std::int64_t> AdvancedSearchUI::userId() const {
    // Blank, malformed and missing input all come back as no id; userIdValid is what tells blank
    // from malformed.
    return userIdInputField ? ParseId(userIdInputField->text()) : std::nullopt;
}

bool AdvancedSearchUI::userIdValid() const {
    // Blank counts as valid because the id is optional: "" is valid with no id, "12" is valid with
    // id 12, and "12a" is invalid.
    return !userIdInputField || userIdInputField->text().empty() || userId().has_value();
}

std::optional<std::int32_t> AdvancedSearchUI::levelStart() const { return Filter(levelStartStepper); }
std::optional<std::int32_t> AdvancedSearchUI::levelEnd() const { return Filter(levelEndStepper); }
std::optional<std::int32_t> AdvancedSearchUI::scoreStart() const { return Filter(scoreStartStepper); }
std::optional<std::int32_t> AdvancedSearchUI::scoreEnd() const { return Filter(scoreEndStepper); }

void AdvancedSearchUI::Open() { gameObject()->SetActive(true); }
// Hides the panel and nothing more. The values entered stay in the controls, and the next submit
// still reads them.
void AdvancedSearchUI::Close() { gameObject()->SetActive(false); }

// Leads back to a state without filters: a blank id is valid and absent, and Filter reads a
// stepper at its default as none.
void AdvancedSearchUI::SetDefaultValues() {
    if (userIdInputField) userIdInputField->SetText("");
    // Ends first, so a start never drags an end it is about to meet.
    for (auto* s : {levelEndStepper, scoreEndStepper, levelStartStepper, scoreStartStepper})
        if (s) s->SetIntValue(s->defaultValue);
}

void AdvancedSearchUI::Awake() {
    if (closeButton)
        subscriptions_.push_back(closeButton->onClick.AddListener([this] {
            Close();
            Play("AudioClick");
        }));
    if (defaultValuesButton)
        subscriptions_.push_back(defaultValuesButton->onClick.AddListener([this] { SetDefaultValues(); }));
    // Raised on each edit of the id, not just when validity flips, so a listener has to ask
    // userIdValid for the current state.
    if (userIdInputField)
        subscriptions_.push_back(
            userIdInputField->onValueChanged.AddListener([this](const std::string&) { validityChanged.Raise(); }));
    // start and end of one range: each move of one keeps the other on its side.
    auto couple = [this](Core::Views::Stepper* start, Core::Views::Stepper* end) {
        // A range with one stepper missing is left uncoupled; the other still works as a single
        // bound.
        if (!start || !end) return;
        // With a range of 10 to 20, moving the start to 25 takes the end to 25 as well. The strict
        // comparison matters: once both are equal neither listener acts, so they do not set each
        // other off in a loop.
        subscriptions_.push_back(start->onValueChange.AddListener([start, end] {
            if (end->intValue() < start->intValue()) end->SetIntValue(start->intValue());
        }));
        // The same rule from the other side: with 10 to 20, moving the end down to 5 brings the
        // start down to 5.
        subscriptions_.push_back(end->onValueChange.AddListener([start, end] {
            if (end->intValue() < start->intValue()) start->SetIntValue(end->intValue());
        }));
    };
    couple(levelStartStepper, levelEndStepper);
    couple(scoreStartStepper, scoreEndStepper);
}

namespace {

// A labelled stepper on one line: the caption at the right, then − value +.
Core::Views::Stepper* MakeStepper(GameObject* parent, const std::string& name, const std::string& caption, float y,
                                  int minValue, int maxValue, int step) {
    auto* line = GameObject::Create(name, parent);
    PlaceTop(*line, 100, y);
    auto* label = MakeLabel("Caption", line, caption, Styles::bodyText);
    PlaceAt(*label->gameObject(), {250, 0}, {360, 90});
    const ButtonStyle small{Palette::secondary, Palette::onSecondary, FontSize::title, 100, 90, Radius::pill};
    auto makeRapid = [&](const char* id, const char* text, float x) {
        // The holder carries position and size, and the button object stretches to fill it.
        auto* holder = GameObject::Create(std::string(id) + "Place", line);
        PlaceAt(*holder, {x, 0}, {small.width, small.height});
        auto* object = GameObject::Create(id, holder);
        Stretch(*object);
        auto* image = object->AddComponent<Platform::UI::Image>();
        image->color = small.background;
        image->cornerRadius = small.radius;
        auto* rapid = object->AddComponent<Core::Views::RapidButton>();
        rapid->SetTargetGraphic(image);
        auto* glyph = MakeLabel("Label", object, text, small.fontSize, small.label, Platform::UI::TextAlignment::Center);
        Stretch(*glyph->gameObject());
        return rapid;
    };
    Core::Views::Stepper::Settings s;
    // Both limits are switched on, so minValue and maxValue below are meant to bind.
    s.constraintMinValue = s.constraintMaxValue = true;
    s.minValue = minValue;
    s.maxValue = maxValue;
    // The default is the lowest value for start and end steppers alike, so a fresh stepper shows
    // its minimum and Filter treats it as unset.
    s.defaultValue = minValue;
    s.stepValue = step;
    // The buttons at -60 and -360 both lie 150 from the value text at -210; move the three
    // together.
    s.increaseButton = makeRapid("Increase", "+", -60);
    s.decreaseButton = makeRapid("Decrease", "−", -360);
    s.valueText = MakeLabel("Value", line, "", FontSize::body, Palette::text, Platform::UI::TextAlignment::Center);
    PlaceAt(*s.valueText->gameObject(), {-210, 0}, {180, 90});
    // Added last, once the settings hold both buttons and the value text.
    return line->AddComponent<Core::Views::Stepper>(s);
}

}  // namespace

AdvancedSearchUI* AdvancedSearchUI::Build(GameObject* parent) {
    // Stays inactive after Build, so the panel is hidden until Open, and its fields are filled
    // before it is first shown.
    auto* root = GameObject::Create("AdvancedSearchUI", parent, /*active=*/false);
    Stretch(*root);
    root->AddComponent<Platform::UI::Image>()->color = Palette::background;
    auto* panel = root->AddComponent<AdvancedSearchUI>();
    auto* idCaption = MakeLabel("UserIdCaption", root, "شناسه کاربر", Styles::bodyText);
    PlaceTop(*idCaption->gameObject(), 80, Spacing::small);
    auto* idPlace = GameObject::Create("UserIdPlace", root);
    PlaceTop(*idPlace, 110, 100);
    panel->userIdInputField = MakeInputField("UserId", idPlace);
    // The content type asks for whole numbers, but ParseId is still needed, since a long row of
    // digits may not fit in 64 bits.
    panel->userIdInputField->contentType = Platform::UI::InputField::ContentType::IntegerNumber;
    // The four lines sit 110 apart and are 100 high, which leaves a gap of 10. A new line has to
    // fit this spacing and stay above the buttons at 700.
    panel->levelStartStepper = MakeStepper(root, "LevelStart", "از سطح", 240, 0, 500, 1);
    panel->levelEndStepper = MakeStepper(root, "LevelEnd", "تا سطح", 350, 0, 500, 1);
    // Scores move in steps of 100, so from the default of 0 the first value that acts as a filter
    // is 100.
    panel->scoreStartStepper = MakeStepper(root, "ScoreStart", "از امتیاز", 460, 0, 1000000, 100);
    panel->scoreEndStepper = MakeStepper(root, "ScoreEnd", "تا امتیاز", 570, 0, 1000000, 100);
    auto* buttons = GameObject::Create("Buttons", root);
    PlaceTop(*buttons, Size::buttonHeight, 700);
    // Two buttons 440 wide placed at -240 and 240 are 480 apart, which leaves 40 between them.
    const ButtonStyle half{Styles::secondaryButton.background, Styles::secondaryButton.label, FontSize::button, 440,
                           Size::buttonHeight, Radius::pill};
    auto* left = GameObject::Create("DefaultsPlace", buttons);
    PlaceAt(*left, {-240, 0}, {half.width, half.height});
    panel->defaultValuesButton = MakeButton("Defaults", left, "پیش‌فرض", half);
    auto* right = GameObject::Create("ClosePlace", buttons);
    PlaceAt(*right, {240, 0}, {half.width, half.height});
    panel->closeButton = MakeButton("Close", right, "بستن", half);
    return panel;
}

// ---- the search

void SearchUsersUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IUsersService& usersService,
                                   Services::IAccountService& /*accountService*/, Platform::DI::DiContainer& container) {
    // Only addresses are stored, so the runner and the users service must outlive this component.
    _serviceRunner = &serviceRunner;
    usersService_ = &usersService;
    parts_ = Platform::DI::PartInjector<Dialogs::UserDialogBox>(container);
    if (scrollController) container.Inject(*scrollController);
}

void SearchUsersUI::Awake() {
    if (advancedSearchButton)
        subscriptions_.push_back(advancedSearchButton->onClick.AddListener([this] {
            if (advancedSearchUI) advancedSearchUI->Open();
            Play("AudioClick");
        }));
    // The button and the name field's own submit lead to the same method, so both follow the same
    // checks.
    if (submitButton)
        subscriptions_.push_back(submitButton->onClick.AddListener([this] { DisplayNameInputField_OnSubmit(); }));
    if (displayNameInputField)
        subscriptions_.push_back(
            displayNameInputField->onSubmit.AddListener([this](const std::string&) { DisplayNameInputField_OnSubmit(); }));
    if (advancedSearchUI)
        subscriptions_.push_back(advancedSearchUI->validityChanged.Subscribe([this] {
            // Typing "12a" as the id disables the button, and correcting or clearing it enables
            // the button again. The name field can still submit, which is why
            // DisplayNameInputField_OnSubmit checks the id itself.
            if (submitButton) submitButton->SetInteractable(advancedSearchUI->userIdValid());
        }));
    if (notFoundNotice) notFoundNotice->SetActive(false);
    if (scrollController)
        scrollController->onClick = [this](const UsersSearchServiceOutput& row) { OpenUserCard(row); };
}

// Clears what an earlier visit left: the name, the panel's values and the hits. It sends no
// request.
void SearchUsersUI::OnActivate() {
    if (displayNameInputField) displayNameInputField->SetText("");
    if (advancedSearchUI) {
        advancedSearchUI->Close();
        advancedSearchUI->SetDefaultValues();
    }
    PopulateUserListView(std::vector<UsersSearchServiceOutput>{});
    // Must follow the call above, which takes the empty list for a search without hits and turns
    // the notice on. Before any search that message would be wrong.
    if (notFoundNotice) notFoundNotice->SetActive(false);
}

void SearchUsersUI::DisplayNameInputField_OnSubmit() {
    Play("AudioClick");
    // A typed id that does not read as a number sends nothing.
    if (advancedSearchUI && !advancedSearchUI->userIdValid()) return;
    // A missing field gives no name at all, while a present one gives its text, possibly empty.
    auto name = Core::Utils::StringUtils::StripSurrogatePairs(
        displayNameInputField ? std::optional<std::string>(displayNameInputField->text()) : std::nullopt);
    // Stripping can leave nothing of a name, so the test comes after it. An empty name is then
    // dropped and not sent as a filter.
    if (name && name->empty()) name.reset();
    auto* panel = advancedSearchUI;
    // No filter is required: with a blank name and the panel at its defaults, the input goes out
    // with all its fields absent.
    Search(std::move(name), panel ? panel->userId() : std::nullopt, panel ? panel->levelStart() : std::nullopt,
           panel ? panel->levelEnd() : std::nullopt, panel ? panel->scoreStart() : std::nullopt,
           panel ? panel->scoreEnd() : std::nullopt);
}

// The four bounds share one type, so swapping two arguments still compiles; the order is level
// from and to, then score from and to.
void SearchUsersUI::Search(std::optional<std::string> displayName, std::optional<std::int64_t> userId,
                           std::optional<std::int32_t> fromLevel, std::optional<std::int32_t> toLevel,
                           std::optional<std::int32_t> fromScore, std::optional<std::int32_t> toScore) {
    UsersSearchServiceInput input;
    input.displayName = std::move(displayName);
    input.minLevel = fromLevel;
    input.maxLevel = toLevel;
    input.minScore = fromScore;
    input.maxScore = toScore;
    input.userId = userId;
    Search(std::move(input));
}

void SearchUsersUI::Search(UsersSearchServiceInput input) {
    if (!_serviceRunner || !usersService_) return;
    // The input is copied into both callbacks, so a retry repeats the search as it was sent, even
    // if the player has changed the controls since.
    ServiceRunners::RunScreenCall<Results>(
        *_serviceRunner, this, false, [this, input](auto callback) { return usersService_->Search(input, std::move(callback)); },
        [this, input](const ServiceResponse<Results>& r) {
            // Tested before success or failure, so a handled response leaves the list alone and
            // opens no prompt.
            if (r.isHandled) return;
            if (r.isSucceeded) {
                PopulateUserListView(r.output);
                return;
            }
            auto prompt = _serviceRunner->Prompt(r, ServiceRunners::RetryMode::RetryOrCancel);
            // The prompt may outlast the page, so the retry holds it weakly and does nothing once
            // it is gone. Without a retry the list keeps the rows it had.
            prompt->onRetry = [self = Platform::Engine::Weak<SearchUsersUI>(this), input] {
                if (auto* page = self.Get()) page->Search(input);
            };
        });
}

void SearchUsersUI::PopulateUserListView(const Results& users) {
    // An absent result and an empty one look the same to the player: the notice is on and the list
    // is blank.
    if (notFoundNotice) notFoundNotice->SetActive(!users || users->empty());
    if (scrollController) scrollController->Reload(users);
}

void SearchUsersUI::OpenUserCard(const UsersSearchServiceOutput& row) {
    Play("AudioClick");
    if (!parts_) return;
    // Shows the full set of buttons, add-friend among them, as a hit need not be a friend yet.
    auto* card = Dialogs::OpenUserCard(parts_, row.id, row.displayName, row.avatarPartIds, row.level, row.score,
                                       Dialogs::UserDialogBox::BTN_ALL_BUTTONS);
    if (!card) return;
    // The subscriptions go to the card, and the handlers only write to the log, so this page needs
    // no upkeep for them.
    card->Keep(card->onAddFriendDone.Subscribe([] { Platform::Engine::Debug::Log("friend added"); }));
    card->Keep(card->onRequestFriendlyGameDone.Subscribe([] { Platform::Engine::Debug::Log("request sent"); }));
    card->Keep(card->onProfileDone.Subscribe(
        [](const Services::Models::Users::UserStatsServiceOutput&) { Platform::Engine::Debug::Log("user profile retrieved"); }));
}

SearchUsersUI* SearchUsersUI::Build(GameObject* parent) {
    auto* root = GameObject::Create("SearchUsersUI", parent);
    Stretch(*root);
    auto* bar = GameObject::Create("SearchBar", root);
    PlaceTop(*bar, 120, Spacing::small);
    auto* fieldPlace = GameObject::Create("DisplayNamePlace", bar);
    PlaceAt(*fieldPlace, {150, 0}, {680, 110});
    auto* field = MakeInputField("DisplayName", fieldPlace, Platform::UI::TextAlignment::Right);
    // The placeholder is held as a more general type, so the hint is set only if it really is a
    // text; otherwise it is left as it is.
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) hint->SetText("نام کاربر");
    const ButtonStyle barButton{Palette::primary, Palette::onPrimary, FontSize::caption, 150, 110, Radius::pill};
    auto* submitPlace = GameObject::Create("SubmitPlace", bar);
    PlaceAt(*submitPlace, {-290, 0}, {barButton.width, barButton.height});
    auto* submit = MakeButton("Submit", submitPlace, "جستجو", barButton);
    const ButtonStyle more{Palette::secondary, Palette::onSecondary, FontSize::caption, 150, 110, Radius::pill};
    auto* advancedPlace = GameObject::Create("AdvancedPlace", bar);
    // 160 to the side of the submit button, which at a width of 150 leaves a gap of 10.
    PlaceAt(*advancedPlace, {-450, 0}, {more.width, more.height});
    auto* advanced = MakeButton("Advanced", advancedPlace, "پیشرفته", more);

    auto* results = GameObject::Create("Results", root);
    PlaceBetween(*results, 150, 0);
    auto* list = SearchUserScrollController::Build(results);
    // Lies in the same area as the list, which is empty whenever PopulateUserListView shows the
    // notice.
    auto* notice = MakeLabel("NotFound", results, "کاربری پیدا نشد", FontSize::body, Palette::textMuted,
                             Platform::UI::TextAlignment::Center);
    PlaceTop(*notice->gameObject(), 100, Spacing::large);

    auto* panelPlace = GameObject::Create("AdvancedPanel", root);
    // Takes the same bounds as the results, so the open panel lies over them while the search bar
    // stays reachable above.
    PlaceBetween(*panelPlace, 150, 0);
    auto* panel = AdvancedSearchUI::Build(panelPlace);

    auto* page = root->AddComponent<SearchUsersUI>();
    page->displayNameInputField = field;
    page->submitButton = submit;
    page->advancedSearchButton = advanced;
    page->advancedSearchUI = panel;
    page->scrollController = list;
    page->notFoundNotice = notice->gameObject();
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Home::Friends
