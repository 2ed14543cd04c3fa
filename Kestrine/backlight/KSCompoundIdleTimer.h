#pragma once

#include "backlight/KSIdleTimer.h"

#include <cstdint>
#include <memory>
#include <vector>

class KSCompoundIdleTimer;

// A compound timer's delegate also hears when it moves between its timers.
class KSCompoundIdleTimerDelegate : public KSIdleTimerDelegate {
public:
    virtual void compoundTimerWillMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t, std::uint64_t) {}
    virtual void compoundTimerDidMoveFromIndexToIndex(KSCompoundIdleTimer&, std::uint64_t, std::uint64_t) {}
};

// Runs its timers one after another: when the current one expires the next
// is reset; the last one's expiry is the compound's. Only the current timer's
// reports are passed on (with that timer as argument). It is the delegate of
// every timer it holds and owns them.
class KSCompoundIdleTimer final : public KSIdleTimer, public KSIdleTimerDelegate {
public:
    using Timers = std::vector<std::shared_ptr<KSIdleTimer>>;

    // With copies of the timers, or (copy false) the timers themselves.
    static std::shared_ptr<KSCompoundIdleTimer> withTimers(const Timers& timers, bool copy = true);

    const Timers& timers() const { return _timers; }
    std::uint64_t currentTimerIndex() const { return _currentTimerIdx; }
    bool isTimerCurrent(const KSIdleTimer& timer) const;

    // Back to the first timer; resetting a compound without timers is a
    // programming error.
    void reset() override;
    bool isEqualToTimer(const KSIdleTimer& other) const override;
    std::shared_ptr<KSIdleTimer> copy() const override;
    // Each timer's extension, or its copy when it has none.
    std::shared_ptr<KSIdleTimer> idleTimerForExtension() const override;
    SWDescriptionBuilder descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

    void idleTimerDidRefresh(KSIdleTimer& timer) override;
    void idleTimerDidExpire(KSIdleTimer& timer) override;
    void idleTimerDidReceiveUserEvent(KSIdleTimer& timer) override;
    void idleTimerDidWarn(KSIdleTimer& timer) override;

private:
    explicit KSCompoundIdleTimer(Timers timers) : _timers(std::move(timers)) {}
    std::shared_ptr<KSCompoundIdleTimerDelegate> _compoundDelegate() const;
    void _forward(KSIdleTimer& timer, void (KSIdleTimerDelegate::*call)(KSIdleTimer&));

    const Timers _timers;
    std::uint64_t _currentTimerIdx = 0;
};
