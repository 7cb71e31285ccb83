#pragma once

// A two-state panel: the folded-in (small) view, or the folded-out (big) one,
// which also sizes the component for the layout system. Folding out is one
// way; nothing folds it back in. Main thread only.
//
//   auto* more = o->AddComponent<FoldoutView>(small, big);   // each needs a CanvasGroup
//   more->FoldOut();

#include "Platform/Engine/Component.h"
#include "Platform/Engine/RectTransform.h"
#include "Platform/UI/Layout.h"

namespace Palquin::Platform::UI {
class CanvasGroup;
class Mask;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views {

enum class FoldoutState { FoldedIn = 0, FoldingIn = 1, FoldedOut = 2, FoldingOut = 3 };

class FoldoutView : public Platform::Engine::Component, public Platform::UI::ILayoutElement {
public:
    FoldoutView() = default;
    FoldoutView(Platform::Engine::RectTransform* smallView, Platform::Engine::RectTransform* bigView)
        : bigView(bigView), smallView(smallView) {}

    bool autoInitialize = true;
    Platform::Engine::RectTransform* bigView = nullptr;
    bool defaultFoldIn = true;
    Platform::Engine::RectTransform* smallView = nullptr;
    float transitionDuration = 1;

    FoldoutState state() const { return state_; }

    // std::runtime_error when either view has no fade group.
    void Initialize();
    void FoldOut();

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    float minWidth() const override { return minWidth_; }
    float preferredWidth() const override { return preferredWidth_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }

protected:
    void Start() override;

private:
    Platform::Engine::RectTransform* SizingView() const;
    Platform::Engine::Routine FoldOutRoutine();

    Platform::UI::CanvasGroup* _bigFadeGroup = nullptr;
    [[maybe_unused]] Platform::UI::Mask* _mask = nullptr;  // a scene field the fold-out never reads
    Platform::UI::CanvasGroup* _smallFadeGroup = nullptr;
    float flexibleHeight_ = -1;
    float flexibleWidth_ = -1;
    int layoutPriority_ = 0;
    float minHeight_ = 0;
    float minWidth_ = 0;
    float preferredHeight_ = 0;
    float preferredWidth_ = 0;
    FoldoutState state_ = FoldoutState::FoldedIn;
};

}  // namespace Palquin::Core::Views
