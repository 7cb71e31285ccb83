#include "Platform/UI/Canvas.h"

#include "Platform/Engine/GameObject.h"
#include "Platform/UI/CanvasGroup.h"

#include <algorithm>

namespace Palquin::Platform::UI {

namespace {
Canvas* EnabledCanvasAbove(const Engine::GameObject* object) {
    for (auto* o = object->parent(); o; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    }
    return nullptr;
}
}  // namespace

bool Canvas::isRootCanvas() const { return EnabledCanvasAbove(gameObject()) == nullptr; }

Canvas* Canvas::rootCanvas() {
    Canvas* top = this;
    for (Canvas* c = EnabledCanvasAbove(gameObject()); c; c = EnabledCanvasAbove(c->gameObject())) top = c;
    return top;
}

int Canvas::renderOrder() const {
    if (overrideSorting) return sortingOrder;
    Canvas* above = EnabledCanvasAbove(gameObject());
    return above ? above->renderOrder() : sortingOrder;
}

bool CanvasGroup::AllowsInteraction(const Engine::GameObject& object) {
    for (const Engine::GameObject* o = &object; o; o = o->parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const Engine::GameObject& object) {
    for (const Engine::GameObject* o = &object; o; o = o->parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->blocksRaycasts) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::CombinedAlpha(const Engine::GameObject& object) {
    float alpha = 1.0f;
    for (const Engine::GameObject* o = &object; o; o = o->parent()) {
        for (auto* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            if (g->ignoreParentGroups) return alpha;
        }
    }
    return alpha;
}

}  // namespace Palquin::Platform::UI
