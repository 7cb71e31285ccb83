#include "Presentation/HomePage/Groups/Group/Chat/Scroller/GroupChatScrollController.h"

#include <algorithm>
#include <string>

#include <boost/describe/enum_to_string.hpp>

#include "Core/Json/IJsonService.h"
#include "Core/Utils/StringUtils.h"
#include "Presentation/Applications/IApplicationService.h"
#include "Presentation/ServiceRunners/ServiceRunner.h"
#include "Services/IGroupService.h"
#include "Services/IStartupService.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Routine.h"
#include "Platform/UI/Layout.h"
#include "Platform/UI/RectGeometry.h"
#include "Platform/UI/Text.h"
#include "Presentation/Avatars/AvatarService.h"
#include "Presentation/Avatars/UserInfoView.h"
#include "Presentation/HomePage/Dialogs/UserDialogBox.h"
#include "Presentation/Texts/Strings.h"
#include "Presentation/Theme/Theme.h"
#include "Services/IAccountService.h"
#include "Services/IMessagingService.h"

namespace Palquin::Presentation::HomePage::Groups::Group::Chat::Scroller {

namespace GroupEvents = Services::Models::Groups::Events;
using Domain::Enums::GroupEventType;
using Platform::Engine::GameObject;
using Platform::Engine::Weak;
using namespace EventViews;

void GroupChatScrollController::InjectServices(Platform::DI::DiContainer& container,
                                               Services::IAccountService& accountService,
                                               Services::IMessagingService& messagingService) {
    parts_ = GroupEventParts(container);
    _accountService = &accountService;
    _messagingService = &messagingService;
}

void GroupChatScrollController::Awake() {
    _scroller = GetComponent<Platform::UI::Scroller>();
    for (const auto& prefab : _viewPrefab.singleViewPrefabs)
        _singleViewPrefabTable.emplace(prefab.type, prefab.view);  // each kind at most once: the first wins
}

void GroupChatScrollController::Start() {
    if (auto* s = _scroller.Get()) s->SetDelegate(this);
    InvokeRepeating("UpdateViewDateTimes", dateRefreshSeconds, dateRefreshSeconds, [this] { UpdateViewDateTimes(); });
    StartCoroutine([](Weak<GroupChatScrollController> self) -> Platform::Engine::Routine {
        co_await Platform::Engine::WaitForEndOfFrame{};
        if (auto* c = self.Get()) c->scrollPosition(c->scrollSize());
    }(Weak<GroupChatScrollController>(this)));
}

void GroupChatScrollController::OnDestroy() {
    if (auto* s = _scroller.Get(); s && s->delegate() == this) s->SetDelegate(nullptr);
}

bool GroupChatScrollController::IsOwn(const GroupEventServiceOutput& event) const {
    const auto* m = dynamic_cast<const GroupEvents::MessageGroupEvent*>(event.data.get());
    return m && m->user() && _accountService && m->user()->id == _accountService->userId();
}

bool GroupChatScrollController::IsSticker(const GroupEventServiceOutput& event) const {
    const auto* m = dynamic_cast<const GroupEvents::MessageGroupEvent*>(event.data.get());
    return m && m->message.type == Services::Models::Messaging::MessageType::Sticker;
}

Platform::UI::Template GroupChatScrollController::Get(const GroupEventServiceOutput& event) const {
    if (event.type == GroupEventType::Message) {
        const bool own = IsOwn(event);
        if (IsSticker(event)) return own ? _viewPrefab.currentUserStickerMessage : _viewPrefab.otherUserStickerMessage;
        return own ? _viewPrefab.currentUserTextMessage : _viewPrefab.otherUserTextMessage;
    }
    auto it = _singleViewPrefabTable.find(event.type);
    return it == _singleViewPrefabTable.end() ? Platform::UI::Template() : it->second;
}

const GroupChatScrollController::Probe* GroupChatScrollController::ProbeOf(const Platform::UI::Template& view,
                                                                           bool measuresText) {
    if (!view) return nullptr;
    if (auto it = probes_.find(view.identity()); it != probes_.end() && it->second.root) return &it->second;
    auto* host = gameObject();
    auto* root = view.Instantiate(host);
    if (!root) return nullptr;
    root->SetName(measuresText ? "[Dummy TextMessage Text]" : "[Dummy " + view.name() + "]");
    if (auto* cell = root->GetComponent<GroupEventView>(); cell && dynamic_cast<RequestJoinGroupEventView*>(cell))
        root->SetName("[Dummy RequestJoin Text]");
    Probe probe;
    probe.root = root;
    probe.minHeight = Platform::UI::LayoutUtility::GetMinSize(*root, 1);
    // Laid out as a row of the list: the list's width inside its padding, the template's own height.
    auto& rt = root->rectTransform();
    const auto* list = _scroller.Get();
    const float left = list ? list->padding.left : 0;
    const float right = list ? list->padding.right : 0;
    rt.anchorMin = {0, 1};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 1};
    rt.sizeDelta = {-(left + right), probe.minHeight};
    Platform::UI::Text* text = nullptr;
    if (auto* t = root->GetComponent<TextMessageGroupEventView>()) text = t->messageText.Get();
    if (auto* r = root->GetComponent<RequestJoinGroupEventView>()) {
        text = r->requestMessageText.Get();
        probe.minHeight = std::max(probe.minHeight, r->minHeight);
    }
    if (auto* t = root->GetComponent<TextMessageGroupEventView>()) probe.minHeight = std::max(probe.minHeight, t->minHeight);
    if (text) {
        const auto size = Platform::UI::RectGeometry::GetSize(text->gameObject()->rectTransform());
        probe.text = text;
        probe.textHeight = size.y;
        probe.textWidth = size.x;
    }
    root->SetActive(false);
    return &(probes_[view.identity()] = probe);
}

float GroupChatScrollController::MeasuredHeight(const Probe& probe, const std::optional<std::string>& text) const {
    auto* label = probe.text.Get();
    if (!label) return probe.minHeight;
    label->SetRichText(false);
    label->SetText(Core::Utils::StringUtils::StripSurrogatePairs(text).value_or(""));
    const float preferred = label->GetPreferredHeight(probe.textWidth);
    // The cell grows by what the text needs beyond the room its template gives it.
    return std::max(probe.minHeight, probe.minHeight + (preferred - probe.textHeight));
}

void GroupChatScrollController::Calculate(const GroupEventServiceOutput& event) {
    const auto view = Get(event);
    if (event.type == GroupEventType::RequestJoining) {
        // Measured from the text the card shows, which is the same for every request.
        if (const auto* probe = ProbeOf(view, true))
            _dynamicHeights[event.id] = MeasuredHeight(*probe, std::string(Texts::Strings::JoinRequestMessage));
        return;
    }
    if (event.type == GroupEventType::Message && !IsSticker(event)) {
        const auto* m = dynamic_cast<const GroupEvents::MessageGroupEvent*>(event.data.get());
        std::optional<std::string> text;
        if (m && _messagingService) text = _messagingService->GetTextFromMessage(m->message);
        if (const auto* probe = ProbeOf(view, true)) _dynamicHeights[event.id] = MeasuredHeight(*probe, text);
        return;
    }
    if (_staticHeights.contains(event.type)) return;
    if (const auto* probe = ProbeOf(view, false)) _staticHeights[event.type] = probe->minHeight;
}

float GroupChatScrollController::HeightOf(const GroupEventServiceOutput& event) const {
    const bool dynamic = event.type == GroupEventType::RequestJoining ||
                         (event.type == GroupEventType::Message && !IsSticker(event));
    if (dynamic) {
        auto it = _dynamicHeights.find(event.id);
        return it == _dynamicHeights.end() ? 0 : it->second;
    }
    auto it = _staticHeights.find(event.type);
    return it == _staticHeights.end() ? 0 : it->second;
}

void GroupChatScrollController::Reload(const std::vector<GroupEventServiceOutput>* data, bool keepScrollPosition) {
    const float before = scrollPosition();
    if (data) {
        _data = *data;
        for (const auto& event : _data) Calculate(event);
    } else {
        _data.clear();
        _dynamicHeights.clear();
    }
    for (auto& [identity, probe] : probes_)
        if (auto* root = probe.root.Get()) root->SetActive(false);
    if (!_scroller) _scroller = GetComponent<Platform::UI::Scroller>();
    auto* list = _scroller.Get();
    if (!list) return;
    if (!list->delegate()) list->SetDelegate(this);
    if (keepScrollPosition) {
        list->ReloadData(0);
        list->SetScrollPosition(std::min(before, list->scrollSize()));
    } else {
        list->ReloadData(1);
    }
}

int GroupChatScrollController::GetNumberOfCells(Platform::UI::Scroller&) { return static_cast<int>(_data.size()); }

float GroupChatScrollController::GetCellViewSize(Platform::UI::Scroller&, int dataIndex) {
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return 0;
    return HeightOf(_data[static_cast<std::size_t>(dataIndex)]);
}

Platform::UI::ScrollerCellView* GroupChatScrollController::GetCellView(Platform::UI::Scroller& list, int dataIndex,
                                                                       int) {
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return nullptr;
    const auto& event = _data[static_cast<std::size_t>(dataIndex)];
    auto* cell = dynamic_cast<GroupEventView*>(list.GetCellView(Get(event)));
    if (!cell) return cell;
    cell->gameObject()->SetName(std::string(boost::describe::enum_to_string(event.type, "Event")) + " " +
                                std::to_string(event.id));
    cell->Inject(parts_);
    const std::int64_t eventId = event.id;
    Weak<GroupChatScrollController> self(this);
    cell->onDismiss = [self, eventId] {
        if (auto* c = self.Get(); c && c->onDismiss) c->onDismiss(eventId);
    };
    cell->onPermissionNotAllowed = [self, eventId] {
        if (auto* c = self.Get(); c && c->onPermissionNotAllowed) c->onPermissionNotAllowed(eventId);
    };
    cell->Set(event);
    return cell;
}

bool GroupChatScrollController::IsReachedLastView() const {
    if (_data.empty()) return true;
    const auto* list = _scroller.Get();
    if (!list) return true;
    const float bottomPadding = list->padding.bottom;
    return (list->scrollSize() - list->scrollPosition()) < (HeightOf(_data.back()) + bottomPadding);
}

void GroupChatScrollController::JumpToButtom() {
    auto* list = _scroller.Get();
    if (!list || _data.empty()) return;
    list->JumpToDataIndex(static_cast<int>(_data.size()) - 1, 1, 0, true, Platform::Animation::Easing(Platform::Animation::Ease::OutQuad),
                          jumpTweenTime);
}

void GroupChatScrollController::UpdateViewDateTimes() {
    if (auto* list = _scroller.Get()) list->RefreshActiveCellViews();
}

float GroupChatScrollController::scrollPosition() const {
    const auto* list = _scroller.Get();
    return list ? list->scrollPosition() : 0;
}

void GroupChatScrollController::scrollPosition(float value) {
    if (auto* list = _scroller.Get()) list->SetScrollPosition(value);
}

float GroupChatScrollController::scrollSize() const {
    const auto* list = _scroller.Get();
    return list ? list->scrollSize() : 0;
}

GroupChatScrollController* GroupChatScrollController::Build(GameObject* parent) {
    using namespace Theme;
    auto* object = GameObject::Create("GroupChatList", parent);
    Stretch(*object);
    auto* list = object->AddComponent<Platform::UI::Scroller>();
    list->spacing = Spacing::tiny;
    list->padding.top = Spacing::small;
    list->padding.bottom = Spacing::small;
    // Built inactive so the controller's first wake sees its templates.
    object->SetActive(false);
    auto* controller = object->AddComponent<GroupChatScrollController>();
    auto& p = controller->_viewPrefab;
    p.currentUserTextMessage = GroupEventTemplates::TextMessage(true);
    p.otherUserTextMessage = GroupEventTemplates::TextMessage(false);
    p.currentUserStickerMessage = GroupEventTemplates::StickerMessage(true);
    p.otherUserStickerMessage = GroupEventTemplates::StickerMessage(false);
    p.singleViewPrefabs = {
        {GroupEventType::RequestJoining, GroupEventTemplates::RequestJoin()},
        {GroupEventType::JoiningResult, GroupEventTemplates::JoinResult()},
        {GroupEventType::Join, GroupEventTemplates::Notice(GroupEventType::Join)},
        {GroupEventType::Left, GroupEventTemplates::Notice(GroupEventType::Left)},
        {GroupEventType::ChangedRole, GroupEventTemplates::Notice(GroupEventType::ChangedRole)},
        {GroupEventType::Kicked, GroupEventTemplates::Notice(GroupEventType::Kicked)},
        {GroupEventType::RequestDonation, GroupEventTemplates::RequestDonation()},
        {GroupEventType::GroupGameSearching, GroupEventTemplates::Notice(GroupEventType::GroupGameSearching)},
        {GroupEventType::GroupGameStopSearching, GroupEventTemplates::Notice(GroupEventType::GroupGameStopSearching)},
        {GroupEventType::GroupGameStarted, GroupEventTemplates::Notice(GroupEventType::GroupGameStarted)},
        {GroupEventType::Edited, GroupEventTemplates::Notice(GroupEventType::Edited)},
    };
    object->SetActive(true);
    return controller;
}

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat::Scroller
