#include "services/KSApplicationRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSPlatformController.h"
#include "applications/KSStateSettings.h"
#include "applications/KSWebApplication.h"
#include "assistant/KSDaemonHandler.h"
#include "assistant/KSDaemonRequest.h"
#include "backlight/VolumeControl.h"
#include "base/KSLog.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceManager.h"
#include "update/KSResetManager.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSServicePorts.h"

#include "welkin/WKServiceClientAuthenticator.h"

#include "rearward/RWSHIDEventServer.h"
#include "roadlink/RLAppPolicy.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessInfo.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKWindow.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Strings.h"

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kSetWantsLockButtonEventsEntitlement = "com.orvane.kestrine.setWantsLockButtonEvents";
constexpr std::string_view kSwitcherServiceRegistrarEntitlement = "com.orvane.kestrine.switcherServiceRegistrar";
constexpr std::string_view kSetBadgeStringEntitlement = "com.orvane.kestrine.setbadgestring";
constexpr std::string_view kHideCarStatusBarEntitlement = "com.orvane.kestrine.corvid.hideStatusBar";
constexpr const char* kCarStatusBarChangePrototype =
    "result_t _KSXXWorkspaceCarStatusBarChange(port_t, uint8_t, int32_t, double, port_t, caller_token_t)";

std::int32_t systemClientResult(const Request& request, std::string_view routine) {
    return KSAuthenticateMessageSender(*WKServiceClientAuthenticator::sharedSystemClientAuthenticator(),
                                       request.auditToken, routine);
}

std::shared_ptr<KSApplication> callerOf(const Request& request) {
    return KSApplicationForMessageSender(request.auditToken);
}

Value identifiersOf(const std::vector<std::shared_ptr<KSApplication>>& applications) {
    Value::Array identifiers;
    for (const std::shared_ptr<KSApplication>& application : applications) {
        identifiers.emplace_back(application->bundleIdentifier());
    }
    return Value(std::move(identifiers));
}

// The installed applications whose icons the home screen shows.
std::vector<std::shared_ptr<KSApplication>>
withVisibleIcons(const std::vector<std::shared_ptr<KSApplication>>& applications) {
    const std::shared_ptr<KSIconModel>& model = KSShellServices::current().homeScreen().iconController()->model();
    std::vector<std::shared_ptr<KSApplication>> visible;
    for (const std::shared_ptr<KSApplication>& application : applications) {
        const std::shared_ptr<KSLeafIcon> icon = model->applicationIconForBundleIdentifier(application->bundleIdentifier());
        if (icon && model->isIconVisible(icon.get())) {
            visible.push_back(application);
        }
    }
    return visible;
}

// Reboot and shut down answer the system-client check's result, and act only
// for a caller that passes it and is a system application as well.
std::int32_t restart(const Request& request, std::string_view routine, bool reboot) {
    const std::int32_t result = systemClientResult(request, routine);
    const std::shared_ptr<KSApplication> caller = callerOf(request);
    const std::shared_ptr<Kestrine> application = KSApp();
    if (result != KSSReturnSuccess || !caller || !caller->isSystemApplication() || !application ||
        !application->restartManager()) {
        return result;
    }
    const std::string reason =
        "Request from process = " + SWAuditToken::tokenFromAuditToken(request.auditToken)->description();
    if (reboot) {
        application->restartManager()->rebootForReason(reason);
    } else {
        application->restartManager()->shutdownForReason(reason);
    }
    return KSSReturnSuccess;
}

std::int32_t interfaceOrientation(Values& values) {
    const std::shared_ptr<Kestrine> application = KSApp();
    values.emplace_back(
        static_cast<std::int32_t>(application ? application->orientation().activeInterfaceOrientation()
                                              : TKInterfaceOrientation::Portrait));
    return KSSReturnSuccess;
}

// The name of an installed application, or of a web clip on the home screen.
std::optional<std::string> localizedNameForDisplayIdentifier(const std::string& identifier) {
    const std::shared_ptr<KSApplicationController> controller =
        KSShellServices::current().applications().applicationControllerIfExists();
    if (const std::shared_ptr<KSApplication> application =
            controller ? controller->applicationWithBundleIdentifier(identifier) : nullptr) {
        return application->displayName();
    }
    const std::optional<std::string> webClipIdentifier =
        KSWebApplication::_webClipIdentifierFromWebAppIdentifier(identifier);
    if (!webClipIdentifier) {
        return std::nullopt;
    }
    // The icon model lives on the main thread.
    std::optional<std::string> name;
    DispatchQueue::main()->sync([&] {
        const std::shared_ptr<KSIconController> iconController = KSShellServices::current().homeScreen().iconController();
        if (const std::shared_ptr<KSLeafIcon> icon =
                iconController ? iconController->model()->bookmarkIconForWebClipIdentifier(*webClipIdentifier)
                               : nullptr) {
            name = icon->displayNameForLocation(KSIconLocation::None);
        }
    });
    return name;
}

void addWatchdogRequests(KSServicesRequestTable& watchdog) {
    // An answer proves that the main run loop serves requests. Any process
    // may ask, admitted or not: it learns only that the shell is alive.
    watchdog.setHandler("_KSXXIsAliveForWatchdog", [](const Request&, Values& values) {
        values.emplace_back(std::uint8_t(1));
        return KSSReturnSuccess;
    });
}

void addIdentityRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXDisplayIdentifierForPID", [](const Request& request, Values& values) {
        const std::int32_t result = systemClientResult(request, "_KSXXDisplayIdentifierForPID");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<KSApplication> found =
            KSShellServices::current().applications().applicationController()->applicationWithPid(
                KSRequestArgument<std::int32_t>(request, 0));
        values.emplace_back(found ? found->bundleIdentifier() : std::string());
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXApplicationDisplayIdentifiers", [](const Request& request, Values& values) {
        if (systemClientResult(request, "_KSXXApplicationDisplayIdentifiers") != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        const bool runningOnly = KSRequestArgument<std::uint8_t>(request, 0) != 0;
        const bool internalInstallsOnly = KSRequestArgument<std::uint8_t>(request, 1) != 0;
        const std::shared_ptr<KSApplicationController> controller =
            KSShellServices::current().applications().applicationController();
        std::vector<std::shared_ptr<KSApplication>> applications =
            runningOnly ? controller->runningApplications() : withVisibleIcons(controller->allApplications());
        if (internalInstallsOnly && !KSShellServices::current().applications().platformController()->isInternalInstall()) {
            applications.clear();
        }
        return KSSerializeObjectForReply(identifiersOf(applications), values);
    });

    services.setHandler("_KSXXFrontmostApplicationDisplayIdentifier", [](const Request& request, Values& values) {
        const std::int32_t result = systemClientResult(request, "_KSXXFrontmostApplicationDisplayIdentifier");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<KSApplication> frontmost = KSWorkspaceFrontmostApplication();
        return KSCopyStringForReply(frontmost ? std::optional<std::string>(frontmost->bundleIdentifier())
                                              : std::nullopt,
                                    values);
    });

    services.setHandler("_KSXXBundlePathForDisplayIdentifier", [](const Request& request, Values& values) {
        const std::int32_t result = systemClientResult(request, "_KSXXBundlePathForDisplayIdentifier");
        if (result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<KSApplication> found =
            KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                KSRequestArgument<std::string>(request, 0));
        return KSCopyStringForReply(found ? std::optional<std::string>(found->path()) : std::nullopt, values);
    });
}

void addSystemRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXDataReset", [](const Request& request, Values&) {
        if (const std::int32_t result = KSAuthenticateEntitlementReportingError(
                request.auditToken, KSResetManager::kWipeDeviceEntitlement, "_KSXXDataReset");
            result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<KSResetManager> manager = KSShellServices::current().update().resetManager();
        manager->setModeLegacy(KSRequestArgument<std::int32_t>(request, 0));
        manager->setReason("unknown");
        manager->beginReset();
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSuspend", [](const Request& request, Values&) {
        const std::int32_t result = KSAuthenticateMessageSender(
            *WKServiceClientAuthenticator::sharedUIAppClientAuthenticator(), request.auditToken, "_KSXXSuspend");
        if (result == KSSReturnSuccess) {
            if (const std::shared_ptr<KSApplication> caller = callerOf(request)) {
                KSWorkspaceReturnHomeIfApplicationIsForeground(caller);
            }
        }
        return result;
    });

    services.setHandler("_KSXXSuspendFrontmostApp", [](const Request& request, Values&) {
        if (systemClientResult(request, "_KSXXSuspendFrontmostApp") != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        const std::shared_ptr<KSApplication> primary = KSWorkspaceForegroundPrimaryApplication();
        if (!primary) {
            return KSSReturnRefused;
        }
        KSWorkspaceReturnHomeIfApplicationIsForeground(primary);
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXReboot",
                        [](const Request& request, Values&) { return restart(request, "_KSXXReboot", true); });
    services.setHandler("_KSXXShutDown",
                        [](const Request& request, Values&) { return restart(request, "_KSXXShutDown", false); });

    // Any process may read the ringer switch: the device's own state, which
    // the status bar shows to anyone.
    services.setHandler("_KSXXGetRingerSwitchState", [](const Request&, Values& values) {
        values.emplace_back(RWSHIDServicesGetRingerSwitchState());
        return KSSReturnSuccess;
    });
}

// A flag sent as a 32-bit integer or a byte.
bool flagArgument(const Request& request, std::size_t index) {
    const KSSMessageValue& value = request.arguments.at(index);
    if (const auto* integer = std::get_if<std::int32_t>(&value)) return *integer != 0;
    if (const auto* byte = std::get_if<std::uint8_t>(&value)) return *byte != 0;
    return false;
}

// Switches an effect on for the requesting process until it switches it off
// or exits (KSDaemonHandler): 0, or 5 when the process cannot be watched.
std::int32_t setKeyedRequest(const Request& request, const std::string& key, bool enabled,
                             std::function<void(bool)> effect) {
    const pid_t pid = SWAuditToken::tokenFromAuditToken(request.auditToken)->pid();
    std::optional<std::string> requester = SWBundleIDForAuditToken(request.auditToken);
    if (!requester) {
        requester = SWProcessNameForPID(pid);
    }
    const std::string name = requester.value_or("unknown");
    if (!enabled) {
        KSLogStatusBarish().info("KSDaemonRequest: removing %{public}@ for pid: %i (%{public}@)", key, pid, name);
        KSDaemonHandler::removeRequestForKeyForDaemonPid(key, pid);
        return KSSReturnSuccess;
    }
    auto keyed = KSDaemonRequest::requestWithEnablerDisabler(
        [key, pid, name, effect] {
            KSLogStatusBarish().info("KSDaemonRequest: enabling %{public}@ for pid: %i (%{public}@)", key, pid, name);
            effect(true);
        },
        [key, pid, name, effect] {
            KSLogStatusBarish().info("KSDaemonRequest: disabling %{public}@ for pid: %i (%{public}@)", key, pid, name);
            effect(false);
        });
    KSLogStatusBarish().info("KSDaemonRequest: adding %{public}@ for pid: %i (%{public}@)", key, pid, name);
    return KSDaemonHandler::addRequestForKeyForDaemonPid(keyed, key, pid) ? KSSReturnSuccess : KSSReturnRefused;
}

// The installed application of a request's bundle identifier; none when there is none.
std::shared_ptr<KSApplication> applicationNamedBy(const Request& request) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(KSRequestArgument<std::string>(request, 0))
                      : nullptr;
}

void addIndicatorRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXSetApplicationBadgeNumber", [](const Request& request, Values&) {
        const std::int32_t result = systemClientResult(request, "_KSXXSetApplicationBadgeNumber");
        if (result == KSSReturnSuccess) {
            if (const auto application = applicationNamedBy(request)) {
                application->setBadge(Value(KSRequestArgument<std::int32_t>(request, 1)));
            }
        }
        return result;
    });
    services.setHandler("_KSXXSetApplicationBadgeString", [](const Request& request, Values&) {
        if (!KSAuditTokenHasEntitlement(request.auditToken, kSetBadgeStringEntitlement)) {
            return KSSReturnRefused;
        }
        if (const auto application = applicationNamedBy(request)) {
            const std::string& text = KSRequestArgument<std::string>(request, 1);
            application->setBadge(text.empty() ? Value() : Value(text));
        }
        return KSSReturnSuccess;
    });
    // The caller's own application only.
    services.setHandler("_KSXXSetShowsProgress", [](const Request& request, Values&) {
        if (const auto caller = callerOf(request)) {
            caller->setShowsProgress(flagArgument(request, 0));
        }
        return KSSReturnSuccess;
    });
    services.setHandler("_KSXXSetApplicationShowsProgress", [](const Request& request, Values&) {
        if (const std::int32_t result =
                KSAuthenticateSystemClientError(request.auditToken, "_KSXXSetApplicationShowsProgress");
            result != KSSReturnSuccess) {
            return result;
        }
        const std::string& bundleIdentifier = KSRequestArgument<std::string>(request, 0);
        const auto application = bundleIdentifier.empty() ? nullptr : KSWorkspaceApplicationForIdentifier(bundleIdentifier);
        if (!application) {
            return KSSReturnRefused;
        }
        return setKeyedRequest(request, "ShowProgress-" + bundleIdentifier, flagArgument(request, 1),
                               [application](bool shows) { application->setShowsProgress(shows); });
    });
    const auto statusBarRequest = [&services](const char* routine, const char* key, auto setter) {
        services.setHandler(routine, [routine, key, setter](const Request& request, Values&) {
            if (const std::int32_t result = KSAuthenticateSystemClientError(request.auditToken, routine);
                result != KSSReturnSuccess) {
                return result;
            }
            return setKeyedRequest(request, key, flagArgument(request, 0), [setter](bool shows) {
                (KSShellServices::current().statusBar().statusBarStateAggregator().get()->*setter)(shows);
            });
        });
    };
    statusBarRequest("_KSXXSetAllApplicationsShowProgress", "ShowProgress-all",
                     &KSStatusBarStateAggregator::setShowsActivityIndicatorEverywhere);
    statusBarRequest("_KSXXSetAllApplicationsShowSyncIndicator", "ShowSyncIndicator",
                     &KSStatusBarStateAggregator::setShowsSyncActivityIndicator);
    statusBarRequest("_KSXXSetShowsOverridesForRecording", "SetOverridesForRecording",
                     &KSStatusBarStateAggregator::setShowsOverridesForRecording);
}

// These act for the calling application alone, found by its token: any
// process the system knows may ask, and one that is no application changes
// nothing.
void addCallerSettingRequests(KSServicesRequestTable& services) {
    // The car screen's policy decides which applications may style its
    // status bar; without a car screen no application may.
    services.setHandler("_KSXXWorkspaceCarStatusBarChange", [](const Request& request, Values&) {
        const std::uint32_t fence = KSRequestArgument<KSSMessagePort>(request, 3).name;
        const std::shared_ptr<KSApplication> caller = callerOf(request);
        const auto car = KSShellServices::current().car().corvidScreenManager();
        const auto controller = car ? car->currentScreenController() : nullptr;
        const auto policy = caller && controller ? controller->sessionConfiguration()->policyForApp(*caller) : nullptr;
        if (!caller) {
            KSLogCommon().error("Couldn't find app for token -> %s", std::string(kCarStatusBarChangePrototype));
        } else if (!policy || !policy->canDisplayOnCarScreen()) {
            KSLogCommon().error("app isn't corvidCapable -> %s", std::string(kCarStatusBarChangePrototype));
        } else {
            bool hidden = KSRequestArgument<std::uint8_t>(request, 0) != 0;
            const auto token = SWAuditToken::tokenFromAuditToken(request.auditToken);
            const bool entitled = WKServiceClientAuthenticator::validateAuditTokenError(token, nullptr) &&
                                  token->hasEntitlement(kHideCarStatusBarEntitlement);
            if (hidden && !entitled) {
                KSLogCommon().error("Entitlement %{public}@ required to hide the car statusBar",
                                    std::string(kHideCarStatusBarEntitlement));
                hidden = false;
            }
            caller->setFlagForStateSetting(SWSettingFlagForBool(hidden), kKSStateSettingCorvidStatusBarHidden);
            caller->setObjectForStateSetting(Value(KSRequestArgument<std::int32_t>(request, 1)),
                                             kKSStateSettingCorvidStatusBarStyle);
            if (caller == controller->effectiveTopDisplay()) {
                const double duration = KSRequestArgument<double>(request, 2);
                controller->updateStatusBarStateForDisplay(
                    caller, duration > 0 ? SWUIAnimationFactory::factoryWithDuration(duration) : nullptr);
                if (KSIsValidRequestSendRight(fence)) {
                    TKWindow::synchronizeDrawing();
                }
            }
        }
        KSReleaseRequestSendRight(fence);
        return KSSReturnSuccess;
    });

    // A back press the car's application did not handle goes to the car
    // screen; while it shows what is playing, any known process's press does.
    services.setHandler("_KSXXHandleCarBackButton", [](const Request& request, Values&) {
        const auto car = KSShellServices::current().car().corvidScreenManager();
        const auto controller = car ? car->currentScreenController() : nullptr;
        if (controller && (controller->isShowingNowPlaying() || callerOf(request))) {
            controller->handleUnhandledBack();
        }
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSetDeactivationSetting", [](const Request& request, Values&) {
        if (const std::shared_ptr<KSApplication> caller = callerOf(request)) {
            caller->setObjectForDeactivationSetting(Value(KSRequestArgument<double>(request, 0)),
                                                    kKSDeactivationSettingAppAnimationDelay);
        }
        return KSSReturnSuccess;
    });

    // Which audio categories may bring up the volume HUD while the caller is
    // in charge of them; an unknown caller or a category that is not text
    // leaves the HUD allowed and changes nothing.
    services.setHandler("_KSXXShowSystemVolumeHUD", [](const Request& request, Values& values) {
        std::int32_t shown = 1;
        const std::string& category = KSRequestArgument<std::string>(request, 0);
        if (const std::shared_ptr<KSApplication> caller = callerOf(request); caller && StringIsValidUTF8(category)) {
            shown = caller->showSystemVolumeHUDForCategory(category) ? 1 : 0;
        }
        values.emplace_back(shown);
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSetSystemVolumeHUDEnabled", [](const Request& request, Values&) {
        const std::string& category = KSRequestArgument<std::string>(request, 0);
        if (const std::shared_ptr<KSApplication> caller = callerOf(request); caller && StringIsValidUTF8(category)) {
            const bool enabled = KSRequestArgument<std::int32_t>(request, 1) != 0;
            caller->setSystemVolumeHUDEnabledForCategory(enabled, category);
            // A HUD up for a category the caller no longer allows goes.
            const auto volume = KSShellServices::current().backlight().volumeControl();
            if (!enabled && !caller->showSystemVolumeHUDForCategory(volume->lastDisplayedCategory())) {
                volume->hideVolumeHUDIfVisible();
            }
        }
        return KSSReturnSuccess;
    });

    // A switcher service lasts while the right its client sent lives; the
    // client's exit ends it. A port that is no live right of ours could
    // never end a registration, so it is refused.
    services.setHandler("_KSXXAppSwitcherServiceRegister", [](const Request& request, Values&) {
        const std::uint32_t port = KSRequestArgument<KSSMessagePort>(request, 0).name;
        if (const std::int32_t result = KSAuthenticateEntitlementReportingError(
                request.auditToken, kSwitcherServiceRegistrarEntitlement, "_KSXXAppSwitcherServiceRegister");
            result != KSSReturnSuccess) {
            KSReleaseRequestSendRight(port);
            return result;
        }
        const std::shared_ptr<DeadNameSource> source =
            port == SendRights::kNull ? nullptr : DeadNameSource::withSendRight(port, DispatchQueue::main());
        if (!source) {
            KSLogCommon().error("%s %{public}@", std::string("_KSXXAppSwitcherServiceRegister"),
                                std::string("the service port is no send right"));
            return KSSReturnRefused;
        }
        const std::shared_ptr<KSAppSwitcherService> service =
            KSAppSwitcherService::switcherServiceWithNameViewServiceClassName(KSRequestArgument<std::string>(request, 1),
                                                                              KSRequestArgument<std::string>(request, 2));
        KSShellServices::current().switcher().appSwitcherServiceManager()->registerService(service);
        // The source keeps itself, through its handler, until the port dies.
        source->setEventHandler([source, service, port] {
            source->cancel();
            KSShellServices::current().switcher().appSwitcherServiceManager()->unregisterService(service);
            SendRights::release(port);
        });
        source->resume();
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSetWantsVolumeButtonEvents", [](const Request& request, Values&) {
        const std::shared_ptr<Kestrine> application = KSApp();
        if (const std::shared_ptr<KSApplication> caller = callerOf(request); caller && application) {
            application->hardwareEvents().setAppRegisteredForVolumeEventsIsActive(
                caller, KSRequestArgument<std::int32_t>(request, 0) != 0);
        }
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSetWantsLockButtonEvents", [](const Request& request, Values&) {
        if (const std::int32_t result = KSAuthenticateEntitlementError(
                request.auditToken, kSetWantsLockButtonEventsEntitlement,
                "result_t _KSXXSetWantsLockButtonEvents(port_t, int32_t, caller_token_t)");
            result != KSSReturnSuccess) {
            return result;
        }
        const std::shared_ptr<Kestrine> application = KSApp();
        if (const std::shared_ptr<KSApplication> caller = callerOf(request); caller && application) {
            application->hardwareEvents().setAppRegisteredForLockButtonEventsIsActive(
                caller, KSRequestArgument<std::int32_t>(request, 0) != 0);
        }
        return KSSReturnSuccess;
    });

    // Any process may read the orientation: it is the one every
    // application on screen is shown in.
    services.setHandler("_KSXXGetInterfaceOrientation",
                        [](const Request&, Values& values) { return interfaceOrientation(values); });
    services.setHandler("_KSXXGetActiveInterfaceOrientation",
                        [](const Request&, Values& values) { return interfaceOrientation(values); });

    // An application's default orientation cannot be overridden any more;
    // the requests are answered and change nothing.
    services.setHandler("_KSXXOverrideDefaultInterfaceOrientation",
                        [](const Request&, Values&) { return KSSReturnSuccess; });
    services.setHandler("_KSXXRemoveDefaultInterfaceOrientationOverride",
                        [](const Request&, Values&) { return KSSReturnSuccess; });
}

// Served on the background-app queue: the handlers read the application
// registry, which is safe from any thread, and reach the icon model only
// through the main queue.
void addBackgroundAppRequests(KSServicesRequestTable& backgroundAppServices) {
    backgroundAppServices.setHandler("_KSXXDisplayIdentifiersForPID", [](const Request& request, Values& values) {
        if (systemClientResult(request, "_KSXXDisplayIdentifiersForPID") != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        const std::shared_ptr<KSApplicationController> controller =
            KSShellServices::current().applications().applicationControllerIfExists();
        const std::shared_ptr<KSApplication> found =
            controller ? controller->applicationWithPid(KSRequestArgument<std::int32_t>(request, 0)) : nullptr;
        return KSSerializeObjectForReply(identifiersOf(found ? std::vector{found}
                                                             : std::vector<std::shared_ptr<KSApplication>>()),
                                         values);
    });

    // The home screen's published visible identifiers; none until the shell has finished launching.
    backgroundAppServices.setHandler("_KSXXGetDisplayIdentifiers", [](const Request& request, Values& values) {
        if (systemClientResult(request, "_KSXXGetDisplayIdentifiers") != KSSReturnSuccess) {
            return KSSReturnRefused;
        }
        Value::Array identifiers;
        DispatchQueue::main()->sync([&] {
            const std::shared_ptr<Kestrine> application = KSApp();
            const std::shared_ptr<KSIconController> iconController =
                KSShellServices::current().homeScreen().iconControllerIfExists();
            if (!application || !application->hasFinishedLaunching() || !iconController) {
                return;
            }
            for (const std::string& identifier : iconController->visibleIconStateDisplayIdentifiers()) {
                identifiers.emplace_back(identifier);
            }
        });
        return KSSerializeObjectForReply(Value(std::move(identifiers)), values);
    });

    backgroundAppServices.setHandler(
        "_KSXXLocalizedApplicationNameForDisplayIdentifier", [](const Request& request, Values& values) {
            if (systemClientResult(request, "_KSXXLocalizedApplicationNameForDisplayIdentifier") != KSSReturnSuccess) {
                return KSSReturnRefused;
            }
            return KSCopyStringForReply(localizedNameForDisplayIdentifier(KSRequestArgument<std::string>(request, 0)), values);
        });
}

} // namespace

void KSAddApplicationRequests(KSServicesRequestTable& services, KSServicesRequestTable& watchdog,
                              KSServicesRequestTable& backgroundAppServices) {
    addWatchdogRequests(watchdog);
    addIdentityRequests(services);
    addSystemRequests(services);
    addCallerSettingRequests(services);
    addIndicatorRequests(services);
    addBackgroundAppRequests(backgroundAppServices);
}
