#include "services/KSSuppressionRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "backlight/KSThermalController.h"
#include "lock/KSLockScreenManager.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineservices/KSSSystemServiceKeys.h"

#include "toolkit/TKMotionEffects.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Strings.h"

#include <map>
#include <set>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kThermalWarningSuppressionEntitlement = "com.orvane.kestrine.thermalWarningSuppression";
constexpr std::string_view kAlertItemsSuppressionEntitlement = "com.orvane.kestrine.alertItemsSuppression";
constexpr std::string_view kWallpaperAnimationSuspensionEntitlement = "com.orvane.kestrine.wallpaperAnimationSuspension";
constexpr std::string_view kAlertSuppressionSectionEntitlement = "com.orvane.kestrine.alertSuppressionSectionIdentifier";
constexpr std::string_view kSetContextsRoutine = "_KSSetAlertSuppressionContextArraysBySectionIdentifierDictionary";

// Holds an effect for as long as the port of `right` lives: when it dies the
// effect is undone on the main queue and the right released.
void watchPortUntilDeath(std::uint32_t right, std::function<void()> undo) {
    const std::shared_ptr<DeadNameSource> source =
        DeadNameSource::withSendRight(right, DispatchQueue::global(QualityOfService::Default));
    if (!source) {
        DispatchQueue::main()->async(std::move(undo));
        return;
    }
    // The source keeps itself, through its handler, until the port dies.
    source->setEventHandler([source, right, undo = std::move(undo)] {
        source->cancel();
        DispatchQueue::main()->async([right, undo] {
            undo();
            SendRights::release(right);
        });
    });
    source->resume();
}

// Fingerprint unlocking held off per reason, by as many holders as gave it:
// the lock manager lets the reason go with the last of them.
class BiometricUnlockSuppressions final {
public:
    static BiometricUnlockSuppressions& shared() {
        return *SharedInstance<BiometricUnlockSuppressions>::get(
            [] { return std::make_shared<BiometricUnlockSuppressions>(); });
    }
    // false without a lock manager.
    bool add(const std::string& reason) {
        const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
        if (!manager) {
            return false;
        }
        if (_holders[reason]++ == 0) {
            manager->setTesselUnlockingDisabledForReason(true, reason);
        }
        return true;
    }
    void remove(const std::string& reason) {
        const auto held = _holders.find(reason);
        if (held == _holders.end() || --held->second > 0) {
            return;
        }
        _holders.erase(held);
        if (const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
            manager->setTesselUnlockingDisabledForReason(false, reason);
        }
    }

private:
    std::map<std::string, int> _holders;
};

void addAssertionRequests(KSServicesRequestTable& services, KSServicesRequestTable& backgroundAppServices) {
    services.setHandler("_KSXXAddThermalWarningSuppressionAssertion", [](const Request& request, Values&) {
        const std::uint32_t port = KSRequestArgument<KSSMessagePort>(request, 1).name;
        const std::int32_t result = KSAuthenticateEntitlementError(
            request.auditToken, kThermalWarningSuppressionEntitlement,
            "result_t _KSXXAddThermalWarningSuppressionAssertion(port_t, char *, port_t, caller_token_t)");
        const std::string& reason = KSRequestArgument<std::string>(request, 0);
        // The controller holds one assertion per holder, and takes over the right.
        if (result != KSSReturnSuccess || !StringIsValidUTF8(reason) ||
            !KSShellServices::current().backlight().thermalController()->captureWarningSuppressionAssertionWithPortReason(
                port, reason)) {
            KSReleaseRequestSendRight(port);
            return KSSReturnRefused;
        }
        return KSSReturnSuccess;
    });

    // Type 0 holds fingerprint unlocking off until the port dies; type 1 is
    // accepted and changes nothing. A reason that is no text is refused.
    services.setHandler("_KSXXAddBiometricAssertion", [](const Request& request, Values&) {
        const std::uint32_t port = KSRequestArgument<KSSMessagePort>(request, 1).name;
        const std::int32_t result = KSAuthenticateEntitlementError(
            request.auditToken, KSSBiometricsServiceUnlockSuppressionAssertionEntitlement,
            "result_t _KSXXAddBiometricAssertion(port_t, char *, port_t, uint8_t, caller_token_t)");
        const std::string& reason = KSRequestArgument<std::string>(request, 0);
        const bool disables = KSRequestArgument<std::uint8_t>(request, 2) == 0;
        if (result != KSSReturnSuccess || reason.empty() || !StringIsValidUTF8(reason) ||
            !KSIsValidRequestSendRight(port)) {
            KSReleaseRequestSendRight(port);
            return KSSReturnRefused;
        }
        if (disables && !BiometricUnlockSuppressions::shared().add(reason)) {
            KSReleaseRequestSendRight(port);
            return KSSReturnRefused;
        }
        watchPortUntilDeath(port, [reason, disables] {
            if (disables) {
                BiometricUnlockSuppressions::shared().remove(reason);
            }
        });
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXAddAlertItemsSuppressionAssertion", [](const Request& request, Values&) {
        const std::uint32_t port = KSRequestArgument<KSSMessagePort>(request, 1).name;
        const std::int32_t result = KSAuthenticateEntitlementError(
            request.auditToken, kAlertItemsSuppressionEntitlement,
            "result_t _KSXXAddAlertItemsSuppressionAssertion(port_t, char *, port_t, caller_token_t)");
        const std::string& reason = KSRequestArgument<std::string>(request, 0);
        // The controller holds one assertion per holder, and takes over the right.
        if (result != KSSReturnSuccess || !StringIsValidUTF8(reason) ||
            !KSShellServices::current().alerts().alertItemsController()->captureSuppressionAssertionWithPortReason(
                port, reason)) {
            KSReleaseRequestSendRight(port);
            return KSSReturnRefused;
        }
        return KSSReturnSuccess;
    });

    // Each holder suspends under a reason of its own, so that two holders
    // giving one reason keep the animation suspended until both have ended.
    backgroundAppServices.setHandler("_KSXXAddWallpaperAnimationSuspensionAssertion", [](const Request& request,
                                                                                       Values&) {
        const std::uint32_t port = KSRequestArgument<KSSMessagePort>(request, 1).name;
        const std::int32_t result = KSAuthenticateEntitlementError(
            request.auditToken, kWallpaperAnimationSuspensionEntitlement,
            "result_t _KSXXAddWallpaperAnimationSuspensionAssertion(port_t, char *, port_t, caller_token_t)");
        const std::string& reason = KSRequestArgument<std::string>(request, 0);
        if (result != KSSReturnSuccess || !StringIsValidUTF8(reason) || !KSIsValidRequestSendRight(port)) {
            KSReleaseRequestSendRight(port);
            return KSSReturnRefused;
        }
        const std::string holderReason = reason + " (port " + std::to_string(port) + ")";
        DispatchQueue::main()->async([reason, holderReason, port] {
            KSLogCommon().info("Disabling dynamic wallpapers and parallax for assertion with reason=%@", reason);
            KSShellServices::current().wallpaper().wallpaperController()->suspendWallpaperAnimationForReason(
                holderReason);
            const auto motionEffects = TKMotionEffects::sharedInstance();
            motionEffects->suspendForReason(holderReason);
            watchPortUntilDeath(port, [reason, holderReason, motionEffects] {
                KSLogCommon().info("Re-enabling dynamic wallpapers and parallax for assertion with reason=%@", reason);
                KSShellServices::current().wallpaper().wallpaperController()->resumeWallpaperAnimationForReason(
                    holderReason);
                motionEffects->endSuspensionForReason(holderReason);
            });
        });
        return KSSReturnSuccess;
    });
}

// The first entry that is not a section identifier with an array of
// context strings, logged; nothing when every entry is one.
bool contextsAreValid(const Value& contexts) {
    const std::string routine(kSetContextsRoutine);
    if (!contexts.isDictionary()) {
        KSLogCommon().error("Invalid argument: %@ must be an Dictionary %{public}@", contexts.description(), routine);
        return false;
    }
    for (const auto& [key, value] : contexts.dictionaryValue()) {
        if (!value.isArray()) {
            KSLogCommon().error("Invalid argument: %@ must be an Array %{public}@", value.description(), routine);
            return false;
        }
        for (const Value& element : value.arrayValue()) {
            if (!element.isString()) {
                KSLogCommon().error("Invalid argument: %@ must be an String %{public}@", element.description(), routine);
                return false;
            }
        }
    }
    return true;
}

void applyContexts(KSApplication& application, const Value& contexts) {
    std::map<std::string, std::set<std::string>> bySection;
    for (const auto& [section, strings] : contexts.dictionaryValue()) {
        std::set<std::string>& set = bySection[section];
        for (const Value& element : strings.arrayValue()) {
            set.insert(element.stringValue());
        }
    }
    application.setAlertSuppressionContextsBySectionIdentifier(std::move(bySection));
}

// The application in front sets its own sections' contexts; another
// section's take the entitlement.
std::int32_t setContextsBySection(const Request& request, const Value& contexts) {
    const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
    if (!caller || caller != KSWorkspaceFrontmostApplication()) {
        return KSSReturnRefused;
    }
    if (!contextsAreValid(contexts)) {
        return KSSReturnRefused;
    }
    bool othersSections = false;
    for (const auto& [section, strings] : contexts.dictionaryValue()) {
        othersSections = othersSections || section != caller->bundleIdentifier();
    }
    if (othersSections && !KSAuditTokenHasEntitlement(request.auditToken, kAlertSuppressionSectionEntitlement)) {
        KSLogCommon().error("Entitlement %{public}@ required for %{public}@ to set suppression context on %{public}@ using %s",
                            std::string(kAlertSuppressionSectionEntitlement), caller->bundleIdentifier(),
                            caller->bundleIdentifier(), std::string(kSetContextsRoutine));
        return KSSReturnRefused;
    }
    applyContexts(*caller, contexts);
    return KSSReturnSuccess;
}

Value decodedList(const Request& request) {
    const Value::Bytes& data = KSRequestArgument<Value::Bytes>(request, 0);
    return data.empty() ? Value() : PropertyList::read(data).value;
}

void addAlertSuppressionContextRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXSetAlertSuppressionContexts", [](const Request& request, Values&) {
        const Value contexts = decodedList(request);
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        if (!contexts.isArray() || !caller) {
            return KSSReturnRefused;
        }
        return setContextsBySection(request, Value{{caller->bundleIdentifier(), contexts}});
    });

    services.setHandler("_KSXXSetAlertSuppressionContextsBySection", [](const Request& request, Values&) {
        const Value contexts = decodedList(request);
        return contexts.isDictionary() ? setContextsBySection(request, contexts) : KSSReturnRefused;
    });
}

} // namespace

void KSAddSuppressionRequests(KSServicesRequestTable& services, KSServicesRequestTable& backgroundAppServices) {
    addAssertionRequests(services, backgroundAppServices);
    addAlertSuppressionContextRequests(services);
}
