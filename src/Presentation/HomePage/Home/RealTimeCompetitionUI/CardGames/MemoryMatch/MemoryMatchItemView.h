#pragma once

// One card of the memory match: its picture number, face down or up, and a
// tap event. Turning squashes the card to an edge and opens it on the other
// side. Main thread only.
//
//   card->SetValues(7, 3);                       // picture 7, position 3, face down
//   card->Rotate([] { /* face up now */ });

#include <functional>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Template.h"

namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI {

class MemoryMatchItemView : public Platform::Engine::Component {
public:
    Platform::Engine::Event<MemoryMatchItemView*> OnClick;
    Platform::UI::Image* Picture = nullptr;
    Platform::UI::Button* SelectButton = nullptr;
    Platform::UI::Image* Back = nullptr;
    Platform::UI::Image* Front = nullptr;
    Platform::UI::Color CorrectColor;
    Platform::UI::Color FalseColor;

    int Id() const { return _id; }
    void Id(int value);
    bool IsSelected = false;
    int Index = 0;

    void SetValues(int id, int index);
    void Rotate(std::function<void()> onComplete = {});
    void RotateBackwards(std::function<void()> onComplete = {});
    void False();
    void SetActive(bool value);
    bool faceUp() const { return Front && Front->gameObject()->activeSelf(); }

    static Platform::UI::Template MakeTemplate();

private:
    void Turn(bool faceUp, std::function<void()> onComplete);

    int _id = 0;
    Platform::Engine::Subscription clicked_;
};

}  // namespace Palquin::Presentation::HomePage::Home::RealTimeCompetitionUI
