/*
 * Gives animations their common behaviour: it settles the duration, turns layer time into curved
 * progress, tells the delegate of start and stop at most once each, and describes the animation as
 * text. A process-wide switch for instant animations lives in the singleton registry, apart from
 * any single animation.
 */
#include "toolkit/TKAnimation.h"

#include "foundation/SingletonRegistry.h"

#include "toolkit/TKMediaTimingFunction.h"

#include <fmt/format.h>

#include <cstdio>

namespace {

const char* fillModeName(TKMediaTimingFillMode mode) {
    switch (mode) {
    case TKMediaTimingFillMode::Removed:
        return "removed";
    case TKMediaTimingFillMode::Forwards:
        return "forwards";
    case TKMediaTimingFillMode::Backwards:
        return "backwards";
    case TKMediaTimingFillMode::Both:
        return "both";
    }
    return "removed";
}

} // namespace

// Both callbacks do nothing by default, so a delegate overrides just those it wants.
void TKAnimationDelegate::animationDidStart(const std::shared_ptr<TKAnimation>&) {}

void TKAnimationDelegate::animationDidStopFinished(const std::shared_ptr<TKAnimation>&, bool) {}

TKAnimation::~TKAnimation() = default;

// The copy shares the timing function and delegate, but the start and stop flags are not carried
// over, so notifications already sent by the original do not silence it.
TKAnimation::TKAnimation(const TKAnimation& other)
    : Object(other), _timing(other._timing), _timingFunction(other._timingFunction),
      _removedOnCompletion(other._removedOnCompletion), _delegate(other._delegate) {}

TimeInterval TKAnimation::effectiveDuration() const {
    // A duration of zero or less counts as unset.
    return _timing.duration > 0 ? _timing.duration : kDefaultDuration;
}

TKMediaTiming TKAnimation::resolvedTiming() const {
    // Works on a copy, so an unset duration stays unset in the animation itself.
    TKMediaTiming timing = _timing;
    timing.duration = effectiveDuration();
    return timing;
}

std::optional<double> TKAnimation::curvedProgressAtTime(TimeInterval layerTime) const {
    TKMediaTimingSample sample = sampleAtTime(layerTime);
    if (!sample.isShown) {
        return std::nullopt;
    }
    // The curve bends the sampled progress; without one the progress is used as it is, which is
    // linear.
    return _timingFunction ? _timingFunction->solve(sample.progress) : sample.progress;
}

void TKAnimation::_notifyDidStart() {
    if (_startNotified) {
        return;
    }
    // Set before the call, so a delegate that causes another notification is not told twice. It is
    // set without a delegate too: one attached later does not hear of this start.
    _startNotified = true;
    if (auto delegate = _delegate.lock()) {
        delegate->animationDidStart(sharedFromThis<TKAnimation>());
    }
}

// Keeps its own flag and does not look at the start flag, so a stop can be reported without a
// start.
void TKAnimation::_notifyDidStop(bool finished) {
    if (_stopNotified) {
        return;
    }
    _stopNotified = true;
    if (auto delegate = _delegate.lock()) {
        // The delegate gets a shared pointer to this animation, which must therefore be owned by
        // one.
        delegate->animationDidStopFinished(sharedFromThis<TKAnimation>(), finished);
    }
}

std::string TKAnimation::description() const {
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return fmt::format("<{}: {}{}>", className(), address, descriptionBody());
}

std::string TKAnimation::descriptionBody() const {
    // Prints the effective duration, so an unset one shows as the default. Repeat settings appear
    // only when above zero.
    std::string body = fmt::format("; beginTime = {}; duration = {}; speed = {}; timeOffset = {}",
                                   _timing.beginTime, effectiveDuration(), _timing.speed, _timing.timeOffset);
    if (_timing.repeatCount > 0) {
        body += fmt::format("; repeatCount = {}", _timing.repeatCount);
    }
    if (_timing.repeatDuration > 0) {
        body += fmt::format("; repeatDuration = {}", _timing.repeatDuration);
    }
    if (_timing.autoreverses) {
        body += "; autoreverses = YES";
    }
    body += fmt::format("; fillMode = {}; removedOnCompletion = {}", fillModeName(_timing.fillMode),
                        _removedOnCompletion ? "YES" : "NO");
    if (_timingFunction) {
        body += "; timingFunction = " + _timingFunction->description();
    }
    return body;
}

namespace {

// The test switch, dropped with the other singletons between tests.
struct TKAnimationInstantSwitch {
    bool instant = false;
};

} // namespace

void TKAnimation::setAnimationsInstant(bool instant) {
    // Creates the switch on first use; dropping the singletons brings back false.
    SharedInstance<TKAnimationInstantSwitch>::get([] { return std::make_shared<TKAnimationInstantSwitch>(); })
        ->instant = instant;
}

bool TKAnimation::areAnimationsInstant() {
    // Only looks the switch up, so asking does not create it; a missing switch means not instant.
    auto state = SharedInstance<TKAnimationInstantSwitch>::ifExists();
    return state && state->instant;
}
