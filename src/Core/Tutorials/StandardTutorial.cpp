#include "Core/Tutorials/StandardTutorial.h"

#include "Core/Utils/RectLayoutUtils.h"

namespace Palquin::Core::Tutorials {

std::vector<Platform::Engine::GameObject*> StandardTutorial::Targets() const {
    std::vector<Platform::Engine::GameObject*> out;
    for (const auto& t : transparentTargets) {
        if (auto* o = t.Get()) out.push_back(o);
    }
    return out;
}

void StandardTutorial::OnRun() {
    Tutorial::OnRun();
    if (!dim.enabled) return;
    dim.SetTransparentObjects(Targets());
    dim.Open(*this, [this] { OnDimOpen(); }, [this] { OnDimClose(); });
}

void StandardTutorial::OnComplete() {
    if (dim.enabled) dim.Close();
    Tutorial::OnComplete();
}

bool StandardTutorial::QueryComplete() { return !dim.enabled || dim.status() == DimStatus::Dimmed; }

void StandardTutorial::ChangeTransparentTargets(const std::vector<Platform::Engine::GameObject*>& targets) {
    transparentTargets.assign(targets.begin(), targets.end());
    dim.ChangeTransparenObjecs(targets);
}

void StandardTutorial::TransformToLocalSpace(Platform::Engine::GameObject& target,
                                             Platform::Engine::GameObject& element, Platform::Engine::Vector2 pivot) {
    Utils::RectLayoutUtils::AlignWithTarget(element.rectTransform(), target.rectTransform(), pivot);
}

}  // namespace Palquin::Core::Tutorials
