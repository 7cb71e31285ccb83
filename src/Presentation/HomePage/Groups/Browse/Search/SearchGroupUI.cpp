/*
 * Searches for groups, lists the matches in a scroller, and on a tap loads the group's details and
 * swaps the panel for its profile. Both searches and random picks end in PopulateUserListView,
 * which hands the rows to the list controller; the controller keeps its own copy, and the scroller
 * reads it through the delegate calls. Requests run through RunScreenCall, and their reply
 * handlers hold the panel weakly, because it may be gone by the time a reply arrives. Services
 * must be injected before a request can be sent, and the profile must be linked before Start,
 * where the subscriptions are made.
 */
#include "Presentation/HomePage/Groups/Browse/Search/SearchGroupUI.h"

#include <algorithm>
#include <string>

#include "Core/Utils/StringUtils.h"
#include "Platform/DI/DiContainer.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/Text.h"
#include "Presentation/Audio/AudioPlayer.h"
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"
#include "Presentation/GroupViews/GroupInfoView.h"
#include "Presentation/HomePage/Groups/Browse/Search/AdvancedGroupSearchUI.h"
#include "Presentation/HomePage/Groups/Browse/Search/GroupItemView.h"
#include "Presentation/HomePage/Groups/Browse/Search/Profile/GroupProfileUI.h"
#include "Presentation/ServiceRunners/ScreenCall.h"
#include "Presentation/ServiceRunners/FailedReply.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IGroupService.h"

namespace Palquin::Presentation::HomePage::Groups::Browse::Search {

using Core::Dialogs::MessageType;
using Domain::Enums::ApiResultCode;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using ServiceRunners::RetryMode;
using Services::Infrastructure::ServiceResponse;
using Services::Models::Groups::GroupServiceOutput;
using Rows = std::optional<std::vector<GroupServiceOutput>>;

namespace {

// Stays silent when there is no audio player.
void Click() {
    if (auto* player = Audio::AudioPlayer::instance()) player->Play("AudioClick");
}

}  // namespace

// ---- the result list

void SearchGroupScrollController::InjectServices(Platform::DI::DiContainer& container,
                                                 Services::IGroupService& groupService) {
    // Kept for later: GetCellView uses this injector on the cells it hands out, so injection has
    // to come before the first rows are shown.
    parts_ = Platform::DI::PartInjector<GroupViews::GroupInfoView>(container);
    _groupService = &groupService;
}

void SearchGroupScrollController::Awake() {
    if (auto* s = scroller()) s->SetDelegate(this);
}

void SearchGroupScrollController::OnDestroy() {
    // Reads the cached handle instead of calling scroller(), so no component lookup happens during
    // teardown. The delegate is cleared only if it is still this controller; one set by somebody
    // else stays.
    if (auto* s = scroller_.Get(); s && s->delegate() == this) s->SetDelegate(nullptr);
}

// Looks the scroller up on the same object and caches it weakly; an empty handle leads to a new
// lookup on the next call.
Platform::UI::Scroller* SearchGroupScrollController::scroller() {
    if (!scroller_) scroller_ = GetComponent<Platform::UI::Scroller>();
    return scroller_.Get();
}

void SearchGroupScrollController::Reload(const Rows& data) {
    // No data and an empty list are treated alike: both leave zero rows.
    data_ = data.value_or(std::vector<GroupServiceOutput>{});
    if (auto* s = scroller()) {
        // Covers a Reload that comes before Awake has set the delegate; without one the scroller
        // would have nobody to ask for rows.
        if (!s->delegate()) s->SetDelegate(this);
        // A new result set starts at position 0, while RemoveItem passes the current position back
        // so that the player keeps his place.
        s->ReloadData(0);
    }
}

void SearchGroupScrollController::RemoveItem(std::int64_t groupId) {
    auto it = std::find_if(data_.begin(), data_.end(), [&](const auto& g) { return g.id == groupId; });
    // An id that is not listed changes nothing and causes no reload, so callers need not check
    // first.
    if (it == data_.end()) return;
    data_.erase(it);
    if (auto* s = scroller()) s->ReloadData(s->normalizedScrollPosition());
}

int SearchGroupScrollController::GetNumberOfCells(Platform::UI::Scroller&) { return static_cast<int>(data_.size()); }

// All rows share one height, measured once on a throwaway cell and then cached. A cached value of
// 0 means "not measured yet", so with an empty template the method returns 0 and tries again on
// the next call.
float SearchGroupScrollController::GetCellViewSize(Platform::UI::Scroller& list, int) {
    if (cellSize_ <= 0 && cellTemplate)
        if (auto* probe = cellTemplate.Instantiate(list.gameObject())) {
            cellSize_ = Platform::UI::LayoutUtility::GetMinSize(*probe, 1);
            // Destroyed at once, so the probe does not linger under the list next to the real
            // cells.
            Platform::Engine::Object::DestroyImmediate(probe);
        }
    return cellSize_;
}

Platform::UI::ScrollerCellView* SearchGroupScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex,
                                                                         int) {
    auto* cell = dynamic_cast<GroupItemView*>(list.GetCellView(cellTemplate));
    // An index outside the data returns the cell unfilled instead of reading past the end; a null
    // cell is passed on as null.
    if (!cell || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= data_.size()) return cell;
    const auto& row = data_[static_cast<std::size_t>(dataIndex)];
    cell->gameObject()->SetName("Id " + std::to_string(row.id));
    cell->Inject(parts_);
    const auto& mine = _groupService ? _groupService->currentGroup() : nullptr;
    // The flag marks the player's own group. It is worked out when the cell is filled, so a later
    // change of group shows only once the cell is filled again.
    cell->Set(row, mine && mine->id == row.id);
    // One subscription per cell, made the first time: a recycled cell keeps pointing here.
    if (!cell->onClick.HasListeners()) {
        Weak<SearchGroupScrollController> self(this);
        // The handler receives the cell, not a row, because a recycled cell shows different groups
        // over time; the row is looked up from the cell's dataIndex at the moment of the click.
        clicks_.push_back(cell->onClick.Subscribe([self](GroupItemView* view) {
            if (auto* c = self.Get()) c->CellViewSelected(view);
        }));
    }
    return cell;
}

void SearchGroupScrollController::CellViewSelected(GroupItemView* view) {
    // Guards against a cell whose index no longer fits the data, for example index 9 after the
    // list has shrunk to 9 rows (0 to 8).
    if (!view || view->dataIndex < 0 || static_cast<std::size_t>(view->dataIndex) >= data_.size()) return;
    // Copied on purpose: a listener that leads to Reload or RemoveItem changes data_, which would
    // leave a reference dangling while the event is still running.
    const auto row = data_[static_cast<std::size_t>(view->dataIndex)];
    onClick.Raise(row);
}

SearchGroupScrollController* SearchGroupScrollController::Build(GameObject* parent) {
    auto* object = GameObject::Create("SearchGroupList", parent);
    Theme::Stretch(*object);
    // Added to the same object as the controller, and before it, because the controller finds its
    // scroller with GetComponent.
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Theme::Spacing::tiny;
    auto* controller = object->AddComponent<SearchGroupScrollController>();
    controller->cellTemplate = Platform::UI::Template("GroupItemView", [](GameObject* p) {
        auto* cell = GroupItemView::Build(p);
        // This minimum height is what GetCellViewSize measures on its probe, so it decides the row
        // height of the whole list.
        cell->gameObject()->AddComponent<Platform::UI::LayoutElement>()->minHeightValue = Theme::Size::rowHeight;
        return cell->gameObject();
    });
    return controller;
}

// ---- the panel

void SearchGroupUI::InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                                   Platform::DI::DiContainer& container) {
    _serviceRunner = &serviceRunner;
    _groupService = &groupService;
    // The list gets its services here, so scrollController must already be set when the panel is
    // injected.
    if (auto* list = scrollController.Get()) container.Inject(*list);
}

void SearchGroupUI::Start() {
    if (auto* b = submitButton.Get()) {
        // Drops listeners already on the button, so that one press does not also run an older
        // handler.
        b->onClick.RemoveAllListeners();
        submit_ = b->onClick.AddListener([this] { DisplayNameInputField_OnSubmit(); });
    }
    advanced_ = Platform::UI::ReplaceClickListeners(advancedSearchButton, [this] {
        Click();
        if (auto* filters = advancedSearchUI.Get()) filters->Open();
    });
    if (auto* list = scrollController.Get())
        resultClick_ = list->onClick.Subscribe([this](const GroupServiceOutput& group) {
            GetGroupDetails(group);
            Click();
        });
    // Subscribed once, here: a profile linked after Start would get neither handler, and closing
    // it would not bring the panel back.
    if (auto* profile = links_.groupProfileUI.Get()) {
        profileClosed_ = profile->onClose.Subscribe([this] {
            // An inactive panel takes the close as the end of the profile it opened, since
            // GetGroupDetails hides the panel at that point. A panel that is still active ignores
            // the event.
            if (!gameObject()->activeSelf()) {
                onGroupProfile.Raise(false);
                Show();
            }
        });
        // The profile reports a group that no longer exists; its row goes, and the remaining rows
        // keep their scroll position.
        groupMissing_ = profile->onGroupIsMissing.Subscribe([this](std::int64_t id) {
            if (auto* list = scrollController.Get()) list->RemoveItem(id);
        });
    }
}

void SearchGroupUI::OnActivate() {
    // Set without notifying, so that clearing the field does not count as typing.
    if (auto* field = groupNameInputField.Get()) field->SetTextWithoutNotify("");
    if (auto* filters = advancedSearchUI.Get()) {
        filters->Close();
        filters->SetDefaultValues();
    }
    if (auto* list = scrollController.Get()) list->Reload(std::nullopt);
    // A player who already has a group starts with an empty list and sees rows only after
    // submitting a search.
    if (_groupService && !_groupService->currentGroup()) GetRandomGroups();
    Show();
}

void SearchGroupUI::DisplayNameInputField_OnSubmit() {
    Click();
    auto* field = groupNameInputField.Get();
    const auto title = Core::Utils::StringUtils::StripSurrogatePairs(field ? std::optional(field->text()) : std::nullopt);
    auto* filters = advancedSearchUI.Get();
    // Blank covers a missing title, an empty one (all_of is true for an empty range) and one made
    // of whitespace only. " ab " is not blank and is sent with its spaces.
    const bool blank = !title || std::all_of(title->begin(), title->end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
    const bool changed = !blank || (filters && filters->isChanged());
    // Random groups need all three: no current group, a blank name and untouched filters. A blank
    // name with a changed filter is a real search, and so is a blank submit by a player who has a
    // group.
    if (_groupService && !_groupService->currentGroup() && !changed) return GetRandomGroups();
    // Without the filter view the search goes out with no limits, no province and full groups not
    // excluded.
    if (!filters) return Search(title, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    Search(title, filters->memberCountStart(), filters->memberCountEnd(), filters->scoreStart(), filters->scoreEnd(),
           filters->province(), filters->availableGroupsOnly());
}

void SearchGroupUI::Search(const std::optional<std::string>& title, std::optional<std::int32_t> minMemberCount,
                           std::optional<std::int32_t> maxMemberCount, std::optional<std::int32_t> minScore,
                           std::optional<std::int32_t> maxScore, std::optional<Domain::Enums::Province> province,
                           bool availableGroupsOnly) {
    // Packed into one value so that the overload below can keep a copy of the whole request for a
    // retry.
    Services::Models::Groups::SearchGroupServiceInput input;
    input.title = title;
    input.province = province;
    input.minMemberCount = minMemberCount;
    input.maxMemberCount = maxMemberCount;
    input.minScore = minScore;
    input.maxScore = maxScore;
    input.canJoin = availableGroupsOnly;
    Search(input);
}

void SearchGroupUI::Search(const Services::Models::Groups::SearchGroupServiceInput& input) {
    if (!_serviceRunner || !_groupService) return;
    ServiceRunners::RunScreenCall<Rows>(
        *_serviceRunner, this, false,
        [groups = _groupService, input](auto cb) { return groups->Search(input, std::move(cb)); },
        [self = Weak<SearchGroupUI>(this), input](const ServiceResponse<Rows>& r) {
            auto* panel = self.Get();
            if (!panel || r.isHandled) return;
            // A success without output is passed on too, and shows up as "no results" rather than
            // as an error.
            if (r.isSucceeded) return panel->PopulateUserListView(r.output);
            // The retry repeats the search exactly as it was sent, even if the player has changed
            // the name or the filters since.
            panel->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [self, input] {
                if (auto* again = self.Get()) again->Search(input);
            };
        });
}

// Takes the same path as Search but has no input to keep, so a retry simply asks again.
void SearchGroupUI::GetRandomGroups() {
    if (!_serviceRunner || !_groupService) return;
    ServiceRunners::RunScreenCall<Rows>(
        *_serviceRunner, this, false, [groups = _groupService](auto cb) { return groups->GetRandomGroups(std::move(cb)); },
        [self = Weak<SearchGroupUI>(this)](const ServiceResponse<Rows>& r) {
            auto* panel = self.Get();
            if (!panel || r.isHandled) return;
            if (r.isSucceeded) return panel->PopulateUserListView(r.output);
            panel->_serviceRunner->Prompt(r, RetryMode::RetryOrCancel)->onRetry = [self] {
                if (auto* again = self.Get()) again->GetRandomGroups();
            };
        });
}

// The handlers capture the group by value, because its row may have left the list before the reply
// or the retry comes.
void SearchGroupUI::GetGroupDetails(const GroupServiceOutput& group) {
    if (!_serviceRunner || !_groupService) return;
    using Output = std::optional<Services::Models::Groups::GroupDetailsServiceOutput>;
    ServiceRunners::RunScreenCall<Output>(
        *_serviceRunner, this, false,
        [groups = _groupService, id = group.id](auto cb) { return groups->GetDetails(id, std::move(cb)); },
        [self = Weak<SearchGroupUI>(this), group](const ServiceResponse<Output>& r) {
            auto* panel = self.Get();
            if (!panel || r.isHandled) return;
            // Both conditions are needed: a success without details cannot open a profile and
            // falls through to the retry prompt below.
            if (r.isSucceeded && r.output) {
                if (auto* profile = panel->links_.groupProfileUI.Get()) profile->Open(panel->parent_, *r.output);
                panel->onGroupProfile.Raise(true);
                // Hidden last, so listeners of onGroupProfile run while the panel is still active.
                // The inactive state is also what the onClose handler in Start checks for.
                panel->Hide();
                return;
            }
            // Asking again would not help for a group that is gone, so there is no retry, and the
            // stale row is removed.
            if (r.resultCode == ApiResultCode::NotFound) {
                panel->_serviceRunner->Prompt(Texts::Strings::GroupNotFound, RetryMode::NoRetry, MessageType::Error);
                if (auto* list = panel->scrollController.Get()) list->RemoveItem(group.id);
                return;
            }
            // Other errors land here, and so does a success without details, which is why the
            // reply goes through AsFailure before it is shown.
            panel->_serviceRunner->Prompt(ServiceRunners::AsFailure(r), RetryMode::RetryOrCancel)->onRetry = [self, group] {
                if (auto* again = self.Get()) again->GetGroupDetails(group);
            };
        });
}

void SearchGroupUI::PopulateUserListView(const Rows& groups) {
    // Set on every result, so the message also disappears again when a later search finds
    // something.
    if (auto* none = zeroResult.Get()) none->SetActive(!groups || groups->empty());
    if (auto* list = scrollController.Get()) list->Reload(groups);
}

void SearchGroupUI::Show() { gameObject()->SetActive(true); }
void SearchGroupUI::Hide() { gameObject()->SetActive(false); }

SearchGroupUI* SearchGroupUI::Build(GameObject* parent) {
    using namespace Theme;
    auto* root = GameObject::Create("SearchGroupUI", parent);
    Stretch(*root);
    auto* bar = GameObject::Create("SearchBar", root);
    PlaceTop(*bar, Size::buttonHeight, Spacing::small);
    // A negative sizeDelta on a stretched rect narrows it: the bar loses one page margin on each
    // side.
    bar->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* fieldHolder = GameObject::Create("Name", bar);
    auto& f = fieldHolder->rectTransform();
    // The three parts split the bar by anchors: filters 0 to 0.2, submit 0.2 to 0.45, name 0.45 to
    // 1. On a bar 1000 wide that is 200, 250 and 550, the last two less a small gap. Changing one
    // edge means changing its neighbour's too.
    f.anchorMin = {0.45f, 0};
    f.anchorMax = {1, 1};
    f.sizeDelta = {-Spacing::small, 0};
    auto* field = MakeInputField("GroupNameInputField", fieldHolder, Platform::UI::TextAlignment::Right);
    if (auto* hint = dynamic_cast<Platform::UI::Text*>(field->placeholder.Get())) hint->SetText("نام گروه");
    auto* submitHolder = GameObject::Create("Submit", bar);
    auto& s = submitHolder->rectTransform();
    s.anchorMin = {0.2f, 0};
    s.anchorMax = {0.45f, 1};
    s.sizeDelta = {-Spacing::small, 0};
    auto* submit = MakeButton("SubmitButton", submitHolder, "جستجو",
                              ButtonStyle{Palette::primary, Palette::onPrimary, FontSize::button,
                                          Size::buttonWidth * 0.4f, Size::buttonHeight, Radius::pill});
    auto* advancedHolder = GameObject::Create("Advanced", bar);
    auto& a = advancedHolder->rectTransform();
    a.anchorMin = {0, 0};
    a.anchorMax = {0.2f, 1};
    a.sizeDelta = {0, 0};
    auto* advanced = MakeButton("AdvancedSearchButton", advancedHolder, "فیلتر",
                                ButtonStyle{Palette::secondary, Palette::onSecondary, FontSize::button,
                                            Size::buttonWidth * 0.3f, Size::buttonHeight, Radius::pill});
    auto* listArea = GameObject::Create("Results", root);
    // The top inset is the bar's height plus a small gap above and below it, so it must follow any
    // change to the bar's placement.
    PlaceBetween(*listArea, Size::buttonHeight + 2 * Spacing::small, Spacing::small);
    listArea->rectTransform().sizeDelta.x = -2 * Spacing::page;
    auto* list = SearchGroupScrollController::Build(listArea);
    auto* none = MakeLabel("ZeroResult", root, "گروهی پیدا نشد", Styles::mutedText);
    none->SetAlignment(Platform::UI::TextAlignment::Center);
    // Hidden until a reply arrives; otherwise the panel would claim that nothing was found before
    // any search.
    none->gameObject()->SetActive(false);
    // The filters lie over the list and the bar, drawn last.
    auto* filters = AdvancedGroupSearchUI::Build(root);
    // Start wires up the handles assigned below and skips those that are empty, so they have to be
    // set before it runs.
    auto* panel = root->AddComponent<SearchGroupUI>();
    panel->advancedSearchButton = advanced;
    panel->advancedSearchUI = filters;
    panel->groupNameInputField = field;
    panel->submitButton = submit;
    panel->scrollController = list;
    panel->zeroResult = none->gameObject();
    return panel;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
