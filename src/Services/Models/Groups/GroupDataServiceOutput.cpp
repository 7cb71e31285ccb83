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

void GroupDataServiceOutput::badge(std::int32_t value) { Store(badge_, value, badgeChanged); }
void GroupDataServiceOutput::memberCount(std::int32_t value) { Store(memberCount_, value, memberCountChanged); }
void GroupDataServiceOutput::onlineMemberCount(std::int32_t value) {
    Store(onlineMemberCount_, value, onlineMemberCountChanged);
}
void GroupDataServiceOutput::title(OptionalText value) { Store(_title, std::move(value), titleChanged); }

void GroupDataServiceOutput::members(MemberList value) {
    if (value == members_) return;
    MemberList old = std::exchange(members_, std::move(value));
    memberCount(members_ ? static_cast<std::int32_t>(members_->size()) : 0);
    membersChanged.Raise(old, members_);
}

GroupDetailsMemberServiceOutput* GroupDataServiceOutput::GetMember(std::int64_t memberId) const {
    if (!members_) return nullptr;
    for (auto& member : *members_)
        if (member.id == memberId) return &member;
    return nullptr;
}

}  // namespace Palquin::Services::Models::Groups
