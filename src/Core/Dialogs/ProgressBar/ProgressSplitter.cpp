#include "Core/Dialogs/ProgressBar/ProgressSplitter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Palquin::Core::Dialogs::ProgressBar {

void ProgressSegment::NextStep() { currentStep = std::clamp(currentStep + 1, 0, std::max(steps, 0)); }

float ProgressSegment::CalculateProgress() const {
    // A segment set up without steps counts as done rather than dividing by zero.
    if (steps <= 0) return 1.0f;
    return static_cast<float>(currentStep) / static_cast<float>(steps);
}

ProgressSegment& ProgressSplitter::At(int segmentIndex) {
    if (segmentIndex < 0 || static_cast<std::size_t>(segmentIndex) >= segments.size())
        throw std::out_of_range("Progress segment " + std::to_string(segmentIndex) + " does not exist.");
    return segments[static_cast<std::size_t>(segmentIndex)];
}

float ProgressSplitter::CalculateStartPercent(int segmentIndex) const {
    if (segmentIndex <= 0) return 0.0f;
    if (static_cast<std::size_t>(segmentIndex) > segments.size())
        throw std::out_of_range("Progress segment " + std::to_string(segmentIndex) + " does not exist.");
    return segments[static_cast<std::size_t>(segmentIndex) - 1].endPercent;
}

void ProgressSplitter::Report(float value) const {
    if (!onProgress) throw std::logic_error("ProgressSplitter.onProgress is not set.");
    onProgress(value);
}

void ProgressSplitter::NextStep(int segmentIndex) {
    ProgressSegment& segment = At(segmentIndex);
    const float start = CalculateStartPercent(segmentIndex);
    segment.NextStep();
    Report(start + (segment.endPercent - start) * std::clamp(segment.CalculateProgress(), 0.0f, 1.0f));
}

void ProgressSplitter::SetProgressManually(int segmentIndex, float normalizedPercent) {
    ProgressSegment& segment = At(segmentIndex);
    const float start = CalculateStartPercent(segmentIndex);
    segment.NextStep();
    Report(start + std::clamp(normalizedPercent, 0.0f, 1.0f) * (segment.endPercent - start));
}

}  // namespace Palquin::Core::Dialogs::ProgressBar
