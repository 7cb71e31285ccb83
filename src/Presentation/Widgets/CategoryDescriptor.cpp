/*
 * Looks up category titles by scanning a small table in order.
 */
#include "Presentation/Widgets/CategoryDescriptor.h"

namespace Palquin::Presentation::Widgets {

// Returns a copy, so the caller's detail does not depend on the table's lifetime.
CategoryDescriptor::Detail CategoryDescriptor::Get(const Domain::Enums::Category& key) const {
    for (const auto& d : details)
        if (d.uniqueName == key.uniqueName) return d;
    return {};
}

CategoryDescriptor CategoryDescriptor::Packaged() {
    return {{{"تاریخ", "history"}, {"جغرافیا", "geography"}, {"علوم", "science"}, {"ورزش", "sport"}}};
}

}  // namespace Palquin::Presentation::Widgets
