/*
 * Builds the badge table from the theme's tints and looks entries up by number. Get returns a
 * reference into the table, so changing groupBadges can invalidate it.
 */
#include "Presentation/GroupViews/GroupBadgeDescriptor.h"

#include <array>
#include <string>

#include "Presentation/Theme/Theme.h"

namespace Palquin::Presentation::GroupViews {

const GroupBadgeDescriptor::GroupBadge& GroupBadgeDescriptor::Get(std::int32_t id) const {
    // Static, so the reference handed out for an empty table outlives the call.
    static const GroupBadge none{};
    if (groupBadges.empty()) return none;
    if (id < 0 || static_cast<std::size_t>(id) >= groupBadges.size()) return groupBadges.front();
    return groupBadges[static_cast<std::size_t>(id)];
}

GroupBadgeDescriptor GroupBadgeDescriptor::Packaged() {
    GroupBadgeDescriptor table;
    // The tints set the table's length: one more tint adds one more badge, whose pictures are
    // looked up under the next number.
    const auto& tints = Theme::Palette::badgeTints;
    for (std::size_t i = 0; i < tints.size(); ++i) {
        const std::string path = "GroupBadges/" + std::to_string(i);
        const float side = Theme::Size::icon;
        table.groupBadges.push_back({Platform::UI::Sprite::Create(path + "/Background", {side, side}),
                                     Platform::UI::Sprite::Create(path + "/Icon", {side / 2, side / 2}), tints[i],
                                     Theme::Palette::onPrimary});
    }
    return table;
}

}  // namespace Palquin::Presentation::GroupViews
