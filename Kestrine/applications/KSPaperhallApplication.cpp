#include "applications/KSPaperhallApplication.h"

#include "applications/KSApplicationInfo.h"
#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"

#include "kestrineservices/KSLoggingSubsystem.h"

#include "foundation/UserDefaults.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kPaperhallContentBackgroundMode = "paperhall-content";
constexpr const char* kDontThrottleKey = "PQDontThrottlePaperhallContentNotifications";
constexpr double kSecondsPerDay = 86400;
// Before this part of a UTC day a notification may count against the day
// before; after the other, against the next.
constexpr double kEarlyWindowEnd = 0.17;
constexpr double kLateWindowStart = 0.83;

} // namespace

bool KSThrottleDailyContentNotification(const Date& date, std::int64_t& day, std::uint64_t& count,
                                        std::uint64_t allowance) {
    const double days = date.timeIntervalSince1970() / kSecondsPerDay;
    const auto today = static_cast<std::int64_t>(std::floor(days));
    const double fraction = days - static_cast<double>(today);
    std::int64_t storedDay = day;
    std::uint64_t storedCount = count;
    if (today + 2 < storedDay) {
        storedDay = today;
        storedCount = 0;
    }

    std::int64_t chargedDay = today;
    std::uint64_t chargedCount = 0;
    if (storedDay < today) {
        if (fraction < kEarlyWindowEnd) {
            if (storedCount < allowance) {
                chargedDay = storedDay;
                chargedCount = storedCount;
            }
            if (storedDay < today - 1) {
                chargedDay = today - 1;
                chargedCount = 0;
            }
        }
    } else {
        chargedCount = storedCount;
    }

    const auto letThrough = [&day, &count](std::int64_t newDay, std::uint64_t newCount) {
        day = newDay;
        count = newCount;
        return false;
    };
    if (chargedDay >= storedDay && chargedCount < allowance) {
        return letThrough(chargedDay, chargedCount + 1);
    }
    if (fraction <= kLateWindowStart) {
        return true;
    }
    if (chargedDay >= storedDay) {
        return allowance == 0 ? true : letThrough(chargedDay + 1, 1);
    }
    if (chargedCount < allowance && storedDay == chargedDay + 1) {
        return letThrough(storedDay, chargedCount + 1);
    }
    return true;
}

KSPaperhallApplication::KSPaperhallApplication(std::shared_ptr<const KSApplicationInfo> info, DataStores stores)
    : KSApplication(std::move(info), std::move(stores)) {
    _supportsPaperhallContentBackgroundMode = this->info()->supportsBackgroundMode(kPaperhallContentBackgroundMode);
    const Value& limit = this->info()->entitlements()[kDailyLimitEntitlement];
    if (!limit.isString()) {
        return;
    }
    const std::string& text = limit.stringValue();
    long long value = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    if (parsed.ec != std::errc()) {
        value = 0;
    }
    _allowedContentNotificationsPerDay = value < 1 ? 0 : static_cast<std::uint64_t>(value);
    KSLogCommon().info("PQThrottle: setting _allowedContentNotificationsPerDay=%lu for app=%{public}@",
                       _allowedContentNotificationsPerDay, bundleIdentifier());
}

bool KSPaperhallApplication::shouldThrottleContentNotificationOnDateWithLastCountOnDay(const Date& date,
                                                                                       std::uint64_t& count,
                                                                                       std::int64_t& day) {
    if (!_supportsPaperhallContentBackgroundMode) {
        return true;
    }
    // Nothing here validates provisioning profiles, so only internal
    // installs may switch throttling off.
    const auto platform = KSShellServices::current().applications().platformController();
    if (platform && platform->isInternalInstall()) {
        const Value dontThrottle = _defaults()->objectForKey(kDontThrottleKey);
        if (dontThrottle.isBoolean() && dontThrottle.boolValue()) {
            KSLogCommon().error("PQ push throttling has been disabled for '%{public}@'", bundleIdentifier());
            return false;
        }
    }
    return KSThrottleDailyContentNotification(date, day, count, _allowedContentNotificationsPerDay);
}
