#pragma once

// One group badge: the badge table's background and icon for a badge number.
//
//   container.Inject(*badgeView);   // or badgeView->InjectServices(table) for cells made outside it
//   badgeView->Set(group.badge());
//
// Without a table the number is kept and nothing is drawn. Main thread only.

#include <cstdint>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Object.h"

namespace Palquin::Platform::UI {
class Image;
}

namespace Palquin::Presentation::GroupViews {

struct GroupBadgeDescriptor;

class GroupBadgeView : public Platform::Engine::Component {
public:
    Platform::Engine::Weak<Platform::UI::Image> iconImage;
    Platform::Engine::Weak<Platform::UI::Image> backgroundImage;

    void InjectServices(const GroupBadgeDescriptor& groupBadgeDescriptor);

    std::int32_t badgeId() const { return badgeId_; }
    void badgeId(std::int32_t value);
    virtual void Set(std::int32_t badgeId) { this->badgeId(badgeId); }

    // A round badge filling `parent`.
    static GroupBadgeView* Build(Platform::Engine::GameObject* parent);

private:
    const GroupBadgeDescriptor* groupBadgeDescriptor_ = nullptr;
    std::int32_t badgeId_ = 0;
};

}  // namespace Palquin::Presentation::GroupViews
