#pragma once

// One subject tile of the record game: title, description, icon and the
// subject's colour as its background (the white subject gets its own
// background picture). A press raises `onClick` with the subject.
//
//   tile->SetData(subject);
//
// Main thread only.

#include <functional>

#include "Platform/Engine/Event.h"
#include "Platform/UI/Sprite.h"
#include "Platform/UI/Template.h"
#include "Presentation/Utilities/ButtonCellView.h"
#include "Services/Models/RecordGame/RecordGameServiceModels.h"

namespace Palquin::Platform::UI {
class Button;
class Image;
class Text;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::HomePage::Home::RecordGame {

using Subject = Services::Models::RecordGame::GetSubjectsServiceOutput;

class RecordGameSubjectSelectionItemView : public Utilities::ButtonCellView<Subject> {
public:
    Platform::UI::Button* _selectSubjectButton = nullptr;
    Platform::UI::Text* _title = nullptr;
    Platform::UI::Text* _description = nullptr;
    Platform::UI::Image* _icon = nullptr;
    Platform::UI::Image* _bg = nullptr;
    Platform::UI::SpritePtr defaultBgSprite;
    Platform::UI::SpritePtr hefzSprite;
    std::function<void(const Subject&)> onClick;

    void RegisterOnClick() override;
    void SetData(Subject subject) override;

    // The tile template ("RecordGameSubjectSelectionItemView").
    static Platform::UI::Template MakeTemplate();

private:
    Platform::Engine::Subscription click_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RecordGame
