#include "services/KSSystemUIRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSScreenFlash.h"
#include "base/KSLog.h"
#include "core/Kestrine.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSRemoteViewsController.h"
#include "scenes/KSSheetController.h"
#include "switcher/KSSwitchAppList.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "graphics/TKColor.h"

#include "foundation/Strings.h"
#include "sillwork/SWSettingFlag.h"

#include <algorithm>
#include <cmath>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

// The requesting application when it is a system application; else nil,
// with the refusal in the log.
std::shared_ptr<KSApplication> systemApplicationOf(const Request& request, std::string_view routine) {
    const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
    if (!caller || !caller->isSystemApplication()) {
        KSLogCommon().error("Authentication failure: %{public}@ is not permitted to call %{public}@",
                            caller ? caller->bundleIdentifier() : std::string("(null)"), std::string(routine));
        return nullptr;
    }
    return caller;
}

// A colour component as the flash takes it: 0 to 1; no number counts as 0.
double flashComponent(float component) { return std::isfinite(component) ? std::clamp(double(component), 0.0, 1.0) : 0.0; }

void addRemoteViewRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXRegisterRemoteView", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = systemApplicationOf(request, "_KSXXRegisterRemoteView");
        if (!caller) {
            return KSSReturnRefused;
        }
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        const float width = KSRequestArgument<float>(request, 3);
        const float height = KSRequestArgument<float>(request, 4);
        if (StringIsValidUTF8(identifier) && std::isfinite(width) && std::isfinite(height)) {
            KSShellServices::current()
                .scenes().remoteViewsController()
                ->registerRemoteContextIDForIdentifierOpaqueSizeApplication(
                    static_cast<std::uint32_t>(KSRequestArgument<std::int32_t>(request, 1)), identifier,
                    KSRequestArgument<std::uint8_t>(request, 2) != 0,
                    Size{std::max(width, 0.0F), std::max(height, 0.0F)}, caller);
        }
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXUnregisterRemoteView", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = systemApplicationOf(request, "_KSXXUnregisterRemoteView");
        if (!caller) {
            return KSSReturnRefused;
        }
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        if (StringIsValidUTF8(identifier)) {
            KSShellServices::current().scenes().remoteViewsController()->unregisterRemoteIdentifierApplication(
                identifier, caller);
        }
        return KSSReturnSuccess;
    });

    // 1, not 5, when the sheet is not presented.
    services.setHandler("_KSXXPresentSheetView", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = systemApplicationOf(request, "_KSXXPresentSheetView");
        if (!caller) {
            return KSSReturnRefused;
        }
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        const bool presented =
            StringIsValidUTF8(identifier) &&
            KSShellServices::current()
                .scenes().sheetController()
                ->presentRemoteViewIdentifierAsSheetForApplicationRequireTopApplicationAnimated(
                    identifier, caller, KSRequestArgument<std::uint8_t>(request, 1) != 0,
                    KSRequestArgument<std::uint8_t>(request, 2) != 0);
        return presented ? KSSReturnSuccess : std::int32_t(1);
    });

    services.setHandler("_KSXXDismissSheetView", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = systemApplicationOf(request, "_KSXXDismissSheetView");
        if (!caller) {
            return KSSReturnRefused;
        }
        const std::string& identifier = KSRequestArgument<std::string>(request, 0);
        if (StringIsValidUTF8(identifier)) {
            KSShellServices::current().scenes().sheetController()->dismissRemoteViewIdentifierForApplicationAnimated(
                identifier, caller, KSRequestArgument<std::uint8_t>(request, 1) != 0);
        }
        return KSSReturnSuccess;
    });
}

// Why the application in front cannot be switched away from as the
// sideways swipe would; none when it can.
std::optional<std::string> switchAppRefusal(const std::shared_ptr<KSApplication>& front, KSSwitchAppList& list) {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockScreen && lockScreen->isUILocked()) {
        return "Not allowing the switch app gesture because we have lock state: 1";
    }
    if (KSWorkspaceIsBusy()) {
        return "Not allowing the switch app gesture because the workspace is busy";
    }
    const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
    if (alertItems && alertItems->hasVisibleAlert()) {
        return "Not allowing the switch app gesture because there is an alert on screen that we can't dismiss'";
    }
    if (!front) {
        return "Not allowing the switch app gesture because have no active app";
    }
    if (!list.containsBundleID(front->bundleIdentifier())) {
        return "Not allowing the switch app gesture because the switch app list doesn't contain the current app: " +
               front->bundleIdentifier() + " list: " + list.description() + " ";
    }
    const std::shared_ptr<Kestrine> application = KSApp();
    if (application && application->isTypingActive()) {
        return "Not allowing the switch app gesture because user is typing";
    }
    return std::nullopt;
}

// Brings up the application before (`toLeft`) or after the one in front in
// the sideways swipe's list, as that swipe would, the next one sliding in
// the other way.
void programmaticSwitchApp(bool toLeft) {
    const std::shared_ptr<KSUIController> ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (!ui) {
        return;
    }
    const std::shared_ptr<KSSwitchAppList> list = ui->switchAppList();
    const std::shared_ptr<KSApplication> front = KSWorkspaceFrontmostApplication();
    if (const std::optional<std::string> refusal = switchAppRefusal(front, *list)) {
        KSLogSystemGestureSwitchApp().log("%{public}@", *refusal);
        return;
    }
    const std::optional<std::string> target = toLeft ? list->applicationBundleIDBeforeBundleID(front->bundleIdentifier())
                                                     : list->applicationBundleIDAfterBundleID(front->bundleIdentifier());
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const std::shared_ptr<KSApplication> application =
        target && applications ? applications->applicationWithBundleIdentifier(*target) : nullptr;
    if (!application) {
        return;
    }
    const bool reverse = !toLeft;
    const auto builder = [application, reverse](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::NonInteractiveSystemGesture);
        request->setEventLabelWithFormat("{} - Accessibility", "KSSwitchAppGesture");
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            const auto entity = KSWorkspaceApplication::entityForApplication(application);
            entity->setFlagForActivationSetting(SWSettingFlagForBool(reverse), kKSAppActivationSettingReverseAnimation);
            entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingDontResetSwitchAppList);
            context.setActivatingApplication(entity);
        });
    };
    const auto validator = [list](const KSMainWorkspace::Request&) {
        return !switchAppRefusal(KSWorkspaceFrontmostApplication(), *list).has_value();
    };
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(0, builder,
                                                                                             validator);
}

void addSystemUIRequests(KSServicesRequestTable& services) {
    // A system application takes the home button; other known senders are
    // ignored without a log.
    services.setHandler("_KSXXSetMenuButtonInterceptApp", [](const Request& request, Values&) {
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        const std::shared_ptr<Kestrine> application = KSApp();
        if (caller && caller->isSystemApplication() && application) {
            application->hardwareEvents().setMenuButtonInterceptAppForever(
                KSRequestArgument<std::uint8_t>(request, 0) != 0 ? caller : nullptr,
                KSRequestArgument<std::uint8_t>(request, 1) != 0);
        }
        return KSSReturnSuccess;
    });

    // The whole screen flashes: a system client's request only, in a colour
    // held to 0...1.
    services.setHandler("_KSXXFlashScreen", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, "_KSXXFlashScreen");
        if (result != KSSReturnSuccess) {
            return result;
        }
        if (const std::shared_ptr<KSScreenFlash> flasher = KSShellServices::current().backlight().mainScreenFlasher()) {
            flasher->flashColorWithCompletion(TKColor::withRedGreenBlueAlpha(flashComponent(KSRequestArgument<float>(request, 0)),
                                                                             flashComponent(KSRequestArgument<float>(request, 1)),
                                                                             flashComponent(KSRequestArgument<float>(request, 2)),
                                                                             1.0),
                                              nullptr);
        }
        return KSSReturnSuccess;
    });

    // The foreground application changes: a system client's request only.
    for (const auto& [routine, toLeft] : {std::pair{"_KSXXSwitchToPreviousApp", true},
                                          std::pair{"_KSXXSwitchToNextApp", false}}) {
        services.setHandler(routine, [routine = std::string(routine), toLeft = toLeft](const Request& request, Values&) {
            const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, routine);
            if (result == KSSReturnSuccess) {
                programmaticSwitchApp(toLeft);
            }
            return result;
        });
    }
}

} // namespace

void KSAddSystemUIRequests(KSServicesRequestTable& services) {
    addRemoteViewRequests(services);
    addSystemUIRequests(services);
}
