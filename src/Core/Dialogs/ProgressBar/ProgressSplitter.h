#pragma once

// Splits one overall progress (0 to 1) into consecutive segments of steps: the
// start-up screen's loading bar. Segment i runs from the end of segment i-1 (0
// for the first) to its own `endPercent`; segments advance independently.
//
//   ProgressSplitter s;
//   s.segments = {{0.2f, 3}, {0.6f, 4}, {1.0f, 1}};
//   s.onProgress = [&](float p) { bar->SetAmount(p); };
//   s.NextStep(1);                      // reports 0.3
//
// A segment index outside `segments` throws std::out_of_range; a step without
// `onProgress` throws std::logic_error. Main thread only.

#include <functional>
#include <vector>

namespace Palquin::Core::Dialogs::ProgressBar {

struct ProgressSegment {
    float endPercent = 0;
    int steps = 1;
    int currentStep = 0;

    void NextStep();
    float CalculateProgress() const;
    void Reset() { currentStep = 0; }
};

class ProgressSplitter {
public:
    std::function<void(float)> onProgress;
    std::vector<ProgressSegment> segments;

    void NextStep(int segmentIndex);
    // One step on the segment, but reports the segment's share `normalizedPercent` (0..1).
    void SetProgressManually(int segmentIndex, float normalizedPercent);
    float CalculateStartPercent(int segmentIndex) const;

private:
    ProgressSegment& At(int segmentIndex);
    void Report(float value) const;
};

}  // namespace Palquin::Core::Dialogs::ProgressBar
