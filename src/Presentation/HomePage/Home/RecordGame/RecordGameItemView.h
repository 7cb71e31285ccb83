#pragma once

// One category row of the record game's category page: its name, a start
// button (a new game) and a ranking button (the category's league). The
// buttons raise `onClick` / `onClickRanking` with the row's category.
//
//   row->SetData(category);
//
// Main thread only.

#include <functional>

#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Presentation/Utilities/ButtonCellView.h"
#include "Services/Models/RecordGame/RecordGameServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Category = Services::Models::RecordGame::GetCategoriesServiceOutput;

class RecordGameItemView : public Utilities::ButtonCellView<Category> {
public:
    Platform::UI::Text* nameText = nullptr;
    Platform::UI::Button* rankingButton = nullptr;
    Platform::UI::Button* startGameButton = nullptr;
    Platform::Engine::GameObject* isSpecialImage = nullptr;
    std::function<void(const Category&)> onClick;
    std::function<void(const Category&)> onClickRanking;

    bool isSpecial() const { return isSpecial_; }
    void isSpecial(bool value);

    void RegisterOnClick() override;
    void SetData(Category category) override;

    // The row template ("RecordGameItemView"), 122 high.
    static Platform::UI::Template MakeTemplate();

private:
    bool isSpecial_ = false;
    Platform::Engine::Subscription start_;
    Platform::Engine::Subscription ranking_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
