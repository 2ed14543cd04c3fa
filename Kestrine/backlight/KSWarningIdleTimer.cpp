/*
 * Acts as the delegate of a compound timer and translates its stage moves, expiries and refreshes
 * into the reports of a single timer. The will-move and did-move callbacks bracket a transition,
 * and the flags they set decide whether an expiry means a warning or the real end. The compound in
 * use can be exchanged for an extension after a quick unwarn, while the original is kept for going
 * back. Each exchange detaches the old compound and resets the new one, where a reset is wanted,
 * before attaching it, so that reset is not relayed.
 */
#include "backlight/KSWarningIdleTimer.h"

#include "base/KSLog.h"

#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <cmath>
#include <typeinfo>

namespace {

constexpr std::uint64_t kWarnStage = 0;
constexpr std::uint64_t kExpireStage = 1;
constexpr std::int64_t kResetPolicyResetOnUserEventWhileExpiring = 1;
constexpr std::int64_t kUnwarnPolicyDoubleOnQuickUnwarn = 1;

// Used for the log texts only; an index outside the two stages gives an empty name.
const char* stageName(std::uint64_t index) {
    switch (index) {
    case kWarnStage: return "KSWarningTimerStageWarn";
    case kExpireStage: return "KSWarningTimerStageExpire";
    default: return "";
    }
}

double now() {
    return Clock::current().mediaTime();
}

} // namespace

KSWarningIdleTimer::KSWarningIdleTimer() {
    RaiseInternalInconsistency("init not supported -- use initWithWarnTimer:expireTimer:");
}

// The first member copies the pointer and the second moves it. Members are initialised in
// declaration order, so _compoundTimer must stay declared before _originalTimer, or it would be
// copied from an emptied pointer.
KSWarningIdleTimer::KSWarningIdleTimer(std::shared_ptr<KSCompoundIdleTimer> compoundTimer, bool warnOnly,
                                       std::int64_t resetPolicy, std::int64_t unwarnPolicy, double unwarnInterval)
    : _compoundTimer(compoundTimer), _originalTimer(std::move(compoundTimer)), _resetPolicy(resetPolicy),
      _unwarnPolicy(unwarnPolicy), _unwarnInterval(unwarnInterval), _warnOnly(warnOnly) {}

std::shared_ptr<KSWarningIdleTimer>
KSWarningIdleTimer::withWarnTimerExpireTimer(const std::shared_ptr<KSIdleTimer>& warnTimer,
                                             const std::shared_ptr<KSIdleTimer>& expireTimer, std::int64_t resetPolicy,
                                             std::int64_t unwarnPolicy, double unwarnInterval) {
    KS_PARAMETER_ASSERT(warnTimer);
    // The order in the list fixes the stage numbers: the warn timer is index 0 and the expire
    // timer index 1, as kWarnStage and kExpireStage expect. Without an expire timer the list has
    // one entry and the timer is made warn-only.
    KSCompoundIdleTimer::Timers timers{warnTimer};
    if (expireTimer) {
        timers.push_back(expireTimer);
    }
    return withCompoundTimer(KSCompoundIdleTimer::withTimers(timers), !expireTimer, resetPolicy, unwarnPolicy,
                             unwarnInterval);
}

std::shared_ptr<KSWarningIdleTimer> KSWarningIdleTimer::withCompoundTimer(std::shared_ptr<KSCompoundIdleTimer> compoundTimer,
                                                                          bool warnOnly, std::int64_t resetPolicy,
                                                                          std::int64_t unwarnPolicy,
                                                                          double unwarnInterval) {
    KS_PARAMETER_ASSERT(compoundTimer);
    std::shared_ptr<KSWarningIdleTimer> timer(
        new KSWarningIdleTimer(compoundTimer, warnOnly, resetPolicy, unwarnPolicy, unwarnInterval));
    // The delegate is attached here and not in the constructor, because it takes a shared_ptr to
    // the finished object.
    compoundTimer->setDelegate(timer);
    return timer;
}

void KSWarningIdleTimer::reset() {
    // Restarts the compound in use, so an extension stays in force across a plain reset.
    _compoundTimer->reset();
}

bool KSWarningIdleTimer::isEqualToTimer(const KSIdleTimer& other) const {
    if (&other == this) {
        return true;
    }
    // The exact type must match, which also makes the cast below valid.
    if (typeid(other) != typeid(*this)) {
        return false;
    }
    const auto& timer = static_cast<const KSWarningIdleTimer&>(other);
    // Compares the original compounds, so an extension in force does not make two equally
    // configured timers differ. Intervals are cut to whole seconds: 5.2 equals 5.9, but not 6.0.
    return timer._originalTimer->isEqualToTimer(*_originalTimer) &&
           std::trunc(timer._unwarnInterval) == std::trunc(_unwarnInterval) && timer._unwarnPolicy == _unwarnPolicy &&
           timer._resetPolicy == _resetPolicy;
}

std::shared_ptr<KSIdleTimer> KSWarningIdleTimer::copy() const {
    // The cast relies on the compound's copy() returning a compound timer. The stage flags and the
    // timestamp start afresh in the copy.
    return withCompoundTimer(std::static_pointer_cast<KSCompoundIdleTimer>(_compoundTimer->copy()), _warnOnly,
                             _resetPolicy, _unwarnPolicy, _unwarnInterval);
}

SWDescriptionBuilder KSWarningIdleTimer::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendObjectWithName(_compoundTimer, "compoundTimer");
    });
    return builder;
}

void KSWarningIdleTimer::compoundTimerWillMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t from,
                                                               std::uint64_t to) {
    KSLogIdleTimer().debug("Will move from %{public}@ to %{public}@\n%{public}@", stageName(from), stageName(to),
                           description());
    // Only a move from warn to expire opens the window in which an expiry counts as a warning. The
    // expire flag is off during the move, so a user event in between does not trigger the policy
    // reset.
    _isTransitioningToExpire = from == kWarnStage && to == kExpireStage;
    _inExpireStage = false;
}

void KSWarningIdleTimer::compoundTimerDidMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t from,
                                                              std::uint64_t to) {
    KSLogIdleTimer().debug("Did move from %{public}@ to %{public}@\n%{public}@", stageName(from), stageName(to),
                           description());
    _isTransitioningToExpire = false;
    _inExpireStage = to == kExpireStage;
    // The timestamp is cleared by a move to any stage but expire; idleTimerDidRefresh() reads a
    // negative value as "not in the expire stage".
    _transitionedToExpireTimestamp = to == kExpireStage ? now() : -1;
}

void KSWarningIdleTimer::idleTimerDidExpire(KSIdleTimer&) {
    // An expiry reported during the move to the expire stage is the warn stage running out. A
    // warn-only timer has no later stage, so its expiry is a warning as well.
    if (_isTransitioningToExpire || _warnOnly) {
        _tellDelegate(&KSIdleTimerDelegate::idleTimerDidWarn);
        return;
    }
    // Goes back to the original before the delegate hears of the expiry, so a reset made in
    // response runs the original intervals. The original is not restarted here.
    if (_compoundTimer != _originalTimer) {
        KSLogIdleTimer().info("reverting to original KSWarningIdleTimer configuration as we have expired");
        resetToOriginalTimer(false);
    }
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidExpire);
}

void KSWarningIdleTimer::idleTimerDidReceiveUserEvent(KSIdleTimer&) {
    // The delegate hears of the event before the policy can reset the timer.
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidReceiveUserEvent);
    if (_resetPolicy == kResetPolicyResetOnUserEventWhileExpiring && _inExpireStage) {
        reset();
    }
}

void KSWarningIdleTimer::idleTimerDidRefresh(KSIdleTimer&) {
    // A refresh during the move to the expire stage belongs to the transition: it is not passed on
    // and does not count as an unwarn.
    if (_isTransitioningToExpire) {
        return;
    }
    if (_unwarnPolicy == kUnwarnPolicyDoubleOnQuickUnwarn) {
        // Outside the expire stage the stage began "long ago".
        const double elapsed = _transitionedToExpireTimestamp < 0 ? HUGE_VAL : now() - _transitionedToExpireTimestamp;
        // With an unwarn interval of 5 and an expire stage begun at 100, a refresh at 103 has
        // elapsed 3 and extends, while one at 108 has elapsed 8 and goes back to the original if
        // an extension is in use. The extension is asked of the compound in use, so another quick
        // unwarn builds on the last one; a null extension leaves things as they are.
        if (elapsed < _unwarnInterval) {
            if (auto extension = std::static_pointer_cast<KSCompoundIdleTimer>(_compoundTimer->idleTimerForExtension())) {
                KSLogIdleTimer().info("doubling KSWarningIdleTimer configuration as user unwarned at %.2g seconds, "
                                      "which is within %.2g seconds",
                                      elapsed, _unwarnInterval);
                // The replaced compound's own reports (the rest of its reset) go nowhere.
                _compoundTimer->setDelegate(nullptr);
                _compoundTimer = std::move(extension);
                // Reset while still without a delegate, as a refresh reported from here could
                // re-enter this method.
                _compoundTimer->reset();
                _compoundTimer->setDelegate(sharedFromThis<KSWarningIdleTimer>());
            }
        } else if (_compoundTimer != _originalTimer) {
            KSLogIdleTimer().info("reverting to original KSWarningIdleTimer configuration as user unwarned at %.2g "
                                  "seconds, which is outside %.2g seconds",
                                  elapsed, _unwarnInterval);
            resetToOriginalTimer(true);
        }
    }
    // Sent after any exchange, so the delegate finds the compound that is now in use.
    _tellDelegate(&KSIdleTimerDelegate::idleTimerDidRefresh);
}

void KSWarningIdleTimer::resetToOriginalTimer(bool reset) {
    // Detaching comes first so that the compound being left can no longer report here; attaching
    // comes last so that the reset is not taken for a user's refresh.
    _compoundTimer->setDelegate(nullptr);
    _compoundTimer = _originalTimer;
    if (reset) {
        _compoundTimer->reset();
    }
    _compoundTimer->setDelegate(sharedFromThis<KSWarningIdleTimer>());
}
