#include "Platform/Animation/TweenCore.h"

#include "Platform/Animation/TweenManager.h"
#include "Platform/Engine/AsyncOperation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Palquin::Platform::Animation::Detail {

namespace {
// Passes shorter than a frame are skipped past this many, so a tiny duration
// with endless loops can never stall a frame.
constexpr int maxPassesPerMove = 64;
}  // namespace

TweenCore::~TweenCore() = default;

float TweenCore::TotalDuration() const {
    if (Infinite()) return std::numeric_limits<float>::infinity();
    return delay + duration * static_cast<float>(std::max(1, loops));
}

float TweenCore::Span() const {
    return delay + duration * static_cast<float>(Infinite() ? 1 : std::max(1, loops));
}

const std::string& TweenCore::Id() const {
    static const std::string none;
    return extras_ ? extras_->id : none;
}

void TweenCore::Fire(std::function<void()> Extras::*which) {
    if (!extras_ || !(extras_.get()->*which)) return;
    // A copy: the callback may replace itself or drop what it captured.
    auto fn = extras_.get()->*which;
    fn();
}

void TweenCore::MoveTo(float position, bool silent) {
    if (!active) return;
    // Most moves stay inside the current pass: no loops, start or end to handle.
    if (position > passStart && position < fastUntil && !silent && (!objectLinked || !linkObject.IsGone())) {
        fullPosition = position;
        Render(loopIndex, position - passStart, false);
        if (onUpdate && active) onUpdate();
        return;
    }
    const float total = TotalDuration();
    const float f = std::isnan(position) ? 0.0f : std::clamp(position, 0.0f, total);
    const float old = fullPosition;
    fullPosition = f;
    fastUntil = 0;
    if (!started) {
        if (silent || f < delay) return;
        started = true;
        loopIndex = 0;
        Startup();
        Fire(&Extras::onStart);
        if (!active) return;
    }
    if (LinkLost()) {
        // The target is gone: write nothing more. A nested tween just stays quiet.
        if (!parent) Kill(false);
        return;
    }

    const float d = duration;
    const double g = std::max(0.0, static_cast<double>(f) - delay);
    // Standing still counts as the direction of play, so a tween turned round
    // at its end does not complete again.
    const bool forwards = f > old || (f == old && !backwards);
    bool finished = false;
    int loop = 0;
    float local = 0;
    if (!Infinite() && f >= total && forwards) {
        loop = std::max(1, loops) - 1;
        local = d;
        finished = true;
    } else if (d > 0) {
        const double passes = std::min(g / d, static_cast<double>(std::numeric_limits<int>::max() / 2));
        loop = forwards ? static_cast<int>(std::floor(passes)) : std::max(0, static_cast<int>(std::ceil(passes)) - 1);
        local = static_cast<float>(g - static_cast<double>(loop) * d);
        local = std::clamp(local, 0.0f, d);
    }

    if (forwards) {
        if (loop - loopIndex > maxPassesPerMove) loopIndex = loop - 1;
        while (loopIndex < loop) {
            Render(loopIndex, d, silent);
            if (!active) return;
            if (!silent) {
                Fire(&Extras::onStepComplete);
                if (!active) return;
            }
            ++loopIndex;
            EnterLoop(loopIndex, true);
            if (!active) return;
        }
    } else {
        if (loopIndex - loop > maxPassesPerMove) loopIndex = loop + 1;
        while (loopIndex > loop) {
            Render(loopIndex, 0, silent);
            if (!active) return;
            --loopIndex;
            EnterLoop(loopIndex, false);
            if (!active) return;
        }
    }
    Render(loop, local, silent);
    if (!active) return;
    if (d > 0 && !linked && !finished) {
        passStart = delay + static_cast<float>(loop) * d;
        fastUntil = passStart + d;
    }
    if (!silent && onUpdate) {
        onUpdate();
        if (!active) return;
    }
    if (finished) {
        if (complete) return;
        complete = true;
        if (!parent) playing = false;
        if (!silent) {
            Fire(&Extras::onStepComplete);
            if (!active) return;
            Fire(&Extras::onComplete);
            if (!active) return;
        }
        if (complete) FinishAsync();
    } else {
        complete = false;
        if (!forwards && g <= 0 && !parent) playing = false;  // played back to its start
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (!active) return;
    if (completeFirst) {
        Complete();
        if (!active) return;
    }
    active = false;
    playing = false;
    if (auto* sequence = dynamic_cast<SequenceCore*>(this)) sequence->KillChildren();
    if (manager) manager->MarkDirty();
    if (extras_ && extras_->onKill) {
        // Moved out first: the handler may drop the last reference to what it captured.
        auto handler = std::move(extras_->onKill);
        handler();
    }
    FinishAsync();
}

void TweenCore::Complete() {
    if (!active) return;
    // An endless tween ends with its current pass.
    if (Infinite()) loops = loopIndex + 1;
    backwards = false;
    MoveTo(TotalDuration());
}

void TweenCore::Rewind(bool includeDelay) {
    if (!active) return;
    playing = false;
    complete = false;
    backwards = false;
    if (started) MoveTo(0, true);
    fullPosition = includeDelay ? 0.0f : delay;
}

void TweenCore::Restart(bool includeDelay) {
    if (!active) return;
    Rewind(includeDelay);
    playing = true;
}

void TweenCore::Goto(float position, bool andPlay) {
    if (!active) return;
    MoveTo(position);
    if (active) playing = andPlay;
}

void TweenCore::FinishAsync() {
    if (extras_ && extras_->done) extras_->done->Complete();
}

std::shared_ptr<Engine::AsyncOperation> TweenCore::WaitForCompletion() {
    auto& done = extras().done;
    if (!done) {
        done = std::make_shared<Engine::AsyncOperation>();
        if (!active || complete) done->Complete();
    }
    return done;
}

// ---- SequenceCore

SequenceCore::~SequenceCore() {
    for (auto& child : children_) {
        child.tween->parent = nullptr;
        child.tween->active = false;
    }
}

bool SequenceCore::Insert(float at, const std::shared_ptr<TweenCore>& tween) {
    if (!Editable() || !tween || tween.get() == this || !tween->active || tween->started || tween->parent)
        return false;
    if (std::isnan(at)) return false;
    at = std::max(0.0f, at);
    tween->parent = this;
    tween->playing = false;
    if (tween->manager) tween->manager->MarkDirty();
    const auto pos = std::upper_bound(children_.begin(), children_.end(), at,
                                      [](float t, const Child& c) { return t < c.start; });
    children_.insert(pos, Child{at, tween});
    lastStart_ = at;
    duration = std::max(duration, at + tween->Span());
    prepared_ = false;
    return true;
}

bool SequenceCore::Prepend(const std::shared_ptr<TweenCore>& tween) {
    if (!Editable() || !tween || tween.get() == this || !tween->active || tween->started || tween->parent)
        return false;
    Shift(tween->Span());
    return Insert(0, tween);
}

bool SequenceCore::AppendInterval(float seconds) {
    if (!Editable() || !(seconds > 0)) return false;
    duration += seconds;
    prepared_ = false;
    return true;
}

bool SequenceCore::PrependInterval(float seconds) {
    if (!Editable() || !(seconds > 0)) return false;
    Shift(seconds);
    return true;
}

bool SequenceCore::InsertCallback(float at, std::function<void()> callback) {
    if (!Editable() || !callback || std::isnan(at)) return false;
    at = std::max(0.0f, at);
    const auto pos = std::upper_bound(callbacks_.begin(), callbacks_.end(), at,
                                      [](float t, const Callback& c) { return t < c.at; });
    callbacks_.insert(pos, Callback{at, nextOrder_++, std::move(callback)});
    duration = std::max(duration, at);
    prepared_ = false;
    return true;
}

void SequenceCore::Shift(float seconds) {
    for (auto& c : children_) c.start += seconds;
    for (auto& c : callbacks_) c.at += seconds;
    lastStart_ += seconds;
    duration += seconds;
    prepared_ = false;
}

void SequenceCore::KillChildren() {
    for (auto& child : children_) {
        TweenCore& t = *child.tween;
        if (!t.active) continue;
        t.active = false;
        t.playing = false;
        if (auto* nested = dynamic_cast<SequenceCore*>(&t)) nested->KillChildren();
        t.FinishAsync();
    }
}

bool SequenceCore::Contains(const void* key) const {
    for (const auto& child : children_) {
        const TweenCore& t = *child.tween;
        if (t.Matches(key)) return true;
        if (auto* nested = dynamic_cast<const SequenceCore*>(&t); nested && nested->Contains(key)) return true;
    }
    return false;
}

void SequenceCore::Prepare() {
    points_.clear();
    points_.push_back(0);
    points_.push_back(duration);
    for (const auto& c : children_) {
        points_.push_back(c.start);
        points_.push_back(std::min(duration, c.start + c.tween->Span()));
    }
    for (const auto& c : callbacks_) points_.push_back(c.at);
    std::sort(points_.begin(), points_.end());
    points_.erase(std::unique(points_.begin(), points_.end()), points_.end());
    prepared_ = true;
}

void SequenceCore::Render(int loop, float local, bool silent) {
    if (!prepared_) Prepare();
    Run(Progress(loop, local) * duration, silent);
}

void SequenceCore::Run(float to, bool silent) {
    to = std::clamp(to, 0.0f, duration);
    const float from = head_;
    if (to > from || (!entered_ && to == from)) {
        for (float p : points_) {
            if (p >= to) break;
            if (p < from || (entered_ && p == from)) continue;
            Visit(p, true, silent);
            if (!active) return;
        }
        Visit(to, true, silent);
    } else if (to < from) {
        for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
            const float p = *it;
            if (p <= to) break;
            if (p >= from) continue;
            Visit(p, false, silent);
            if (!active) return;
        }
        Visit(to, false, silent);
    }
}

void SequenceCore::Visit(float p, bool forwards, bool silent) {
    // Indexes, not iterators: a callback can neither add children (the sequence
    // has started) nor remove them, but it may kill the sequence.
    if (forwards) {
        // What ends at p ends first, then the callbacks at p, then what starts at p:
        // a callback appended between two tweens fires between them.
        auto advanceChildren = [&](bool starting) {
            for (std::size_t i = 0; i < children_.size(); ++i) {
                const Child& c = children_[i];
                if (p < c.start) break;
                if ((c.start == p) != starting) continue;
                TweenCore& t = *c.tween;
                const float local = std::min(p - c.start, t.Span());
                if (local > t.fullPosition || (!t.started && !silent)) {
                    t.MoveTo(local, silent);
                    if (!active) return false;
                }
            }
            return true;
        };
        if (!advanceChildren(false)) return;
        const float from = head_;
        const bool includeFrom = !entered_;
        head_ = p;
        entered_ = true;
        if (!silent) {
            for (std::size_t i = 0; i < callbacks_.size(); ++i) {
                const float at = callbacks_[i].at;
                if (at > p) break;
                if (at < from || (at == from && !includeFrom)) continue;
                auto fn = callbacks_[i].fn;  // a copy: the callback may kill and clear the sequence
                fn();
                if (!active) return;
            }
        }
        advanceChildren(true);
    } else {
        for (std::size_t i = children_.size(); i-- > 0;) {
            const Child& c = children_[i];
            TweenCore& t = *c.tween;
            const float local = std::clamp(p - c.start, 0.0f, t.Span());
            if (local < t.fullPosition) {
                t.MoveTo(local, silent);
                if (!active) return;
            }
        }
        const float from = head_;
        head_ = p;
        if (silent) {
            // Rewound: a replay fires the callbacks at the start again.
            if (p <= 0) entered_ = false;
            return;
        }
        for (std::size_t i = callbacks_.size(); i-- > 0;) {
            const float at = callbacks_[i].at;
            if (at < p) break;
            if (at >= from) continue;
            auto fn = callbacks_[i].fn;
            fn();
            if (!active) return;
        }
    }
}

void SequenceCore::Reset(bool toEnd) {
    if (toEnd) {
        for (auto& c : children_) c.tween->MoveTo(c.tween->Span(), true);
        head_ = duration;
        entered_ = true;
    } else {
        for (std::size_t i = children_.size(); i-- > 0;) children_[i].tween->MoveTo(0, true);
        head_ = 0;
        entered_ = false;
    }
}

void SequenceCore::EnterLoop(int /*loop*/, bool forwards) {
    if (loopType == LoopType::Yoyo) return;
    Reset(!forwards);
}

}  // namespace Palquin::Platform::Animation::Detail
