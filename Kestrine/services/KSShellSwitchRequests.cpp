#include "services/KSShellSwitchRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "applications/KSApplication.h"
#include "assistant/KSBackgroundMultitaskingManager.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/Kestrine.h"
#include "hardware/KSReachabilityManager.h"
#include "base/KSDateTimeController.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "sillwork/SWSettingFlag.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Calendar.h"
#include "foundation/Strings.h"

#include <cctype>
#include <cmath>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kSetTypingActiveEntitlement = "com.orvane.kestrine.setTypingActive";
constexpr std::string_view kOverrideDisplayedDateEntitlement = "com.orvane.kestrine.overrideDisplayedDate";

// The date of "yyyy-MM-dd HH:mm:ss" on the device's calendar; nothing for
// text in another form or with a field out of its range.
std::optional<Date> overrideDateFromText(const std::string& text) {
    constexpr std::string_view kPattern = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kPattern.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
            return std::nullopt;
        }
    }
    const auto field = [&text](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
    DateComponents components;
    components.year = field(0, 4);
    components.month = field(5, 2);
    components.day = field(8, 2);
    components.hour = field(11, 2);
    components.minute = field(14, 2);
    components.second = field(17, 2);
    if (*components.month < 1 || *components.month > 12 || *components.day < 1 || *components.day > 31 ||
        *components.hour > 23 || *components.minute > 59 || *components.second > 59) {
        return std::nullopt;
    }
    const Calendar calendar = Calendar::currentCalendar();
    const std::optional<Date> date = calendar.dateFromComponents(components);
    // A day the month does not have (the 31st of April) carries over: refused.
    if (!date || calendar.componentsFromDate(*date).day != components.day) {
        return std::nullopt;
    }
    return date;
}

void addReachabilityRequests(KSServicesRequestTable& services, KSServicesRequestTable& backgroundAppServices) {
    // The calling application's own support; turned off for the application
    // in front, it ends an active mode.
    services.setHandler("_KSXXSetReachabilitySupported", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        if (!caller) {
            return KSSReturnSuccess;
        }
        const bool supported = KSRequestArgument<std::uint8_t>(request, 0) != 0;
        const bool wasSupported = caller->boolForStateSetting(kKSStateSettingReachabilitySupported);
        caller->setFlagForStateSetting(SWSettingFlagForBool(supported), kKSStateSettingReachabilitySupported);
        const std::shared_ptr<KSReachabilityManager> reachability =
            KSShellServices::current().hardware().reachabilityManagerIfExists();
        if (wasSupported && !supported && reachability && reachability->reachabilityModeActive() &&
            KSWorkspaceFrontmostApplication() == caller) {
            reachability->deactivateReachabilityModeForObserver(nullptr);
        }
        return KSSReturnSuccess;
    });

    // Any known process may read the setting.
    services.setHandler("_KSXXGetReachabilityEnabled", [](const Request&, Values& values) {
        values.emplace_back(
            std::uint8_t(KSShellServices::current().hardware().reachabilityManager()->reachabilityEnabled() ? 1 : 0));
        return KSSReturnSuccess;
    });

    // A shell-wide setting: only a system client may change it.
    services.setHandler("_KSXXSetReachabilityEnabled", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetReachabilityEnabled");
        if (result == KSSReturnSuccess) {
            KSShellServices::current().hardware().reachabilityManager()->setReachabilityEnabled(
                KSRequestArgument<std::uint8_t>(request, 0) != 0);
        }
        return result;
    });

    // Ending the mode moves the screen of whichever application is in
    // front: a system client's request only, like switching the mode.
    backgroundAppServices.setHandler("_KSXXDeactivateReachability", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXDeactivateReachability");
        if (result == KSSReturnSuccess) {
            DispatchQueue::main()->async([] {
                KSShellServices::current().hardware().reachabilityManager()->deactivateReachabilityModeForObserver(nullptr);
            });
        }
        return result;
    });
}

void addPerApplicationRequests(KSServicesRequestTable& backgroundAppServices) {
    // Typing activity is only taken from processes that are not applications.
    backgroundAppServices.setHandler("_KSXXSetTypingActive", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateEntitlementError(request.auditToken, kSetTypingActiveEntitlement,
                                                                   "result_t _KSXXSetTypingActive(port_t, uint8_t, caller_token_t)");
        if (result != KSSReturnSuccess) {
            return result;
        }
        if (const auto caller = KSApplicationForMessageSender(request.auditToken)) {
            KSLogCommon().error("Ignoring change to typing-active state from application \"%{public}@\"",
                                caller->bundleIdentifier());
            return KSSReturnSuccess;
        }
        const bool active = KSRequestArgument<std::uint8_t>(request, 0) != 0;
        DispatchQueue::main()->async([active] {
            if (const std::shared_ptr<Kestrine> application = KSApp()) {
                application->setTypingActive(active);
            }
        });
        return KSSReturnSuccess;
    });

    // The calling application's own interval (and below, its own margin):
    // from a known process that is no application nothing changes. Served
    // on the port's queue: the work goes to the main queue, the reply does
    // not wait for it. An interval that is negative or no number is refused.
    backgroundAppServices.setHandler("_KSXXSetMinimumBackgroundFetchInterval", [](const Request& request, Values&) {
        const double interval = KSRequestArgument<double>(request, 0);
        if (!std::isfinite(interval) || interval < 0) {
            KSLogCommon().error("%s %{public}@", std::string("_KSXXSetMinimumBackgroundFetchInterval"),
                                std::string("the interval is negative or no number"));
            return KSSReturnRefused;
        }
        DispatchQueue::main()->async([auditToken = request.auditToken, interval] {
            if (const auto application = KSApplicationForMessageSender(auditToken)) {
                KSShellServices::current()
                    .assistant().backgroundMultitaskingManager()
                    ->applicationDidSetMinimumFetchInterval(application->bundleIdentifier(), interval);
            }
        });
        return KSSReturnSuccess;
    });

    // The control centre holds the margin to zero and above; one that is no
    // number is refused.
    backgroundAppServices.setHandler("_KSXXSetAmbiguousActivationMargin", [](const Request& request, Values&) {
        const float margin = KSRequestArgument<float>(request, 0);
        if (!std::isfinite(margin)) {
            KSLogCommon().error("%s %{public}@", std::string("_KSXXSetAmbiguousActivationMargin"),
                                std::string("the margin is no number"));
            return KSSReturnRefused;
        }
        DispatchQueue::main()->async([auditToken = request.auditToken, margin] {
            const auto application = KSApplicationForMessageSender(auditToken);
            const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists();
            if (application && controlCenter) {
                controlCenter->setAmbiguousActivationMarginForApp(margin, application);
            }
        });
        return KSSReturnSuccess;
    });
}

void addDisplayedDateRequest(KSServicesRequestTable& services) {
    services.setHandler("_KSXXOverrideDisplayedDate", [](const Request& request, Values&) {
        if (!KSAuditTokenHasEntitlement(request.auditToken, kOverrideDisplayedDateEntitlement)) {
            KSLogCommon().error("Entitlement required to use %s",
                                std::string("result_t _KSXXOverrideDisplayedDate(port_t, char *, caller_token_t)"));
            return KSSReturnRefused;
        }
        const std::string& text = KSRequestArgument<std::string>(request, 0);
        // Empty text, or text that is no date of the form, removes the override.
        KSShellServices::current().base().dateTimeController()->setOverrideDate(
            StringIsValidUTF8(text) ? overrideDateFromText(text) : std::nullopt);
        return KSSReturnSuccess;
    });
}

} // namespace

void KSAddShellSwitchRequests(KSServicesRequestTable& services, KSServicesRequestTable& backgroundAppServices) {
    addReachabilityRequests(services, backgroundAppServices);
    addPerApplicationRequests(backgroundAppServices);
    addDisplayedDateRequest(services);
}
