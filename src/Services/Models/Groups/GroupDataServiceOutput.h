#pragma once

// The player's own group, one shared object held by the group service. Pages
// and the group hub's handler keep the same pointer, so changes made in place
// are seen by all of them; a new group replaces the object whole and raises
// nothing (subscribers stay on the object they subscribed to).
//
//   Subscription s = group->titleChanged.Subscribe([](const OptionalText& o, const OptionalText& n) { ... });
//   group->title("new");          // stores, then raises titleChanged(old, new)
//   group->events.push_back(e);   // plain list: no event
//
// Observable setters store first and raise after, only on a change. `members`
// compares by list identity (the pointer), not by content. Main thread only;
// not copyable.

#include "Core/Utils/DateTime.h"
#include "Domain/Enums/GroupEnums.h"
#include "Platform/Engine/Event.h"
#include "Services/Models/Groups/Events/GroupEvents.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Palquin::Services::Models::Groups {

using Core::Utils::DateTime;
using Domain::Enums::GroupEventType;
using Domain::Enums::GroupRole;
using OptionalText = std::optional<std::string>;

struct GroupDetailsMemberServiceOutput {
    OptionalText avatarPartIds;
    OptionalText displayName;
    std::int32_t donate = 0;
    std::int64_t id = 0;
    std::int32_t level = 0;
    std::int32_t rank = 0;
    GroupRole role = GroupRole::Leader;
    std::int32_t score = 0;
    bool operator==(const GroupDetailsMemberServiceOutput&) const = default;
};

struct GroupEventServiceOutput {
    DateTime createdDate{};
    std::shared_ptr<Events::GroupEvent> data;  // the payload's class follows `type`
    std::int64_t id = 0;  // also the id chat messages are deleted, reported, answered and donated by
    GroupEventType type = GroupEventType::RequestJoining;
};

// A list compared by identity: a new list is a new pointer. Null is no list.
using MemberList = std::shared_ptr<std::vector<GroupDetailsMemberServiceOutput>>;

class GroupDataServiceOutput {
public:
    GroupDataServiceOutput() = default;
    GroupDataServiceOutput(const GroupDataServiceOutput&) = delete;
    GroupDataServiceOutput& operator=(const GroupDataServiceOutput&) = delete;

    std::int32_t badge() const { return badge_; }
    void badge(std::int32_t value);
    std::int32_t memberCount() const { return memberCount_; }
    void memberCount(std::int32_t value);
    const MemberList& members() const { return members_; }
    // Also sets memberCount to the new list's size (0 for none), which raises first.
    void members(MemberList value);
    std::int32_t onlineMemberCount() const { return onlineMemberCount_; }
    void onlineMemberCount(std::int32_t value);
    const OptionalText& title() const { return _title; }
    // None and empty text differ.
    void title(OptionalText value);

    // The member row with that id, or null; the pointer is into `members`.
    GroupDetailsMemberServiceOutput* GetMember(std::int64_t memberId) const;

    // Ascending by event id as loaded; others append and remove without notice.
    std::vector<GroupEventServiceOutput> events;
    std::int64_t id = 0;
    std::int32_t score = 0;

    Platform::Engine::Event<std::int32_t, std::int32_t> badgeChanged;
    Platform::Engine::Event<std::int32_t, std::int32_t> memberCountChanged;
    Platform::Engine::Event<MemberList, MemberList> membersChanged;
    Platform::Engine::Event<std::int32_t, std::int32_t> onlineMemberCountChanged;
    Platform::Engine::Event<OptionalText, OptionalText> titleChanged;

private:
    std::int32_t badge_ = 0;
    std::int32_t memberCount_ = 0;
    MemberList members_;
    std::int32_t onlineMemberCount_ = 0;
    OptionalText _title;
};

using GroupPtr = std::shared_ptr<GroupDataServiceOutput>;

}  // namespace Palquin::Services::Models::Groups
