#pragma once

// One group in full: header, joining state, the minimum level and score to
// join, province, unique id, description, wins and the member list. By the
// player's relation to the group it offers joining (an open group), a
// joining request (a group that takes requests), or leaving (his own group).
// A member tap opens the member dialog in the player's own group and the user
// card otherwise.
//
//   profile->Open(parentPage, details);           // details fetched by the caller
//   joined_ = profile->onJoinedGroup.Subscribe([&] { tab->JoinCurrentGroup(); });
//
// The server decides eligibility; its refusals are shown with fixed texts and
// reload the group. The report question is not offered: no operation sends a
// group report. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/Page.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Infrastructure/ServiceResponse.h"
#include "Services/Models/Groups/GroupServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IAccountService;
class IGroupService;
}  // namespace Palquin::Services
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::Applications {
class IApplicationService;
}
namespace Palquin::Presentation::Avatars {
class UserInfoView;
}
namespace Palquin::Presentation::GroupViews {
class GroupInfoView;
}

namespace Palquin::Presentation::HomePage::Groups::Browse::Editor {
class GroupEditorUI;
}
namespace Palquin::Presentation::HomePage::Dialogs {
class GroupMemberDialogBox;
class UserDialogBox;
}  // namespace Palquin::Presentation::HomePage::Dialogs

namespace Palquin::Presentation::HomePage::Groups::Browse::Search::Profile {

using Services::Models::Groups::GroupDetailsMemberServiceOutput;
using Services::Models::Groups::GroupDetailsServiceOutput;

enum class GroupProfileViewMode : std::int32_t { ViewOnly = 0, ViewAndJoin = 1, Edit = 2 };

// The buttons a profile shows, by the view mode, the group's joining state and the player's role.
struct ProfileButtons {
    bool join = false;
    bool requestJoin = false;
    bool leave = false;
    bool edit = false;
    bool operator==(const ProfileButtons&) const = default;
};
ProfileButtons ButtonsFor(GroupProfileViewMode mode, Domain::Enums::GroupJoiningState joiningState,
                          std::optional<Domain::Enums::GroupRole> playerRole);

class GroupMemeberItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::Engine::Weak<Avatars::UserInfoView> userInfoView;
    Platform::Engine::Weak<Platform::UI::Text> donateText, groupRoleText, rankText;
    Platform::Engine::Weak<Platform::UI::Image> rankImage, background;
    Platform::UI::SpritePtr firstRankSprite, secondRankSprite, thirdRankSprite, currentUserTagSprite,
        defaultBackgroundSprite;
    Platform::Engine::Weak<Platform::Engine::GameObject> currentUserTag;
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Event<GroupMemeberItemView*> onClick;
    GroupDetailsMemberServiceOutput data;

    // What a row and its avatar are injected with.
    using Parts = Platform::DI::PartInjector<GroupMemeberItemView, Avatars::UserInfoView>;

    void InjectServices(Services::IAccountService& accountService);
    // Injects the row and its avatar the first time only.
    void Inject(const Parts& parts);
    void Set(const GroupDetailsMemberServiceOutput& member);
    void RefreshCellView() override { Set(data); }
    bool isCurrentUser() const;
    void isCurrentUser(bool value);
    void RegisterOnClick();

    static Platform::UI::Template MakeTemplate();

private:
    Services::IAccountService* _accountService = nullptr;
    bool injected_ = false;
    Platform::Engine::Subscription click_;
};

class GroupProfileScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Template cellTemplate;
    Platform::Engine::Event<const GroupDetailsMemberServiceOutput&> onClick;

    void InjectServices(Platform::DI::DiContainer& container);
    // The rows are the group's own member list.
    void Reload(std::vector<GroupDetailsMemberServiceOutput>* rows);
    void RemoveItem(std::int64_t memberId);
    void UpdateItem(std::int64_t memberId);

    int GetNumberOfCells(Platform::UI::Scroller& scroller) override;
    float GetCellViewSize(Platform::UI::Scroller& scroller, int dataIndex) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex,
                                                int cellIndex) override;
    Platform::UI::Scroller* scroller();

    static GroupProfileScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<GroupDetailsMemberServiceOutput>* rows_ = nullptr;
    float cellSize_ = 0;
    Platform::Engine::Weak<Platform::UI::Scroller> scroller_;
    GroupMemeberItemView::Parts parts_;  // the rows
    std::vector<Platform::Engine::Subscription> clicks_;
};

class GroupProfileUI : public Core::Page::Page {
public:
    PALQUIN_PAGE_NAME(GroupProfileUI)
    static constexpr const char* leaderCantLeaveText =
        "تا زمانی که کاربر دیگه‌ای در گروه باشه مدیر گروه نمی‌تونه از گروه خارج بشه";

    Platform::Engine::Weak<GroupViews::GroupInfoView> groupInfoView;
    Platform::Engine::Weak<Platform::UI::Text> joiningStateText, minLevelToJoinText, minScoreToJoinText, provinceText,
        uniqueIdText, descriptionText, winsText;
    Platform::Engine::Weak<Platform::UI::Button> joinButton, requestJoinButton, leaveButton, editButton;
    // The editor page the edit button opens, built after the profile (it lies in front)
    // and passed through Link before the profile starts; none hides the button.
    struct Links {
        Platform::Engine::Weak<Editor::GroupEditorUI> groupEditorUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }
    Platform::Engine::Weak<GroupProfileScrollController> scrollController;

    Platform::Engine::Event<> onJoinedGroup;
    Platform::Engine::Event<> onYouAreInAnotherGroup;
    Platform::Engine::Event<std::int64_t> onGroupIsMissing;
    Platform::Engine::Event<> onLeftGroup;
    Platform::Engine::Event<> onGroupEdited;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IAccountService& accountService,
                        Services::IGroupService& groupService, Applications::IApplicationService& applicationService,
                        Platform::DI::DiContainer& container);

    void Open(Core::Page::IPage* parent, GroupDetailsServiceOutput details);
    GroupProfileViewMode viewMode() const;
    const GroupDetailsServiceOutput& group() const { return group_; }
    void Refresh(bool refreshMemberListView);
    void JoinGroup();
    void CheckIfRequestJoinGroup();
    void RequestJoinGroup(std::optional<std::string> message);
    void LeaveGroup();
    void UpdateGroupDetails();
    void OpenGroupMemberDialogBox(const GroupDetailsMemberServiceOutput& target);

    void OnOpen(bool initial) override;

    static GroupProfileUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;
    void OnClose() override;

private:
    Links links_;
    // The refusals a join and a joining request share; true when the response was one of them.
    bool OnJoinRefused(const Services::Infrastructure::ServiceResponse<>& response);
    void ConfirmLeave();
    void Leave();

    GroupDetailsServiceOutput group_;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IAccountService* _accountService = nullptr;
    Services::IGroupService* _groupService = nullptr;
    Applications::IApplicationService* _applicationService = nullptr;
    // The dialogs a member's row opens: his user card, or the leader's member dialog.
    Platform::DI::PartInjector<Dialogs::UserDialogBox, Dialogs::GroupMemberDialogBox> parts_;
    Platform::Engine::Subscription join_, request_, leave_, edit_, memberClick_, edited_, editRefused_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search::Profile
