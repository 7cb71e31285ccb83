#include "Presentation/HomePage/Header/ContentBelowHeader.h"

#include <algorithm>
#include <utility>

#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/RectGeometry.h"
#include "Presentation/HomePage/Header/Header.h"

namespace Palquin::Presentation::HomePage::Header {

ContentBelowHeader* ContentBelowHeader::Build(Platform::Engine::GameObject* area, Links links) {
    auto* content = area->AddComponent<ContentBelowHeader>();
    content->links_ = std::move(links);
    return content;
}

float ContentBelowHeader::TopInset() const {
    auto* h = links_.header.Get();
    if (!h || !h->gameObject()->activeInHierarchy()) return 0;
    if (h->canvasGroup && h->canvasGroup->alpha <= 0) return 0;
    // Overshooting eases pass below zero on their way out.
    return std::max(0.0f, Platform::UI::RectGeometry::GetRect(h->gameObject()->rectTransform()).height);
}

void ContentBelowHeader::Follow() {
    auto& rt = gameObject()->rectTransform();
    const float inset = TopInset();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = {0, -inset};
    rt.anchoredPosition = {0, -inset / 2};
}

}  // namespace Palquin::Presentation::HomePage::Header
