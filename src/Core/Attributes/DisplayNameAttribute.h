#pragma once

// Persian display names of enumeration members. An enumeration that has some lists
// them beside itself and makes the list findable by argument-dependent lookup:
//
//   enum class GroupRole : std::int32_t { Leader = 0, CoLeader = 1, Member = 2 };
//   inline constexpr Core::Attributes::DisplayNameAttribute<GroupRole> GroupRoleDisplayNames[] = {
//       {GroupRole::Leader, "مدیر"}, {GroupRole::CoLeader, "معاون"}, {GroupRole::Member, "عضو"}};
//   constexpr std::span<const Core::Attributes::DisplayNameAttribute<GroupRole>> DisplayNames(GroupRole) {
//       return GroupRoleDisplayNames;
//   }
//
//   GetDisplayName(GroupRole::CoLeader);   // "معاون"
//
// A member without an entry, a number that names no member, and an enumeration
// without a list all give nullopt.

#include <optional>
#include <span>
#include <string_view>

namespace Palquin::Core::Attributes {

template <class E>
struct DisplayNameAttribute {
    E value;
    std::string_view text;
};

template <class E>
concept HasDisplayNames = requires(E e) { DisplayNames(e); };

template <class E>
constexpr std::optional<std::string_view> GetDisplayName(E value) {
    if constexpr (HasDisplayNames<E>) {
        for (const auto& entry : DisplayNames(value))
            if (entry.value == value) return entry.text;
    }
    return std::nullopt;
}

}  // namespace Palquin::Core::Attributes

namespace Palquin::Core::Attributes {

// The spelling the screens use: DisplayNameAttributeExtentions::GetDisplayName(role).
struct DisplayNameAttributeExtentions {
    template <class E>
    static constexpr std::optional<std::string_view> GetDisplayName(E value) {
        return Attributes::GetDisplayName(value);
    }
};

}  // namespace Palquin::Core::Attributes
