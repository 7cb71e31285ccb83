#include "Core/Dialogs/ProgressBar/ProgressBar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Platform/UI/RectGeometry.h"

namespace Palquin::Core::Dialogs::ProgressBar {

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

float ProgressBar::TransformPositionFiller::GetAmount(Platform::Engine::GameObject& f) const {
    if (maxLocalX == minLocalX) return 0;
    const float x = Platform::UI::RectGeometry::GetLocalPosition(f.rectTransform()).x;
    return Clamp01((x - minLocalX) / (maxLocalX - minLocalX));
}

void ProgressBar::TransformPositionFiller::SetAmount(Platform::Engine::GameObject& f, float value) const {
    auto& rt = f.rectTransform();
    auto position = Platform::UI::RectGeometry::GetLocalPosition(rt);
    position.x = minLocalX + Clamp01(value) * (maxLocalX - minLocalX);
    Platform::UI::RectGeometry::SetLocalPosition(rt, position);
}

float ProgressBar::TransformRectFiller::GetAmount(Platform::Engine::GameObject& f) const {
    const auto& rt = f.rectTransform();
    return fillDirection == FillDirection::LeftToRight ? rt.anchorMax.x : 1.0f - rt.anchorMin.x;
}

void ProgressBar::TransformRectFiller::SetAmount(Platform::Engine::GameObject& f, float value) const {
    auto& rt = f.rectTransform();
    const float v = Clamp01(value);
    if (fillDirection == FillDirection::LeftToRight) rt.anchorMax.x = v;
    else rt.anchorMin.x = 1.0f - v;
}

void ProgressBar::Start() {
    if (autoInitialize && !initialized_) Initialize();
}

void ProgressBar::Initialize() {
    currentFiller_ = fillMode == FillMode::TransformPosition ? static_cast<const IFiller*>(&transformPositionFiller)
                                                             : &transformRectFiller;
    initialized_ = true;
    SetAmount(0);
}

float ProgressBar::amount() {
    if (!initialized_) Initialize();
    auto* f = fill.Get();
    return f ? currentFiller_->GetAmount(*f) : 0.0f;
}

void ProgressBar::SetAmount(float value) {
    if (!initialized_) Initialize();
    if (auto* f = fill.Get()) currentFiller_->SetAmount(*f, value);
    if (auto* label = percentText.Get()) {
        label->SetRichText(false);
        label->SetText(FormatPercent(percentFormat, value * 100.0f));
    }
}

std::string ProgressBar::FormatPercent(const std::string& format, float value) {
    // The scenes write .NET numeric formats ("{0:f0}"); {fmt} spells them "{0:.0f}".
    // That format rounds a half away from zero ("12.5" gives "13"), where {fmt}
    // rounds it to even, so the value is rounded first at the format's precision.
    std::string converted;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == ':' && i + 1 < format.size() && (format[i + 1] == 'f' || format[i + 1] == 'F')) {
            std::size_t j = i + 2;
            while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
            if (j < format.size() && format[j] == '}' && j - i - 2 <= 6) {
                const int digits = j == i + 2 ? 2 : std::stoi(format.substr(i + 2, j - i - 2));
                const double scale = std::pow(10.0, digits);
                const double rounded = std::round(static_cast<double>(value) * scale) / scale;
                // The placeholder becomes the number itself.
                const std::size_t open = converted.rfind('{');
                if (open != std::string::npos) {
                    converted.erase(open);
                    converted += fmt::format("{:.{}f}", rounded, digits);
                    i = j;
                    continue;
                }
            }
        }
        converted += format[i];
    }
    try {
        return fmt::format(fmt::runtime(converted), value);
    } catch (const fmt::format_error&) {
        return fmt::format("{:.0f}%", value);
    }
}

}  // namespace Palquin::Core::Dialogs::ProgressBar
