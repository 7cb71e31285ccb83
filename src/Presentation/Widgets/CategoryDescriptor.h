#pragma once

// The app's table of category titles. It exists from build time and the
// composition root registers that very object; lookups match a category's
// unique name exactly (letter case counts).
//
//   const auto& detail = descriptor.Get(round.category);   // empty when none matches
//
// Immutable once built; any thread may read it.

#include <optional>
#include <string>
#include <vector>

#include "Domain/Enums/Category.h"

namespace Palquin::Presentation::Widgets {

class CategoryDescriptor {
public:
    struct Detail {
        std::optional<std::string> title;
        std::optional<std::string> uniqueName;
    };
    std::vector<Detail> details;

    // The first detail of the key's unique name; an empty detail (no texts) when none matches.
    Detail Get(const Domain::Enums::Category& key) const;

    // The categories the app is built with.
    static CategoryDescriptor Packaged();
};

}  // namespace Palquin::Presentation::Widgets
