#pragma once

// The record game's subject grid: one tile per subject, each tile's press
// forwarded to `onClick`.
//
//   pager->onClick = [this](const Subject& s) { GetRecordGames(s); };
//   pager->SetData(subjects);
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "Presentation/HomePage/Home/RecordGame/RecordGameSubjectSelectionItemView.h"
#include "Platform/Engine/GameObject.h"
#include "Presentation/Utilities/ButtonGridPager.h"

namespace Palquin::Presentation::HomePage::Home::RecordGame {

class RecordGameGridPager : public Utilities::ButtonGridPager<Subject, RecordGameSubjectSelectionItemView> {
public:
    using ButtonGridPager::ButtonGridPager;
    std::function<void(const Subject&)> onClick;

    void SetData(std::vector<Subject> subjects) {
        SetItems(std::move(subjects), [this](RecordGameSubjectSelectionItemView* tile, const Subject& subject) {
            tile->onClick = [this](const Subject& s) {
                if (onClick) onClick(s);
            };
            tile->gameObject()->SetName("Subject-" + std::to_string(static_cast<int>(subject.grade)));
            tile->SetData(subject);
        });
    }
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
