#include "services/KSLockRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "applications/KSApplication.h"
#include "core/Kestrine.h"
#include "lock/KSDeviceLockOutController.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"

#include "kestrineservices/KSSServicePorts.h"
#include "kestrineui/KSLockScreenPluginContext.h"

#include "foundation/PropertyList.h"

#include "sillwork/SWAuditToken.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessManager.h"

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

// The intent of a process's passcode request.
constexpr std::int32_t kUnlockIntentAuthenticateOnly = 2;
constexpr const char* kActivateLockScreenPluginsEntitlement = "com.orvane.kestrine.activateawayviewplugins";

// A system application, or a process entitled to bring up lock-screen plug-ins,
// enables or disables the plug-in it names, with a dictionary of its own as user info.
std::int32_t enableLockScreenBundle(const Request& request) {
    const auto caller = KSApplicationForMessageSender(request.auditToken);
    if (!(caller && caller->isSystemApplication())) {
        const std::int32_t result = KSAuthenticateEntitlementReportingError(
            request.auditToken, kActivateLockScreenPluginsEntitlement, "_KSXXEnableLockScreenBundle");
        if (result != KSSReturnSuccess) {
            return result;
        }
    }
    const bool enable = KSRequestArgument<std::uint8_t>(request, 0) != 0;
    const std::string& name = KSRequestArgument<std::string>(request, 1);
    const Value::Bytes& data = KSRequestArgument<Value::Bytes>(request, 2);
    if (name.empty()) {
        return KSSReturnSuccess;
    }
    Value userInfo;
    if (!data.empty()) {
        PropertyList::ReadResult read = PropertyList::read(data);
        if (read && read.value.isDictionary()) {
            userInfo = std::move(read.value);
        }
    }
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    if (!lockScreen) {
        return KSSReturnSuccess;
    }
    const auto context = KSLockScreenPluginContext::contextWithName(name);
    context->setProcess(
        WKProcessManager::sharedInstance()->processForPID(SWAuditToken::tokenFromAuditToken(request.auditToken)->pid()));
    context->setUserInfo(std::move(userInfo));
    if (enable) {
        lockScreen->enableLockScreenPluginWithContext(context);
    } else {
        lockScreen->disableLockScreenPluginWithContext(context);
    }
    return KSSReturnSuccess;
}

// Locks the interface as a forced remote lock; with `revoke` the user must
// authenticate again first.
void lockDeviceAndFeatures(const Request& request, bool revoke, bool lockFeatures) {
    const std::shared_ptr<Kestrine> application = KSApp();
    if (revoke && application && application->authenticationController()) {
        const pid_t pid = SWAuditToken::tokenFromAuditToken(request.auditToken)->pid();
        application->authenticationController()->revokeAuthenticationImmediatelyForPublicReason(
            "KSS External Client (pid: " + std::to_string(pid) + ") - LockDeviceAndFeatures");
    }
    KSShellServices::current().lock().lockScreenManager()->remoteLock(lockFeatures);
}

void addApplicationRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXEnableLockScreenBundle",
                        [](const Request& request, Values&) { return enableLockScreenBundle(request); });
    // The modal alert count and the drawing fence are the calling
    // application's own: any known process may ask, one that is no
    // application changes nothing.
    services.setHandler("_KSXXIncrementModalAlertCount", [](const Request& request, Values&) {
        if (const auto caller = KSApplicationForMessageSender(request.auditToken)) {
            caller->incrementModalAlertCount();
        }
        return KSSReturnSuccess;
    });
    services.setHandler("_KSXXDecrementModalAlertCount", [](const Request& request, Values&) {
        if (const auto caller = KSApplicationForMessageSender(request.auditToken)) {
            caller->decrementModalAlertCount();
        }
        return KSSReturnSuccess;
    });

    // The fence is let go in every case; only an application's live one
    // holds the shell's drawing in step.
    services.setHandler("_KSXXSynchronizeDrawing", [](const Request& request, Values&) {
        const std::uint32_t fence = KSRequestArgument<KSSMessagePort>(request, 0).name;
        if (KSIsValidRequestSendRight(fence) && KSApplicationForMessageSender(request.auditToken)) {
            TKWindow::synchronizeDrawing();
        }
        KSReleaseRequestSendRight(fence);
        return KSSReturnSuccess;
    });
}

void addLockStateRequests(KSServicesRequestTable& services) {
    // Any process may ask, admitted or not: every application sees the
    // device lock and unlock.
    services.setHandler("_KSXXIsDeviceLockedOrLockedOut", [](const Request&, Values& values) {
        const std::shared_ptr<KSLockScreenManager> manager =
            KSShellServices::current().lock().lockScreenManagerIfExists();
        const std::shared_ptr<Kestrine> application = KSApp();
        const auto& lockOut = application ? application->lockOutController() : nullptr;
        values.emplace_back(std::uint8_t(manager && manager->isUILocked() ? 1 : 0));
        values.emplace_back(std::uint8_t(lockOut && lockOut->isLockedOut() ? 1 : 0));
        return KSSReturnSuccess;
    });

    // 5 also when the lock manager settles the request at once.
    services.setHandler("_KSXXApplicationRequestedDeviceUnlock", [](const Request& request, Values&) {
        const std::int32_t result =
            KSAuthenticateSystemClientError(request.auditToken, "_KSXXApplicationRequestedDeviceUnlock");
        if (result != KSSReturnSuccess) {
            return result;
        }
        auto unlock = std::make_shared<KSLockScreenUnlockRequest>();
        unlock->setSource(KSRequestArgument<std::uint8_t>(request, 0) != 0
                              ? KSUnlockSource::DaemonRequestWithPasscode
                              : KSUnlockSource::DaemonRequest);
        unlock->setIntent(kUnlockIntentAuthenticateOnly);
        unlock->setName("KSSRequestPasscodeUnlockUI");
        return KSShellServices::current().lock().lockScreenManager()->unlockWithRequestCompletion(unlock, nullptr)
                   ? KSSReturnSuccess
                   : KSSReturnRefused;
    });

    services.setHandler("_KSXXLockDevice", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXLockDeviceAndFeatures");
        if (result == KSSReturnSuccess) {
            lockDeviceAndFeatures(request, KSRequestArgument<std::uint8_t>(request, 0) != 0, true);
        }
        return result;
    });

    services.setHandler("_KSXXLockDeviceAndFeatures", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXLockDeviceAndFeatures");
        if (result == KSSReturnSuccess) {
            lockDeviceAndFeatures(request, KSRequestArgument<std::uint8_t>(request, 0) != 0,
                                  KSRequestArgument<std::uint8_t>(request, 1) != 0);
        }
        return result;
    });
}

} // namespace

void KSAddLockRequests(KSServicesRequestTable& services) {
    addApplicationRequests(services);
    addLockStateRequests(services);
}
