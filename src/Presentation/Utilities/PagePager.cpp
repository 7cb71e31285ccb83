#include "Presentation/Utilities/PagePager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Animation/TransformTweens.h"
#include "Platform/UI/WidgetTweens.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ScrollRect.h"
#include "Presentation/Utilities/PageItem.h"

namespace Palquin::Presentation::Utilities {

namespace Anim = Platform::Animation;
using Utilities::PageItem;
using Platform::Engine::GameObject;

void PagePager::Awake() {
    _scrollView = GetComponent<Platform::UI::ScrollRect>();
    _content = _scrollView ? _scrollView->content.Get() : nullptr;
    currentPageIndex_ = 0;
    panelCount_ = 0;
    _tablesData.clear();
}

void PagePager::Start() { SetPage(0); }

void PagePager::OnDestroy() {
    if (_scrollView) Anim::Tweens().Kill(_scrollView);
    OnPageChanged.RemoveAllListeners();
}

void PagePager::InitializePages(const std::vector<Table>& dataList, std::function<void()> action) {
    if (_content) {
        // Old pages leave the content now, not at the end of the frame, so page
        // indices refer to the new pages at once.
        while (_content->childCount() > 0) {
            GameObject* old = _content->GetChild(_content->childCount() - 1);
            old->SetActive(false);
            old->SetParent(nullptr);
            GameObject::Destroy(old);
        }
    }
    _tablesData = dataList;
    panelCount_ = static_cast<int>(dataList.size());
    for (const Table& table : _tablesData) {
        auto* page = _pageItemTemplate.Instantiate(_content);
        if (!page) continue;
        auto* item = page->GetComponent<PageItem>();
        if (!item) item = page->GetComponentInChildren<PageItem>(true);
        if (item) item->Setup(table, action);
    }
}

float PagePager::SnapDuration(int from, int to) const {
    return std::max(_minSnapDuration, _baseSnapDuration * static_cast<float>(std::abs(to - from)));
}

void PagePager::SetPage(int newIndex) {
    if (newIndex < 0) newIndex = 0;
    if (newIndex > panelCount_ - 1) newIndex = panelCount_ - 1;
    const int old = currentPageIndex_;
    currentPageIndex_ = newIndex;

    if (_scrollView) {
        _scrollView->StopMovement();
        _scrollView->inertia = false;
        Anim::Tweens().Kill(_scrollView);
        const float duration = SnapDuration(old, newIndex);
        const float position = panelCount_ < 2 ? 0.0f : static_cast<float>(newIndex) / static_cast<float>(panelCount_ - 1);
        Platform::Engine::Weak<PagePager> self(this);
        Platform::UI::HorizontalNormalizedPosTo(*_scrollView, position, duration).SetEase(_snapEase).OnUpdate([self] {
            if (auto* p = self.Get()) p->UpdatePanelScales();
        });
        if (_enableScale && _content) {
            for (int i = 0; i < panelCount_; ++i) {
                GameObject* page = _content->GetChild(static_cast<std::size_t>(i));
                if (!page) continue;
                Anim::ScaleTo(page->rectTransform(), i == newIndex ? _maxScale : _minScale, duration).SetEase(_snapEase);
            }
        }
    }
    OnPageChanged.Invoke(newIndex);
}

void PagePager::UpdatePanelScales() {
    const int n = panelCount_;
    if (n == 0 || !_scrollView || !_content) return;
    const float p = _scrollView->horizontalNormalizedPosition();
    for (int i = 0; i < n; ++i) {
        GameObject* page = _content->GetChild(static_cast<std::size_t>(i));
        if (!page) continue;
        const float distance = std::min(1.0f, std::abs(p * static_cast<float>(n - 1) - static_cast<float>(i)));
        const float s = _maxScale + distance * (_minScale - _maxScale);
        page->rectTransform().localScale = {s, s, s};
    }
}

std::optional<PagePager::Table> PagePager::GetPageData(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _tablesData.size()) return std::nullopt;
    return _tablesData[static_cast<std::size_t>(index)];
}

Platform::UI::Button* PagePager::GetButtonAtIndex(int index) {
    SetPage(index);
    GameObject* page = _content && index >= 0 ? _content->GetChild(static_cast<std::size_t>(index)) : nullptr;
    if (!page) throw std::out_of_range("no page at that index");
    auto* item = page->GetComponent<PageItem>();
    if (!item) item = page->GetComponentInChildren<PageItem>(true);
    return item ? item->newGameButton : nullptr;
}

Platform::UI::Button* PagePager::GetLastButton() {
    const int last = _content ? static_cast<int>(_content->childCount()) - 1 : -1;
    return GetButtonAtIndex(last);
}

}  // namespace Palquin::Presentation::Utilities
