#include "Services/Models/Groups/GroupDataServiceOutput.h"

#include <utility>

namespace Palquin::Services::Models::Groups {

namespace {

template <typename T>
void Store(T& field, T value, Platform::Engine::Event<T, T>& changed) {
    if (field == value) return;
    T old = std::exchange(field, std::move(value));
    changed.Raise(old, field);
}

}  // namespace

void GroupDataServiceOutput::badge(std::int32_t value) { Store(_badge, value, badgeChanged); }
void GroupDataServiceOutput::memberCount(std::int32_t value) { Store(_memberCount, value, memberCountChanged); }
void GroupDataServiceOutput::onlineMemberCount(std::int32_t value) {
    Store(_onlineMemberCount, value, onlineMemberCountChanged);
}
void GroupDataServiceOutput::title(OptionalText value) { Store(_title, std::move(value), titleChanged); }

void GroupDataServiceOutput::members(MemberList value) {
    if (value == _members) return;
    MemberList old = std::exchange(_members, std::move(value));
    memberCount(_members ? static_cast<std::int32_t>(_members->size()) : 0);
    membersChanged.Raise(old, _members);
}

GroupDetailsMemberServiceOutput* GroupDataServiceOutput::GetMember(std::int64_t memberId) const {
    if (!_members) return nullptr;
    for (auto& member : *_members)
        if (member.id == memberId) return &member;
    return nullptr;
}

}  // namespace Palquin::Services::Models::Groups
