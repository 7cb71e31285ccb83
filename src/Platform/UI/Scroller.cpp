#include "Platform/UI/Scroller.h"

#include "Platform/Animation/AnimationSystem.h"
#include "Platform/Engine/GameObject.h"
#include "Platform/Engine/Time.h"
#include "Platform/UI/RectGeometry.h"

#include <algorithm>
#include <stdexcept>

namespace Palquin::Platform::UI {

namespace {
bool SameRange(const ListWindow::Range& a, const ListWindow::Range& b) { return a.first == b.first && a.last == b.last; }
}  // namespace

void Scroller::Awake() {
    auto* sr = GetComponent<ScrollRect>();
    if (!sr) sr = gameObject()->AddComponent<ScrollRect>();
    scrollRect_ = sr;
    if (!sr->content.Get()) sr->content = Engine::GameObject::Create("Container", gameObject());
    container_ = sr->content;
    scrollRectMoved_ = sr->onValueChanged.AddListener([this](Vector2) { OnScrollRectMoved(); });
    ConfigureContent();
    if (pendingReload_) {
        const float factor = *pendingReload_;
        pendingReload_.reset();
        ReloadData(factor);
    }
}

void Scroller::OnDestroy() {
    scrollerScrolled.Clear();
    cellViewInstantiated.Clear();
    tween_.Kill();
}

void Scroller::ConfigureContent() {
    auto* c = container_.Get();
    auto* sr = scrollRect_.Get();
    if (!c || !sr) return;
    bool vertical = scrollDirection == ScrollDirection::Vertical;
    sr->vertical = vertical;
    sr->horizontal = !vertical;
    auto& rt = c->rectTransform();
    if (vertical) {
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {0, window_.ContentSize()};
        rt.anchoredPosition.x = 0;
    } else {
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0, 1};
        rt.pivot = {0, 0.5f};
        rt.sizeDelta = {window_.ContentSize(), 0};
        rt.anchoredPosition.y = 0;
    }
}

float Scroller::viewportSize() const {
    Vector2 size = RectGeometry::GetSize(rectTransform());
    return scrollDirection == ScrollDirection::Vertical ? size.y : size.x;
}

float Scroller::scrollSize() const { return window_.ScrollSize(viewportSize()); }

float Scroller::scrollPosition() const {
    auto* c = container_.Get();
    if (!c) return 0;
    const auto& p = c->rectTransform().anchoredPosition;
    return scrollDirection == ScrollDirection::Vertical ? p.y : -p.x;
}

float Scroller::normalizedScrollPosition() const {
    float size = scrollSize();
    return size > 0 ? std::clamp(scrollPosition() / size, 0.0f, 1.0f) : 0.0f;
}

float Scroller::GetScrollPositionForDataIndex(int dataIndex, bool before) const {
    if (dataIndex < 0 || dataIndex >= window_.count()) return 0;
    return window_.CellStart(dataIndex) + (before ? 0.0f : window_.CellSize(dataIndex));
}

void Scroller::SetScrollPosition(float position) {
    tween_.Kill();
    if (auto* sr = scrollRect_.Get()) sr->StopMovement();
    ApplyPosition(position);
}

void Scroller::ApplyPosition(float position) {
    auto* c = container_.Get();
    if (!c) return;
    position = window_.ClampPosition(position, viewportSize());
    auto& p = c->rectTransform().anchoredPosition;
    if (scrollDirection == ScrollDirection::Vertical) {
        p.y = position;
    } else {
        p.x = -position;
    }
    UpdateWindow(false);
    scrollerScrolled.Raise(this, normalizedScrollPosition(), position);
}

void Scroller::OnScrollRectMoved() {
    if (updating_) return;
    if (auto* sr = scrollRect_.Get(); sr && sr->isDragging()) tween_.Kill();
    // The scroll rect moved the content (a drag, a flick, a normalised position).
    ApplyPosition(scrollPosition());
}

ListWindow::Range Scroller::WantedRange() const {
    auto r = window_.VisibleRange(scrollPosition(), viewportSize());
    // One spare after the view, so the next row is ready before it shows.
    if (!r.empty() && r.last + 1 < window_.count()) ++r.last;
    return r;
}

void Scroller::ReloadData(float scrollPositionFactor) {
    if (updating_ || !container_.Get()) {
        // Asked by the delegate while it hands out cells: done right after. Asked
        // before the list first woke (its content is made then): done on waking.
        pendingReload_ = scrollPositionFactor;
        return;
    }
    tween_.Kill();
    if (auto* sr = scrollRect_.Get()) sr->StopMovement();
    int count = delegate_ ? std::max(0, delegate_->GetNumberOfCells(*this)) : 0;
    bool vertical = scrollDirection == ScrollDirection::Vertical;
    window_.Build(
        count, [&](int i) { return delegate_->GetCellViewSize(*this, i); }, spacing,
        vertical ? padding.top : padding.left, vertical ? padding.bottom : padding.right);
    ConfigureContent();
    float factor = std::isfinite(scrollPositionFactor) ? std::clamp(scrollPositionFactor, 0.0f, 1.0f) : 0.0f;
    if (auto* c = container_.Get()) {
        float position = factor * scrollSize();
        auto& p = c->rectTransform().anchoredPosition;
        if (vertical) {
            p.y = position;
        } else {
            p.x = -position;
        }
    }
    UpdateWindow(true);
    ApplyPosition(scrollPosition());
}

void Scroller::RefreshActiveCellViews() {
    for (const auto& w : std::vector<Engine::Weak<ScrollerCellView>>(active_)) {
        if (auto* c = w.Get()) c->RefreshCellView();
    }
}

ScrollerCellView* Scroller::GetCellView(const Template& cellTemplate) {
    const void* id = cellTemplate.identity();
    for (auto it = leaving_.begin(); it != leaving_.end(); ++it) {
        auto* c = it->Get();
        if (c && c->templateIdentity_ == id) {
            leaving_.erase(it);
            return c;
        }
    }
    for (auto& pool : pools_) {
        if (pool.identity != id) continue;
        while (!pool.cells.empty()) {
            auto* c = pool.cells.back().Get();
            pool.cells.pop_back();
            if (c && !c->isDestroyRequested()) return c;
        }
    }
    auto* container = container_.Get();
    Engine::GameObject* root = cellTemplate.Instantiate(container);
    if (!root) throw std::invalid_argument("Cell template \"" + cellTemplate.name() + "\" built nothing");
    auto* cell = root->GetComponent<ScrollerCellView>();
    if (!cell) cell = root->GetComponentInChildren<ScrollerCellView>(true);
    if (!cell) throw std::invalid_argument("Cell template \"" + cellTemplate.name() + "\" has no cell view");
    if (container && root->parent() != container) root->SetParent(container);
    cell->cellIdentifier = cellTemplate.name();
    cell->templateIdentity_ = id;
    ++created_;
    cellViewInstantiated.Raise(this, cell);
    return cell;
}

ScrollerCellView* Scroller::GetCellViewAtDataIndex(int dataIndex) const {
    for (const auto& w : active_) {
        if (auto* c = w.Get(); c && c->dataIndex == dataIndex) return c;
    }
    return nullptr;
}

std::vector<ScrollerCellView*> Scroller::activeCellViews() const {
    std::vector<ScrollerCellView*> out;
    for (const auto& w : active_) {
        if (auto* c = w.Get()) out.push_back(c);
    }
    return out;
}

void Scroller::Place(ScrollerCellView& cell, int dataIndex) {
    if (dataIndex < 0 || dataIndex >= window_.count()) return;
    auto& rt = cell.gameObject()->rectTransform();
    float start = window_.CellStart(dataIndex);
    float size = window_.CellSize(dataIndex);
    if (scrollDirection == ScrollDirection::Vertical) {
        rt.anchorMin = {0, 1};
        rt.anchorMax = {1, 1};
        rt.pivot = {0.5f, 1};
        rt.sizeDelta = {0, size};
        rt.anchoredPosition = {0, -start};
    } else {
        rt.anchorMin = {0, 0};
        rt.anchorMax = {0, 1};
        rt.pivot = {0, 0.5f};
        rt.sizeDelta = {size, 0};
        rt.anchoredPosition = {start, 0};
    }
}

void Scroller::UpdateWindow(bool force) {
    if (updating_) return;  // a delegate moving the list while it hands out cells
    auto wanted = WantedRange();
    if (!force && SameRange(wanted, shown_)) return;
    updating_ = true;
    leaving_.clear();
    std::vector<Engine::Weak<ScrollerCellView>> kept;
    for (const auto& w : active_) {
        auto* c = w.Get();
        if (!c) continue;
        bool inside = !wanted.empty() && c->dataIndex >= wanted.first && c->dataIndex <= wanted.last;
        if (force || !inside) {
            leaving_.push_back(w);
        } else {
            kept.push_back(w);
        }
    }
    std::vector<Engine::Weak<ScrollerCellView>> next;
    next.reserve(static_cast<std::size_t>(wanted.count()));
    std::size_t k = 0;
    try {
        if (delegate_ && !wanted.empty()) {
            for (int i = wanted.first; i <= wanted.last; ++i) {
                if (k < kept.size() && kept[k].Get() && kept[k].Get()->dataIndex == i) {
                    next.push_back(kept[k++]);
                    continue;
                }
                ScrollerCellView* cell = delegate_->GetCellView(*this, i, i);
                if (!cell) continue;
                // A cell handed out twice in one pass keeps only its last row.
                next.erase(std::remove_if(next.begin(), next.end(), [&](const auto& w) { return w.Get() == cell; }), next.end());
                cell->dataIndex = i;
                cell->cellIndex = i;
                cell->active = true;
                Place(*cell, i);
                if (!cell->gameObject()->activeSelf()) cell->gameObject()->SetActive(true);
                next.push_back(cell);
            }
        }
    } catch (...) {
        // A failing delegate leaves the list consistent: what was handed out
        // so far and the cells kept stay shown, the rest is recycled, and the
        // next move asks again.
        for (; k < kept.size(); ++k) next.push_back(kept[k]);
        Recycle(leaving_);
        active_ = std::move(next);
        shown_ = {};
        updating_ = false;
        pendingReload_.reset();
        throw;
    }
    // Cells that left and were not handed out again wait in their pools, hidden.
    Recycle(leaving_);
    active_ = std::move(next);
    // Children in row order, so the tree reads top to bottom.
    std::size_t index = 0;
    for (const auto& w : active_) {
        auto* c = w.Get();
        if (!c) continue;
        auto& rt = c->gameObject()->rectTransform();
        if (rt.GetSiblingIndex() != index) rt.SetSiblingIndex(index);
        ++index;
    }
    shown_ = wanted;
    updating_ = false;
    if (pendingReload_) {
        float factor = *pendingReload_;
        pendingReload_.reset();
        ReloadData(factor);
    }
}

void Scroller::Recycle(std::vector<Engine::Weak<ScrollerCellView>>& leaving) {
    for (const auto& w : leaving) {
        auto* c = w.Get();
        if (!c) continue;
        c->active = false;
        c->dataIndex = -1;
        c->cellIndex = -1;
        if (c->gameObject()->activeSelf()) c->gameObject()->SetActive(false);
        auto pool = std::find_if(pools_.begin(), pools_.end(), [&](const Pool& p) { return p.identity == c->templateIdentity_; });
        if (pool == pools_.end()) {
            pools_.push_back({c->templateIdentity_, c->cellIdentifier, {}});
            pool = pools_.end() - 1;
        }
        pool->cells.push_back(w);
    }
    leaving.clear();
}

void Scroller::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing,
                               std::optional<Animation::Easing> tween, float tweenTime,
                               std::function<void()> onComplete) {
    float target = window_.JumpPosition(dataIndex, scrollerOffset, cellOffset, useSpacing, viewportSize());
    if (!tween || !(tweenTime > 0)) {
        SetScrollPosition(target);
        if (onComplete) onComplete();
        return;
    }
    if (auto* sr = scrollRect_.Get()) sr->StopMovement();
    tween_.Kill();
    tween_ = Animation::Tweens()
                 .FromTo<float>(*this, [](Scroller& s, const float& p) { s.ApplyPosition(p); }, scrollPosition(),
                                target, tweenTime)
                 .SetEase(*tween)
                 .SetUpdate(/*ignoreTimeScale=*/true)
                 .OnComplete(std::move(onComplete));
}

void Scroller::Update() {
    // A list resized by its layout shows as many rows as now fit.
    if (float vp = viewportSize(); vp != lastViewport_) {
        lastViewport_ = vp;
        if (!isTweening()) ApplyPosition(scrollPosition());
    }
}

}  // namespace Palquin::Platform::UI
