#pragma once

// The group header widget: badge, name, total score, member count and the
// number of members online. Every element is optional, so one widget serves a
// compact list cell and a full page header; a missing element switches its
// part off and its setter does nothing.
//
//   container.Inject(*info);                       // hands the badge view its table
//   info->Set(title, badge, score, members, online);   // an online count below 0 leaves it as it was
//
// Names are shown without markup and without characters outside the basic
// plane, so a group cannot style or break the widget. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Text;
}

namespace Palquin::Presentation::GroupViews {

class GroupBadgeView;
struct GroupBadgeDescriptor;

enum class MemberCountState : std::int32_t { MemberCount = 0, MemberAndMaxMemberCount = 1, OnlineMemberAndMemberCount = 2 };

class GroupInfoView : public Platform::Engine::Component {
public:
    static constexpr std::int32_t maxMemberCount = 50;

    Platform::Engine::Weak<GroupBadgeView> badgeView;
    Platform::Engine::Weak<Platform::Engine::GameObject> displayNameContainer;
    Platform::Engine::Weak<Platform::UI::Text> displayNameText;
    Platform::Engine::Weak<Platform::Engine::GameObject> totalScoreContainer;
    Platform::Engine::Weak<Platform::UI::Text> totalScoreText;
    Platform::Engine::Weak<Platform::Engine::GameObject> memberCountContainer;
    Platform::Engine::Weak<Platform::UI::Text> memberCountText;
    Platform::Engine::Weak<Platform::UI::Text> onlineMemberCountText;
    MemberCountState memberCountState = MemberCountState::MemberCount;

    void InjectServices(const GroupBadgeDescriptor& groupBadgeDescriptor);

    const std::optional<std::string>& displayName() const { return displayName_; }
    void displayName(const std::optional<std::string>& value);
    std::int32_t totalScore() const { return totalScore_; }
    void totalScore(std::int32_t value);
    std::int32_t memberCount() const { return memberCount_; }
    void memberCount(std::int32_t value);
    std::int32_t onlineMemberCount() const { return onlineMemberCount_; }
    // Below 0 hides the online text.
    void onlineMemberCount(std::int32_t value);
    // -1 without a badge view.
    std::int32_t badge() const;
    void badge(std::int32_t value);

    bool displayNameVisibility() const;
    void displayNameVisibility(bool value);
    bool totalScoreVisibility() const;
    void totalScoreVisibility(bool value);
    bool memberCountVisibility() const;
    void memberCountVisibility(bool value);
    bool badgeVisibility() const;
    void badgeVisibility(bool value);

    void Set(const std::optional<std::string>& displayName, std::int32_t badgeId, std::int32_t totalScore,
             std::int32_t memberCount, std::int32_t onlineMemberCount);

    // The text written for a member count in a state; empty for a state outside the three.
    static std::string MemberCountText(MemberCountState state, std::int32_t count);

    // The page header (badge at the right, name over score and "online/members")
    // or a list cell (badge, name over score and "members/50"), filling `parent`.
    enum class Layout { Header, Cell };
    static GroupInfoView* Build(Platform::Engine::GameObject* parent, Layout layout);

private:
    std::optional<std::string> displayName_;
    std::int32_t totalScore_ = 0;
    std::int32_t memberCount_ = 0;
    std::int32_t onlineMemberCount_ = 0;
};

}  // namespace Palquin::Presentation::GroupViews
