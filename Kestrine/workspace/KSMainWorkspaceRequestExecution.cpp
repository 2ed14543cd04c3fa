// The road of one request through the main workspace: preflight, its event on
// the workspace queue, and the checks made when that event runs.
#include "base/KSShellServices.h"
#include "workspace/KSAlertItemProvider.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSTracePointSink.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "photos/PhotoMigrationService.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

// Kernel trace points of a request that comes to run: with an alert to activate, and without.
constexpr std::uint32_t kTracePointRequestActivatesAlert = 0x2B840008;
constexpr std::uint32_t kTracePointRequestActivatesNoAlert = 0x2B840004;

// Sent with the error code as the activation result; the request itself is declined separately by
// the caller of the preflight.
constexpr const char* kPreflightFailureReason = "Application failed preflight checks";

// The activation settings that tell where a request comes from, in the order
// they are asked, with the source each stands for.
constexpr std::array<std::pair<std::uint32_t, KSActivationSource>, 15> kSourceSettings = {{
    {kKSAppActivationSettingFromLocked, KSActivationSource::LockScreen},
    {kKSAppActivationSettingFromPellis, KSActivationSource::Pellis},
    {kKSAppActivationSettingFromQuesa, KSActivationSource::Quesa},
    {kKSAppActivationSettingFromWidget, KSActivationSource::Widget},
    {kKSAppActivationSettingFromBanner, KSActivationSource::Banner},
    {kKSAppActivationSettingFromBulletinList, KSActivationSource::NotificationCenter},
    {kKSAppActivationSettingFromAssistant, KSActivationSource::Veska},
    {kKSAppActivationSettingFromCorvid, KSActivationSource::Corvid},
    {kKSAppActivationSettingFromCC, KSActivationSource::ControlCenter},
    {kKSAppActivationSettingFromLockScreenBottomCorner, KSActivationSource::LockScreenCorner},
    {kKSAppActivationSettingFromHomeScreen, KSActivationSource::HomeScreen},
    {kKSAppActivationSettingFromSystemGesture, KSActivationSource::SystemGesture},
    {kKSAppActivationSettingFromBreadcrumb, KSActivationSource::Breadcrumb},
    {kKSAppActivationSettingFromCommandTab, KSActivationSource::CommandTab},
    {kKSAppActivationSettingFromSystemServiceRequest, KSActivationSource::WKSystemService},
}};

// A request without an application context gives an empty list, so loops over it do nothing and
// the checks built on them pass.
std::vector<std::shared_ptr<KSWorkspaceApplication>>
applicationsOf(const KSMainWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    return context ? context->applications() : std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
}

} // namespace

// Returns false only when the preflight fails. True means that the event was run or queued, not
// that the transition took place: a validator, the policy or a later check can still decline the
// request, and that is told through the request itself.
bool KSMainWorkspace::_executeTransitionRequestOptionsValidator(const Request& request, std::uint64_t options,
                                                                Validator validator) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(request);
    (void)options;
    WKLogWorkspace().info("Executing request: %@", request->succinctDescription());
    if (!_preflightTransitionRequest(request)) {
        request->declineWithReason("Failed preflight");
        return false;
    }
    // Taken before any wait in the queue and stored later as the user's launch time, so that time
    // includes the wait.
    const double requestTime = Clock::current().now().timeIntervalSinceReferenceDate();
    _determineSourceForTransitionRequest(request);

    const bool background = request->applicationContext() && request->applicationContext()->isBackground();
    // The event keeps this transaction, not whatever is current when it runs, so the prepare,
    // perform and cancel calls all reach the same one.
    std::shared_ptr<KSWorkspaceTransaction> transaction = _currentTransaction;
    const bool absorbable =
        !background && transaction && transaction->canPerformAdditionalTransition(request);
    // Tested before the other two cases below, so a switcher request over a closing folder goes to
    // the front of the queue even if the current transaction could take it in.
    const bool prepends = _opensSwitcherOverClosingFolder(*request);
    const auto event = _eventForRequest(request, absorbable, transaction, std::move(validator), requestTime);
    if (prepends || absorbable || background) {
        if (background) {
            WKLogWorkspace().log("Executing suspended-activation immediately: %{public}@", event->name());
        }
        if (prepends) {
            _eventQueue->executeOrPrependEvent(event);
        } else {
            // Absorbed and background requests bypass the queue. An absorbed one joins the running
            // transaction, so it need not wait behind it; a background one runs at once even when
            // a transaction is under way.
            event->execute();
        }
    } else {
        _eventQueue->executeOrAppendEvent(event);
    }
    return true;
}

// With no application context or no primary entity the answer is false, and the request takes the
// usual road.
bool KSMainWorkspace::_opensSwitcherOverClosingFolder(const KSMainWorkspaceTransitionRequest& request) {
    const bool closingFolder =
        KSShellServices::current().workspace().mainWorkspace()->providers().homeScreen->isClosingFolder();
    const auto& context = request.applicationContext();
    const auto primary = context ? context->entityForLayoutRole(KSLayoutRole::Primary) : nullptr;
    return closingFolder && primary && primary->isPrimarySwitcherEntity();
}

std::shared_ptr<SWEventQueueEvent>
KSMainWorkspace::_eventForRequest(const Request& request, bool absorbable,
                                  std::shared_ptr<KSWorkspaceTransaction> transaction, Validator validator,
                                  double requestTime) {
    // The label set on the request names the event; the description is used when there is none.
    std::string name = request->eventLabel().value_or(request->succinctDescription());
    // The event holds the request and the transaction strongly but the workspace weakly, and does
    // nothing once the workspace is gone.
    std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    return SWEventQueueEvent::eventWithNameHandler(
        std::move(name), [weakSelf, request, absorbable, transaction = std::move(transaction),
                          validator = std::move(validator), requestTime] {
            if (const auto workspace = weakSelf.lock()) {
                workspace->_runRequestEvent(request, absorbable, transaction, validator, requestTime);
            }
        });
}

// Makes the late checks in a fixed order: validator, policy, applications, then lock screen for a
// request that is not absorbed and activates no alert. The first refusal ends the run.
void KSMainWorkspace::_runRequestEvent(const Request& request, bool absorbable,
                                       const std::shared_ptr<KSWorkspaceTransaction>& transaction,
                                       const Validator& validator, double requestTime) {
    if (absorbable) {
        // Comes before the checks, so from here on each refusal must also cancel the additional
        // transition, or the transaction would be left prepared for one that never comes.
        transaction->prepareToPerformAdditionalTransition(request);
    }
    const auto decline = [&](const std::string& reason) {
        request->declineWithReason(reason);
        if (absorbable) {
            transaction->cancelAdditionalTransition(request);
        }
    };
    // An empty validator counts as consent.
    if (validator) {
        if (!validator(request)) {
            decline("Vetoed by request validator.");
            return;
        }
        // The validator may have changed where the request comes from.
        _determineSourceForTransitionRequest(request);
    }
    // A display without a scene manager has no policy, which counts as a refusal.
    if (!_providers.assistant->policyAllowsTransitionRequest(*request)) {
        decline("Vetoed by policy aggregator.");
        return;
    }
    const auto& alertContext = request->alertContext();
    const bool activatesAlert = alertContext && alertContext->alertToActivate();
    KSTracePoint(activatesAlert ? kTracePointRequestActivatesAlert : kTracePointRequestActivatesNoAlert);
    // The check has already declined the request with its own reason, so only the cancel is left
    // to do; calling decline here would decline it twice.
    if (!_checkApplicationsOfRequest(request, requestTime)) {
        if (absorbable) {
            transaction->cancelAdditionalTransition(request);
        }
        return;
    }
    // An absorbed request ends here: the lock screen is not asked and no new transaction is made.
    if (absorbable) {
        KSWorkspaceLogTransactionMessage(
            "Current transaction (%{public}@) will perform additional transition: %{public}@",
            SWDescriptionBuilder::descriptionForObject(transaction), *request);
        transaction->performAdditionalTransition(request);
        return;
    }
    // When the lock screen takes the request over, the workspace declines it so as not to carry it
    // out as well. Requests that activate an alert skip this question.
    if (!activatesAlert && _providers.lockScreen->handleTransitionRequest(request)) {
        request->declineWithReason("Lock screen handled request");
        return;
    }
    const bool executed =
        activatesAlert ? _executeAlertTransitionRequest(request) : _executeApplicationTransitionRequest(request);
    if (!executed) {
        request->declineWithReason("No transaction created");
    }
}

// Looks every application up again, since it may have been removed while the event waited, and
// stops at the first that cannot be launched. On failure it sends the activation result and
// declines the request itself. With no applications it returns true.
bool KSMainWorkspace::_checkApplicationsOfRequest(const Request& request, double requestTime) const {
    const auto registry = KSShellServices::current().applications().applicationController();
    for (const auto& item : applicationsOf(*request)) {
        auto application = registry->applicationWithBundleIdentifier(item->bundleIdentifier().value_or(""));
        // The fresh result replaces the one the item held, even when it is null, so later steps
        // work with the registry's present answer.
        item->setApplication(application);
        const std::string identifier = item->bundleIdentifier().value_or("(null)");
        if (!application || application->isUninstalled()) {
            KSLogCommon().error("Application %{public}@ cannot be launched because it has been uninstalled.",
                                identifier);
            // The context is not null here, because the items of this loop come from it.
            request->applicationContext()->sendActivationResultErrorCodeReason(
                4, "application has been uninstalled");
            request->declineWithReason("App is uninstalled");
            return false;
        }
        if (KSWorkspaceApplicationHasTerminationAssertions(*application)) {
            KSLogCommon().error("Application %{public}@ cannot be launched because it has outstanding "
                                "termination assertions.",
                                identifier);
            request->applicationContext()->sendActivationResultErrorCodeReason(
                6, "App has outstanding termination assertions");
            request->declineWithReason("App has outstanding termination assertions");
            return false;
        }
        // Done per application as the loop goes. With two applications of which the second is
        // uninstalled, the first has been marked and preheated by the time the request is
        // declined.
        application->markUserLaunchInitiationTime();
        application->preHeatDataLinkIfNecessary();
        item->setObjectForActivationSetting(Value(requestTime), kKSAppActivationSettingUserLaunchEventTime);
    }
    return true;
}

// A request without an application context passes. Otherwise the whole request fails as soon as
// one application fails, and the result carries the first error code.
bool KSMainWorkspace::_preflightTransitionRequest(const Request& request) const {
    const auto& context = request->applicationContext();
    if (!context) {
        return true;
    }
    const bool background = context->isBackground();
    const auto foreground = KSWorkspaceForegroundApplications();
    std::uint64_t errorCode = 0;
    for (const auto& item : context->applications()) {
        const auto& application = item->application();
        if (!application) {
            continue;
        }
        // Once a code is set, no further application is tested. Take A in front, B failing and C
        // behind it: A is passed over untouched, B sets the code and is cleared, and C is cleared
        // without a preflight of its own.
        if (errorCode == 0) {
            const bool inForeground = std::ranges::find(foreground, application) != foreground.end();
            const Value url = item->objectForActivationSetting(kKSAppActivationSettingURL);
            // An application already in front needs no launch, so its preflight is skipped.
            if (inForeground ||
                KSWorkspacePreflightApplicationLaunch(*application, background,
                                                      url.stringValue(std::string_view()), &errorCode)) {
                continue;
            }
        }
        // The failing application and every later one start afresh next time.
        if (!application->isRunning()) {
            application->clearStateSettings();
        }
        application->clearActivationSettings();
        application->clearProcessSettings();
        if (application->bundleIdentifier() == KSWorkspaceRetiredPhotoApplicationBundleIdentifier) {
            _offerMigrationFromRetiredPhotoApplication();
        }
    }
    if (errorCode != 0) {
        context->sendActivationResultErrorCodeReason(static_cast<std::int64_t>(errorCode),
                                                     kPreflightFailureReason);
        return false;
    }
    return true;
}

void KSMainWorkspace::_offerMigrationFromRetiredPhotoApplication() {
    PhotoMigrationService::sharedInstance()->checkForUnmigratedContentWithCompletion(
        [](bool hasUnmigratedContent) {
            // The notice is put up from the main queue, wherever the service calls back. The
            // workspace is looked up inside the block, so nothing of it is held while the service
            // checks.
            DispatchQueue::main()->async([hasUnmigratedContent] {
                KSShellServices::current()
                    .workspace().mainWorkspace()
                    ->providers()
                    .alertItems->activateRetiredPhotoApplicationNotice(hasUnmigratedContent);
            });
        });
}

// A source already set is kept, so the second call, after the validator, fills only one that is
// still unspecified. If no setting matches, it stays unspecified.
void KSMainWorkspace::_determineSourceForTransitionRequest(const Request& request) const {
    if (request->source() != KSActivationSource::Unspecified) {
        return;
    }
    for (const auto& item : applicationsOf(*request)) {
        // The first hit wins, by application and then by table order. An application with both the
        // locked and the home screen setting gives LockScreen; a second application is asked only
        // when the first has none of the settings.
        for (const auto& [setting, source] : kSourceSettings) {
            if (item->boolForActivationSetting(setting)) {
                request->setSource(source);
                return;
            }
        }
    }
}
