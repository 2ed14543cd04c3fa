#include "core/KSURLOpener.h"

#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "accounts/CloudDocuments.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDocumentAccessAlertItem.h"
#include "alerts/KSManyApplicationsAlertItem.h"
#include "alerts/KSNoLocalApplicationAlertItem.h"
#include "alerts/KSUnsupportedURLAlertItem.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSPlatformController.h"
#include "base/KSLog.h"
#include "icons/KSIconStrings.h"
#include "lock/KSLockScreenManager.h"
#include "telephony/KSCallPermissionAlertItem.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyAirplaneModeAlertItem.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceDialRequest.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/FileCoordinator.h"
#include "foundation/NotificationCenter.h"
#include "kestrineui/KSUINotificationNames.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKDocumentOpeners.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t kUnhandledURLDisplayLength = 100;
constexpr std::string_view kTestScheme = "test";
// "test:run?name=<name>&<option>=<value>...": the performance test a test URL
// runs, with its options (whole numbers as integers, the rest as strings).
constexpr std::string_view kTestNameParameter = "name";
constexpr const char* kRelockAfterTelephonyURLFailedEventName = "Relock After Telephony URL Failed";
constexpr double kDocumentAccessAlertDelay = 0.75;
// Applications that open documents of a cloud container are built for this
// version or later and hold the container entitlement.
constexpr std::string_view kFirstCloudDocumentsSDKVersion = "8";
constexpr std::string_view kCloudContainerIdentifiersEntitlement =
    "com.orvane.developer.cloud-container-identifiers";

// Digits only, few enough to fit an integer.
bool isWholeNumber(const std::string& text) {
    constexpr std::size_t kMaximumDigits = 18;
    return !text.empty() && text.size() <= kMaximumDigits &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

std::shared_ptr<const WKSOpenApplicationError> openError(WKSOpenApplicationErrorCode code,
                                                         std::string reason) {
    return WKSOpenApplicationErrorCreateWithReason(code, std::move(reason));
}

std::string lowercasedScheme(const std::string& url) {
    const auto colon = url.find(':');
    std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    for (char& character : scheme) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return scheme;
}

bool isFileScheme(const std::string& url) {
    return lowercasedScheme(url) == "file";
}

// The person is asked with a new alert of `Item`, in place of any earlier one.
template <class Item>
void askPermissionWithAlertItem(const std::string& url, std::function<void(bool)> completion) {
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    alertItems->deactivateAlertItemsOfClass<Item>();
    alertItems->activateAlertItem(std::make_shared<Item>(url, std::move(completion)));
}

bool isUserAuthenticated() {
    const auto authentication = KSApp() ? KSApp()->authenticationController() : nullptr;
    return !authentication || authentication->isAuthenticated();
}

// A document of a cloud container opens in the first application that opens
// its type and shares the container; else one such application takes a copy
// and opens it; else the user picks one, or learns that none opens it.
void openDocumentURLInContainer(KSURLOpener& opener, const std::string& url,
                                const std::optional<CloudDocuments::Container>& container,
                                const KSURLOpener::OpenURLResult& completion) {
    if (!container) {
        KSLogCommon().error("Unable to find the container associated with the given URL (url: %{public}@).",
                            url);
        opener.showAlertForUnhandledURLError(url, KSWorkspaceURLLookupResult::Found);
        completion(WKSOpenApplicationErrorCreate(
            WKSOpenApplicationErrorCode::UnknownApplication,
            "Unable to find the container associated with the given URL (url: %@).", url));
        return;
    }
    std::vector<std::shared_ptr<WKApplicationInfo>> candidates =
        WKApplicationsForOpeningDocumentAtPath(*WKApplicationLibrary::sharedInstance(), url);
    std::erase_if(candidates, [](const auto& candidate) {
        return !candidate->builtOnOrAfterSDKVersion(kFirstCloudDocumentsSDKVersion) ||
               candidate->entitlements()[kCloudContainerIdentifiersEntitlement].isNull();
    });
    const auto shared = std::ranges::find_if(candidates, [&](const auto& candidate) {
        return std::ranges::find(container->bundleIdentifiers, candidate->bundleIdentifier()) !=
               container->bundleIdentifiers.end();
    });
    const auto openIn = [&opener, url, completion](const std::string& bundleIdentifier) {
        opener
            .applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                url, KSWorkspaceApplicationForIdentifier(bundleIdentifier), true, true, true, nullptr,
                completion);
    };
    if (shared != candidates.end()) {
        openIn((*shared)->bundleIdentifier());
        return;
    }
    const auto done = [completion](bool) { completion(nullptr); };
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    if (candidates.size() == 1) {
        const std::string bundleIdentifier = candidates.front()->bundleIdentifier();
        if (const auto error =
                CloudDocuments::sharedInstance()->addExternalDocumentAtURLToApplicationWithBundleIdentifier(
                    url, bundleIdentifier)) {
            KSLogCommon().error("Unable to add external document (error: %@).", *error);
            opener.showAlertForUnhandledURLError(url, KSWorkspaceURLLookupResult::Found);
            completion(openError(WKSOpenApplicationErrorCode::URLNotHandled, *error));
            return;
        }
        openIn(bundleIdentifier);
    } else if (candidates.size() > 1) {
        alertItems->activateAlertItem(std::make_shared<KSManyApplicationsAlertItem>(url, candidates, done));
    } else {
        alertItems->activateAlertItem(std::make_shared<KSNoLocalApplicationAlertItem>(url, done));
    }
}

} // namespace

void KSURLOpener::applicationOpenURL(const std::string& url) {
    applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        url, nullptr, false, true, true, nullptr, nullptr);
}

void KSURLOpener::
    applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
        const std::string& url, const std::shared_ptr<KSApplication>& application, bool publicURLsOnly,
        bool animating, bool needsPermission, std::shared_ptr<KSActivationSettings> activationSettings,
        OpenURLResult result) {
    KS_ASSERT_MAIN_THREAD();
    if (!activationSettings) {
        activationSettings = std::make_shared<KSActivationSettings>();
    }
    const bool suspended = activationSettings->boolForActivationSetting(kKSAppActivationSettingSuspended);
    OpenURLResult wrapper = [result, url,
                             suspended](const std::shared_ptr<const WKSOpenApplicationError>& error) {
        if (result) {
            result(error);
        } else if (error && !suspended) {
            DispatchQueue::global()->async([url, error] {
                KSLogCommon().error("Failed to open %{public}@: %{public}@", url,
                                    error->localizedFailureReason());
            });
        }
    };
    if (needsPermission) {
        const std::weak_ptr<KSURLOpener> weakSelf = sharedFromThis<KSURLOpener>();
        const bool prompting = requestPermissionToOpenURLCompletion(url, [weakSelf, url, application,
                                                                          publicURLsOnly, animating,
                                                                          activationSettings,
                                                                          wrapper](bool allowed) {
            if (!allowed) {
                wrapper(openError(WKSOpenApplicationErrorCode::URLNotHandled,
                                  "The user has denied permission to open this URL."));
                return;
            }
            if (const auto self = weakSelf.lock()) {
                self->applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                    url, application, publicURLsOnly, animating, false, activationSettings, wrapper);
            }
        });
        if (prompting) {
            return;
        }
    }
    const bool internal = KSWorkspaceURLIsHandledInternally(url) || isTestURL(url);
    std::shared_ptr<KSApplication> handler = application;
    std::string effectiveURL = url;
    KSWorkspaceURLLookupResult reason = KSWorkspaceURLLookupResult::Found;
    if (!handler && !internal) {
        if (isFileScheme(url)) {
            const auto coordinator = std::make_shared<FileCoordinator>();
            const auto accessAlert = std::make_shared<KSDocumentAccessAlertItem>(url, coordinator);
            const std::weak_ptr<KSURLOpener> weakSelf = sharedFromThis<KSURLOpener>();
            coordinator->coordinateReadingItemAtURL(
                url, DispatchQueue::main(),
                [weakSelf, accessAlert, wrapper](const std::string& readURL,
                                                 const std::optional<FileCoordinator::Error>& error) {
                    if (const auto& timer = accessAlert->timer()) {
                        timer->invalidate();
                    }
                    if (error) {
                        if (error->code != FileCoordinator::Error::kUserCancelled) {
                            KSLogCommon().info("Unable to get coordinated access (error: %{public}@).",
                                               error->localizedFailureReason);
                        }
                        wrapper(WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::URLNotHandled,
                                                              "Unable to coorindate access with file: %@",
                                                              error->localizedFailureReason));
                        return;
                    }
                    if (const auto self = weakSelf.lock()) {
                        self->handleDocumentsAndDataURLCompletion(readURL, wrapper);
                    }
                });
            // Shown only when the read takes longer.
            accessAlert->scheduleToShowWithTimeInterval(kDocumentAccessAlertDelay);
            return;
        }
        handler = KSWorkspaceApplicationForURL(url, &reason, publicURLsOnly, &effectiveURL);
    }
    if (internal || handler) {
        applicationOpenURLWithApplicationPublicURLsOnlyAnimatingActivationSettingsWithResult(
            effectiveURL, handler, publicURLsOnly, animating, activationSettings, wrapper);
        return;
    }
    if (shouldShowAlertForUnhandledURLError(url, reason)) {
        showAlertForUnhandledURLError(url, reason);
    }
    wrapper(openError(WKSOpenApplicationErrorCode::URLNotHandled,
                      "URL is not handled by Kestrine or any available application"));
}

void KSURLOpener::applicationOpenURLWithApplicationPublicURLsOnlyAnimatingActivationSettingsWithResult(
    const std::string& url, const std::shared_ptr<KSApplication>& application, bool publicURLsOnly,
    bool animating, const std::shared_ptr<KSActivationSettings>& activationSettings,
    const OpenURLResult& result) {
    KS_CONDITION_ASSERT(activationSettings != nullptr);
    const KSWorkspaceDialRequest dialRequest = KSWorkspaceDialRequestForURL(url);
    if (dialRequest.service != kKSDialRequestServiceTelephoneCall) {
        if (!application && isTestURL(url)) {
            if (const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
                lockScreen && lockScreen->isUILocked()) {
                // A test URL runs with the shell's rights: never past the lock.
                result(openError(WKSOpenApplicationErrorCode::DeviceLockedOrInSetup,
                                 "Test URLs are not opened while the device is locked"));
                return;
            }
            handleTestURL(url);
            result(nullptr);
            return;
        }
    } else {
        if (publicURLsOnly && !KSWorkspaceIsSafeDialRequest(dialRequest)) {
            result(WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode::NotPermitted,
                                                 "Ignoring unsafe request to open URL %@", url));
            relockUIIfNecessaryAfterTelephonyURLFailed();
            return;
        }
        const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
        if (telephony && telephony->isInAirplaneMode()) {
            auto alert = std::make_shared<KSTelephonyAirplaneModeAlertItem>();
            const bool authenticated = isUserAuthenticated();
            alert->setWasDeviceLocked(!authenticated);
            const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
            if (authenticated || !lockScreen || !lockScreen->isUIUnlocking()) {
                KSShellServices::current().alerts().alertItemsController()->activateAlertItem(alert);
            } else {
                DispatchQueue::main()->after(1.0, [alert] {
                    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(alert);
                });
            }
            result(openError(KSOpenURLErrorCodeDeviceInAirplaneMode, "Device is in airplane mode"));
            relockUIIfNecessaryAfterTelephonyURLFailed();
            return;
        }
    }
    if (!application) {
        result(openError(WKSOpenApplicationErrorCode::UnknownApplication,
                         "No application was found to process this request"));
        return;
    }
    openURLCoreDisplayAnimatingActivationSettingsWithResult(url, application, animating, activationSettings,
                                                            result);
}

void KSURLOpener::openURLCoreDisplayAnimatingActivationSettingsWithResult(
    const std::string& url, const std::shared_ptr<KSApplication>& application, bool animating,
    const std::shared_ptr<KSActivationSettings>& activationSettings, const OpenURLResult& result) {
    KS_ASSERT(application != nullptr, "_openURLCore: called with no display");
    KS_ASSERT(activationSettings != nullptr, "_openURLCore: called with no activation settings");
    activationSettings->setFlagForActivationSetting(SWSettingFlagForBool(application->info()->alwaysLaunchesSuspended()),
                                                    kKSAppActivationSettingSuspended);
    activationSettings->setObjectForActivationSetting(Value(url), kKSAppActivationSettingURL);
    activationSettings->setFlagForActivationSetting(SWSettingFlagForBool(!animating),
                                                    kKSAppActivationSettingNoAnimate);
    application->applyActivationSettings(activationSettings);
    NotificationCenter::defaultCenter()->post(
        std::string(KSApplicationURLWillOpenNotification), nullptr,
        Value{{std::string(kKSNotificationKeyApplicationURL), url},
              {std::string(kKSNotificationKeyDisplayIdentifier), application->bundleIdentifier()}});
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto request = workspace->createRequestForApplicationActivationOptions(
        KSWorkspaceApplication::entityForApplication(application), 0);
    if (const auto context = request->applicationContext()) {
        context->setResultBlock(result);
    }
    workspace->executeTransitionRequest(request);
}

bool KSURLOpener::requestPermissionToOpenURLCompletion(const std::string& url,
                                                       std::function<void(bool allowed)> completion) {
    const KSWorkspaceDialRequest dialRequest = KSWorkspaceDialRequestForURL(url);
    if (!dialRequest.isValid() || !dialRequest.showUIPrompt) {
        return false;
    }
    if (dialRequest.service == kKSDialRequestServiceTelephoneCall ||
        dialRequest.service == kKSDialRequestServiceOtherVoiceCall) {
        askPermissionWithAlertItem<KSCallPermissionAlertItem>(url, std::move(completion));
        return true;
    }
    // A video call asks only where the device can place one now.
    const auto conference = KSShellServices::current().telephony().conferenceManager();
    if (dialRequest.service == kKSDialRequestServiceVideoCall && conference->hasVidlinkCapability() &&
        conference->canStartVidlink()) {
        askPermissionWithAlertItem<KSVideoPermissionAlertItem>(url, std::move(completion));
        return true;
    }
    return false;
}

bool KSURLOpener::isTestURL(const std::string& url) const {
    const auto platform = KSShellServices::current().applications().platformControllerIfExists();
    return lowercasedScheme(url) == kTestScheme && platform && platform->isInternalInstall();
}

void KSURLOpener::handleTestURL(const std::string& url) {
    const auto query = url.find('?');
    std::string name;
    Value options{Value::Dictionary{}};
    std::size_t start = query == std::string::npos ? url.size() : query + 1;
    while (start < url.size()) {
        const std::size_t end = std::min(url.find('&', start), url.size());
        const std::string parameter = url.substr(start, end - start);
        start = end + 1;
        const auto equals = parameter.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        const std::string key = parameter.substr(0, equals);
        const std::string value = parameter.substr(equals + 1);
        if (key == kTestNameParameter) {
            name = value;
        } else if (isWholeNumber(value)) {
            options.set(key, Value(static_cast<long long>(std::stoll(value))));
        } else {
            options.set(key, Value(value));
        }
    }
    if (name.empty()) {
        KSLogCommon().error("Ignoring a test URL that names no test: %{public}@", url);
        return;
    }
    _application.testing().runTestOptions(name, options);
}

bool KSURLOpener::shouldShowAlertForUnhandledURLError(const std::string&,
                                                      KSWorkspaceURLLookupResult reason) const {
    return reason != KSWorkspaceURLLookupResult::Restricted;
}

void KSURLOpener::showAlertForUnhandledURLError(const std::string& url, KSWorkspaceURLLookupResult reason) {
    const std::string shown =
        url.size() > kUnhandledURLDisplayLength ? url.substr(0, kUnhandledURLDisplayLength) : url;
    const bool restricted = reason == KSWorkspaceURLLookupResult::Restricted;
    const std::string title = KSIconLocalizedStringFromTable(
        restricted ? "RESTRICTED_URL_TITLE" : "UNHANDLED_URL_TITLE", KSIconStringTable);
    const std::string body = KSIconStringWithName(
        KSIconLocalizedStringFromTable(restricted ? "RESTRICTED_URL_BODY" : "UNHANDLED_URL_BODY",
                                       KSIconStringTable),
        shown);
    const auto alertItems = KSShellServices::current().alerts().alertItemsController();
    alertItems->deactivateAlertItemsOfClass<KSUnsupportedURLAlertItem>();
    alertItems->activateAlertItem(std::make_shared<KSUnsupportedURLAlertItem>(title, body));
}

void KSURLOpener::handleDocumentsAndDataURLCompletion(const std::string& url,
                                                      const OpenURLResult& completion) {
    const std::weak_ptr<KSURLOpener> weakSelf = sharedFromThis<KSURLOpener>();
    DispatchQueue::global()->async([weakSelf, url, completion] {
        auto container = CloudDocuments::sharedInstance()->containerForURL(url);
        DispatchQueue::main()->async([weakSelf, url, completion, container = std::move(container)] {
            if (const auto self = weakSelf.lock()) {
                openDocumentURLInContainer(*self, url, container, completion);
            }
        });
    });
}

void KSURLOpener::relockUIIfNecessaryAfterTelephonyURLFailed() {
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (isUserAuthenticated() || !lockScreen || !lockScreen->isUIUnlocking()) {
        return;
    }
    KSWorkspaceActivateKestrine();
    DispatchQueue::main()->async([] {
        WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
            SWEventQueueEvent::eventWithNameHandler(kRelockAfterTelephonyURLFailedEventName, [] {
                KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(
                    KSLockSource::AfterCall, {.useScreenOffMode = false, .forceLock = true});
            }));
    });
}
