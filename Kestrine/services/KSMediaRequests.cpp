#include "services/KSMediaRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/VolumeControl.h"
#include "controlcenter/KSControlCenterController.h"
#include "core/Kestrine.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include "foundation/Strings.h"

#include <algorithm>
#include <cmath>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kExternalAccessoryEntitlement = "com.orvane.kestrine.appusingexternalaccessory";
constexpr std::string_view kSetAppIsConnectedToEADeclaration =
    "result_t _KSXXSetAppIsConnectedToEA(port_t, pid_t, uint8_t, caller_token_t)";

// The application that reported itself as playing media last, while it runs.
std::shared_ptr<KSApplication> nowPlayingApplication() {
    const std::shared_ptr<Kestrine> application = KSApp();
    const std::shared_ptr<KSApplicationController> controller =
        KSShellServices::current().applications().applicationControllerIfExists();
    if (!application || !controller || application->nowPlaying().nowPlayingProcessPID() <= 0) {
        return nullptr;
    }
    return controller->applicationWithPid(application->nowPlaying().nowPlayingProcessPID());
}

bool declaresProtocol(const KSApplication& application, const std::string& protocol) {
    const Value& protocols = application.info()->externalAccessoryProtocols();
    return protocols.isArray() && std::ranges::find(protocols.arrayValue(), Value(protocol)) != protocols.arrayValue().end();
}

void addNowPlayingRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXGetNowPlayingAppBundleIdentifier", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetNowPlayingAppBundleIdentifier");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<KSApplication> playing = nowPlayingApplication();
        return KSCopyStringForReply(playing ? playing->bundleIdentifier() : std::string(), values);
    });

    // The calling application's own choice; from any other process it changes nothing.
    services.setHandler("_KSXXSetNowPlayingHUDDisabled", [](const Request& request, Values&) {
        const std::shared_ptr<Kestrine> application = KSApp();
        if (const auto caller = KSApplicationForMessageSender(request.auditToken); caller && application) {
            application->nowPlaying().setAppDisabledNowPlayingHUDBundleIdentifier(
                KSRequestArgument<std::uint8_t>(request, 0) != 0, caller->bundleIdentifier());
        }
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXGetMediaVolume", [](const Request& request, Values& values) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetMediaVolume");
        if (result == KSSReturnSuccess) {
            values.emplace_back(KSShellServices::current().backlight().volumeControl()->getMediaVolume());
        }
        return result;
    });

    // The volume is held to 0...1; one that is not a number is refused.
    services.setHandler("_KSXXSetMediaVolume", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetMediaVolume");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const float volume = KSRequestArgument<float>(request, 0);
        if (!std::isfinite(volume)) {
            KSLogCommon().error("%s %{public}@", std::string("_KSXXSetMediaVolume"), std::string("the volume is no number"));
            return KSSReturnRefused;
        }
        KSShellServices::current().backlight().volumeControl()->setMediaVolume(volume);
        return KSSReturnSuccess;
    });
}

void addAccessoryRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier", [](const Request& request,
                                                                                     Values& values) {
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        const std::shared_ptr<KSApplicationController> controller =
            KSShellServices::current().applications().applicationControllerIfExists();
        const std::shared_ptr<KSApplication> application =
            StringIsValidUTF8(identifier) && controller ? controller->applicationWithBundleIdentifier(identifier) : nullptr;
        if (!application) {
            return KSSerializeObjectForReply(Value(), values);
        }
        const Value& protocols = application->info()->externalAccessoryProtocols();
        return KSSerializeObjectForReply(protocols.isArray() ? protocols : Value::array({}), values);
    });

    services.setHandler("_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols", [](const Request& request,
                                                                                      Values& values) {
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::string& protocol = KSRequestArgument<std::string>(request, 0);
        if (!StringIsValidUTF8(protocol)) {
            return KSSerializeObjectForReply(Value(), values);
        }
        Value::Array identifiers;
        if (const auto controller = KSShellServices::current().applications().applicationControllerIfExists()) {
            for (const std::shared_ptr<KSApplication>& application : controller->allApplications()) {
                if (declaresProtocol(*application, protocol)) {
                    identifiers.emplace_back(application->bundleIdentifier());
                }
            }
        }
        return KSSerializeObjectForReply(Value(std::move(identifiers)), values);
    });

    services.setHandler("_KSXXSetAppIsConnectedToEA", [](const Request& request, Values&) {
        const std::int32_t result =
            KSAuthenticateEntitlementError(request.auditToken, kExternalAccessoryEntitlement, kSetAppIsConnectedToEADeclaration);
        if (result != KSSReturnSuccess) {
            return result;
        }
        if (const auto process =
                WKProcessManager::sharedInstance()->applicationProcessForPID(KSRequestArgument<std::int32_t>(request, 0))) {
            process->setConnectedToExternalAccessory(KSRequestArgument<std::uint8_t>(request, 1) != 0);
        }
        return KSSReturnSuccess;
    });
}

// Any process may ask these, admitted or not: each answers one flag of what
// is on screen for everyone to see.
void addShellStateRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXIsShowingLockScreenMediaControls", [](const Request&, Values& values) {
        const std::shared_ptr<KSLockScreenManager> manager =
            KSShellServices::current().lock().lockScreenManagerIfExists();
        const auto& controller = manager ? manager->lockScreenViewController() : nullptr;
        values.emplace_back(std::uint8_t(controller && controller->isShowingMediaControls() ? 1 : 0));
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXIsControlCenterVisible", [](const Request&, Values& values) {
        const std::shared_ptr<KSControlCenterController> controlCenter =
            KSShellServices::current().controlCenter().controlCenterControllerIfExists();
        values.emplace_back(std::uint8_t(controlCenter && controlCenter->isVisible() ? 1 : 0));
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXHasAlerts", [](const Request&, Values& values) {
        const std::shared_ptr<KSAlertItemsController> alerts =
            KSShellServices::current().alerts().alertItemsControllerIfExists();
        values.emplace_back(std::uint8_t(alerts && alerts->hasAlerts() ? 1 : 0));
        return KSSReturnSuccess;
    });
}

// Retired ids keep their place and their old answers; they do nothing, so
// they check no caller (those whose layout takes the token still serve only
// a known process).
void addRetiredRequests(KSServicesRequestTable& services) {
    const auto retired = [&services](std::string_view name, std::int32_t answer) {
        services.setHandler(name, [answer](const Request&, Values&) { return answer; });
    };
    retired("_KSXXNoOperation", KSSReturnSuccess);
    retired("_KSXXRetiredRoutineB", KSSReturnRefused);
    retired("_KSXXRetiredRoutineA", KSSReturnRefused);
    retired("_KSXXRetiredRoutineC", KSSReturnRefused);
    retired("_KSXXRetiredRoutineD", KSSReturnSuccess);
    retired("_KSXXRetiredRoutineE", KSSReturnRefused);
}

} // namespace

void KSAddMediaRequests(KSServicesRequestTable& services) {
    addNowPlayingRequests(services);
    addAccessoryRequests(services);
    addShellStateRequests(services);
    addRetiredRequests(services);
}
