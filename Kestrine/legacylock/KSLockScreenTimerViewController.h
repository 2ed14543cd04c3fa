#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include "foundation/Date.h"
#include "usernotifications/UserNotificationCenter.h"

#include <memory>
#include <optional>
#include <vector>

class KSLockScreenTimerView;
class KSLockScreenTimerViewController;
class RunLoopTimer;

class KSLockScreenTimerViewControllerDelegate {
public:
    virtual ~KSLockScreenTimerViewControllerDelegate() = default;
    virtual void timerControllerDidStartTimer(KSLockScreenTimerViewController& controller) = 0;
    virtual void timerControllerDidStopTimer(KSLockScreenTimerViewController& controller) = 0;
};

// The clock application's running countdown on the lock screen: it finds
// the countdown among the clock's pending requests, keeps its end date and,
// while enabled with an end date in the future, updates its line once a
// second (in the common run-loop modes, so it ticks while the user
// scrolls), telling its delegate when the countdown display starts and
// stops and asking its presenter for a new appearance each time. Enabled
// when made. Main thread.
class KSLockScreenTimerViewController final : public KSFoyerViewControllerBase {
public:
    static constexpr double kUpdateInterval = 1.0;

    // Use make: it also subscribes to the clock's changes and asks for the
    // pending requests.
    KSLockScreenTimerViewController() = default;
    static std::shared_ptr<KSLockScreenTimerViewController> make();
    ~KSLockScreenTimerViewController() override;

    std::shared_ptr<KSLockScreenTimerViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockScreenTimerViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    // While the update timer runs.
    bool isTimerActive() const;
    const std::optional<Date>& endDate() const { return _endDate; }
    void setEndDate(std::optional<Date> endDate);
    // An end date is set and lies in the future.
    bool isEndDateValid() const;
    // The view (loads it).
    std::shared_ptr<KSLockScreenTimerView> timerView();

    void loadView() override;

private:
    void _startTimer();
    void _stopTimer() { _stopTimerNotifyingDelegate(true); }
    void _stopTimerNotifyingDelegate(bool notify);
    void _updateTimerFired();
    void _updateTimerLabelView();

    bool _enabled = true;
    std::shared_ptr<RunLoopTimer> _updateTimer;
    std::optional<Date> _endDate;
    std::weak_ptr<KSLockScreenTimerViewControllerDelegate> _delegate;
    std::shared_ptr<Object> _clockToken;

    friend class KSLockScreenTimerViewControllerTestApi;

    // The running countdown among the clock's pending requests: the first
    // one whose user info names a timer.
    void _pendingNotificationRequestsDidChange(const std::vector<UserNotificationRequestRef>& requests);
    void _scheduledTimerDidChange(const UserNotificationRequestRef& request);
};
