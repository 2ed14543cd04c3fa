/*
 * Applies the time zone stored in the preferences when the automatic zone is off, then announces
 * the change. The name must pass a syntax check before it is looked up.
 */
#include "core/KSStoredTimeZoneCheck.h"

#include "base/KSDateTimeController.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "core/KSSignificantTimeTimers.h"
#include "core/Kestrine.h"

#include "foundation/SystemNotificationCenter.h"
#include "foundation/TimeZone.h"
#include "foundation/UserDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <string>

namespace {

constexpr std::string_view kDateTimeDomain = "com.orvane.preferences.datetime";
constexpr std::string_view kTimeZoneKey = "timezone";

bool isNamePartCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '_' || character == '-' || character == '+';
}

// A hyphen is refused only at the front: "GMT-5" passes and "-5" does not. A dot is not an
// accepted character, so ".." fails.
bool isNamePart(std::string_view part) {
    if (part.empty() || part.front() == '-') {
        return false;
    }
    for (const char character : part) {
        if (!isNamePartCharacter(character)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Checks one slash-separated part per turn. "America/New_York" passes as two parts, while "/UTC"
// and "UTC/" each leave an empty part and fail.
bool KSIsTimeZoneDatabaseName(std::string_view name) {
    while (true) {
        const auto slash = name.find('/');
        if (!isNamePart(name.substr(0, slash))) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        name.remove_prefix(slash + 1);
    }
}

void KSApplyStoredTimeZone() {
    if (KSShellServices::current().base().dateTimeController()->isAutomaticTimeZoneEnabled()) {
        return;
    }
    const auto name = UserDefaults::forDomain(kDateTimeDomain)->stringForKey(kTimeZoneKey);
    if (!name) {
        return;
    }
    // A malformed name never reaches the lookup; it and an unknown name both end as an empty
    // optional and share the refusal below.
    const auto timeZone = KSIsTimeZoneDatabaseName(*name) ? TimeZone::withName(*name) : std::nullopt;
    if (!timeZone) {
        KSLogCommon().error("tzlink: refusing time zone %{public}@: not a time-zone database name", *name);
        return;
    }
    // An unchanged zone stops here, so no time-change notification goes out for it.
    if (*timeZone == TimeZone::systemTimeZone()) {
        return;
    }
    TimeZone::setSystemTimeZone(*timeZone);
    // Without an application object the notification is posted directly, so listeners still hear
    // of the change.
    if (KSApp()) {
        KSSignificantTimeTimers::postSignificantTimeChangedNotificationWithLogMessage("Time Zone Changed");
    } else {
        SystemNotificationCenter::sharedInstance()->post(KSSystemSignificantTimeChangeNotification);
    }
}
