#pragma once

// The group chat's list delegate: one recycled cell per group event, its
// template chosen by the event's kind (a chat message also by its sender and
// whether it is a text or a sticker), its height measured per event for texts
// and join requests and once per kind for the rest.
//
//   controller->Reload(&group->events, /*keepScrollPosition=*/true);   // a new event: the rows stay put
//   controller->Reload(&group->events, false);                          // lands on the last event
//
// The list keeps its own copy of the events it was last given (the payloads
// are shared with the group's list, so a donation applied to a cell shows in
// both). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Presentation/HomePage/Groups/Group/Chat/EventViews/GroupEventViews.h"
#include "Services/Models/Groups/GroupDataServiceOutput.h"

namespace Palquin::Platform::UI {
class Text;
}
namespace Palquin::Services {
class IAccountService;
class IMessagingService;
}  // namespace Palquin::Services

namespace Palquin::Presentation::HomePage::Groups::Group::Chat::Scroller {

using Services::Models::Groups::GroupEventServiceOutput;

struct GroupChatViewPrefab {
    Domain::Enums::GroupEventType type = Domain::Enums::GroupEventType::Join;
    Platform::UI::Template view;
};

class GroupChatScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    static constexpr double dateRefreshSeconds = 60;

    struct ViewPrefab {
        Platform::UI::Template currentUserTextMessage;
        Platform::UI::Template otherUserTextMessage;
        Platform::UI::Template currentUserStickerMessage;
        Platform::UI::Template otherUserStickerMessage;
        std::vector<GroupChatViewPrefab> singleViewPrefabs;
    };

    ViewPrefab _viewPrefab;
    float jumpTweenTime = 1;
    // Set by the chat: a cell asked to be dropped / the server refused a cell's action for lack of rights.
    std::function<void(std::int64_t)> onDismiss;
    std::function<void(std::int64_t)> onPermissionNotAllowed;

    void InjectServices(Platform::DI::DiContainer& container, Services::IAccountService& accountService,
                        Services::IMessagingService& messagingService);

    // None: an empty list. Keeping the position keeps the rows in view where they are.
    void Reload(const std::vector<GroupEventServiceOutput>* data, bool keepScrollPosition);
    bool IsReachedLastView() const;
    void JumpToButtom();
    void UpdateViewDateTimes();
    float scrollPosition() const;
    void scrollPosition(float value);
    float scrollSize() const;
    const std::vector<GroupEventServiceOutput>& data() const { return _data; }
    // The template an event is drawn with; empty for a kind without one.
    Platform::UI::Template Get(const GroupEventServiceOutput& event) const;
    // The height of the event's cell as last measured (0 when not measured).
    float HeightOf(const GroupEventServiceOutput& event) const;

    int GetNumberOfCells(Platform::UI::Scroller& scroller) override;
    float GetCellViewSize(Platform::UI::Scroller& scroller, int dataIndex) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex,
                                                int cellIndex) override;

    Platform::UI::Scroller* scroller() const { return _scroller.Get(); }
    // The list filling `parent`, with the chat's templates.
    static GroupChatScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // A laid-out copy of a template, kept hidden, that measures texts and reads heights.
    struct Probe {
        Platform::Engine::Weak<Platform::Engine::GameObject> root;
        Platform::Engine::Weak<Platform::UI::Text> text;
        float minHeight = 0;
        float textHeight = 0;
        float textWidth = 0;
    };
    const Probe* ProbeOf(const Platform::UI::Template& view, bool measuresText);
    void Calculate(const GroupEventServiceOutput& event);
    float MeasuredHeight(const Probe& probe, const std::optional<std::string>& text) const;
    bool IsOwn(const GroupEventServiceOutput& event) const;
    bool IsSticker(const GroupEventServiceOutput& event) const;

    Platform::Engine::Weak<Platform::UI::Scroller> _scroller;
    std::vector<GroupEventServiceOutput> _data;
    std::map<std::int64_t, float> _dynamicHeights;
    std::map<Domain::Enums::GroupEventType, float> _staticHeights;
    std::map<const void*, Probe> probes_;
    std::map<Domain::Enums::GroupEventType, Platform::UI::Template> _singleViewPrefabTable;
    EventViews::GroupEventParts parts_;
    Services::IAccountService* _accountService = nullptr;
    Services::IMessagingService* _messagingService = nullptr;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Group::Chat::Scroller
