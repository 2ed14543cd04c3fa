#pragma once

#include "usernotifications/NCNotificationContentProviders.h"
#include "usernotifications/NCNotificationRequest.h"

#include "foundation/Date.h"

#include <memory>
#include <optional>
#include <string>

class RunLoopTimer;

// What a notification view shows when the shell, not the notification's own
// content, decides what it says: the request's content with the provider's
// title and secondary text. The view that shows it is kept weakly and is the
// provider's delegate. Main thread.
class KSNotificationStaticContentProvider : public NCNotificationStaticContentProvider {
public:
    explicit KSNotificationStaticContentProvider(
        NCNotificationRequestRef request,
        const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& viewController = nullptr);

    const NCNotificationRequestRef& notificationRequest() const { return _request; }
    std::shared_ptr<NCNotificationStaticContentProviderDelegate> viewController() const { return delegate(); }

    // None: the request's own.
    virtual std::optional<std::string> title() const { return std::nullopt; }
    virtual std::optional<std::string> secondaryText() const { return std::nullopt; }
    NCNotificationContent content() const override;

private:
    NCNotificationRequestRef _request;
};

// A snoozed alarm: the alarm's title over a countdown to the end of the
// snooze, which its view draws again every second until invalidateTimer
// (its owner must call it when the view goes). Past the end the countdown
// runs on below zero.
class KSSnoozeAlarmNotificationStaticContentProvider final : public KSNotificationStaticContentProvider {
public:
    // The snooze's end in the request's context (a date).
    static constexpr const char* kFireDateKey = "BulletinContextSnoozeAlarmFireDate";
    static constexpr double kTickInterval = 1.0;

    static std::shared_ptr<KSSnoozeAlarmNotificationStaticContentProvider>
    withNotificationRequest(NCNotificationRequestRef request,
                            const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& viewController);
    KSSnoozeAlarmNotificationStaticContentProvider(
        NCNotificationRequestRef request, const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& viewController);
    ~KSSnoozeAlarmNotificationStaticContentProvider() override;

    // "ALARM_TITLE" of the shell's strings, or the alarm application's name.
    std::optional<std::string> title() const override;
    // "ALARM_SNOOZE_TIME_REMAINING" with the time left.
    std::optional<std::string> secondaryText() const override;

    void invalidateTimer();
    // Seconds since the reference date.
    double fireTime() const { return _fireTime; }
    void setFireTime(double fireTime) { _fireTime = fireTime; }
    const std::shared_ptr<RunLoopTimer>& tickTimer() const { return _tickTimer; }
    void setTickTimer(std::shared_ptr<RunLoopTimer> timer) { _tickTimer = std::move(timer); }

    std::string description() const override;

private:
    void _startTicking();
    void _tickTimerFired();
    std::string _appName() const;

    double _fireTime = 0;
    std::shared_ptr<RunLoopTimer> _tickTimer;
};
