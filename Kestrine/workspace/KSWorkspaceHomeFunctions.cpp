#include "workspace/KSWorkspaceHomeFunctions.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "workspace/KSFullScreenAlert.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSSetupStateProvider.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSWorkspaceInteractionContext.h"
#include "workspace/KSWorkspacePowerFunctions.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationProcessExitContext.h"
#include "welkin/WKProcessDescriptions.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>

namespace {

struct CallInterruptionRecord {
    std::shared_ptr<KSApplication> application;
    bool startedWhileUILocked = false;
};

CallInterruptionRecord& callInterruptionRecord() {
    KS_ASSERT_MAIN_THREAD();
    return *SharedInstance<CallInterruptionRecord>::get(
        [] { return std::make_shared<CallInterruptionRecord>(); });
}

// The main workspace's current transaction while it has not completed.
std::shared_ptr<KSWorkspaceTransaction> runningTransaction() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto transaction = workspace ? workspace->currentTransaction() : nullptr;
    return transaction && !transaction->isComplete() ? transaction : nullptr;
}

bool isAlertShowing() {
    return KSWorkspaceActiveAlert() != nullptr || KSWorkspaceIsActivatingAlert();
}

std::vector<std::shared_ptr<WKApplicationProcess>> processesOf(const KSApplication& application) {
    const auto processManager = WKProcessManager::sharedInstanceIfExists();
    return processManager
               ? processManager->applicationProcessesForBundleIdentifier(application.bundleIdentifier())
               : std::vector<std::shared_ptr<WKApplicationProcess>>{};
}

} // namespace

bool KSWorkspaceRequestKestrineActivation(bool mayDeactivateAlerts, bool interruptRunningTransaction,
                                          bool failRunningTransaction,
                                          std::shared_ptr<TKGestureRecognizer> gestureRecognizer,
                                          KSWorkspaceApplicationTransitionContext::ResultBlock result,
                                          KSWorkspaceCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto nothingToDo = [result, completion] {
        if (result) {
            result(nullptr);
        }
        if (completion) {
            completion(false);
        }
    };
    const auto& current = workspace->currentTransaction();
    if (interruptRunningTransaction && current && current->isInterruptible()) {
        current->interruptWithReason("home");
    } else if (failRunningTransaction) {
        // A transaction that has completed (the failed one whose failure
        // brought us here, say) is not failed again.
        if (current && !current->isComplete()) {
            current->failWithReason("force activate Kestrine");
        }
    } else if ((!isAlertShowing() || !mayDeactivateAlerts) &&
               !KSWorkspaceMainDisplayHasForegroundApplications()) {
        nothingToDo();
        return false;
    }

    const auto request = workspace->createRequestWithOptions(0);
    request->setEventLabel("ActivateKestrine");
    // A request refused or left without a transaction has gone nowhere.
    request->setTransitionCompletion([completion](bool finished) {
        if (!finished && completion) {
            completion(false);
        }
    });
    if (gestureRecognizer) {
        request->setInteractionContext(
            std::make_shared<KSWorkspaceInteractionContext>(std::move(gestureRecognizer)));
    }
    request->modifyApplicationContext([&result](KSWorkspaceApplicationTransitionContext& context) {
        context.setResultBlock(result);
        context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                       KSLayoutRole::Primary);
        context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                       KSLayoutRole::Side);
    });
    workspace->executeTransitionRequestWithValidator(
        request, [mayDeactivateAlerts, failRunningTransaction, nothingToDo,
                  completion](const KSMainWorkspace::Request& request) {
            if (!failRunningTransaction && !mayDeactivateAlerts &&
                !KSWorkspaceMainDisplayHasForegroundApplications()) {
                // The result is given here; the refusal must not give another.
                request->applicationContext()->setResultBlock(nullptr);
                request->setTransitionCompletion(nullptr);
                nothingToDo();
                return false;
            }
            // The transaction that the workspace selects for the request
            // reports its outcome to the completion.
            request->setTransactionProvider([selection = request->transactionProvider(),
                                             completion](const KSMainWorkspace::Request& request) {
                auto transaction = selection ? selection(request)
                                             : KSShellServices::current()
                                                   .workspace().mainWorkspace()
                                                   ->selectTransactionForAppActivationRequest(request);
                if (transaction && completion) {
                    transaction->setCompletionBlock(completion);
                }
                return transaction;
            });
            return true;
        });
    return true;
}

bool KSWorkspaceActivateKestrine() {
    return KSWorkspaceRequestKestrineActivation(true, true, false, nullptr, nullptr, nullptr);
}

bool KSWorkspaceActivateKestrineWithGesture(std::shared_ptr<TKGestureRecognizer> gestureRecognizer) {
    return KSWorkspaceRequestKestrineActivation(true, true, false, std::move(gestureRecognizer), nullptr,
                                                nullptr);
}

bool KSWorkspaceActivateKestrineWithCompletion(KSWorkspaceCompletion completion) {
    return KSWorkspaceRequestKestrineActivation(true, true, true, nullptr, nullptr, std::move(completion));
}

void KSWorkspaceReturnHomeIfApplicationIsForeground(const std::shared_ptr<KSApplication>& application) {
    const auto foreground = KSWorkspaceForegroundApplications();
    if (application && std::ranges::find(foreground, application) != foreground.end()) {
        KSWorkspaceRequestKestrineActivation(false, false, false, nullptr, nullptr, nullptr);
    }
}

bool KSWorkspaceIsHomeScreenVisibleOnDisplayType(int displayType) {
    KS_ASSERT_MAIN_THREAD();
    if (displayType != 0) {
        return false;
    }
    return !KSWorkspaceMainDisplayHasForegroundApplications() && KSWorkspaceActiveAlert() == nullptr;
}

bool KSWorkspaceIsHomeScreenVisible() {
    return KSWorkspaceIsHomeScreenVisibleOnDisplayType(0);
}

bool KSWorkspaceHasRunningTransaction() {
    return runningTransaction() != nullptr;
}

bool KSWorkspaceIsBusy() {
    return !KSWorkspaceIsSystemBootComplete() || KSWorkspaceHasRunningTransaction();
}

bool KSWorkspaceIsIdle() {
    return !KSWorkspaceIsBusy();
}

bool KSWorkspaceCanBeginTransition() {
    return KSWorkspaceIsIdle();
}

bool KSWorkspaceIsIdleOnHomeScreen(bool ignoreHomeScreen) {
    return KSWorkspaceIsIdle() && (ignoreHomeScreen || KSWorkspaceIsHomeScreenVisible());
}

bool KSWorkspaceIsIdleWithoutAlert() {
    return KSWorkspaceIsIdle() && KSWorkspaceActiveAlert() == nullptr;
}

bool KSWorkspaceInterruptCurrentTransaction(const std::string& reason) {
    if (!KSWorkspaceIsSystemBootComplete()) {
        return false;
    }
    const auto transaction = runningTransaction();
    if (!transaction || !transaction->isInterruptible()) {
        return false;
    }
    transaction->interruptWithReason(reason);
    return true;
}

std::string KSWorkspaceBusyDescription() {
    if (!KSWorkspaceIsSystemBootComplete()) {
        return "System boot is not complete";
    }
    if (const auto transaction = runningTransaction()) {
        return "Ongoing transaction: " + transaction->description();
    }
    return "Not Busy";
}

void KSWorkspaceTerminateApplication(const std::shared_ptr<KSApplication>& application,
                                     WKSApplicationTerminationReason reason, bool report,
                                     const std::string& description, KSWorkspaceCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!application) {
        if (completion) {
            completion(true);
        }
        return;
    }
    const std::string shown =
        description.empty() ? WKSApplicationTerminationReasonDescription(reason) : description;
    const std::string& identifier = application->bundleIdentifier();
    WKLogWorkspace().info("KSWorkspaceTerminateApplication: %{public}@: \"%@\"", identifier, shown);
    const auto event = SWEventQueueEvent::eventWithNameHandler(
        "TerminateApp: " + identifier + " (" + shown + ")",
        [application, reason, report, description, completion = std::move(completion)] {
            KSWorkspaceKillProcesses(processesOf(*application), reason, report, description, completion);
        });
    const auto foreground = KSWorkspaceForegroundApplications();
    if (WKSApplicationTerminationReasonIsGraceful(reason) &&
        std::ranges::find(foreground, application) != foreground.end()) {
        KSShellServices::current().workspace().mainWorkspace()->eventQueue()->executeOrAppendEvent(event);
    } else {
        event->execute();
    }
}

void KSWorkspaceQuitApplication(const std::shared_ptr<KSApplication>& application, bool userInitiated,
                                const std::string& description, KSWorkspaceCompletion completion) {
    KSWorkspaceTerminateApplication(application,
                                    userInitiated ? WKSApplicationTerminationReason::UserQuit
                                                  : WKSApplicationTerminationReason::System,
                                    false, description, std::move(completion));
}

void KSWorkspaceTerminateAllApps(WKSApplicationTerminationReason reason, bool report,
                                 const std::string& description, std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    WKLogWorkspace().info("KSWorkspaceTerminateAllApps: reason = \"%@\"; description = \"%@\"",
                          WKSApplicationTerminationReasonDescription(reason), description);
    KSShellServices::current().workspace().mainWorkspace()->eventQueue()->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(
            "TerminateAllApplications", [reason, report, description, completion = std::move(completion)] {
                const auto processManager = WKProcessManager::sharedInstanceIfExists();
                KSWorkspaceKillProcesses(processManager
                                             ? processManager->allApplicationProcesses()
                                             : std::vector<std::shared_ptr<WKApplicationProcess>>{},
                                         reason, report, description, [completion](bool) {
                                             if (completion) {
                                                 completion();
                                             }
                                         });
            }));
}

void KSWorkspaceKillProcesses(const std::vector<std::shared_ptr<WKApplicationProcess>>& processes,
                              WKSApplicationTerminationReason reason, bool report,
                              const std::string& description, KSWorkspaceCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    struct Outcome {
        std::size_t remaining = 0;
        bool everyProcessEnded = true;
        KSWorkspaceCompletion completion;
    };
    auto outcome = std::make_shared<Outcome>();
    outcome->completion = std::move(completion);
    const auto finishOne = [outcome](bool ended) {
        outcome->everyProcessEnded = outcome->everyProcessEnded && ended;
        if (--outcome->remaining == 0 && outcome->completion) {
            outcome->completion(outcome->everyProcessEnded);
        }
    };
    // One count for this call itself, so that nothing finishes before every
    // kill has been asked for.
    outcome->remaining = processes.size() + 1;
    for (const auto& process : processes) {
        if (process->isSystemApplicationProcess()) {
            finishOne(true);
            continue;
        }
        process->killForReasonAndReportWithDescriptionCompletion(
            reason, report, description,
            [finishOne](const std::shared_ptr<const WKApplicationProcessExitContext>& exit) {
                DispatchQueue::main()->async([finishOne, ended = exit != nullptr] { finishOne(ended); });
            });
    }
    finishOne(true);
}

void KSWorkspaceSetApplicationRecordingAudio(const std::shared_ptr<KSApplication>& application,
                                             bool recording) {
    if (application) {
        for (const auto& process : processesOf(*application)) {
            process->setRecordingAudio(recording);
        }
    }
}

void KSWorkspaceSetApplicationNowPlayingWithAudio(const std::shared_ptr<KSApplication>& application,
                                                  bool playing) {
    if (application) {
        for (const auto& process : processesOf(*application)) {
            process->setNowPlayingWithAudio(playing);
        }
    }
}

bool KSWorkspaceIsApplicationRecordingAudio(const std::shared_ptr<KSApplication>& application) {
    return application && std::ranges::any_of(processesOf(*application), [](const auto& process) {
               return process->isRecordingAudio();
           });
}

bool KSWorkspaceIsApplicationConnectedToAccessory(const std::shared_ptr<KSApplication>& application) {
    return application && std::ranges::any_of(processesOf(*application), [](const auto& process) {
               return process->isConnectedToExternalAccessory();
           });
}

void KSSetApplicationInterruptedByCall(std::shared_ptr<KSApplication> application, bool force) {
    auto& record = callInterruptionRecord();
    const auto& host = KSShellServices::current().icons().modelsHost();
    if (!force && host && host->isInCall()) {
        application = nullptr;
    }
    if (!application && KSShellServices::current().workspace().mainWorkspace()->providers().setup->isInSetupMode()) {
        application = KSShellServices::current().applications().applicationController()->setupApplication();
    }
    if (application != record.application) {
        record.application = application;
        WKLogWorkspace().info("Setting app interrupted by phone: %@", application);
    }
    if (!record.application) {
        record.startedWhileUILocked = false;
    }
}

std::shared_ptr<KSApplication> KSApplicationInterruptedByCall() {
    return callInterruptionRecord().application;
}

void KSSetCallStartedWhileUILocked(bool startedWhileLocked) {
    callInterruptionRecord().startedWhileUILocked = startedWhileLocked;
}

bool KSCallStartedWhileUILocked() {
    return callInterruptionRecord().startedWhileUILocked;
}

void KSWorkspaceClearInterruptedByPhoneFlag() {
    KSSetCallStartedWhileUILocked(false);
}
