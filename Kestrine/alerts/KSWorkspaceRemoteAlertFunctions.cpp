/*
 * Shows alerts served by other processes on the main display or the car screen, as events on the
 * workspace event queue. KSWorkspaceActivateRemoteAlert checks its arguments, picks the alert
 * manager of the target screen and queues a RemoteAlertActivation. Its run reuses a matching alert
 * where it finds one, the current in-call alert first and then the manager's own; otherwise it
 * requests a new adapter and goes on in the completion. Both ways end in activate or fail.
 * Requests under way sit in one list shared by the screens, which run fills and the completion
 * empties.
 */
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSRemoteAlertHostViewController.h"
#include "applications/KSActivationSettings.h"
#include "base/KSCorvidScreenAttachment.h"
#include "base/KSShellServices.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSUILockOptions.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceInCallAlerts.h"

#include "dispatch/DispatchQueue.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertOptions.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Telephony's in-call alerts, once the shell has registered them.
const std::shared_ptr<KSWorkspaceInCallAlerts>& inCallAlerts() {
    return KSShellServices::current().workspace().workspaceInCallAlerts();
}

// The unlock source of a remote alert shown from the lock screen.

bool flagOption(const Value& options, std::string_view key) {
    return options[key].boolValue();
}

std::string stringOption(const Value& options, std::string_view key) {
    const Value& value = options[key];
    return value.isString() ? value.stringValue() : std::string();
}

void appendWorkspaceEvent(std::string name, std::function<void()> handler) {
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(std::move(name), std::move(handler)));
}

// A request for a service's view controller under way, per alert manager.
struct PendingRequest {
    // Used for comparison and never followed. The completion of the request holds the manager as a
    // shared pointer, so the address cannot pass to another manager while the entry is pending.
    const KSAlertManager* manager;
    std::string serviceName;
    std::string className;
    bool operator==(const PendingRequest&) const = default;
};

std::vector<PendingRequest>& pendingRequests() {
    // One list for the process, without a lock: run and the completion of a request both change
    // it, so both belong on the main thread.
    static std::vector<PendingRequest> requests;
    return requests;
}

// Returns the first match in the manager's order. Alerts of other kinds fail the cast and are
// passed over; nullptr when nothing matches.
std::shared_ptr<KSRemoteAlertAdapter> knownRemoteAlert(const KSAlertManager& manager, const std::string& serviceName,
                                                       const Value& options) {
    for (const auto& alert : manager.allAlerts()) {
        const auto adapter = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert);
        if (adapter && adapter->matchesRemoteAlertServiceOptions(serviceName, options))
            return adapter;
    }
    return nullptr;
}

// One activation with everything it needs, held by value. run copies it into the completion of a
// request, so the manager and screen controller stay alive until the service answers.
struct RemoteAlertActivation {
    std::string serviceName;
    Value options;
    std::shared_ptr<const KSSRemoteAlertActivationContext> context;
    KSWorkspaceRemoteAlertHandler activationHandler;
    KSWorkspaceRemoteAlertHandler deactivationHandler;
    std::shared_ptr<KSAlertManager> alertManager;
    // Null for the main display. activate takes the car path on this pointer alone.
    std::shared_ptr<KSCorvidScreenController> corvidScreenController;

    // The alert could not be shown.
    void fail() const {
        const auto& calls = inCallAlerts();
        if (calls && flagOption(options, KSSUIRemoteAlertOptionEndingCallForUILock))
            calls->maybeLockUIAfterCallEnded();
        if (activationHandler)
            activationHandler(false);
        if (deactivationHandler)
            deactivationHandler(false);
    }

    // Serves reused and newly fetched alerts alike. The order is handlers, prepare event, then the
    // activation itself. The car path returns early, so the animation setting, the in-call
    // handling and the lock screen return events apply to the main display only.
    void activate(const std::shared_ptr<KSRemoteAlertAdapter>& adapter) const {
        const std::string optionsDescription = options.description();
        // For the manager's active alert the new handlers hear false at once and are not handed to
        // the adapter. The activation still goes on below.
        if (adapter == alertManager->activeAlert()) {
            if (activationHandler)
                activationHandler(false);
            if (deactivationHandler)
                deactivationHandler(false);
        } else {
            adapter->setActivationHandlerDeactivationHandler(activationHandler, deactivationHandler);
        }
        // A local copy lets the event capture the context itself and not this, which may be gone
        // when the event runs.
        const auto context = this->context;
        appendWorkspaceEvent("send prepare alert activation with options", [adapter, context] {
            adapter->prepareForActivationWithContextCompletion(context, nullptr);
        });
        KSLogCommon().info("KSWorkspaceActivateRemoteAlert: activating remoteAlert -> serviceName=%{public}@ options=%@",
                           serviceName, options.description());
        if (corvidScreenController) {
            KSWorkspaceActivateCorvidAlert(adapter, corvidScreenController);
            return;
        }
        if (flagOption(options, KSSUIRemoteAlertOptionDisableAnimatedTransition))
            adapter->setFlagForActivationSetting(SWSettingFlagNo, kKSAppActivationSettingAnimateOthersSuspension);
        if (adapter->matchesInCallUIService()) {
            // Either condition is enough to keep the alert obscured: it is then only marked, and
            // KSWorkspaceActivateAlert is not called. The in-call alerts are told of it in both
            // cases.
            if (KSWorkspaceLaunchInCallServiceObscured() ||
                flagOption(options, KSSUIRemoteAlertOptionLaunchingObscured)) {
                adapter->setBeingPresentedObscured(true);
            } else {
                KSWorkspaceActivateAlert(adapter);
            }
            if (const auto& calls = inCallAlerts()) {
                calls->noteActivatedInCallAlert(adapter);
            }
        } else {
            KSWorkspaceActivateAlert(adapter);
        }
        if (!flagOption(options, KSSUIRemoteAlertOptionReturnFromLockScreen))
            return;
        KSWorkspaceAppendLockScreenReturnEvents(flagOption(options, KSSUIRemoteAlertOptionPerformDeferredUIUnlock));
    }

    // On the workspace event queue.
    void run() const {
        const auto& calls = inCallAlerts();
        // The cast gives null when no in-call alert is active and also when the active one is not
        // a remote alert; the search then moves on to the manager's alerts.
        const auto current = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(
            calls ? calls->currentActiveInCallAlert() : nullptr);
        if (current && current->matchesRemoteAlertServiceOptions(serviceName, options)) {
            KSLogCommon().info("KSWorkspaceActivateRemoteAlert: re-activating existing in-call service -> %@",
                               current->description());
            activate(current);
            return;
        }
        if (const auto known = knownRemoteAlert(*alertManager, serviceName, options)) {
            KSLogCommon().info("KSWorkspaceActivateRemoteAlert: re-activating already known remoteAlert-> %@",
                               known->description());
            activate(known);
            return;
        }
        // The key leaves out the other options. Two requests for one service and class on the same
        // manager that differ only in, say, the animation option count as the same: the second is
        // dropped and its handlers get false. Under another manager it is a request of its own.
        const PendingRequest pending{alertManager.get(), serviceName,
                                     stringOption(options, KSSUIRemoteAlertOptionViewControllerClass)};
        auto& requests = pendingRequests();
        if (std::ranges::find(requests, pending) != requests.end()) {
            KSLogCommon().info("KSWorkspaceActivateRemoteAlert: Dropping request for remote alert that is already "
                               "pending: forCorvid=%d, isCorviding=%d, serviceName=%@, options=%@",
                               corvidScreenController != nullptr, KSCorvidScreenIsAttachedAnyThread(),
                               serviceName, options.description());
            fail();
            return;
        }
        // Recorded before the request goes out, so the completion finds the entry to erase even if
        // it runs within the call.
        requests.push_back(pending);
        const RemoteAlertActivation self = *this;
        KSRemoteAlertAdapter::requestRemoteViewServiceOptionsCompletion(
            serviceName, options, [self, pending](const auto& fetched, const auto&) {
                // Erased for success and failure alike; an entry left behind would make run drop
                // later requests for this service and class.
                std::erase(pendingRequests(), pending);
                auto adapter = fetched;
                // Searched again, since a matching alert may have joined the manager while the
                // request was under way. A known alert wins even over a failed fetch: fetched null
                // with known set activates known, fetched set with known null activates fetched,
                // and both null fails.
                if (const auto known = knownRemoteAlert(*self.alertManager, self.serviceName, self.options)) {
                    KSLogCommon().info("KSWorkspaceActivateRemoteAlert: re-activating already known remoteAlert-> "
                                       "%@ : throwing away the one we fetched asynchronously-> %@",
                                       known->description(), fetched ? fetched->description() : "(null)");
                    adapter = known;
                }
                if (adapter) {
                    self.activate(adapter);
                } else {
                    self.fail();
                }
            });
    }
};

} // namespace

// The alert must not be null, as its class name is read at once for the event's name. The car is
// looked up when the event runs, so nothing happens if it is gone by then.
void KSWorkspaceActivateCorvidAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                                    const std::shared_ptr<KSCorvidScreenController>& screenController) {
    appendWorkspaceEvent("ActivateCorvidAlert = " + alert->className(), [alert, screenController] {
        if (const auto car = KSWorkspaceCorvid()) {
            car->activateAlert(alert, screenController);
        }
    });
}

void KSWorkspaceDeactivateCorvidAlert(const std::shared_ptr<KSFullScreenAlert>& alert,
                                      const std::shared_ptr<KSCorvidScreenController>& screenController) {
    appendWorkspaceEvent("DeactivateCorvidAlert = " + alert->className(), [alert, screenController] {
        if (const auto car = KSWorkspaceCorvid()) {
            car->deactivateAlert(alert, screenController);
        }
    });
}

// For type 1 the result follows KSWorkspaceActivateAlert. For type 2 it is true once a current
// screen controller exists, which says that the activation was queued and not that the alert is
// showing. Type 0 or 3 gives false.
bool KSWorkspaceActivateAlertForWorkspaceType(
    long workspaceType, const std::shared_ptr<KSRemoteAlertAdapter>& alert,
    const std::shared_ptr<const KSSRemoteAlertActivationContext>& context) {
    KS_ASSERT_MAIN_THREAD();
    if (!alert) {
        KSLogCommon().info("Cannot activate a nil remote alert : workspaceType=%li options=%@", workspaceType,
                           context ? context->description() : std::string("(null)"));
        return false;
    }
    if (workspaceType == KSWorkspaceTypeMainDisplay) {
        if (!KSWorkspaceActivateAlert(alert))
            return false;
    } else if (workspaceType == KSWorkspaceTypeCorvidDisplay) {
        const auto car = KSWorkspaceCorvid();
        const auto screenController = car ? car->currentScreenController() : nullptr;
        if (!screenController)
            return false;
        KSWorkspaceActivateCorvidAlert(alert, screenController);
    } else {
        return false;
    }
    // Reached only once the request was accepted. Here the prepare event follows the activation,
    // whereas RemoteAlertActivation::activate appends it before.
    appendWorkspaceEvent("prepare alert activation with options", [alert, context] {
        alert->prepareForActivationWithContextCompletion(context, nullptr);
    });
    return true;
}

void KSWorkspaceAppendLockScreenReturnEvents(bool unlock) {
    if (unlock) {
        appendWorkspaceEvent("deferred UI unlock", [] {
            KSWorkspaceLockScreen().unlockUIFromSourceWithOptions(KSUnlockSource::Workspace, {});
        });
    } else {
        appendWorkspaceEvent("reset lock screen page", [] {
            KSWorkspaceLockScreen().setPasscodeVisibleAnimated(false, true);
        });
    }
}

void KSWorkspaceActivateRemoteAlert(const std::string& serviceName, const Value& options,
                                    const std::shared_ptr<const KSSRemoteAlertActivationContext>& context,
                                    KSWorkspaceRemoteAlertHandler activationHandler,
                                    KSWorkspaceRemoteAlertHandler deactivationHandler) {
    KS_ASSERT_MAIN_THREAD();
    if (serviceName.empty() || stringOption(options, KSSUIRemoteAlertOptionViewControllerClass).empty()) {
        KSLogCommon().info("KSWorkspaceActivateRemoteAlert: you should supply a serviceName and a "
                           "viewControllerClassName when attempting to present a remoteAlert -> "
                           "serviceName=%{public}@ options=%@",
                           serviceName, options.description());
        return;
    }
    const bool forCorvid = flagOption(options, KSSUIRemoteAlertOptionCarDisplay);
    RemoteAlertActivation activation{serviceName, options, context, std::move(activationHandler),
                                     std::move(deactivationHandler), nullptr, nullptr};
    if (forCorvid) {
        const auto car = KSWorkspaceCorvid();
        activation.corvidScreenController = car ? car->currentScreenController() : nullptr;
        // car can be followed here because the screen controller is set only when car is.
        activation.alertManager = activation.corvidScreenController
                                      ? car->alertManagerOfScreen(*activation.corvidScreenController)
                                      : nullptr;
    } else {
        activation.alertManager = KSWorkspaceMainAlertManager();
    }
    if (!activation.alertManager) {
        KSLogCommon().info("KSWorkspaceActivateRemoteAlert: Attempt to activate a remote alert but there was no "
                           "alert manager: forCorvid=%d, isCorviding=%d, serviceName=%@, options=%@",
                           forCorvid, KSCorvidScreenIsAttachedAnyThread(), serviceName, options.description());
        return;
    }
    appendWorkspaceEvent("activate remote alert: " + serviceName, [activation = std::move(activation)] { activation.run(); });
}

// Matches on options that hold just the class name. Only the main manager is searched, so requests
// still under way and alerts held by a car screen's manager do not count; false when there is no
// main manager.
bool KSWorkspaceHasRemoteAlertForService(const std::string& serviceName, const std::string& viewControllerClassName) {
    KS_ASSERT_MAIN_THREAD();
    const auto manager = KSWorkspaceMainAlertManager();
    return manager &&
           knownRemoteAlert(*manager, serviceName,
                            Value{{std::string(KSSUIRemoteAlertOptionViewControllerClass), Value(viewControllerClassName)}});
}
