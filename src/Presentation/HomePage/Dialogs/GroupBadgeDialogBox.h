#pragma once

// The badge picker of the group editor: every badge of the badge table as a
// tappable item; a tap reports the badge number and the caller applies it and
// closes the dialog. The cancel button closes it without a choice.
//
//   auto* box = DialogBoxManager::Get<GroupBadgeDialogBox>(GroupBadgeDialogBox::templateName);
//   container.Inject(*box);                       // builds the list
//   pick_ = box->Open(-1)->onSelect.Subscribe([&](int id) { badge->Set(id); box->Close(); });
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "Core/Dialogs/DialogBox.h"
#include "Core/Views/ListViews/IItemView.h"
#include "Core/Views/ListViews/ListView.h"
#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Template.h"
#include "Presentation/GroupViews/GroupBadgeView.h"

namespace Palquin::Core::Dialogs {
class DialogBoxManager;
}
namespace Palquin::Platform::UI {
class Button;
}
namespace Palquin::Presentation::GroupViews {
struct GroupBadgeDescriptor;
}

namespace Palquin::Presentation::HomePage::Dialogs {

class GroupBadgeItemView : public GroupViews::GroupBadgeView, public Core::Views::ListViews::IItemView {
public:
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::UI::Color selectColor;

    bool selected() const { return selected_; }
    void selected(bool value);
    void RegisterOnClick(std::function<void()> onClick) override;
    void Set(std::int32_t badgeId, bool isSelected);
    using GroupBadgeView::Set;

protected:
    void Awake() override;

private:
    bool selected_ = false;
    Platform::UI::Color defaultColor_;
    Platform::Engine::Subscription click_;
};

class GroupBadgeDialogBox : public Core::Dialogs::DialogBox {
public:
    static constexpr const char* templateName = "GroupBadgeDialogBox";
    static constexpr int BTN_NONE = 0;
    static constexpr int BTN_CANCEL = 4;

    struct GroupBadgeItem {
        std::int32_t badgeId = 0;
        bool selected = false;
        bool operator==(const GroupBadgeItem&) const = default;
    };

    Platform::Engine::Weak<Platform::UI::Button> cancelButton;
    Platform::UI::Template itemTemplate;
    Platform::Engine::Weak<Platform::Engine::GameObject> groupBadgeListViewContainer;
    Platform::Engine::Event<std::int32_t> onSelect;

    void InjectServices(Platform::DI::DiContainer& container, const GroupViews::GroupBadgeDescriptor& descriptor);
    GroupBadgeDialogBox* Open(std::int32_t selectedBadgeId);
    using DialogBox::Open;
    int selectedButton() const { return selectedButton_; }
    void OnButtonClick(Platform::UI::Button* sender);
    void Escape() override;
    std::size_t badgeCount() const { return list_ ? list_->size() : 0; }
    GroupBadgeItemView* ItemView(std::int32_t badgeId) const;

    static void Register(Core::Dialogs::DialogBoxManager& manager);

protected:
    void OnCreate() override;

private:
    using List = Core::Views::ListViews::ListView<GroupBadgeItem, GroupBadgeItemView>;
    std::unique_ptr<List> list_;
    Platform::DI::PartInjector<GroupViews::GroupBadgeView> parts_;  // the items
    int selectedButton_ = BTN_NONE;
};

}  // namespace Palquin::Presentation::HomePage::Dialogs
