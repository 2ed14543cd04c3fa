/*
 * Builds the text of a notification by laying a provider's title and secondary text over a copy of
 * the request's content. The snoozed alarm variant computes its countdown each time content is
 * asked for, and a repeating timer merely tells the delegate to ask again. That timer starts in
 * the factory function, so a provider constructed directly does not tick.
 */
#include "notifications/KSNotificationStaticContentProvider.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "sillwork/SWDateFormatterCache.h"

#include <fmt/format.h>

KSNotificationStaticContentProvider::KSNotificationStaticContentProvider(
    NCNotificationRequestRef request, const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& viewController)
    : _request(std::move(request)) {
    setDelegate(viewController);
}

NCNotificationContent KSNotificationStaticContentProvider::content() const {
    // A copy, so the request keeps its own text. An empty string from title() or secondaryText()
    // still replaces the field; only nullopt leaves it alone.
    NCNotificationContent content = _request->content();
    if (auto text = title()) {
        content.title = std::move(*text);
    }
    if (auto text = secondaryText()) {
        content.message = std::move(*text);
    }
    return content;
}

std::shared_ptr<KSSnoozeAlarmNotificationStaticContentProvider>
KSSnoozeAlarmNotificationStaticContentProvider::withNotificationRequest(
    NCNotificationRequestRef request, const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& viewController) {
    auto provider = std::make_shared<KSSnoozeAlarmNotificationStaticContentProvider>(std::move(request), viewController);
    // Ticking needs a weak pointer to the provider, which can be had only once a shared pointer
    // owns it, hence not in the constructor.
    provider->_startTicking();
    return provider;
}

KSSnoozeAlarmNotificationStaticContentProvider::KSSnoozeAlarmNotificationStaticContentProvider(
    NCNotificationRequestRef request, const std::shared_ptr<NCNotificationStaticContentProviderDelegate>& viewController)
    : KSNotificationStaticContentProvider(std::move(request), viewController) {
    const Date now = Date::now();
    const Value& fireDate = notificationRequest()->context()[kFireDateKey];
    // The same now is added and subtracted, so it cancels out: with now at 1000 and a fire date at
    // 1540, 1000 + 540 gives 1540. Without a date in the context the fire time is now, and the
    // countdown starts at zero.
    _fireTime = now.timeIntervalSinceReferenceDate() +
                (fireDate.isDate() ? fireDate.dateValue().timeIntervalSinceDate(now) : 0);
}

KSSnoozeAlarmNotificationStaticContentProvider::~KSSnoozeAlarmNotificationStaticContentProvider() { invalidateTimer(); }

void KSSnoozeAlarmNotificationStaticContentProvider::_startTicking() {
    // The timer's block holds the provider weakly; invalidateTimer stops it.
    const std::weak_ptr<KSSnoozeAlarmNotificationStaticContentProvider> weakSelf =
        sharedFromThis<KSSnoozeAlarmNotificationStaticContentProvider>();
    // A strong capture would make a cycle, since the provider owns the timer and the timer owns
    // the block; the destructor would then never run to stop it.
    _tickTimer = RunLoopTimer::withTimeInterval(kTickInterval, true, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_tickTimerFired();
        }
    });
    // The common modes keep the countdown moving while the run loop is in a tracking mode, such as
    // during a scroll.
    RunLoop::main().addTimerForMode(_tickTimer, RunLoopMode::Common);
}

void KSSnoozeAlarmNotificationStaticContentProvider::invalidateTimer() {
    // Null when the provider was constructed without the factory. The pointer is kept after
    // invalidation, so tickTimer() still returns the stopped timer.
    if (_tickTimer) {
        _tickTimer->invalidate();
    }
}

void KSSnoozeAlarmNotificationStaticContentProvider::_tickTimerFired() {
    // The view may already be gone; the tick then does nothing, but the timer keeps running until
    // invalidated.
    if (const auto view = viewController()) {
        view->notificationStaticContentProviderDidUpdateContent(*this);
    }
}

std::optional<std::string> KSSnoozeAlarmNotificationStaticContentProvider::title() const {
    const std::string title = KSIconLocalizedString("ALARM_TITLE");
    // Getting the key itself back is taken to mean that no translation exists.
    return title == "ALARM_TITLE" ? _appName() : title;
}

std::optional<std::string> KSSnoozeAlarmNotificationStaticContentProvider::secondaryText() const {
    std::string format = KSIconLocalizedString("ALARM_SNOOZE_TIME_REMAINING");
    if (format == "ALARM_SNOOZE_TIME_REMAINING") {
        format.clear();
    }
    // With a fire time of 1540 and a clock at 1000.25, 539.75 seconds remain; at 1541 the result
    // is -1 and is passed on unclamped.
    const double remaining = _fireTime - Date::now().timeIntervalSinceReferenceDate();
    return KSIconStringWithName(format, SWDateFormatterCache::sharedInstance()->formatAlarmSnoozeDuration(remaining));
}

std::string KSSnoozeAlarmNotificationStaticContentProvider::_appName() const {
    // Neither the controller nor the application need exist. The result is then an empty string,
    // which content() still uses as the title.
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application =
        applications ? applications->applicationWithBundleIdentifier(notificationRequest()->sectionIdentifier()) : nullptr;
    return application ? application->displayName() : std::string();
}

std::string KSSnoozeAlarmNotificationStaticContentProvider::description() const {
    return fmt::format("<KSSnoozeAlarmNotificationStaticContentProvider: {}; fireTime = {}>",
                       NCLogDigest(notificationRequest()->notificationIdentifier()), _fireTime);
}
