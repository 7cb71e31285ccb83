/*
 * Stands in for the group service in tests that care only about the current group being dropped.
 * SetCurrentGroupToNull notes its argument and then runs an optional hook, which lets a test place
 * the call among other events. The request methods return an empty routine and drop their
 * callback, so code that waits for an answer from this fake will not get one. The state getters
 * report no group, no role and no attempt to load, whatever was called before.
 */
#pragma once

// A group service that records SetCurrentGroupToNull and answers nothing else.

#include "Services/IGroupService.h"

#include <functional>
#include <vector>

namespace Palquin::Testing {

class FakeGroupService final : public Services::IGroupService {
public:
    // One entry per call in call order, so its size is the number of clears and an empty list
    // means none.
    std::vector<bool> clears;  // resetAttempt of each SetCurrentGroupToNull
    // May stay empty; it is tested before it is called.
    std::function<void()> onClear;

    bool attemptedGroupData() const override { return false; }
    // Returns a reference, so the pointer has to live in a member and not in a temporary.
    const GroupPtr& currentGroup() const override { return group_; }
    std::optional<GroupRole> currentGroupUserRole() const override { return std::nullopt; }
    // Drops the value: the getter above keeps returning nullopt even after a role is set.
    void currentGroupUserRole(std::optional<GroupRole>) override {}
    Routine ChangeGroupRole(GroupRole, std::int64_t, Callback<void>) override { return {}; }
    Routine Create(Services::Models::Groups::CreateGroupServiceInput,
                   Callback<std::optional<Services::Models::Groups::CreateGroupServiceOutput>>) override {
        return {};
    }
    Routine DeleteMessage(std::int64_t, Callback<void>) override { return {}; }
    Routine Donate(std::int64_t, GroupDonationType,
                   Callback<std::optional<Services::Models::Groups::DonateServiceOutput>>) override {
        return {};
    }
    Routine Edit(Services::Models::Groups::EditGroupServiceInput, Callback<void>) override { return {}; }
    Routine GetData(Callback<GroupPtr>) override { return {}; }
    Routine GetDetails(std::int64_t,
                       Callback<std::optional<Services::Models::Groups::GroupDetailsServiceOutput>>) override {
        return {};
    }
    Routine GetNearbyGroupsByScore(Callback<Rows<Services::Models::Groups::GroupsByScoreServiceOutput>>) override {
        return {};
    }
    Routine GetNearbyGroupsByWin(Callback<Rows<Services::Models::Groups::GroupsByScoreServiceOutput>>) override {
        return {};
    }
    Routine GetRandomGroups(Callback<Rows<Services::Models::Groups::GroupServiceOutput>>) override { return {}; }
    Routine GetTopGroupsByScore(PageIndex, Callback<Rows<Services::Models::Groups::GroupsByScoreServiceOutput>>) override {
        return {};
    }
    Routine GetTopGroupsByWin(PageIndex, Callback<Rows<Services::Models::Groups::GroupsByScoreServiceOutput>>) override {
        return {};
    }
    Routine Join(std::int64_t, Callback<GroupPtr>) override { return {}; }
    Routine Kick(std::int64_t, Callback<void>) override { return {}; }
    Routine Leave(Callback<void>) override { return {}; }
    Routine ReportMessage(std::int64_t, Callback<void>) override { return {}; }
    Routine RequestDonation(GroupDonationType,
                            Callback<std::optional<Services::Models::Groups::RequestDonationServiceOutput>>) override {
        return {};
    }
    Routine RequestJoining(std::int64_t, std::optional<std::string>, Callback<void>) override { return {}; }
    Routine Search(Services::Models::Groups::SearchGroupServiceInput,
                   Callback<Rows<Services::Models::Groups::GroupServiceOutput>>) override {
        return {};
    }
    Routine SendMessage(Services::Models::Messaging::MessageModel,
                        Callback<std::optional<Services::Models::Groups::SendMessageServiceOutput>>) override {
        return {};
    }
    void SetCurrentGroupToNull(bool resetAttempt) override {
        // Recorded before the hook runs, so a hook that looks at clears already sees this call.
        clears.push_back(resetAttempt);
        if (onClear) onClear();
    }
    Routine SetJoiningResult(bool, std::int64_t, Callback<void>) override { return {}; }

private:
    // Never assigned, so it keeps its default value through every call, SetCurrentGroupToNull
    // included.
    GroupPtr group_;
};

}  // namespace Palquin::Testing
