#include "services/KSAssistantRequests.h"

#include "base/KSShellServices.h"
#include "services/KSServicesMessageSender.h"
#include "services/KSServicesRequestTable.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSUIPluginManager.h"
#include "assistant/KSVoiceDisabledBundles.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "core/Kestrine.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSAssistantActivation.h"
#include "kestrineservices/KSSServicePorts.h"
#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "roadlink/RLAppPolicy.h"

#include "sillwork/SWPlatform.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKWindow.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/Strings.h"

#include <cmath>
#include <limits>

namespace {

using Request = KSSRequestFrame::Decoded;
using Values = std::vector<KSSMessageValue>;

constexpr std::string_view kVoiceControlEntitlement = "com.orvane.kestrine.setVoiceControlEnabled";
constexpr std::string_view kActivateAssistantEntitlement = "com.orvane.kestrine.activateassistant";
// Recognition input is for testing: it takes its own entitlement, and an
// internal install.
constexpr std::string_view kRecognitionTestInputEntitlement = "com.orvane.kestrine.assistantTestInput";
constexpr const char* kActivateDeclaration =
    "result_t _KSXXActivateAssistantWithContext(port_t, caller_token_t, uint32_t, kss_property_list_data_t, "
    "msg_count_t)";
constexpr const char* kDeactivateDeclaration =
    "result_t _KSXXDeactivateAssistant(port_t, double, uint8_t, uint8_t *, port_t, caller_token_t)";
constexpr KSUIPluginEventSource kRequestEventSource = 0;
constexpr KSAssistantViewType kDismissalReasonExternalRequest = 3;
// The longest wait before an activation the plug-in may ask for.
constexpr double kLongestActivationDelay = 10;

void setVoiceControlDisabled(bool enabled, const KSApplication& application) {
    KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(!enabled, application.bundleIdentifier());
}

// The request's list when every element is text; none otherwise.
std::optional<std::vector<std::string>> stringsOf(const Value::Bytes& data, const char* routine) {
    if (data.empty()) {
        return std::nullopt;
    }
    const PropertyList::ReadResult decoded = PropertyList::read(data);
    if (decoded.error) {
        if (routine == std::string_view("_KSXXSetAssistantRecognitionStrings")) {
            KSLogCommon().error("%s %@", std::string(routine), decoded.error->message);
        } else {
            KSLogCommon().error("%@", decoded.error->message);
        }
        return std::nullopt;
    }
    if (!decoded.value.isArray()) {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    for (const Value& element : decoded.value.arrayValue()) {
        const std::optional<std::string> text = element.asString();
        if (!text || !StringIsValidUTF8(*text)) {
            return std::nullopt;
        }
        strings.push_back(*text);
    }
    return strings;
}

// 0 for an entitled caller on an internal install, else 5 with the refusal
// in the log.
std::int32_t authenticateTestInput(const Request& request, const char* routine) {
    const std::int32_t result = KSAuthenticateEntitlementError(request.auditToken, kRecognitionTestInputEntitlement, routine);
    if (result != KSSReturnSuccess) {
        return result;
    }
    if (!SWPlatform::sharedInstance()->isInternalInstall()) {
        KSLogCommon().error("%s %{public}@", std::string(routine), std::string("is served on internal installs only"));
        return KSSReturnRefused;
    }
    return KSSReturnSuccess;
}

void addVoiceControlRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXSetVoiceControlEnabled", [](const Request& request, Values&) {
        const bool enabled = KSRequestArgument<std::uint8_t>(request, 0) != 0;
        const std::shared_ptr<KSApplication> caller = KSApplicationForMessageSender(request.auditToken);
        if (caller && caller->isSystemApplication()) {
            setVoiceControlDisabled(enabled, *caller);
            return KSSReturnSuccess;
        }
        const std::int32_t result =
            KSAuthenticateMessageSenderForEntitlement(request.auditToken, kVoiceControlEntitlement, "_KSXXSetVoiceControlEnabled");
        if (result == KSSReturnSuccess && caller) {
            setVoiceControlDisabled(enabled, *caller);
        }
        return result;
    });

    services.setHandler("_KSXXSetVoiceRecognitionAudioInputPaths", [](const Request& request, Values&) {
        constexpr const char* routine = "_KSXXSetVoiceRecognitionAudioInputPaths";
        if (const std::int32_t result = authenticateTestInput(request, routine); result != KSSReturnSuccess) {
            return result;
        }
        std::optional<std::vector<std::string>> paths = stringsOf(KSRequestArgument<Value::Bytes>(request, 0), routine);
        if (paths && !std::ranges::all_of(*paths, KSIsMediaFileForRequest)) {
            KSLogCommon().error("%s %{public}@", std::string(routine),
                                std::string("a path lies outside the media folder or passes through a link"));
            paths.reset();
        }
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->testing().setNextVoiceRecognitionAudioInputPaths(paths);
        }
        return KSSReturnSuccess;
    });

    services.setHandler("_KSXXSetAssistantRecognitionStrings", [](const Request& request, Values&) {
        constexpr const char* routine = "_KSXXSetAssistantRecognitionStrings";
        if (const std::int32_t result = authenticateTestInput(request, routine); result != KSSReturnSuccess) {
            return result;
        }
        const std::optional<std::vector<std::string>> strings =
            stringsOf(KSRequestArgument<Value::Bytes>(request, 0), routine);
        if (const std::shared_ptr<Kestrine> application = KSApp()) {
            application->testing().setNextAssistantRecognitionStrings(strings);
        }
        return KSSReturnSuccess;
    });
}

// The car screen's part of an activation: the event, or none (logged) when
// no car screen is up or the application it names is not installed.
std::optional<KSUIPluginActivationEvent> corvidActivation(Value& context) {
    const std::shared_ptr<KSCorvidScreenManager> corvid =
        KSShellServices::current().car().corvidScreenManagerIfExists();
    if (!corvid || !corvid->isCorvidActive()) {
        KSLogCommon().info("Attempt to activate assistant for car, but no car context was active.");
        return std::nullopt;
    }
    const std::optional<std::string> bundleIdentifier = context[KSSAssistantActivationContextBundleIDKey].asString();
    const std::shared_ptr<KSApplication> application =
        bundleIdentifier && StringIsValidUTF8(*bundleIdentifier)
            ? KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
                  *bundleIdentifier)
            : nullptr;
    if (!application) {
        KSLogCommon().info(
            "Attempt to active assistant by proxy for an application for car, but the corresponding application "
            "wasn't found: %{public}@",
            bundleIdentifier.value_or("(null)"));
        return std::nullopt;
    }
    const std::shared_ptr<KSCorvidScreenController>& screen = corvid->currentScreenController();
    const std::shared_ptr<KSCorvidSessionConfiguration> configuration = screen ? screen->sessionConfiguration() : nullptr;
    const auto policy = configuration ? configuration->policyForApp(*application) : nullptr;
    context.set(std::string(KSUIPluginContextOptionBundleId), Value(*bundleIdentifier));
    context.set(std::string(KSUIPluginContextOptionSupportsCarFullScreen), Value(policy && policy->canDisplayOnCarScreen()));
    return KSUIPluginActivationEventCorvidApplicationLaunch;
}

std::int32_t activateAssistant(std::uint32_t reason, const Value::Bytes& data) {
    if (!KSAssistantController::shouldEnterAssistant()) {
        KSLogCommon().info("Assistant is unavailable at this time.");
        return KSSReturnRefused;
    }
    Value context = data.empty() ? Value() : PropertyList::read(data).value;
    if (!context.isDictionary()) {
        context = Value(Value::Dictionary{});
    }
    KSUIPluginActivationEvent event = KSUIPluginActivationEventRemoteRequest;
    if (reason == static_cast<std::uint32_t>(KSSAssistantActivationReason::CorvidScreen)) {
        const std::optional<KSUIPluginActivationEvent> corvidEvent = corvidActivation(context);
        if (!corvidEvent) {
            return KSSReturnRefused;
        }
        event = *corvidEvent;
    } else if (reason != static_cast<std::uint32_t>(KSSAssistantActivationReason::Ordinary)) {
        KSLogCommon().info("Unsupported KSSAssistantActivationReason: %d", static_cast<std::int32_t>(reason));
        return KSSReturnRefused;
    }
    context.remove(std::string(KSSAssistantActivationContextBundleIDKey));
    const std::shared_ptr<KSUIPluginManager> plugins = KSShellServices::current().assistant().uiPluginManager();
    double delay = 0;
    if (!plugins->wantsActivationEventEventSourceInterval(event, kRequestEventSource, &delay)) {
        KSLogCommon().info("Assistant doesn't want the activation event: %d", event);
        return KSSReturnRefused;
    }
    // A plug-in's wish is no reason to wait forever, nor to go back in time.
    delay = std::isfinite(delay) ? std::clamp(delay, 0.0, kLongestActivationDelay) : 0.0;
    plugins->prepareForActivationEventEventSourceAfterInterval(event, kRequestEventSource, delay);
    auto activation = std::make_shared<KSUIPluginActivationContext>(event);
    activation->setOptions(std::move(context));
    DispatchQueue::main()->after(delay, [plugins, event, activation] {
        if (plugins->handleActivationEventEventSourceWithContext(event, kRequestEventSource, activation)) {
            KSLogCommon().info("Assistant activated externally with event: %d ", event);
        } else {
            KSLogCommon().info("Assistant changed it's mind about accepting the activation event: %d", event);
        }
    });
    return KSSReturnSuccess;
}

// Whether the assistant was up and went.
bool deactivateAssistant(double duration, bool animated, std::uint32_t fence) {
    if (!KSAssistantController::isAssistantVisible()) {
        KSLogCommon().info("Assistant could not be deactivated externally because it wasn't visible.");
        return false;
    }
    const bool timed = std::isfinite(duration);
    const auto factory = timed && duration > 0 ? SWUIAnimationFactory::factoryWithDuration(duration) : nullptr;
    const std::int64_t animation =
        !timed || std::fabs(duration) < std::numeric_limits<float>::epsilon() ? 0 : (animated ? 2 : 1);
    if (const std::shared_ptr<KSAssistantController> assistant =
            KSShellServices::current().assistant().assistantControllerIfExists()) {
        assistant->dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(kDismissalReasonExternalRequest,
                                                                                 animation, factory, nullptr);
    }
    if (KSIsValidRequestSendRight(fence)) {
        TKWindow::synchronizeDrawing();
    }
    KSLogCommon().info("Assistant deactivated externally");
    return true;
}

void addAssistantActivationRequests(KSServicesRequestTable& services) {
    services.setHandler("_KSXXActivateAssistantWithContext", [](const Request& request, Values&) {
        if (const std::int32_t result =
                KSAuthenticateEntitlementError(request.auditToken, kActivateAssistantEntitlement, kActivateDeclaration);
            result != KSSReturnSuccess) {
            return result;
        }
        return activateAssistant(KSRequestArgument<std::uint32_t>(request, 0), KSRequestArgument<Value::Bytes>(request, 1));
    });

    // Answers 0 whether or not the caller may ask; the flag tells.
    services.setHandler("_KSXXDeactivateAssistant", [](const Request& request, Values& values) {
        const std::uint32_t fence = KSRequestArgument<KSSMessagePort>(request, 2).name;
        const bool deactivated =
            KSAuthenticateEntitlementError(request.auditToken, kActivateAssistantEntitlement, kDeactivateDeclaration) ==
                KSSReturnSuccess &&
            deactivateAssistant(KSRequestArgument<double>(request, 0), KSRequestArgument<std::uint8_t>(request, 1) != 0,
                                fence);
        KSReleaseRequestSendRight(fence);
        values.emplace_back(std::uint8_t(deactivated ? 1 : 0));
        return KSSReturnSuccess;
    });
}

} // namespace

bool KSIsMediaFileForRequest(const std::string& path) {
    return KSIsRegularFileUnderFolderForRequest(path, FileManager::join(FileManager::homeDirectory(), "Media"));
}

void KSAddAssistantRequests(KSServicesRequestTable& services) {
    addVoiceControlRequests(services);
    addAssistantActivationRequests(services);
}
