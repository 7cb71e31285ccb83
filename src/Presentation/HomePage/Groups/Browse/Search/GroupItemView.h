#pragma once

// The list cell of one group: badge, title, total score and member count
// (never the online count). Search results wire its tap; the rows of the
// group rankings and leagues embed it, fill it with the six-value Set and
// wire their own row's tap.
//
//   cell->Inject(parts);                  // once, with the injector its list made
//   cell->Set(result, result.id == myGroupId);
//   click_ = cell->onClick.Subscribe([](GroupItemView* c) { Open(c->dataIndex); });
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/DI/PartInjector.h"
#include "Platform/Engine/Event.h"
#include "Platform/Engine/Object.h"
#include "Platform/UI/Scroller.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Groups/GroupServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
}  // namespace Palquin::Platform::UI
namespace Palquin::Presentation::GroupViews {
class GroupInfoView;
}

namespace Palquin::Presentation::HomePage::Groups::Browse::Search {

class GroupItemView : public Platform::UI::ScrollerCellView {
public:
    Platform::Engine::Weak<GroupViews::GroupInfoView> groupInfoView;
    Platform::Engine::Weak<Platform::UI::Image> backgroundImage;
    Platform::UI::SpritePtr currentGroup;
    Platform::UI::SpritePtr defaultBackground;
    Platform::Engine::Weak<Platform::Engine::GameObject> currentGroupTag;
    Platform::Engine::Weak<Platform::UI::Button> button;
    Platform::Engine::Event<GroupItemView*> onClick;

    // What the cell's widgets are injected with.
    using Parts = Platform::DI::PartInjector<GroupViews::GroupInfoView>;
    // Injects the cell's widgets the first time only.
    void Inject(const Parts& parts);
    // The ranking and league rows' form: no tap wiring. `groupId` is not used.
    void Set(std::int64_t groupId, const std::optional<std::string>& title, std::int32_t memberCount,
             std::int32_t totalScore, std::int32_t badge, bool isCurrentGroup);
    // The search results' form: the tap raises onClick.
    void Set(const Services::Models::Groups::GroupServiceOutput& data, bool isCurrentGroup);
    bool isCurrentGroup() const;
    void isCurrentGroup(bool value);
    void RegisterOnClick();

    // The cell's template: a card row of the list's row height.
    static Platform::UI::Template MakeTemplate();
    static GroupItemView* Build(Platform::Engine::GameObject* parent);

private:
    bool injected_ = false;
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Groups::Browse::Search
