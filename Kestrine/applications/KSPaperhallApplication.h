#pragma once

#include "applications/KSApplication.h"

#include "foundation/Date.h"

#include <cstdint>
#include <memory>

// Whether a content notification of a periodicals application is throttled,
// with `allowance` notifications a day (UTC days since 1970). A notification
// early in a day may still count against the day before, one late in a day
// against the next. Letting one through writes the day and count charged and
// answers false; throttling answers true and writes nothing.
bool KSThrottleDailyContentNotification(const Date& date, std::int64_t& day, std::uint64_t& count,
                                        std::uint64_t allowance);

// The record of a periodicals application, which the notification server
// may wake in the background when new content is available, a few times a
// day ("com.orvane.paperhall.content-notification-daily-limit", 1 unless the
// entitlement says otherwise).
class KSPaperhallApplication final : public KSApplication {
public:
    static constexpr const char* kDailyLimitEntitlement = "com.orvane.paperhall.content-notification-daily-limit";

    KSPaperhallApplication(std::shared_ptr<const KSApplicationInfo> info, DataStores stores);

    bool isPaperhallApplication() const override { return true; }
    bool supportsPaperhallContentBackgroundMode() const override { return _supportsPaperhallContentBackgroundMode; }
    bool supportsBackgroundAppRefresh() const override {
        return KSApplication::supportsBackgroundAppRefresh() || _supportsPaperhallContentBackgroundMode;
    }
    std::uint64_t allowedContentNotificationsPerDay() const { return _allowedContentNotificationsPerDay; }

    // `count` and `day` are the caller's, in and out. Main thread.
    bool shouldThrottleContentNotificationOnDateWithLastCountOnDay(const Date& date, std::uint64_t& count,
                                                                   std::int64_t& day);

private:
    bool _supportsPaperhallContentBackgroundMode = false;
    std::uint64_t _allowedContentNotificationsPerDay = 1;
};
