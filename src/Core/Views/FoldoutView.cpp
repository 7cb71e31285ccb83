#include "Core/Views/FoldoutView.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "Platform/Engine/Application.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectGeometry.h"

namespace Palquin::Core::Views {

using Platform::Engine::RectTransform;
using Platform::UI::CanvasGroup;
namespace RectGeometry = Platform::UI::RectGeometry;

void FoldoutView::Start() {
    if (autoInitialize) Initialize();
}

void FoldoutView::Initialize() {
    _smallFadeGroup = smallView ? smallView->gameObject()->GetComponent<CanvasGroup>() : nullptr;
    _bigFadeGroup = bigView ? bigView->gameObject()->GetComponent<CanvasGroup>() : nullptr;
    if (!_smallFadeGroup) throw std::runtime_error("FoldoutView: the folded-in view needs a CanvasGroup");
    if (!_bigFadeGroup) throw std::runtime_error("FoldoutView: the folded-out view needs a CanvasGroup");
    smallView->gameObject()->SetActive(defaultFoldIn);
    bigView->gameObject()->SetActive(!defaultFoldIn);
}

void FoldoutView::FoldOut() {
    if (state_ != FoldoutState::FoldedIn) return;
    StartCoroutine(FoldOutRoutine());
}

Platform::Engine::Routine FoldoutView::FoldOutRoutine() {
    state_ = FoldoutState::FoldingOut;
    if (smallView) smallView->gameObject()->SetActive(false);
    if (bigView) bigView->gameObject()->SetActive(true);
    co_await Platform::Engine::NextFrame{};
}

RectTransform* FoldoutView::SizingView() const { return state_ == FoldoutState::FoldedIn ? smallView : bigView; }

void FoldoutView::CalculateLayoutInputHorizontal() {
    RectTransform* view = SizingView();
    const float width = view ? RectGeometry::GetSize(*view).x : 0;
    minWidth_ = preferredWidth_ = width;
    flexibleWidth_ = -1;
    Platform::Engine::Debug::Log(fmt::format("FoldoutView: {} width {}", view ? view->gameObject()->name() : "none",
                                             width));
}

void FoldoutView::CalculateLayoutInputVertical() {
    RectTransform* view = SizingView();
    const float height = view ? RectGeometry::GetSize(*view).y : 0;
    minHeight_ = preferredHeight_ = height;
    flexibleHeight_ = -1;
}

}  // namespace Palquin::Core::Views
