#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class KSApplication;
class RWSProcessAssertion;
class SWTimer;

// When an application asked to be woken, and the short background run a wake
// gives it: at the date its wake timer fires, the application is launched in
// the background if it does not run, its process is kept from suspending for
// kPeriodicWakeDuration under a process assertion named for the reason, and
// the application is told. The date is forgotten when the process exits;
// the run ends when the application comes to the front. Main thread.
class KSApplicationWakeSchedule final : public Object {
public:
    static constexpr TimeInterval kPeriodicWakeDuration = 10.0;
    static constexpr std::string_view kWakeTimerReason = "Periodic Wake Timer Fired";

    // Follows the application's exits and activations.
    static std::shared_ptr<KSApplicationWakeSchedule> withApplication(const std::shared_ptr<KSApplication>& application);
    // Use withApplication.
    explicit KSApplicationWakeSchedule(const std::shared_ptr<KSApplication>& application);
    ~KSApplicationWakeSchedule() override;

    // The date asked for; none when it lies in the past.
    std::optional<Date> applicationNextWakeDate() const;
    // A date in the past is none; the wake timer follows.
    void setApplicationNextWakeDate(std::optional<Date> date);
    bool hasWakeTimer() const { return _applicationWakeTimer != nullptr; }
    bool isResumedForPeriodicWake() const { return _periodicWakeProcessAssertion != nullptr; }

    // The application's record is going away: no timer from now on.
    void invalidate();

    // Keeps the running process from suspending for kPeriodicWakeDuration
    // from now, under an assertion named `reason`.
    void resumeForPeriodicWakeWithReason(std::string_view reason);

private:
    void _updateApplicationWakeTimers();
    void _wakeTimerFired();
    void _dropPeriodicWakeProcessAssertion();
    void _observeApplication();

    std::weak_ptr<KSApplication> _application;
    std::string _bundleIdentifier;
    std::optional<Date> _nextApplicationWakeDate;
    std::shared_ptr<SWTimer> _applicationWakeTimer;
    std::shared_ptr<RWSProcessAssertion> _periodicWakeProcessAssertion;
    std::shared_ptr<SWTimer> _periodicWakeSuspendTimer;
    bool _invalidated = false;
};
