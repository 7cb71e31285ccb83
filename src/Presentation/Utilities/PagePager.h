#pragma once

// The page carousel: a horizontal scroll view with one page per game table,
// snapped to one page at a time by a tween, with pages off centre shrunk.
//
//   auto* pager = scroll->AddComponent<PagePager>(pageTemplate);
//   pager->InitializePages(tables, [this] { NewRankedMatch(); });
//   pager->SetPage(3);   // 0.9 s from page 0 with the defaults; OnPageChanged(3)
//
// Page indices are clamped to the pages (an empty carousel sits at -1). A new
// snap kills the running one; the page-scale tweens of an earlier snap run on.
// Main thread only.

#include <functional>
#include <optional>
#include <vector>

#include "Platform/Animation/Ease.h"
#include "Platform/Engine/Component.h"
#include "Platform/Engine/Event.h"
#include "Platform/UI/Template.h"
#include "Services/Models/Games/TableServiceOutput.h"

namespace Palquin::Platform::UI {
class Button;
class ScrollRect;
}  // namespace Palquin::Platform::UI

namespace Palquin::Presentation::Utilities {

class PagePager : public Platform::Engine::Component {
public:
    using Table = Services::Models::Games::TableServiceOutput;

    PagePager() = default;
    explicit PagePager(Platform::UI::Template pageItemTemplate) : _pageItemTemplate(std::move(pageItemTemplate)) {}

    float _baseSnapDuration = 0.3f;
    float _minSnapDuration = 0.15f;
    Platform::Animation::Easing _snapEase = Platform::Animation::Ease::InOutSine;
    bool _enableScale = true;
    float _minScale = 0.6f;
    float _maxScale = 1;
    Platform::UI::Template _pageItemTemplate;
    Platform::Engine::Event<int> OnPageChanged;

    int currentPageIndex() const { return currentPageIndex_; }
    int panelCount() const { return panelCount_; }
    Platform::UI::ScrollRect* scrollView() const { return _scrollView; }
    Platform::Engine::GameObject* content() const { return _content; }

    void InitializePages(const std::vector<Table>& dataList, std::function<void()> action);
    void SetPage(int newIndex);
    void NextPage() { SetPage(currentPageIndex_ + 1); }
    void PrevPage() { SetPage(currentPageIndex_ - 1); }
    std::optional<Table> GetPageData(int index) const;
    // Snaps to the page, then its new-game button; std::out_of_range for an index outside the pages.
    Platform::UI::Button* GetButtonAtIndex(int index);
    Platform::UI::Button* GetLastButton();
    void UpdatePanelScales();

    // Length of a snap from `from` to `to`.
    float SnapDuration(int from, int to) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int currentPageIndex_ = 0;
    int panelCount_ = 0;
    Platform::UI::ScrollRect* _scrollView = nullptr;
    Platform::Engine::GameObject* _content = nullptr;
    std::vector<Table> _tablesData;
};

}  // namespace Palquin::Presentation::Utilities
