#pragma once

// Hides the items of a scroll view that lie outside the view. On the first
// scroll it freezes the content's layout (so items keep their places) and from
// then on shows exactly the items within half the view (plus one item's size)
// of the view's origin. Only the children present at Init are tracked.
//
//   auto* occlusion = scroll->AddComponent<ScrollViewOcclusion>(/*InitByUser=*/true);
//   FillContent(); occlusion->Init();
//
// Main thread only.

#include <vector>

#include "Platform/Engine/Component.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Object.h"
#include "Platform/Engine/RectTransform.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Geometry.h"

namespace Palquin::Platform::UI {
class ContentSizeFitter;
class GridLayoutGroup;
class HorizontalLayoutGroup;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace Palquin::Platform::UI

namespace Palquin::Core::Views {

class ScrollViewOcclusion : public Platform::Engine::Component {
public:
    ScrollViewOcclusion() = default;
    explicit ScrollViewOcclusion(bool initByUser) : InitByUser(initByUser) {}

    bool InitByUser = false;
    bool hasDisabledGridComponents = false;
    // The content's children at Init; a destroyed one reads null and is skipped.
    std::vector<Platform::Engine::Weak<Platform::Engine::GameObject>> items;

    void Init();
    void DisableGridComponents();
    void OnScroll(Platform::UI::Vector2 position);

protected:
    void Awake() override;

private:
    Platform::UI::ScrollRect* _scrollView = nullptr;
    Platform::UI::ContentSizeFitter* _contentSizer = nullptr;
    Platform::UI::VerticalLayoutGroup* _verticalLayoutGroup = nullptr;
    Platform::UI::HorizontalLayoutGroup* _horizontalLayoutGroup = nullptr;
    Platform::UI::GridLayoutGroup* _gridLayoutGroup = nullptr;
    bool _isVertical = false;
    bool _isHorizontal = false;
    float _disableMarginX = 0;
    float _disableMarginY = 0;
    Platform::Engine::Subscription scrolled_;
};

}  // namespace Palquin::Core::Views
