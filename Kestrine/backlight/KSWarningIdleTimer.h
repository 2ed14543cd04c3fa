#pragma once

#include "backlight/KSCompoundIdleTimer.h"

#include <cstdint>
#include <memory>

// A warn stage followed by an expire stage, run as one compound timer. The
// warn stage running out is reported as a warning (the screen dims), the
// expire stage running out as the expiry (the device sleeps); without an
// expire timer it only ever warns.
//
// Reset policy 1: a user event in the expire stage resets the whole timer.
// Unwarn policy 1: a refresh within the unwarn interval after the expire
// stage began doubles every interval (the user came back quickly from the
// dimmed screen); a later refresh, or the expiry, goes back to the timers it
// was made with.
class KSWarningIdleTimer final : public KSIdleTimer, public KSCompoundIdleTimerDelegate {
public:
    // Not supported: raises an internal inconsistency.
    KSWarningIdleTimer();
    static std::shared_ptr<KSWarningIdleTimer>
    withWarnTimerExpireTimer(const std::shared_ptr<KSIdleTimer>& warnTimer, const std::shared_ptr<KSIdleTimer>& expireTimer,
                             std::int64_t resetPolicy, std::int64_t unwarnPolicy, double unwarnInterval);
    static std::shared_ptr<KSWarningIdleTimer> withCompoundTimer(std::shared_ptr<KSCompoundIdleTimer> compoundTimer,
                                                                 bool warnOnly, std::int64_t resetPolicy,
                                                                 std::int64_t unwarnPolicy, double unwarnInterval);

    const std::shared_ptr<KSCompoundIdleTimer>& compoundTimer() const { return _compoundTimer; }
    const std::shared_ptr<KSCompoundIdleTimer>& originalTimer() const { return _originalTimer; }
    bool isWarnOnly() const { return _warnOnly; }
    bool isInExpireStage() const { return _inExpireStage; }
    std::int64_t resetPolicy() const { return _resetPolicy; }
    std::int64_t unwarnPolicy() const { return _unwarnPolicy; }
    double unwarnInterval() const { return _unwarnInterval; }

    void reset() override;
    // The timers it was made with, the unwarn interval in whole seconds and both policies.
    bool isEqualToTimer(const KSIdleTimer& other) const override;
    std::shared_ptr<KSIdleTimer> copy() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

    void compoundTimerWillMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t from, std::uint64_t to) override;
    void compoundTimerDidMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t from, std::uint64_t to) override;
    void idleTimerDidRefresh(KSIdleTimer& timer) override;
    void idleTimerDidExpire(KSIdleTimer& timer) override;
    void idleTimerDidReceiveUserEvent(KSIdleTimer& timer) override;

private:
    KSWarningIdleTimer(std::shared_ptr<KSCompoundIdleTimer> compoundTimer, bool warnOnly, std::int64_t resetPolicy,
                       std::int64_t unwarnPolicy, double unwarnInterval);
    void resetToOriginalTimer(bool reset);

    std::shared_ptr<KSCompoundIdleTimer> _compoundTimer;
    std::shared_ptr<KSCompoundIdleTimer> _originalTimer;
    std::int64_t _resetPolicy;
    std::int64_t _unwarnPolicy;
    double _unwarnInterval;
    // Monotonic time at which the expire stage began; -1 outside it.
    double _transitionedToExpireTimestamp = -1;
    bool _isTransitioningToExpire = false;
    bool _inExpireStage = false;
    bool _warnOnly;
};
