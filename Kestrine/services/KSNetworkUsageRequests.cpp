/*
 * Registers the handlers that let processes report and read network use, read the backlight or
 * wake the screen, and read battery and power figures. A handler takes a decoded request, appends
 * its answers to the reply values in a fixed order and returns a result code. The network handlers
 * find the calling application from the audit token and report success even when there is none.
 * The undim and power handlers first put the token through the system-client check and return its
 * refusal unchanged. The handlers hold no state: the services they need are looked up when a
 * request arrives.
 */
#include "services/KSNetworkUsageRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSLaunchAlertItem.h"
#include "applications/KSApplication.h"
#include "workspace/KSBacklightChangeSource.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "lock/KSLockScreenManager.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineui/KSUINotificationNames.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessInfo.h"

#include "foundation/NotificationCenter.h"

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

// The launch alert of an application that needs the network in airplane mode.
constexpr std::uint32_t kLaunchAlertTypeNetwork = 1;

// A non-zero byte counts as true, so 1 and 2 mean the same; only 0 is false.
bool flag(const Request& request, std::size_t index) { return KSRequestArgument<std::uint8_t>(request, index) != 0; }

// The alert needs three things at once: a telephony manager, airplane mode on and Wi-Fi powered
// off. With airplane mode on but Wi-Fi powered, for example, the application still has a way to
// the network and nothing is shown.
void showNetworkLaunchAlertIfNeeded(const std::shared_ptr<KSApplication>& application) {
    const auto telephony = KSShellServices::current().telephony().telephonyManager();
    const auto wifi = KSShellServices::current().statusBar().wiFiManager();
    if (!telephony || !telephony->isInAirplaneMode() || wifi->isPowered()) {
        return;
    }
    KSLaunchAlertItem::showLaunchAlertForApplicationType(application, kLaunchAlertTypeNetwork);
}

// Each reads or sets the calling application's own network use: any known
// process may ask, and one that is no application reads and changes nothing.
void addApplicationNetworkRequests(KSServicesRequestTable& services) {
    // A Wi-Fi application that asks before its launch needs nothing.
    services.setHandler("_KSXXCheckNetworkForLaunch", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        if (!caller) {
            return KSSReturnSuccess;
        }
        const std::uint32_t usage = caller->network().dataUsage();
        // Three outcomes follow. With the flag set and the Wi-Fi bit in the usage, the handler
        // ends here and posts nothing. With the flag set and only other bits, no alert is
        // considered but the notification below still goes out. With the flag clear, or no usage
        // recorded at all, the alert is considered first and the notification follows.
        if (flag(request, 0) && usage != 0) {
            if ((usage & KSApplicationNetworkUse::kDataUsageWiFi) != 0) {
                return KSSReturnSuccess;
            }
        } else {
            showNetworkLaunchAlertIfNeeded(caller);
        }
        // Posted whether or not an alert was shown. Observers get the application as the object
        // and its bundle identifier in the user info.
        NotificationCenter::defaultCenter()->post(
            std::string(KSApplicationNetworkFlagsChangedNotification), caller,
            Value{{std::string(kKSNotificationKeyDisplayIdentifier), Value(caller->bundleIdentifier())}});
        return KSSReturnSuccess;
    });

    // false from an application that is doing no background networking leaves its count alone.
    services.setHandler("_KSXXSetUsesBackgroundNetwork", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        // true reaches the setter each time, even when the background bit is already set. false
        // gets through only while the bit is set, so a stray "off" never reaches the setter.
        if (caller && (flag(request, 0) || (caller->network().dataUsage() &
                                            KSApplicationNetworkUse::kDataUsageBackgroundNetworking) != 0)) {
            caller->network().setUsesBackgroundNetwork(flag(request, 0));
        }
        return KSSReturnSuccess;
    });

    // Answers with the background bit alone, not the whole usage. A sender that is no application
    // reads 0 with a success result, the same answer as an application without background
    // networking.
    services.setHandler("_KSXXGetNetworkUsage", [](const Request& request, Values& values) {
        if (const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken)) {
            values.emplace_back(std::uint8_t(caller->network().dataUsage() &
                                             KSApplicationNetworkUse::kDataUsageBackgroundNetworking));
        } else {
            values.emplace_back(std::uint8_t(0));
        }
        return KSSReturnSuccess;
    });

    // Both settings are written on each call, EDGE from argument 0 and Wi-Fi from argument 1. A
    // caller that wants to change one must therefore send the present state of the other as well,
    // or it is overwritten.
    services.setHandler("_KSXXSetNetworkUsage", [](const Request& request, Values&) {
        if (const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken)) {
            caller->network().setUsesEdgeNetwork(flag(request, 0));
            caller->network().setUsesWiFiNetwork(flag(request, 1));
        }
        return KSSReturnSuccess;
    });

    // The answer concerns the calling application, and no argument of the request is read.
    // Cellular comes first and Wi-Fi second. Each value is the masked bit left in its place rather
    // than a 0 or 1, so a reader should test for non-zero.
    services.setHandler("_KSXXGetNetworkUsageForDisplayIdentifier", [](const Request& request, Values& values) {
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        const std::uint32_t usage = caller ? caller->network().dataUsage() : 0;
        values.emplace_back(std::uint8_t(usage & KSApplicationNetworkUse::kDataUsageCellular));
        values.emplace_back(std::uint8_t(usage & KSApplicationNetworkUse::kDataUsageWiFi));
        return KSSReturnSuccess;
    });
}

void addBacklightRequests(KSServicesRequestTable& services) {
    // Any process may read the factor, admitted or not: it is how bright
    // the screen it sees is.
    services.setHandler("_KSXXGetBacklightFactor", [](const Request&, Values& values) {
        values.emplace_back(KSBacklightFactor());
        return KSSReturnSuccess;
    });

    // The screen is never dimmed by request; a request to undim wakes it,
    // through the lock screen while the interface is locked.
    services.setHandler("_KSXXDimScreen", [](const Request& request, Values&) {
        // One test covers two early exits. A failed check returns its refusal; a request to dim
        // returns the success already held in the result, so its sender sees no error although
        // nothing happens.
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXDimScreen");
        if (result != KSSReturnSuccess || flag(request, 0)) {
            return result;
        }
        // The pid and name serve the log line only. The name is the bundle identifier if there is
        // one, then the process name, then "unknown".
        const pid_t pid = SWAuditToken::tokenFromAuditToken(request.auditToken)->pid();
        const std::string name =
            SWBundleIDForAuditToken(request.auditToken).value_or(SWProcessNameForPID(pid).value_or("unknown"));
        KSLogCommon().info("pid %i (%{public}@) requested screen undim", pid, name);
        const std::shared_ptr<KSLockScreenManager> lockScreen =
            KSShellServices::current().lock().lockScreenManagerIfExists();
        // Without a lock screen manager the interface counts as unlocked, and the request only
        // resets the idle timer and undims.
        if (lockScreen && lockScreen->isUILocked()) {
            lockScreen->unlockUIFromSourceWithOptions(KSUnlockSource::DaemonRequest,
                                                      {.turnOnScreenFirst = true});
        } else {
            KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
                KSBacklightChangeSourceExternalRequest);
        }
        return KSSReturnSuccess;
    });
}

void addPowerStatisticsRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXGetBatteryAwakeTime", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetBatteryAwakeTime");
        if (result != KSSReturnSuccess) {
            return result;
        }
        // A missing text is refused here, before KSCopyStringForReply sees it. The
        // string-unavailable result is thus left for a text that is too long or contains a NUL.
        const std::optional<std::string> usage = KSWorkspaceFormattedUsageTime();
        return usage ? KSCopyStringForReply(usage, values) : KSSReturnRefused;
    });

    // A null history is still a success and reaches the caller as empty data; only a failed check
    // or a failed serialization gives a refusal.
    services.setHandler("_KSXXGetRecentSleepsWakes", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetRecentSleepsWakes");
        return result == KSSReturnSuccess ? KSSerializeObjectForReply(KSWorkspaceCopySleepWakeHistory(), values) : result;
    });

    services.setHandler("_KSXXGetScheduledPowerEvents", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetScheduledPowerEvents");
        return result == KSSReturnSuccess ? KSSerializeObjectForReply(KSWorkspaceCopyScheduledPowerEvents(), values)
                                          : result;
    });

    services.setHandler("_KSXXGetBatteryUsageTimesInSeconds", [](const Request& request, Values& values) {
        // The reply holds usage seconds, standby seconds, the tracking flag and the partial-charge
        // flag, in that order; after a refusal it holds nothing. A float represents each whole
        // second up to 16,777,216, about 194 days, and larger counts are rounded.
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetBatteryUsageTimesInSeconds");
        if (result == KSSReturnSuccess) {
            values.emplace_back(static_cast<float>(KSWorkspaceUsageTime()));
            values.emplace_back(static_cast<float>(KSWorkspaceStandbyTime()));
            values.emplace_back(std::uint8_t(KSWorkspaceIsTrackingUsage() ? 1 : 0));
            values.emplace_back(std::uint8_t(KSWorkspaceHasChargedPartially() ? 1 : 0));
        }
        return result;
    });
}

} // namespace

// The handlers capture nothing from this call, so they can go on running after it returns.
void KSAddNetworkUsageRequests(KSServicesRequestTable& services) {
    addApplicationNetworkRequests(services);
    addBacklightRequests(services);
    addPowerStatisticsRequests(services);
}
