#include "base/KSShellServices.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSPlatformController.h"
#include "applications/KSProcessSettings.h"
#include "base/KSExtensionHandling.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSExtensionType.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSLockScreenUnlockRequest.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSSearchWorkspaceProvider.h"
#include "workspace/KSSetupStateProvider.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceDialRequest.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceLockOut.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/DispatchSemaphore.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSOpenApplicationOptions.h"
#include "rearward/RWSApplicationStateMonitor.h"
#include "rearward/RWSDisplayState.h"
#include "rearward/RWSOpenApplicationOptions.h"
#include "rearward/RWSProcessAssertion.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWProcessInfo.h"
#include "usernotifications/NCLaunchOrigins.h"
#include "usernotifications/NCNotificationDestination.h"
#include "welkin/TKApplicationLaunchOptions.h"
#include "welkin/TKBackgroundURLSessionAction.h"
#include "welkin/WKExtensionInfo.h"
#include "welkin/WKExtensionProcess.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSOpenApplication.h"
#include "welkin/WKSOpenApplicationRequest.h"
#include "welkin/WKSOpenURLAction.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKScene.h"
#include "welkin/WKUIFetchContentInBackgroundAction.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include <strings.h>

#include <unistd.h>

namespace {

using Error = std::shared_ptr<const WKSOpenApplicationError>;
using Code = WKSOpenApplicationErrorCode;

// Set on the options when the road is taken again after a successful unlock.
constexpr std::string_view kUnlockResultOption = "__KSWorkspaceOpenOptionUnlockResult";
// Set on the options when the road is taken again after the application's old process exited.
constexpr std::string_view kClassicRelaunchOption = "__KSWorkspaceOpenOptionClassicRelaunch";
// Launch origins of requests that come from the car.
constexpr std::string_view kCorvidLaunchOriginCommand = "ZRPCommandLaunchOriginCorvid";
constexpr std::string_view kCorvidLaunchOriginWorkspace = "__KSWorkspaceLaunchOriginCorvid";
// The device's answer says its region wants a prompt before calls other makers' applications start.
constexpr std::string_view kDialPromptRegionCapability = "dial-prompt-region";
// The data-activation application always opens in the background.
constexpr std::string_view kDataActivationBundleIdentifier = "com.orvane.dataactivation";
// What a requester needs to open any dial URL, URLs while not visible, and
// URLs while the device is locked.
constexpr std::string_view kAllowAllCallURLsEntitlement = "com.orvane.kestrine.allowallcallurls";
constexpr std::string_view kOpenURLInBackgroundEntitlement = "com.orvane.kestrine.openurlinbackground";
constexpr std::string_view kOpenURLsWhenLockedEntitlement = "com.orvane.kestrine.openurlswhenlocked";
// Search over the lock screen shows in these styles.
constexpr std::uint64_t kLockScreenSearchStyles[] = {257, 8};

// An option read with its type: anything else counts as absent.
bool boolOption(const Value& options, std::string_view key) {
    return options[key].asBool().value_or(false);
}

std::optional<std::string> stringOption(const Value& options, std::string_view key) {
    return options[key].asString();
}

const Value& dictionaryOption(const Value& options, std::string_view key) {
    const Value& value = options[key];
    return value.isDictionary() ? value : Value::null();
}

struct LayoutRoleOption {
    bool recognised = false;
    KSLayoutRole role = KSLayoutRole::Undefined;
    bool large = false;
    bool pinned = true;
};

LayoutRoleOption parseLayoutRole(const std::optional<std::string>& role) {
    if (role == KSSOpenApplicationLayoutRolePrimary) return {true, KSLayoutRole::Primary, false, true};
    if (role == KSSOpenApplicationLayoutRoleSideLarge) return {true, KSLayoutRole::Side, true, true};
    if (role == KSSOpenApplicationLayoutRoleSideNarrow) return {true, KSLayoutRole::Side, false, true};
    if (role == KSSOpenApplicationLayoutRoleSideNarrowOverlay) return {true, KSLayoutRole::Side, false, false};
    return {};
}

// Whether the active car screen may show the application.
bool showsOnCarScreen(const KSApplication& application) {
    const auto car = KSWorkspaceCorvid();
    return car && car->showsApplication(application);
}

bool isCorvidLaunchOrigin(const std::optional<std::string>& origin) {
    return origin && (*origin == NCNotificationDestinationCorvid || *origin == kCorvidLaunchOriginCommand ||
                      *origin == kCorvidLaunchOriginWorkspace);
}

// The road a request on the services port comes by, from the launch origin
// its requester names: a widget of the today view, a banner, the notification
// list, the corvid screen, a quick action; any other origin, or none, is the
// port's own. A search's requests keep the port's road: the home screen's
// search launches through its icons.
KSLaunchSource launchSourceOfOrigin(const std::optional<std::string>& origin) {
    if (isCorvidLaunchOrigin(origin)) return KSLaunchSource::CorvidScreen;
    if (origin == NCLaunchOriginWidget) return KSLaunchSource::TodayView;
    if (origin == NCNotificationDestinationBanner) return KSLaunchSource::Banner;
    if (origin == NCNotificationDestinationNotificationCenter) return KSLaunchSource::Notification;
    if (origin == KSSOpenApplicationLaunchOriginShortcutItem) return KSLaunchSource::QuickAction;
    return KSLaunchSource::ServicesPort;
}

bool isBackgroundContentFetch(const Value& options, std::string_view key) {
    return dictionaryOption(options, WKSOpenApplicationOptionKeyActivateForEvent).contains(key);
}

std::shared_ptr<KSApplication> applicationWithBundleIdentifier(const std::optional<std::string>& bundleIdentifier) {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    return registry && bundleIdentifier ? registry->applicationWithBundleIdentifier(*bundleIdentifier) : nullptr;
}

bool isInSetup() {
    if (KSShellServices::current().workspace().mainWorkspace()->providers().setup->isInSetupMode()) {
        return true;
    }
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto setup = registry ? registry->setupApplication() : nullptr;
    return setup && setup->isRunning();
}

// The debugging options that steer how the process is started: what it is
// given, where its output goes, whether it waits for a debugger.
constexpr std::string_view kProcessDebuggingOptions[] = {
    RWSDebugOptionKeyArguments,         RWSDebugOptionKeyEnvironment,
    RWSDebugOptionKeyStandardOutPath,   RWSDebugOptionKeyStandardErrorPath,
    RWSDebugOptionKeyDebugOnNextLaunch, RWSDebugOptionKeyCancelDebugOnNextLaunch,
    RWSDebugOptionKeyDisableASLR,       RWSDebugOptionKeyWaitForDebugger,
};

bool hasProcessDebuggingOptions(const Value& debugging) {
    return std::any_of(std::begin(kProcessDebuggingOptions), std::end(kProcessDebuggingOptions),
                       [&debugging](std::string_view key) { return debugging.contains(key); });
}

// An output path the process may be started with: absolute, with no empty,
// "." or ".." component, so that it names the one file it shows.
bool isAcceptableOutputPath(const std::string& path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string::npos) {
        return false;
    }
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component(path.data() + start, end - start);
        if (component.empty() || component == "." || component == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// What comes before the URL's first colon; empty without one.
std::string urlScheme(const std::string& url) {
    const std::size_t colon = url.find(':');
    return colon == std::string::npos ? std::string() : url.substr(0, colon);
}

// Answers once, to a result that may be empty.
void answer(const WKSystemServiceDelegate::OpenApplicationCompletion& result, const Error& error) {
    if (result) {
        result(error);
    }
}

const char* visibilityName(bool visible) {
    return visible ? "VISIBLE" : "NOT VISIBLE";
}

// Whether an extension whose kind is judged by its process state is shown
// through the application that (through any extensions between) hosts it,
// or the refusal when that outermost host is no application.
struct HostJudgement {
    bool visible = false;
    std::optional<std::string> refusal;
};

HostJudgement judgeByHostApplication(
    const WKExtensionProcess& extension,
    const std::function<bool(const std::shared_ptr<KSApplication>&)>& isRunningAsViewService) {
    const std::string description = WKSProcessPrettyDescription(&extension);
    const RWSApplicationState state = RWSApplicationStateForProcessState(extension.state().get(), [] {
        const auto display = RWSDisplayState::sharedInstanceIfExists();
        return display && display->isScreenBlanked();
    }());
    constexpr auto foregroundStates = static_cast<std::uint32_t>(RWSApplicationState::ForegroundRunning) |
                                      static_cast<std::uint32_t>(RWSApplicationState::ProcessServer) |
                                      static_cast<std::uint32_t>(RWSApplicationState::ForegroundRunningObscured);
    if ((static_cast<std::uint32_t>(state) & foregroundStates) == 0) {
        KSLogCommon().info("Extension <%{public}@> is not foreground running (state %d)", description,
                           static_cast<int>(state));
        return {};
    }
    KSLogCommon().info("Extension <%{public}@> is foreground running (state %d)", description, static_cast<int>(state));
    std::shared_ptr<WKProcess> host = extension.hostProcess();
    while (host && !host->isApplicationProcess()) {
        const auto hostExtension = std::dynamic_pointer_cast<WKExtensionProcess>(host);
        if (!hostExtension) {
            break;
        }
        host = hostExtension->hostProcess();
    }
    KSLogCommon().info("The outermost host-process <%{public}@> has process-type \"%{public}@\"",
                       WKSProcessPrettyDescription(host.get()),
                       WKSProcessTypeDescription(host ? host->type() : WKProcessType::Unknown));
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto hostApplication =
        host && host->isApplicationProcess() && registry ? registry->applicationWithPid(host->pid()) : nullptr;
    if (!hostApplication) {
        if (!host || !host->isApplicationProcess()) {
            KSLogCommon().info("Ignoring request from extension with a non-application host process!");
        }
        return {false, fmt::format("Ignoring request from extension <{}> because its hosting process <{}> is not "
                                   "an application.",
                                   description, WKSProcessPrettyDescription(host.get()))};
    }
    const auto foreground = KSWorkspaceForegroundApplications();
    if (std::find(foreground.begin(), foreground.end(), hostApplication) != foreground.end()) {
        return {true, std::nullopt};
    }
    const bool viewService = hostApplication->info()->hasViewServiceEntitlement() && isRunningAsViewService(hostApplication);
    KSLogCommon().info(viewService ? "Host application is running as a view service; considering it foreground for "
                                     "the purposes of this extension request."
                                   : "Host application is NOT running as a view service.");
    return {viewService, std::nullopt};
}

// Why an extension, neither trusted nor back from an unlock, may not open
// URLs; nothing when it may. Each kind of extension point is judged its own way.
std::optional<std::string> refusalOfExtensionOpeningURLs(
    const WKExtensionProcess& extension, bool backgroundEntitled,
    const std::function<bool(const std::shared_ptr<KSApplication>&)>& isRunningAsViewService) {
    const WKExtensionInfo& info = *extension.extensionInfo();
    const std::shared_ptr<WKProcess> host = extension.hostProcess();
    const KSExtensionType type = ks_type(info);
    const std::string printedType =
        type == KSExtensionType::Unknown ? info.typeIdentifier() : KSExtensionTypeDescription(type);
    const std::string description = WKSProcessPrettyDescription(&extension);
    KSLogCommon().info("Verifying request for <%{public}@> of extension type \"%{public}@\" with host <%{public}@>...",
                       description, printedType, WKSProcessPrettyDescription(host.get()));
    if ((type == KSExtensionType::Widget || type == KSExtensionType::UserNotificationsUI) &&
        !(host && host->isSystemApplicationProcess())) {
        return fmt::format("Invalid host process for extension of type \"{}\" (expected {}, found {}).", printedType,
                           WKProcessManager::kSystemApplicationBundleIdentifier,
                           host ? host->bundleIdentifier() : std::string("(null)"));
    }
    const std::string& extensionIdentifier = info.extensionIdentifier();
    bool visible = false;
    switch (type) {
    case KSExtensionType::Widget: {
        const auto& activity = KSShellServices::current().workspace().applicationActivityHost();
        visible = activity && activity->isWidgetExtensionVisible(extensionIdentifier);
        KSLogCommon().info("Widget extension <%{public}@> visibility is: %{public}@", extensionIdentifier,
                           visibilityName(visible));
        break;
    }
    case KSExtensionType::UserNotificationsUI:
        // No notification content extension is ever shown on this device.
        KSLogCommon().info("NotificationUI extension <%{public}@> visibility is: %{public}@", extensionIdentifier,
                           visibilityName(visible));
        break;
    case KSExtensionType::UserNotificationsNonUI:
        KSLogCommon().info("Extension <%{public}@> is not allowed to open URLs, period.", extensionIdentifier);
        break;
    case KSExtensionType::ServiceNonUI:
    case KSExtensionType::ServiceUI:
    case KSExtensionType::Keyboard:
    case KSExtensionType::DocumentPicker:
    case KSExtensionType::FileProvider:
    case KSExtensionType::PhotoEditor:
    case KSExtensionType::ShareService:
    case KSExtensionType::Bandkit:
    case KSExtensionType::ContentBlocker:
    case KSExtensionType::SearchIndex:
    case KSExtensionType::ToneboxUI:
        KSLogCommon().info("Extension type \"<%{public}@>\" predates 10.0 -- ignoring visibility check and allowing "
                           "the openURL request.",
                           info.typeIdentifier());
        visible = true;
        break;
    case KSExtensionType::Unknown:
    case KSExtensionType::RingkitDirectoryService:
    case KSExtensionType::MessagesPayloadProvider:
    case KSExtensionType::IntentsServiceNonUI:
    case KSExtensionType::IntentsServiceUI:
    case KSExtensionType::CastkitBroadcastService: {
        HostJudgement judgement = judgeByHostApplication(extension, isRunningAsViewService);
        if (judgement.refusal) {
            return std::move(judgement.refusal);
        }
        visible = judgement.visible;
        break;
    }
    }
    if (!visible && !backgroundEntitled) {
        return fmt::format("{} extension <{}> is neither visible nor entitled, so may not open URLs.", printedType,
                           description);
    }
    KSLogCommon().info("Allowing openURL request from extension <%{public}@> because it is visible (%d) or entitled.",
                       description, visible ? 1 : 0);
    return std::nullopt;
}

} // namespace

void KSMainWorkspace::systemServiceCanActivateApplicationWithResult(const std::shared_ptr<WKSystemService>&,
                                                                    const std::optional<std::string>& bundleIdentifier,
                                                                    const CanActivateResult& result) {
    KS_ASSERT_MAIN_THREAD();
    const auto code = [this, &bundleIdentifier] {
        if (!bundleIdentifier) {
            return Code::InvalidRequest;
        }
        if (!applicationWithBundleIdentifier(bundleIdentifier)) {
            return Code::UnknownApplication;
        }
        const auto& host = KSShellServices::current().workspace().applicationActivityHost();
        const auto model = _providers.homeScreen->existingIconModel();
        const auto icon = model ? model->applicationIconForBundleIdentifier(*bundleIdentifier) : nullptr;
        if ((host && host->isBundleIdentifierRestrictionDisabled(*bundleIdentifier)) || !icon ||
            !model->isIconVisible(icon.get())) {
            return Code::UnsupportedOrRestricted;
        }
        return Code::None;
    }();
    if (result) {
        result(static_cast<std::uint8_t>(code));
    }
}

void KSMainWorkspace::systemServiceHandleOpenApplicationRequestWithCompletion(
    const std::shared_ptr<WKSystemService>&, const std::shared_ptr<const WKSOpenApplicationRequest>& request,
    const OpenApplicationCompletion& completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto& bundleIdentifier = request->bundleIdentifier();
    const auto& client = request->clientProcess();
    const bool trusted = request->isTrusted();
    WKLogWorkspace().log("Received %{public}@ open application request for \"%{public}@\" from %{public}@.",
                          trusted ? "trusted" : "untrusted", bundleIdentifier.value_or("(null)"),
                          client->description());
    std::optional<std::string> url = request->options()->url();
    Value options = request->options()->dictionary();
    if (!options.isDictionary()) {
        options = Value(Value::Dictionary{});
    }
    // Where the region asks for it, a call another maker's application starts asks the user first.
    if (url) {
        KSWorkspaceDialRequest dial = KSWorkspaceDialRequestForURL(*url);
        const auto requester = client && client->bundleIdentifier()
                                   ? applicationWithBundleIdentifier(client->bundleIdentifier())
                                   : nullptr;
        if (dial.isValid() && DeviceInfo::capabilityAnswer(kDialPromptRegionCapability).boolValue(false) &&
            requester && !requester->info()->isOrvaneApplication()) {
            dial.showUIPrompt = true;
            if (std::optional<std::string> promptURL = KSWorkspaceDialRequestURL(dial)) {
                options.set(std::string(WKSOpenApplicationOptionKeyPayloadURL), *promptURL);
                url = std::move(promptURL);
            }
        }
    }
    const auto target = applicationWithBundleIdentifier(bundleIdentifier);
    if (target && target->info()->alwaysLaunchesSuspended()) {
        options.set(std::string(WKSOpenApplicationOptionKeyActivateSuspended), true);
    }
    if (bundleIdentifier == kDataActivationBundleIdentifier) {
        options.set(std::string(WKSOpenApplicationOptionKeyIsSensitiveURL), true);
        options.set(std::string(WKSOpenApplicationOptionKeyActivateSuspended), true);
    }
    if (boolOption(options, WKSOpenApplicationOptionKeyActivateSuspended)) {
        options.remove(WKSOpenApplicationOptionKeyUnlockDevice);
        options.remove(WKSOpenApplicationOptionKeyPromptUnlockDevice);
    }
    if (boolOption(options, KSSApplicationLaunchOptionAppLinkOpenStrategyChangedKey)) {
        Value payload = dictionaryOption(options, WKSOpenApplicationOptionKeyPayloadOptions);
        if (!payload.isDictionary()) {
            payload = Value(Value::Dictionary{});
        }
        payload.set(std::string(TKApplicationLaunchOptionsAppLinkOpenStrategyChangedKey), true);
        options.set(std::string(WKSOpenApplicationOptionKeyPayloadOptions), std::move(payload));
    }

    if (url && (!trusted || KSWorkspaceURLIsHandledInternally(*url) ||
                KSWorkspaceDialRequestForURL(*url).isValid())) {
        auto settings = std::make_shared<KSActivationSettings>();
        settings->setFlagForActivationSetting(trusted ? SWSettingFlagYes : SWSettingFlagNo,
                                              kKSAppActivationSettingFromTrustedSystemServiceRequest);
        const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
        _eventQueue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
            fmt::format("WKSystemService-OpenURLRequest: {} (scheme {})", bundleIdentifier.value_or("(null)"),
                        urlScheme(*url)),
            [weakSelf, url = *url, bundleIdentifier, options, settings, client, completion] {
                const auto self = weakSelf.lock();
                if (!self) {
                    answer(completion, WKSOpenApplicationErrorCreate(Code::NotPossibleNow, "The workspace is gone"));
                    return;
                }
                self->_handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
                    url, bundleIdentifier, options, settings, client, completion);
            }));
        return;
    }
    if (!trusted) {
        answer(completion, WKSOpenApplicationErrorCreate(Code::InvalidRequest, "Ignoring untrusted request without a URL"));
        return;
    }
    const bool suspended = boolOption(options, WKSOpenApplicationOptionKeyActivateSuspended);
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    auto event = SWEventQueueEvent::eventWithNameHandler(
        fmt::format("WKSystemService-OpenApplicationRequest: {}", bundleIdentifier.value_or("(null)")),
        [weakSelf, bundleIdentifier, options, client, completion]() mutable {
            const auto self = weakSelf.lock();
            if (!self) {
                answer(completion, WKSOpenApplicationErrorCreate(Code::NotPossibleNow, "The workspace is gone"));
                return;
            }
            // A requester that shows on the car screen now opens as if from the car.
            if (const auto requester =
                    client && client->bundleIdentifier() ? KSWorkspaceApplicationForIdentifier(*client->bundleIdentifier())
                                                         : nullptr;
                requester && showsOnCarScreen(*requester)) {
                options.set(std::string(WKSOpenApplicationOptionKeyLaunchOrigin), Value(std::string(kCorvidLaunchOriginWorkspace)));
            }
            self->_handleOpenApplicationRequestOptionsOriginWithResult(bundleIdentifier, options, client, completion);
        });
    if (suspended) {
        event->execute();
    } else {
        _eventQueue->executeOrAppendEvent(std::move(event));
    }
}

std::shared_ptr<KSActivationSettings>
KSMainWorkspace::_commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(
    const Value& options, bool isTrustedRequest, const std::shared_ptr<WKSProcessHandle>& origin) const {
    auto settings = std::make_shared<KSActivationSettings>();
    const auto setIf = [&settings](bool test, std::uint32_t setting) {
        if (test) settings->setFlagForActivationSetting(SWSettingFlagYes, setting);
    };
    const auto setFlag = [&settings](bool value, std::uint32_t setting) {
        settings->setFlagForActivationSetting(value ? SWSettingFlagYes : SWSettingFlagNo, setting);
    };
    const auto setObject = [&settings](const Value& value, std::uint32_t setting) {
        if (!value.isNull()) settings->setObjectForActivationSetting(value, setting);
    };
    setFlag(true, kKSAppActivationSettingFromSystemServiceRequest);
    setFlag(isTrustedRequest, kKSAppActivationSettingFromTrustedSystemServiceRequest);
    const auto launchOrigin = stringOption(options, WKSOpenApplicationOptionKeyLaunchOrigin);
    setIf(launchOrigin == NCNotificationDestinationBanner, kKSAppActivationSettingFromBanner);
    setIf(launchOrigin == NCNotificationDestinationNotificationCenter, kKSAppActivationSettingFromBulletinList);
    setIf(isCorvidLaunchOrigin(launchOrigin), kKSAppActivationSettingFromCorvid);
    setIf(launchOrigin == KSSAppLaunchOriginQuesa, kKSAppActivationSettingFromQuesa);
    setIf(launchOrigin == NCLaunchOriginWidget, kKSAppActivationSettingFromWidget);
    setIf(launchOrigin == UNLaunchOriginNotificationContentExtension,
          kKSAppActivationSettingFromNotificationContentExtension);
    setIf(launchOrigin == KSSOpenApplicationLaunchOriginShortcutItem, kKSAppActivationSettingFromShortcutItem);
    const bool suspended = boolOption(options, WKSOpenApplicationOptionKeyActivateSuspended);
    if (!suspended) {
        if (const auto assistantSettings = _providers.assistant->activationSettingsWhileVisible()) {
            settings->applyActivationSettings(assistantSettings);
        }
    }
    if (isTrustedRequest) {
        setFlag(suspended, kKSAppActivationSettingSuspended);
        setObject(options[WKSOpenApplicationOptionKeyLaunchImageName].isString()
                      ? options[WKSOpenApplicationOptionKeyLaunchImageName]
                      : Value(),
                  kKSAppActivationSettingLaunchImageName);
        setObject(options[WKSOpenApplicationOptionKeyAppLink], kKSAppActivationSettingAppLink);
        setObject(dictionaryOption(options, WKSOpenApplicationOptionKeyBrowserAppLinkState),
                  kKSAppActivationSettingAppLinkState);
    }
    if (const auto payloadURL = stringOption(options, WKSOpenApplicationOptionKeyPayloadURL)) {
        setObject(Value(*payloadURL), kKSAppActivationSettingURL);
    }
    setObject(dictionaryOption(options, WKSOpenApplicationOptionKeyPayloadOptions), kKSAppActivationSettingLaunchOptions);
    setObject(dictionaryOption(options, WKSOpenApplicationOptionKeyPayloadAnnotation),
              kKSAppActivationSettingAnnotation);
    setIf(boolOption(options, KSSOpenURLOptionKeyUseLiveContentDuringTransition),
          kKSAppActivationSettingAnimatePreviousWithoutPNG);
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto source = registry && origin ? registry->applicationWithPid(origin->pid()) : nullptr;
    if (source) {
        settings->setObjectForActivationSetting(Value(source->bundleIdentifier()), kKSAppActivationSettingSourceIdentifier);
    } else if (const auto named = stringOption(dictionaryOption(options, WKSOpenApplicationOptionKeyPayloadOptions),
                                               TKApplicationLaunchOptionsSourceApplicationKey)) {
        // A requester that is no application of the device names the one it speaks for.
        settings->setObjectForActivationSetting(Value(*named), kKSAppActivationSettingSourceIdentifier);
    }
    return settings;
}

std::shared_ptr<KSApplication> KSMainWorkspace::_validateRequestToOpenApplicationOptionsOriginError(
    const std::optional<std::string>& bundleIdentifier, const Value& options, const std::shared_ptr<WKSProcessHandle>&,
    Error* outError) const {
    KS_PARAMETER_ASSERT(outError != nullptr);
    *outError = nullptr;
    const auto app = applicationWithBundleIdentifier(bundleIdentifier);
    const auto fail = [outError](Error error) {
        *outError = std::move(error);
        return nullptr;
    };
    if (bundleIdentifier && !app) {
        return fail(WKSOpenApplicationErrorCreate(Code::UnknownApplication, "Unknown application display identifier %@.",
                                                  *bundleIdentifier));
    }
    if (isInSetup() && !(app && app->info()->isLaunchableDuringSetup())) {
        return fail(WKSOpenApplicationErrorCreate(Code::DeviceLockedOrInSetup, "Device setup is not yet complete."));
    }
    const Value& debugging = dictionaryOption(options, WKSOpenApplicationOptionKeyDebuggingOptions);
    const bool debugOnNextLaunch = boolOption(debugging, RWSDebugOptionKeyDebugOnNextLaunch);
    const bool cancelDebugOnNextLaunch = boolOption(debugging, RWSDebugOptionKeyCancelDebugOnNextLaunch);
    const bool suspended = boolOption(options, WKSOpenApplicationOptionKeyActivateSuspended);
    bool checkLaunchConditions = true;
    if (debugOnNextLaunch || cancelDebugOnNextLaunch ||
        (app && app->lifecycle().isAnyTerminationAssertionHeld())) {
        if (app && app->lifecycle().isAnyTerminationAssertionHeld()) {
            return fail(WKSOpenApplicationErrorCreate(
                Code::NotPossibleNow, "Application cannot be launched because it has outstanding termination assertions."));
        }
        if (stringOption(options, WKSOpenApplicationOptionKeyPayloadURL) || suspended ||
            (debugOnNextLaunch && cancelDebugOnNextLaunch)) {
            return fail(WKSOpenApplicationErrorCreate(
                Code::InvalidRequest,
                "Invalid arguments passed with KSSApplicationDebugOnNextLaunch or KSSApplicationDebugOnNextLaunch."));
        }
        checkLaunchConditions = false;
    }
    if (checkLaunchConditions) {
        if (_providers.setup->isSyncRestoringOrResetting()) {
            return fail(WKSOpenApplicationErrorCreate(Code::NotPossibleNow, "Can't launch %@ when syncing.",
                                                      bundleIdentifier.value_or("(null)")));
        }
        if (!KSWorkspaceIsSystemBootComplete()) {
            return fail(WKSOpenApplicationErrorCreate(Code::NotPossibleNow, "System boot is not yet complete."));
        }
        if (suspended && app && app->info()->isAppSuspendingUnsupported()) {
            return fail(WKSOpenApplicationErrorCreate(
                Code::UnsupportedOrRestricted,
                "Unable to launch %@ suspended because this app declares TKApplicationExitsOnSuspend.",
                app->bundleIdentifier()));
        }
    }
    if (!app) {
        return nullptr;
    }
    if (const auto& host = KSShellServices::current().workspace().applicationActivityHost();
        !app->info()->isEnabled() || (host && host->isBundleIdentifierRestrictionDisabled(app->bundleIdentifier()))) {
        return fail(WKSOpenApplicationErrorCreate(Code::UnsupportedOrRestricted,
                                                  "Unable to launch %@ because it is disabled or restricted.",
                                                  app->bundleIdentifier()));
    }
    if (isBackgroundContentFetch(options, WKSActivateForEventOptionTypeBackgroundContentFetching) &&
        !(_providers.assistant->shouldFakeBackgroundFetchAdoption() || app->supportsFetchBackgroundMode() ||
          app->isSystemApplication())) {
        return fail(WKSOpenApplicationErrorCreate(
            Code::UnsupportedOrRestricted, "Unable to launch %@ because this app doesn't declare the proper TKBackgroundMode",
            app->bundleIdentifier()));
    }
    return app;
}

void KSMainWorkspace::_handleOpenApplicationRequestOptionsOriginWithResult(
    const std::optional<std::string>& bundleIdentifier, const Value& options,
    const std::shared_ptr<WKSProcessHandle>& origin, const OpenApplicationCompletion& result) {
    KS_ASSERT_MAIN_THREAD();
    const auto fail = [&result](Code code, const std::string& reason) {
        answer(result, WKSOpenApplicationErrorCreateWithReason(code, reason));
    };
    Error error;
    const auto app = _validateRequestToOpenApplicationOptionsOriginError(bundleIdentifier, options, origin, &error);
    if (bundleIdentifier && !app) {
        answer(result, error);
        return;
    }
    const auto roleString = stringOption(options, KSSOpenApplicationOptionKeyLayoutRole);
    const LayoutRoleOption targetRole = parseLayoutRole(roleString);
    if (options.contains(KSSOpenApplicationOptionKeyLayoutRole) && !targetRole.recognised) {
        fail(Code::InvalidRequest, fmt::format("layout role '{}' is unsupported'", roleString.value_or("(null)")));
        return;
    }
    if (targetRole.recognised && targetRole.role != KSLayoutRole::Undefined && targetRole.role != KSLayoutRole::Primary) {
        fail(Code::InvalidRequest, "target bundleID must have the primary app role");
        return;
    }

    // A second application beside the first.
    std::shared_ptr<KSApplication> sideApp;
    LayoutRoleOption sideRole;
    const Value& additional = dictionaryOption(options, KSSOpenApplicationOptionKeyAdditionalApplications);
    if (additional.count() > 0) {
        const auto platform = KSShellServices::current().applications().platformController();
        if (!platform->isTrellisDevice()) {
            fail(Code::InvalidRequest, "this device doesn't support opening additional apps");
            return;
        }
        if (additional.count() >= 2) {
            fail(Code::InvalidRequest, "only one additional app supported");
            return;
        }
        if (targetRole.role != KSLayoutRole::Primary) {
            fail(Code::InvalidRequest, "must specify a primary app with additional apps");
            return;
        }
        const auto& [sideBundleIdentifier, sideOptions] = *additional.dictionaryValue().begin();
        const auto sideRoleString = stringOption(sideOptions, KSSOpenApplicationOptionKeyLayoutRole);
        sideRole = parseLayoutRole(sideRoleString);
        if (!sideRole.recognised) {
            fail(Code::InvalidRequest, fmt::format("invalid additional app role '{}'", sideRoleString.value_or("(null)")));
            return;
        }
        if (sideRole.role != KSLayoutRole::Side) {
            fail(Code::InvalidRequest, "only role currently supported for additional app is side");
            return;
        }
        if (!applicationWithBundleIdentifier(sideBundleIdentifier)) {
            fail(Code::UnknownApplication,
                 fmt::format("Unknown additional application display identifier {}.", sideBundleIdentifier));
            return;
        }
        Error sideError;
        sideApp = _validateRequestToOpenApplicationOptionsOriginError(sideBundleIdentifier, sideOptions, origin,
                                                                      &sideError);
        if (!sideApp) {
            answer(result, sideError);
            return;
        }
    }
    const bool suspended = boolOption(options, WKSOpenApplicationOptionKeyActivateSuspended);
    if (sideApp && suspended) {
        fail(Code::InvalidRequest, "Can't launch suspended with additional applications");
        return;
    }
    bool fetch = false;
    if (options[WKSOpenApplicationOptionKeyActivateForEvent].isDictionary()) {
        if (sideApp) {
            fail(Code::InvalidRequest, "Can't launch for events with additional applications");
            return;
        }
        fetch = isBackgroundContentFetch(options, RWSActivateForEventOptionTypeBackgroundContentFetching);
    }
    KSWorkspaceApplication::Actions actions;
    for (const Value& action : options[WKSOpenApplicationOptionKeyActions].arrayValue()) {
        if (auto object = action.objectValueAs<WKSAction>()) {
            actions.insert(std::move(object));
        }
    }
    const auto payloadURL = stringOption(options, WKSOpenApplicationOptionKeyPayloadURL);
    const bool unlock = boolOption(options, WKSOpenApplicationOptionKeyUnlockDevice);
    const bool promptUnlock = boolOption(options, WKSOpenApplicationOptionKeyPromptUnlockDevice);
    const bool revealIcon = boolOption(options, KSSApplicationLaunchOptionRevealIconKey);
    const auto launchOrigin = stringOption(options, WKSOpenApplicationOptionKeyLaunchOrigin);
    const bool fromCorvid = isCorvidLaunchOrigin(launchOrigin);
    const Value& debugging = dictionaryOption(options, WKSOpenApplicationOptionKeyDebuggingOptions);
    const bool debugOnNextLaunch = boolOption(debugging, RWSDebugOptionKeyDebugOnNextLaunch);
    const bool cancelDebugOnNextLaunch = boolOption(debugging, RWSDebugOptionKeyCancelDebugOnNextLaunch);

    if (isInSetup() && !(app && app->info()->isLaunchableDuringSetup())) {
        fail(Code::DeviceLockedOrInSetup, "Device setup is not yet complete");
        return;
    }
    // Only trusted requests reach this road. What a process is started with
    // (its environment, where its output goes, a debugger to wait for) is
    // taken from them only on internal installs, and only with output paths
    // that name one file plainly.
    if (hasProcessDebuggingOptions(debugging)) {
        if (!SWPlatform::sharedInstance()->isInternalInstall()) {
            WKLogWorkspace().error("Refusing debugging options for %{public}@ from %@: not an internal install",
                                   bundleIdentifier.value_or("(null)"),
                                   origin ? origin->description() : std::string("(null)"));
            fail(Code::NotPermitted, "Debugging options are taken only on internal installs");
            return;
        }
        for (const std::string_view key : {RWSDebugOptionKeyStandardOutPath, RWSDebugOptionKeyStandardErrorPath}) {
            const Value& path = debugging[key];
            if (!path.isNull() && !(path.isString() && isAcceptableOutputPath(path.stringValue()))) {
                fail(Code::InvalidRequest,
                     fmt::format("Invalid debugging output path {}", path.isString() ? path.stringValue() : "(not a string)"));
                return;
            }
        }
    }
    const bool launchable = !debugOnNextLaunch && !cancelDebugOnNextLaunch &&
                            !(app && app->lifecycle().isAnyTerminationAssertionHeld());
    const bool carMayOpenWhileLocked = fromCorvid && app && !KSWorkspaceApplicationLacksCarSupport(*app);
    if (launchable && !suspended && !carMayOpenWhileLocked && !boolOption(options, kUnlockResultOption) &&
        _providers.lockScreen->isUILockedIfMade()) {
        const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
        auto retry = [weakSelf, bundleIdentifier, options, origin, result](bool unlocked) {
            const auto self = weakSelf.lock();
            if (!unlocked || !self) {
                answer(result, WKSOpenApplicationErrorCreate(
                                   Code::DeviceLockedOrInSetup,
                                   "Unable to launch %@ because the device was not, or could not be, unlocked.",
                                   bundleIdentifier.value_or("(null)")));
                return;
            }
            Value unlockedOptions = options;
            unlockedOptions.remove(WKSOpenApplicationOptionKeyUnlockDevice);
            unlockedOptions.remove(WKSOpenApplicationOptionKeyPromptUnlockDevice);
            unlockedOptions.set(std::string(kUnlockResultOption), true);
            self->_handleOpenApplicationRequestOptionsOriginWithResult(bundleIdentifier, unlockedOptions, origin, result);
        };
        if (unlock || promptUnlock) {
            _attemptUnlockToApplicationShowPasscodeOriginCompletion(app, promptUnlock, origin, std::move(retry));
            return;
        }
        std::string reason;
        if (!_canImplicitlyUnlockAtLockScreenWhileAuthenticatedFromOriginGivenOriginTrustedRequestOutReason(
                origin, launchOrigin, true, &reason)) {
            fail(Code::DeviceLockedOrInSetup,
                 fmt::format("Unable to launch {} foreground because the device is locked. see WKSOpenApplicationOptions "
                             "for ways to do this.",
                             bundleIdentifier.value_or("(null)")));
            return;
        }
        WKLogWorkspace().info("Allowing openApplication unlock attempt because we're authenticated and %@: %@", reason,
                              origin ? origin->description() : std::string("(null)"));
        _attemptUnlockToApplicationShowPasscodeOriginCompletion(app, false, origin, std::move(retry));
        return;
    }

    if (revealIcon && bundleIdentifier) {
        const auto model = _providers.homeScreen->existingIconModel();
        if (const auto icon = model ? model->applicationIconForBundleIdentifier(*bundleIdentifier) : nullptr) {
            _providers.homeScreen->scrollToIconListContainingIcon(icon, false);
        }
    }
    if (!suspended) {
        _providers.backlight->resetIdleTimerAndUndimForSource(
            KSBacklightChangeSourceForUnlockSource(KSUnlockSource::DaemonRequest));
    }
    const std::int64_t classic = options[WKSOpenApplicationOptionKeyActivateAsClassic].asInteger().value_or(0);
    if (sideApp && classic != 0 && classic != -1) {
        fail(Code::InvalidRequest, "Can't launch in classic mode when we have additional applications");
        return;
    }
    const auto urlSession = stringOption(dictionaryOption(options, WKSOpenApplicationOptionKeyPayloadOptions),
                                         TKApplicationLaunchOptionsURLSessionKey);
    if (sideApp && urlSession) {
        fail(Code::InvalidRequest, "Can't activate for URL session when we have additional applications");
        return;
    }
    const bool supportsClassic = app && app->classic().supportsClassicMode(classic);
    // A hidden application running in another compatibility mode starts again in the one asked for: the
    // request waits for the old process to have exited.
    if (supportsClassic && !boolOption(options, kClassicRelaunchOption) && app->hasHiddenTag() &&
        app->isRunning() && app->lifecycle()._currentClassicMode() != classic) {
        const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
        Value relaunchOptions = options;
        relaunchOptions.set(std::string(kClassicRelaunchOption), true);
        KSWorkspaceQuitApplication(
            app, false, "exit for classic mode relaunch",
            [weakSelf, bundleIdentifier, relaunchOptions, origin, result](bool ended) {
                const auto self = weakSelf.lock();
                if (!ended || !self) {
                    answer(result, WKSOpenApplicationErrorCreateWithReason(
                                       Code::NotPossibleNow, "The running process could not be ended for the relaunch"));
                    return;
                }
                self->_handleOpenApplicationRequestOptionsOriginWithResult(bundleIdentifier, relaunchOptions, origin,
                                                                           result);
            });
        return;
    }
    std::function<void()> executeFetch;
    if (fetch && app) {
        auto backgroundFetch = _providers.assistant->backgroundFetchForApplication(app->bundleIdentifier());
        actions.insert(backgroundFetch.action);
        executeFetch = std::move(backgroundFetch.execute);
    }
    if (urlSession) {
        actions.insert(std::make_shared<TKBackgroundURLSessionAction>(*urlSession));
    }
    if (payloadURL) {
        actions.insert(std::make_shared<WKSOpenURLAction>(*payloadURL));
    }
    const auto extensionBundleIdentifier = stringOption(debugging, WKSDebugOptionKeyExtensionBundleID);
    const auto extensionPointIdentifier = stringOption(debugging, WKSDebugOptionKeyExtensionPointID);
    bool launchedExtension = false;
    if (!bundleIdentifier && extensionBundleIdentifier && !extensionBundleIdentifier->empty() &&
        extensionPointIdentifier && !extensionPointIdentifier->empty()) {
        if (const auto handler = KSWorkspaceExtensionPointHandler(*extensionPointIdentifier)) {
            handler->launchExtensionWithBundleIDOptionsCompletion(*extensionBundleIdentifier, Value(), nullptr);
            launchedExtension = true;
        }
    }
    if (supportsClassic) {
        app->setObjectForActivationSetting(Value(classic), kKSAppActivationSettingClassicOverride);
    }
    if (app) {
        app->applyActivationSettings(
            _commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(options, true, origin));
        if (cancelDebugOnNextLaunch) {
            app->setObjectForActivationSetting(Value(), kKSAppActivationSettingAnnotation);
            app->clearProcessSettings();
        } else {
            const auto setProcess = [&app](const Value& value, std::int64_t setting) {
                if (!value.isNull()) app->setObjectForProcessSetting(value, setting);
            };
            setProcess(debugging[RWSDebugOptionKeyArguments].isArray() ? debugging[RWSDebugOptionKeyArguments] : Value(),
                       kKSProcessSettingArguments);
            setProcess(dictionaryOption(debugging, RWSDebugOptionKeyEnvironment), kKSProcessSettingEnvironment);
            if (const auto path = stringOption(debugging, RWSDebugOptionKeyStandardOutPath)) {
                setProcess(Value(*path), kKSProcessSettingStandardOut);
            }
            if (const auto path = stringOption(debugging, RWSDebugOptionKeyStandardErrorPath)) {
                setProcess(Value(*path), kKSProcessSettingStandardError);
            }
            if (boolOption(debugging, RWSDebugOptionKeyDisableASLR)) {
                app->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingDisableASLR);
            }
            if (boolOption(debugging, RWSDebugOptionKeyWaitForDebugger)) {
                app->setFlagForProcessSetting(SWSettingFlagYes, kKSProcessSettingWaitForDebugger);
            }
        }
    }
    if (!app) {
        if (!actions.empty()) {
            const auto& shell = KSShellServices::current().workspace().shellStateHost();
            if (const auto scene = shell ? shell->shellScene() : nullptr) {
                scene->sendActions({actions.begin(), actions.end()});
            }
        }
        if (!actions.empty() || launchedExtension) {
            answer(result, nullptr);
        } else {
            KSWorkspaceRequestKestrineActivation(false, false, false, nullptr, result, nullptr);
        }
        return;
    }
    if (!launchable) {
        fail(Code::NotPossibleNow, "The request could not be handled at this time");
        return;
    }

    const auto sideEntity = sideApp ? KSWorkspaceApplication::entityForApplication(sideApp) : nullptr;
    if (sideEntity && !(sideEntity->supportedLayoutRoles() & KSLayoutRoleMaskForRole(KSLayoutRole::Side))) {
        fail(Code::InvalidRequest, fmt::format("Application {} does not support layout role {}",
                                               sideApp->bundleIdentifier(), KSLayoutRoleDescription(KSLayoutRole::Side)));
        return;
    }
    // The request's own settings, laid on the record above, may ask for the background too.
    const auto request = _launcher.requestForLaunch(std::make_shared<const KSLaunchIntent>(
        KSLaunchIntent{.bundleIdentifier = app->bundleIdentifier(),
                       .source = launchSourceOfOrigin(launchOrigin),
                       .background = suspended || app->boolForActivationSetting(kKSAppActivationSettingSuspended),
                       .actions = std::move(actions)}));
    if (!request) {
        fail(Code::UnknownApplication, "The application is no longer installed");
        return;
    }
    const auto entity = request->applicationContext()->activatingApplication();
    if (origin) {
        request->setAuditToken(std::const_pointer_cast<SWAuditToken>(origin->auditToken()));
    }
    request->setEventLabel(fmt::format("OpenApplication({})ForRequester({})", app->bundleIdentifier(),
                                       SWProcessDescriptionForPID(origin ? origin->pid() : 0)));
    if (sideEntity) {
        const auto settings =
            KSShellServices::current().settings().prototypeController()->rootSettings()->trellisSettings();
        if (settings->enablePinningSideApps()) {
            sideEntity->setFlagForActivationSetting(sideRole.large ? SWSettingFlagYes : SWSettingFlagNotSet,
                                                    kKSAppActivationSettingResizeSideAppLarge);
            sideEntity->setFlagForActivationSetting(sideRole.large ? SWSettingFlagNotSet : SWSettingFlagYes,
                                                    kKSAppActivationSettingResizeSideAppNarrow);
            sideEntity->setFlagForActivationSetting(sideRole.pinned ? SWSettingFlagYes : SWSettingFlagNo,
                                                    kKSAppActivationSettingPinSideApp);
        } else {
            sideEntity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingResizeSideAppNarrow);
        }
    }
    request->modifyApplicationContext(
        [result, executeFetch](KSWorkspaceApplicationTransitionContext& context) {
            context.setResultBlock([result, executeFetch](const Error& error) {
                answer(result, error);
                if (executeFetch) {
                    executeFetch();
                }
            });
        });
    _determineSourceForTransitionRequest(request);
    if (request->source() == KSActivationSource::Unspecified) {
        request->setSource(KSActivationSource::WKSystemService);
    }
    const bool primaryGiven = targetRole.role == KSLayoutRole::Primary;
    executeTransitionRequestWithValidator(request, [primaryGiven, entity, sideEntity](const Request& validated) {
        const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
        const auto state = layout ? layout->layoutState() : nullptr;
        const bool sideShown = state && state->elementWithRole(KSLayoutRole::Side) &&
                               std::dynamic_pointer_cast<KSWorkspaceEntity>(
                                   state->elementWithRole(KSLayoutRole::Side)->workspaceEntity());
        validated->modifyApplicationContext(
            [primaryGiven, sideShown, &entity, &sideEntity](KSWorkspaceApplicationTransitionContext& context) {
                if (primaryGiven) {
                    context.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
                    context.setEntityForLayoutRole(sideEntity, KSLayoutRole::Side);
                } else if (sideShown) {
                    context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                                   KSLayoutRole::Side);
                }
            });
        return true;
    });
}

bool KSMainWorkspace::_canImplicitlyUnlockAtLockScreenWhileAuthenticatedFromOriginGivenOriginTrustedRequestOutReason(
    const std::shared_ptr<WKSProcessHandle>& origin, const std::optional<std::string>& launchOrigin, bool trustedRequest,
    std::string* outReason) const {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    const auto& authentication = host ? host->authenticationController() : nullptr;
    if (!authentication || !authentication->isAuthenticated()) {
        return false;
    }
    const auto style = _providers.search->currentStyle();
    if (!_providers.search->isSearchVisible() ||
        std::ranges::find(kLockScreenSearchStyles, style) == std::end(kLockScreenSearchStyles)) {
        return false;
    }
    if (!_providers.backlight->screenIsOn()) {
        return false;
    }
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto requester = registry && origin ? registry->applicationWithPid(origin->pid()) : nullptr;
    const bool viewService = requester && requester->info()->hasViewServiceEntitlement();
    if (!(viewService || launchOrigin == KSSAppLaunchOriginQuesa || (origin && origin->pid() == ::getpid()) ||
          trustedRequest)) {
        return false;
    }
    if (outReason) {
        *outReason = "lock-screen Quesa is visible";
    }
    return true;
}

void KSMainWorkspace::_attemptUnlockToApplicationShowPasscodeOriginCompletion(
    const std::shared_ptr<KSApplication>& application, bool showPasscode,
    const std::shared_ptr<WKSProcessHandle>& origin, std::function<void(bool unlocked)> completion) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setSource(KSUnlockSource::AppUnlock);
    if (application && KSWorkspaceIsApplicationAllowedDuringLockOut(*application)) {
        request->setIntent(KSLockScreenUnlockRequest::None);
    } else {
        request->setIntent(showPasscode ? KSLockScreenUnlockRequest::AuthenticateAndDismiss
                                        : KSLockScreenUnlockRequest::DismissOnly);
    }
    request->setName(fmt::format("KSWorkspaceRequest: Open \"{}\"",
                                 application ? application->bundleIdentifier() : std::string("(null)")));
    if (origin && origin->pid() != ::getpid()) {
        request->setProcess(origin);
    }
    _providers.lockScreen->unlockWithRequestCompletion(request, completion);
}

bool KSMainWorkspace::_isApplicationRunningAsViewService(const std::shared_ptr<KSApplication>& application) const {
    if (!application || !application->isRunning() || !application->info()->hasViewServiceEntitlement()) {
        return false;
    }
    // The answer comes on the process-event queue; the main thread waits for it.
    struct Answer {
        std::mutex mutex;
        bool viewService = false;
    };
    const auto answer = std::make_shared<Answer>();
    const auto answered = std::make_shared<DispatchSemaphore>();
    const auto monitor = RWSApplicationStateMonitor::withBundleIDsStatesElevatedPriority({}, 0, false);
    monitor->applicationInfoForApplication(application->bundleIdentifier(), [answer, answered](const Value& info) {
        bool viewService = false;
        for (const Value& reason : info[RWSApplicationStateRunningReasonsKey].arrayValue()) {
            viewService = viewService || reason[RWSApplicationStateRunningReasonAssertionReasonKey].integerValue(-1) ==
                                             RWSProcessAssertionReasonViewService;
        }
        {
            std::lock_guard lock(answer->mutex);
            answer->viewService = viewService;
        }
        answered->signal();
    });
    const bool inTime = answered->wait(kViewServiceQueryTimeout);
    monitor->invalidate();
    std::lock_guard lock(answer->mutex);
    return inTime && answer->viewService;
}

void KSMainWorkspace::_handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
    const std::string& url, const std::optional<std::string>& bundleIdentifier, const Value& options,
    std::shared_ptr<KSActivationSettings> activationSettings, const std::shared_ptr<WKSProcessHandle>& origin,
    const OpenApplicationCompletion& result) {
    KS_ASSERT_MAIN_THREAD();
    if (!activationSettings) {
        activationSettings = std::make_shared<KSActivationSettings>();
    }
    const auto fail = [&result](Code code, std::string reason) {
        answer(result, WKSOpenApplicationErrorCreate(code, "%@", std::move(reason)));
    };
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const bool trusted = activationSettings->boolForActivationSetting(kKSAppActivationSettingFromTrustedSystemServiceRequest);
    const auto dataActivationApp = registry ? registry->dataActivationApplication() : nullptr;
    const bool dataActivation = dataActivationApp && bundleIdentifier &&
                                strcasecmp(bundleIdentifier->c_str(), dataActivationApp->bundleIdentifier().c_str()) == 0;
    const bool sensitive = boolOption(options, WKSOpenApplicationOptionKeyIsSensitiveURL);
    const bool unlocked = boolOption(options, kUnlockResultOption);
    const auto launchOrigin = stringOption(options, WKSOpenApplicationOptionKeyLaunchOrigin);
    const bool dial = KSWorkspaceDialRequestForURL(url).isValid();
    const std::string description = origin ? origin->description() : std::string("(null)");

    // Dial requests: an unsafe one needs the entitlement.
    bool publicURLsOnly = true;
    if (dial && origin && origin->hasEntitlement(kAllowAllCallURLsEntitlement)) {
        publicURLsOnly = false;
    } else if (dial && !KSWorkspaceIsSafeDialRequest(url)) {
        fail(Code::NotPermitted,
             fmt::format("Entitlement {} required to open unsafe dial request with URL: {}", kAllowAllCallURLsEntitlement, url));
        return;
    }

    // The requester must be visible, or entitled to open URLs from the background.
    const bool backgroundEntitled = origin && origin->hasEntitlement(kOpenURLInBackgroundEntitlement);
    const auto requester = origin && origin->bundleIdentifier() && registry
                               ? registry->applicationWithBundleIdentifier(*origin->bundleIdentifier())
                               : nullptr;
    if (requester && !trusted && !dataActivation && !unlocked && !backgroundEntitled) {
        const auto foreground = KSWorkspaceForegroundApplications();
        if (std::find(foreground.begin(), foreground.end(), requester) == foreground.end() &&
            !_isApplicationRunningAsViewService(requester)) {
            fail(Code::NotPermitted, fmt::format("Application {} is neither visible nor entitled, so may not open URLs.",
                                                 requester->bundleIdentifier()));
            return;
        }
    }

    // An extension is judged by the kind of extension point it serves.
    const auto extension = std::dynamic_pointer_cast<WKExtensionProcess>(
        origin ? WKProcessManager::sharedInstance()->processForPID(origin->pid()) : nullptr);
    bool extensionAllowed = (trusted || unlocked) && extension;
    if (extension && !trusted && !unlocked) {
        if (auto refusal = refusalOfExtensionOpeningURLs(
                *extension, backgroundEntitled,
                [this](const std::shared_ptr<KSApplication>& application) {
                    return _isApplicationRunningAsViewService(application);
                })) {
            fail(Code::NotPermitted, std::move(*refusal));
            return;
        }
        extensionAllowed = true;
    }

    const auto target = dataActivation ? dataActivationApp : applicationWithBundleIdentifier(bundleIdentifier);
    // A requester the car screen shows opens a target that supports the car
    // as if from the car, past the lock.
    bool fromCorvid = false;
    if (requester && target && showsOnCarScreen(*requester) && !KSWorkspaceApplicationLacksCarSupport(*target)) {
        target->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCorvid);
        activationSettings->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCorvid);
        fromCorvid = true;
    }
    // A URL is never opened past the lock without the rules below, whatever
    // its scheme.
    if (dial || unlocked || fromCorvid || !_providers.lockScreen->isUILockedIfMade()) {
        if (bundleIdentifier && !target && *bundleIdentifier != "com.orvane.kestrine") {
            fail(Code::UnknownApplication, fmt::format("Cound not find any application with bundleID {}", *bundleIdentifier));
            return;
        }
        if (target) {
            activationSettings->applyActivationSettings(
                _commonActivationSettingsForRequestWithOptionsIsTrustedRequestClientProcess(options, trusted, origin));
        }
        if (dataActivation) {
            target->applyActivationSettings(activationSettings);
            if (!KSWorkspaceLaunch({.bundleIdentifier = target->bundleIdentifier(),
                                    .source = launchSourceOfOrigin(launchOrigin),
                                    .url = url,
                                    .background = true},
                                   result)) {
                fail(Code::NotPossibleNow, "The request could not be handled at this time");
            }
            return;
        }
        KSWorkspaceOpenURLInApplication(url, target, launchSourceOfOrigin(launchOrigin), publicURLsOnly && !sensitive,
                                        activationSettings, result);
        return;
    }

    const bool unlock = boolOption(options, WKSOpenApplicationOptionKeyUnlockDevice);
    const bool promptUnlock = boolOption(options, WKSOpenApplicationOptionKeyPromptUnlockDevice);
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    auto retry = [weakSelf, url, bundleIdentifier, options, activationSettings, origin, result](bool didUnlock) {
        const auto self = weakSelf.lock();
        if (!didUnlock || !self) {
            answer(result, WKSOpenApplicationErrorCreate(
                               Code::DeviceLockedOrInSetup,
                               "Unable to launch %@ because the device was not, or could not be, unlocked.",
                               bundleIdentifier.value_or("(null)")));
            return;
        }
        Value unlockedOptions = options;
        unlockedOptions.remove(WKSOpenApplicationOptionKeyUnlockDevice);
        unlockedOptions.remove(WKSOpenApplicationOptionKeyPromptUnlockDevice);
        unlockedOptions.set(std::string(kUnlockResultOption), true);
        self->_handleOpenURLRequestApplicationOptionsActivationSettingsOriginWithResult(
            url, bundleIdentifier, unlockedOptions, activationSettings, origin, result);
    };
    if (origin && origin->hasEntitlement(kOpenURLsWhenLockedEntitlement)) {
        _attemptUnlockToApplicationShowPasscodeOriginCompletion(target, promptUnlock, origin, std::move(retry));
        return;
    }
    std::string reason;
    if (_canImplicitlyUnlockAtLockScreenWhileAuthenticatedFromOriginGivenOriginTrustedRequestOutReason(
            origin, launchOrigin, trusted, &reason)) {
        WKLogWorkspace().info("Allowing openURL unlock attempt for un-entitled process because we're authenticated and "
                              "%@: %@",
                              reason, description);
        _attemptUnlockToApplicationShowPasscodeOriginCompletion(target, promptUnlock, origin, std::move(retry));
        return;
    }
    if (unlock || promptUnlock) {
        if (extensionAllowed) {
            _attemptUnlockToApplicationShowPasscodeOriginCompletion(target, promptUnlock, origin, std::move(retry));
            return;
        }
        fail(Code::NotPermitted, fmt::format("Entitlement {} required to open URLs while locked.",
                                             kOpenURLsWhenLockedEntitlement));
        return;
    }
    fail(Code::DeviceLockedOrInSetup,
         fmt::format("{} cannot be launched because the device is locked.", bundleIdentifier.value_or("(null)")));
}
