#pragma once

// The group search panel: a name field, a submit button and the advanced
// filters over a recycled list of groups. A player without a group is shown
// random groups when he opens the panel or submits an empty name with untouched
// filters; otherwise the name and the filters are searched. A
// tapped result loads the group's details and opens its profile page over the
// panel's parent page. It lives on the browse page and, a second copy, on the
// player's group page.
//
//   search->SetParentPage(browsePage);
//   search->OnActivate();        // empties the field and the list, loads random groups without a group
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Page/IPage.h"
#include "Domain/Enums/Province.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Groups/GroupServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class InputField;
}  // namespace Palquin::Platform::UI
namespace Palquin::Services {
class IGroupService;
}
namespace Palquin::Presentation::ServiceRunners {
class ServiceRunner;
}
namespace Palquin::Presentation::GroupViews {
class GroupInfoView;
}

namespace Palquin::Presentation::HomePage::Groups::Browse::Search {

namespace Profile {
class GroupProfileUI;
}
class AdvancedGroupSearchUI;
class GroupItemView;

class SearchGroupScrollController : public Platform::Engine::Component, public Platform::UI::IScrollerDelegate {
public:
    Platform::UI::Template cellTemplate;
    Platform::Engine::Event<const Services::Models::Groups::GroupServiceOutput&> onClick;

    void InjectServices(Platform::DI::DiContainer& container, Services::IGroupService& groupService);

    void Reload(const std::optional<std::vector<Services::Models::Groups::GroupServiceOutput>>& data);
    void RemoveItem(std::int64_t groupId);
    const std::vector<Services::Models::Groups::GroupServiceOutput>& data() const { return data_; }

    int GetNumberOfCells(Platform::UI::Scroller& scroller) override;
    float GetCellViewSize(Platform::UI::Scroller& scroller, int dataIndex) override;
    Platform::UI::ScrollerCellView* GetCellView(Platform::UI::Scroller& scroller, int dataIndex,
                                                int cellIndex) override;
    Platform::UI::Scroller* scroller();

    static SearchGroupScrollController* Build(Platform::Engine::GameObject* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CellViewSelected(GroupItemView* view);

    std::vector<Services::Models::Groups::GroupServiceOutput> data_;
    float cellSize_ = 0;
    Platform::Engine::Weak<Platform::UI::Scroller> scroller_;
    Platform::DI::PartInjector<GroupViews::GroupInfoView> parts_;  // the cells' widgets
    Services::IGroupService* _groupService = nullptr;
    std::vector<Platform::Engine::Subscription> clicks_;
};

class SearchGroupUI : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::InputField> groupNameInputField;
    Platform::Engine::Weak<Platform::UI::Button> submitButton, advancedSearchButton;
    Platform::Engine::Weak<AdvancedGroupSearchUI> advancedSearchUI;
    Platform::Engine::Weak<SearchGroupScrollController> scrollController;
    Platform::Engine::Weak<Platform::Engine::GameObject> zeroResult;
    // The profile a result opens, built after the panel (it lies in front) and passed
    // through Link before the panel starts.
    struct Links {
        Platform::Engine::Weak<Profile::GroupProfileUI> groupProfileUI{};
    };
    void Link(Links links) { links_ = std::move(links); }
    const Links& links() const { return links_; }
    // (opened): a result's profile opened (true) or closed (false).
    Platform::Engine::Event<bool> onGroupProfile;

    void InjectServices(ServiceRunners::ServiceRunner& serviceRunner, Services::IGroupService& groupService,
                        Platform::DI::DiContainer& container);

    void SetParentPage(Core::Page::IPage* parent) { parent_ = parent; }
    void OnActivate();
    void DisplayNameInputField_OnSubmit();
    void Search(const std::optional<std::string>& title, std::optional<std::int32_t> minMemberCount,
                std::optional<std::int32_t> maxMemberCount, std::optional<std::int32_t> minScore,
                std::optional<std::int32_t> maxScore, std::optional<Domain::Enums::Province> province,
                bool availableGroupsOnly);
    void GetRandomGroups();
    void GetGroupDetails(const Services::Models::Groups::GroupServiceOutput& group);
    void PopulateUserListView(const std::optional<std::vector<Services::Models::Groups::GroupServiceOutput>>& groups);
    void Show();
    void Hide();

    // The panel filling `parent`.
    static SearchGroupUI* Build(Platform::Engine::GameObject* parent);

protected:
    void Start() override;

private:
    Links links_;
    Core::Page::IPage* parent_ = nullptr;
    ServiceRunners::ServiceRunner* _serviceRunner = nullptr;
    Services::IGroupService* _groupService = nullptr;
    void Search(const Services::Models::Groups::SearchGroupServiceInput& input);

    Platform::Engine::Subscription submit_, advanced_, resultClick_, profileClosed_, groupMissing_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
