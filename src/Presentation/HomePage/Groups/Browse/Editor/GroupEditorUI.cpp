/*
 * Builds and runs the form that founds a group or edits the current one. BuildForm assembles the
 * widgets and leaves weak references to them on the page, and Start wires their taps. The widgets
 * hold the pending values: CreateGroup and EditGroup read them when they run, and there is no
 * separate model. Whether the form founds or edits is worked out from the group service's current
 * group and not stored. Replies arrive in callbacks that hold the page weakly, and outcomes leave
 * as events for the owner to act on.
 */
#include "Presentation/HomePage/Groups/Browse/Editor/GroupEditorUI.h"

#include <string>

#include "Core/Dialogs/DialogBoxManager.h"
#include "Core/Views/Stepper.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Dropdown.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupBadgeView.h"
#include "Presentation/HomePage/Dialogs/GroupBadgeDialogBox.h"
#include "Presentation/ServiceRunners/RetryOrRestart.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Presentation/Widgets/StepperField.h"
#include "Services/IAccountService.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"

namespace Palquin::Presentation::HomePage::Groups::Browse::Editor {

using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Domain::Enums::GroupJoiningState;
using Domain::Enums::GroupRole;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;

namespace {

void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

}  // namespace

// The services are kept as plain pointers, so they must outlive the page. CreateGroup and
// EditGroup return at once until this has run.
void GroupEditorUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner,
                                   Applications::IApplicationService& applicationService,
                                   Services::IGroupService& groupService, Services::IAccountService& accountService,
                                   Services::IStartupService& startupService, Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _applicationService = &applicationService;
    _groupService = &groupService;
    _accountService = &accountService;
    _startupService = &startupService;
    // Kept for later: the badge dialog is fetched from the dialog manager on each opening and
    // injected then, while the badge view already exists and is injected here.
    parts_ = Platform::DI::PartInjector<Dialogs::GroupBadgeDialogBox>(container);
    if (auto* badge = groupBadgeView.Get()) container.Inject(*badge);
}

// The button handlers capture a plain `this`, so they must not fire after the page is gone; their
// subscriptions are held in the page's own members.
void GroupEditorUI::Start() {
    const auto bind = Platform::UI::ReplaceClickListeners;
    // In each handler the action runs before the sound, so a tap that is refused still clicks.
    create_ = bind(createButton, [this] {
        CreateGroup();
        Click();
    });
    edit_ = bind(editButton, [this] {
        EditGroup();
        Click();
    });
    badge_ = bind(groupBadgeButton, [this] {
        OpenGroupBadgeDialogBox();
        Click();
    });
    // Just the sound hangs on these changes. The values themselves are read back from the widgets
    // when a request is built.
    if (auto* s = minLevelStepper.Get()) level_ = s->onValueChange.Subscribe([] { Click(); });
    if (auto* s = minScoreStepper.Get()) score_ = s->onValueChange.Subscribe([] { Click(); });
    if (auto* d = joinStateDropdown.Get()) state_ = d->onValueChanged.Subscribe([](int) { Click(); });
}

// Like the three getters below, reads the live widget and falls back to a fixed value when it is
// gone: badge 0, state 0, level 1, score 0.
std::int32_t GroupEditorUI::badgeId() const {
    auto* badge = groupBadgeView.Get();
    return badge ? badge->badgeId() : 0;
}
// The option's index is cast straight to the enum, so the order of the options in BuildForm must
// match the enum's numeric values.
GroupJoiningState GroupEditorUI::joinState() const {
    auto* d = joinStateDropdown.Get();
    return static_cast<GroupJoiningState>(d ? d->value() : 0);
}
std::int32_t GroupEditorUI::minLevel() const {
    auto* s = minLevelStepper.Get();
    return s ? s->intValue() : 1;
}
std::int32_t GroupEditorUI::minScore() const {
    auto* s = minScoreStepper.Get();
    return s ? s->intValue() : 0;
}
// Worked out on each call, so the same form turns from founding to editing once the service has a
// current group. Without an injected service it counts as founding.
bool GroupEditorUI::isEditMode() const { return _groupService && _groupService->currentGroup(); }

// Create and edit occupy the same place, so one is hidden as the other is shown. A change of the
// current group shows here only after the next Open or SetDefaultValues.
void GroupEditorUI::ShowButtons() {
    if (auto* b = createButton.Get()) b->gameObject()->SetActive(!isEditMode());
    if (auto* b = editButton.Get()) b->gameObject()->SetActive(isEditMode());
}

// Fills the form from a group's present values. An absent level becomes 1 and an absent score 0,
// the lowest values the steppers are built with.
void GroupEditorUI::Open(Core::Page::IPage* parent, std::int32_t badge, GroupJoiningState state,
                         std::optional<std::int32_t> level, std::optional<std::int32_t> score) {
    Page::Open(parent);
    if (auto* b = groupBadgeView.Get()) b->Set(badge);
    if (auto* d = joinStateDropdown.Get()) d->SetValueWithoutNotify(static_cast<int>(state));
    // The dropdown was set without a change event, and the option marks follow that event, so they
    // are updated by hand. joinState() reads the dropdown back, so the mark shows the value it
    // really holds.
    if (showJoinState) showJoinState(static_cast<int>(joinState()));
    if (auto* s = minLevelStepper.Get()) s->SetValueSilently(level.value_or(1));
    if (auto* s = minScoreStepper.Get()) s->SetValueSilently(score.value_or(0));
    ShowButtons();
}

// Prepares the form for founding. The price label is written nowhere else, so this must run after
// InjectServices and once the game data has arrived; before that the label reads 0.
void GroupEditorUI::SetDefaultValues() {
    ShowButtons();
    if (auto* b = groupBadgeView.Get()) b->Set(0);
    if (auto* s = minLevelStepper.Get()) s->SetValueSilently(s->defaultValue);
    if (auto* s = minScoreStepper.Get()) s->SetValueSilently(s->defaultValue);
    if (auto* d = joinStateDropdown.Get()) d->SetValueWithoutNotify(0);
    if (showJoinState) showJoinState(0);
    // The conditional with nullptr yields a new value whose life the const reference extends, so
    // `data` is the function's own copy and not a reference into the service.
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    if (auto* t = priceCreateButton.Get()) t->SetText(std::to_string(data ? data->settings.creatingGroupCoins : 0) + " سکه");
}

// Checks the coins, sends the form and sorts the reply. A retry calls this method from the top, so
// the balance is checked again and the form is read again with whatever has changed meanwhile.
void GroupEditorUI::CreateGroup() {
    if (!_serviceRunner || !_groupService) return;
    const auto& data = _startupService ? _startupService->gameData() : nullptr;
    const std::int32_t price = data ? data->settings.creatingGroupCoins : 0;
    auto* account = _accountService ? _accountService->data() : nullptr;
    // A missing account is refused like an empty purse. Having exactly the price is enough: at a
    // price of 500, a balance of 500 passes and 499 is refused.
    if (!account || account->coins() < price) {
        _serviceRunner->Prompt(Texts::Strings::InsufficientCoins, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    Services::Models::Groups::CreateGroupServiceInput input;
    input.badge = badgeId();
    input.joiningState = joinState();
    input.minLevelToJoin = minLevel();
    input.minScoreToJoin = minScore();
    using Output = std::optional<Services::Models::Groups::CreateGroupServiceOutput>;
    // The request lambda holds copies of the input and of the service pointer, so changing the
    // form after the tap does not alter what is sent.
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false, [groups = _groupService, input](auto cb) { return groups->Create(input, std::move(cb)); },
        [self = Weak<GroupEditorUI>(this)](const ServiceResponse<Output>& r) {
            auto* page = self.Get();
            // The page may be gone when the reply arrives, and a reply marked as handled gets no
            // further message here.
            if (!page || r.isHandled) return;
            // The page stays open after founding, unlike after an edit; what comes next is up to
            // the listeners.
            if (r.isSucceeded) return page->onCreatedGroup.Raise();
            // An earlier join request was accepted in the meantime, so a retry would not help. The
            // event waits until the message is closed, and the page is looked up again because it
            // may have gone by then.
            if (r.resultCode == ApiResultCode::YouAreInAnotherGroup) {
                page->_serviceRunner->Prompt("درخواست قبلیت برای عضویت به گروه پذیرفته شد", RetryMode::NoRetry,
                                             MessageType::Error)
                    ->onClose = [self] {
                    if (auto* p = self.Get()) p->onYouAreInAnotherGroup.Raise();
                };
                return;
            }
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, page->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->CreateGroup();
                                           });
        });
}

// Sends the form for the current group; no group id is set on the input. As with founding, a retry
// starts from the top and repeats the role check.
void GroupEditorUI::EditGroup() {
    if (!_serviceRunner || !_groupService) return;
    // Stops a plain member before any request. When the role is not known the comparison fails and
    // the request goes out, leaving the refusal to the reply handled below.
    if (_groupService->currentGroupUserRole() == GroupRole::Member) {
        _serviceRunner->Prompt(Texts::Strings::PermissionNotAllowed, RetryMode::NoRetry, MessageType::Error);
        return;
    }
    Services::Models::Groups::EditGroupServiceInput input;
    input.badge = badgeId();
    input.joiningState = joinState();
    input.minLevelToJoin = minLevel();
    input.minScoreToJoin = minScore();
    ServiceRunners::RunScreenCall<void>(
        *_serviceRunner, this, false, [groups = _groupService, input](auto cb) { return groups->Edit(input, std::move(cb)); },
        [self = Weak<GroupEditorUI>(this)](const ServiceResponse<void>& r) {
            auto* page = self.Get();
            if (!page || r.isHandled) return;
            if (r.isSucceeded) {
                // Closing hides the form but leaves its widgets in place, so listeners can still
                // read the saved values through the getters. GroupProfileUI does this to update
                // its own copy.
                page->Close();
                page->onEditedGroup.Raise();
                return;
            }
            // The reply can refuse an edit that the local role check let through. The form stays
            // open, and the event lets the profile page reload the group's details.
            if (r.resultCode == ApiResultCode::PermissionNotAllowed) {
                page->_serviceRunner->Prompt(Texts::Strings::PermissionNotAllowed, RetryMode::NoRetry, MessageType::Error);
                page->onPermissionNotAllowed.Raise();
                return;
            }
            ServiceRunners::RetryOrRestart(*page->_serviceRunner->Prompt(r, RetryMode::RetryOrQuit),
                                           r.isInternetNotReachable, page->_applicationService, [self] {
                                               if (auto* again = self.Get()) again->EditGroup();
                                           });
        });
}

void GroupEditorUI::OpenGroupBadgeDialogBox() {
    auto* box = Core::Dialogs::DialogBoxManager::Get<Dialogs::GroupBadgeDialogBox>(Dialogs::GroupBadgeDialogBox::templateName);
    if (!box) return;
    parts_.Inject(*box);
    Weak<GroupEditorUI> self(this);
    Weak<Dialogs::GroupBadgeDialogBox> dialog(box);
    // Either the page or the dialog may go first, so both are held weakly and checked separately.
    // The choice goes to the form's badge view alone; nothing is sent until the create or edit
    // button is tapped.
    box->Keep(box->onSelect.Subscribe([self, dialog](std::int32_t id) {
        if (auto* page = self.Get())
            if (auto* b = page->groupBadgeView.Get()) b->Set(id);
        if (auto* d = dialog.Get()) d->Close();
    }));
    box->Open(-1);
}

// Build leaves the root inactive, so opening has to switch it on.
void GroupEditorUI::OnOpen(bool) { gameObject()->SetActive(true); }

void GroupEditorUI::OnClose() {
    gameObject()->SetActive(false);
    Page::OnClose();
}

// ---- the form's tree

namespace {

using namespace Theme;

// Distance from the top of one row to the top of the next: the row's height and the gap below it.
constexpr float line = Size::buttonHeight + Spacing::medium;

// `index` counts from 0 at the top, so row 2 starts two `line` steps below the first row's offset
// of Spacing::large.
GameObject* Row(GameObject* form, const char* name, const char* caption, int index) {
    auto* row = GameObject::Create(name, form);
    PlaceTop(*row, Size::buttonHeight, Spacing::large + line * static_cast<float>(index));
    row->rectTransform().sizeDelta.x = -2 * Spacing::medium;
    auto* label = MakeLabel("Caption", row, caption, Styles::bodyText);
    // The caption starts at 60% of the row's width, leaving the left part to the row's control.
    label->gameObject()->rectTransform().anchorMin = {0.6f, 0};
    return row;
}

// The stepper in the left part of a row, beside its caption.
Core::Views::Stepper* MakeStepper(GameObject* row, int minValue, int maxValue, int step, int defaultValue) {
    auto* holder = GameObject::Create("Value", row);
    auto& rt = holder->rectTransform();
    // Anchors from 0 to 0.6 with a zero sizeDelta give exactly 60% of the row's width and its full
    // height, so the holder ends where the caption begins.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {0.6f, 1};
    rt.sizeDelta = {0, 0};
    return Widgets::MakeStepperField(holder, minValue, maxValue, step, defaultValue);
}

}  // namespace

GroupEditorUI* GroupEditorUI::Build(GameObject* parent) {
    auto* root = MakePanel("GroupEditorUI", parent, Palette::background);
    root->SetActive(false);
    PlaceBetween(*root, Styles::header.height, 0);
    return BuildForm(root);
}

// Left active, unlike Build. The price is blank and neither button has been chosen until the owner
// calls SetDefaultValues.
GroupEditorUI* GroupEditorUI::BuildTab(GameObject* parent) {
    auto* root = MakePanel("GroupEditorUI", parent, Palette::background);
    Stretch(*root);
    return BuildForm(root);
}

GroupEditorUI* GroupEditorUI::BuildForm(GameObject* root) {
    auto* form = MakeCard("Form", root);
    // The bottom inset leaves room for the button under the card, with Spacing::large both above
    // and below it.
    PlaceBetween(*form, Spacing::medium, Size::buttonHeight + 2 * Spacing::large);
    form->rectTransform().sizeDelta.x = -2 * Spacing::page;

    auto* badgeRow = Row(form, "BadgeRow", "نشان گروه", 0);
    auto* badgeHolder = GameObject::Create("Badge", badgeRow);
    auto& bh = badgeHolder->rectTransform();
    bh.anchorMin = bh.anchorMax = {0.45f, 0.5f};
    bh.sizeDelta = {Size::buttonHeight, Size::buttonHeight};
    auto* badge = GroupViews::GroupBadgeView::Build(badgeHolder);
    auto* badgeButton = MakeButton("GroupBadgeButton", badgeRow, "تغییر",
                                   ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::caption,
                                               Size::buttonWidth / 3, Size::buttonHeight * 0.8f, Radius::pill});
    auto& bb = badgeButton->gameObject()->rectTransform();
    bb.anchorMin = bb.anchorMax = {0.15f, 0.5f};

    // The joining state: its three options side by side, the chosen one marked.
    auto* stateRow = Row(form, "JoinStateRow", "وضعیت ورود", 1);
    auto* stateBox = GameObject::Create("JoinStateDropdown", stateRow);
    auto& sb = stateBox->rectTransform();
    sb.anchorMin = {0, 0};
    sb.anchorMax = {0.6f, 1};
    sb.sizeDelta = {0, 0};
    // The dropdown holds the value, while the three buttons made further down set it and show it.
    // Its options, `names` and `captions` must keep the same order.
    auto* dropdown = stateBox->AddComponent<Platform::UI::Dropdown>();
    dropdown->AddOptions({"باز", "فقط با درخواست", "بسته"});

    auto* levelRow = Row(form, "MinLevelRow", "حداقل سطح", 2);
    auto* level = MakeStepper(levelRow, 1, 100, 1, 1);
    auto* scoreRow = Row(form, "MinScoreRow", "حداقل امتیاز", 3);
    // Stepping up from the default of 0 gives 100, 200 and so on, reaching the limit of 100000
    // after 1000 steps.
    auto* score = MakeStepper(scoreRow, 0, 100000, 100, 0);

    auto* create = MakeButtonFromBottom("CreateButton", root, "ساخت گروه", Styles::primaryButton, Spacing::large);
    // A child of the create button, so the price disappears together with it in edit mode.
    auto* price = MakeLabel("Price", create->gameObject(), "", FontSize::caption, Palette::onPrimary,
                            Platform::UI::TextAlignment::Left);
    price->gameObject()->rectTransform().sizeDelta.x = -2 * Spacing::large;
    auto* edit = MakeButtonFromBottom("EditButton", root, "ذخیره", Styles::primaryButton, Spacing::large);

    auto* page = root->AddComponent<GroupEditorUI>();
    page->groupBadgeView = badge;
    page->groupBadgeButton = badgeButton;
    page->joinStateDropdown = dropdown;
    page->minLevelStepper = level;
    page->minScoreStepper = score;
    page->priceCreateButton = price;
    page->createButton = create;
    page->editButton = edit;

    const char* names[] = {"Open", "RequestOnly", "Close"};
    const char* captions[] = {"باز", "با درخواست", "بسته"};
    std::vector<Platform::UI::Image*> faces;
    std::vector<Platform::UI::Text*> labels;
    for (int i = 0; i < 3; ++i) {
        auto* option = MakeButton(std::string(names[i]) + "Option", stateBox, captions[i],
                                  ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::caption,
                                              Size::buttonWidth / 3 - Spacing::small, Size::buttonHeight * 0.8f,
                                              Radius::pill});
        auto& o = option->gameObject()->rectTransform();
        // The options run from right to left. The centre is 1 - (i + 0.5) / 3 of the box's width,
        // which puts option 0 at 5/6, option 1 at 1/2 and option 2 at 1/6.
        o.anchorMin = o.anchorMax = {1.0f - (static_cast<float>(i) + 0.5f) / 3.0f, 0.5f};
        faces.push_back(option->gameObject()->GetComponent<Platform::UI::Image>());
        // Build makes the form under an inactive root, where a search limited to active objects
        // would not find the label.
        labels.push_back(option->gameObject()->GetComponentInChildren<Platform::UI::Text>(/*includeInactive=*/true));
        Weak<Platform::UI::Dropdown> d(dropdown);
        // A tap just sets the dropdown; the marks and the click sound follow from its change
        // event. `i` is captured by value because the loop goes on changing it.
        page->options_.push_back(option->onClick.AddListener([d, i] {
            if (auto* dd = d.Get()) dd->SetValue(i);
        }));
    }
    // The marked option follows the value, however it was set.
    auto mark = [faces, labels](int value) {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const bool chosen = static_cast<int>(i) == value;
            if (faces[i]) faces[i]->color = chosen ? Palette::primary : Palette::secondary;
            if (labels[i]) labels[i]->color = chosen ? Palette::onPrimary : Palette::onSecondary;
        }
    };
    // One copy of `mark` answers change events; the other, in showJoinState, serves Open and
    // SetDefaultValues, which set the dropdown without an event.
    page->options_.push_back(dropdown->onValueChanged.AddListener(mark));
    page->showJoinState = mark;
    mark(0);
    return page;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Editor
