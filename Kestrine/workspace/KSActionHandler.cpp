/*
 * Registers decoders for two kinds of action with the system service, then carries out arriving
 * actions in order, checking the sender's entitlement before each. A restart action becomes a
 * transition request for the restart host. An insecure-drawing action becomes a walk over the
 * process ids it carries, in which each id is checked, matched to a known or unknown process and
 * then ended or spared. The handler keeps no state between calls: settings, lock state and process
 * lists are read afresh each time.
 */
#include "workspace/KSActionHandler.h"

#include "applications/KSPlatformController.h"
#include "base/KSAnalytics.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSAlertItemProvider.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSRestartTransitionRequest.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSRelaunchAction.h"
#include "rearward/RWSInsecureDrawingAction.h"
#include "sillwork/SWProcessInfo.h"
#include "sillwork/SWProcessTable.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSProcessHandle.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKWorkspaceLog.h"

#include <fmt/format.h>

#include <unistd.h>

namespace {

constexpr std::uint32_t kTracePointHandlerWillBeMade = 730083040;
constexpr std::uint32_t kTracePointHandlerMade = 730083044;
// How long after the ends the internal notice of them comes.
constexpr TimeInterval kInsecureDrawingNoticeDelay = 1.0;
// What ending a process answers when it is no longer there.
constexpr int kNoSuchProcess = 3;

// Ends a process the scene host does not run as an application: the device's
// process table lets it go. 0, or kNoSuchProcess when it was already gone.
int endProcess(pid_t pid) {
    return SWProcessTable::sharedInstance()->removeProcessWithPID(pid) ? 0 : kNoSuchProcess;
}

// The scenes of the process that show on a display other than the car's and
// are neither backgrounded nor occluded.
std::vector<std::shared_ptr<WKScene>> foregroundScenesOfProcess(const std::shared_ptr<WKProcess>& process) {
    // A scene without a display passes the car test, while a scene without settings is left out.
    // The block fills this local by reference, so the enumeration has to finish before the call
    // returns.
    std::vector<std::shared_ptr<WKScene>> scenes;
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        const auto& settings = scene->settings();
        if (scene->clientProcess() == process && !(scene->display() && scene->display()->type() == WKSDisplayType::Car) &&
            settings && !settings->isBackgrounded() && !settings->isOccluded()) {
            scenes.push_back(scene);
        }
    });
    return scenes;
}

} // namespace

std::shared_ptr<KSActionHandler> KSActionHandler::create() {
    KSTracePoint(kTracePointHandlerWillBeMade);
    auto handler = std::make_shared<KSActionHandler>();
    const auto service = WKSystemService::sharedInstance();
    // Each decoder is filed under the action's type string and returns the concrete action as a
    // plain WKSAction; handleActionsOriginWithResult finds the concrete type again with a dynamic
    // cast.
    service->registerActionDecoder(std::string(RWSInsecureDrawingAction::kActionType),
                                   [](const Value& dictionary) -> std::shared_ptr<WKSAction> {
                                       return RWSInsecureDrawingAction::actionWithDictionary(dictionary);
                                   });
    service->registerActionDecoder(std::string(KSSRelaunchAction::kActionType),
                                   [](const Value& dictionary) -> std::shared_ptr<WKSAction> {
                                       return KSSRelaunchAction::actionWithDictionary(dictionary);
                                   });
    KSTracePoint(kTracePointHandlerMade);
    return handler;
}

// Hands create over as the factory, so the decoders are registered on the same path that makes the
// handler.
std::shared_ptr<KSActionHandler> KSWorkspaceServices::actionHandler() {
    return _made(_actionHandler, &KSActionHandler::create);
}

void KSActionHandler::handleActionsOriginWithResult(const std::vector<std::shared_ptr<WKSAction>>& actions,
                                                    const std::shared_ptr<WKSProcessHandle>& origin,
                                                    const WKSystemServiceDelegate::HandleActionsResult& result) {
    KS_ASSERT_MAIN_THREAD();
    // Logs and answers 3 but cannot leave the loop itself, so each use is followed by a return;
    // without it the closing answer of 0 would call the result a second time.
    const auto refuse = [&](std::string_view entitlement, std::string_view actionClass) {
        KSLogCommon().info("Entitlement %{public}@ required for action: %{public}@", entitlement, actionClass);
        if (result) result(3);
    };
    // Entitlements are checked action by action, not for the batch. With a drawing action followed
    // by a relaunch from a sender that holds only the first entitlement, the drawing action is
    // carried out and the answer is still 3.
    for (const auto& action : actions) {
        if (const auto drawing = std::dynamic_pointer_cast<RWSInsecureDrawingAction>(action)) {
            if (!origin || !origin->hasEntitlement(kInsecureDrawingEntitlement)) {
                refuse(kInsecureDrawingEntitlement, RWSInsecureDrawingAction::kActionType);
                return;
            }
            _reportAndKillInsecureProcesses(*drawing);
        } else if (const auto relaunch = std::dynamic_pointer_cast<KSSRelaunchAction>(action)) {
            if (!origin || !origin->hasEntitlement(kRelaunchEntitlement)) {
                refuse(kRelaunchEntitlement, KSSRelaunchAction::kActionType);
                return;
            }
            // The origin can be dereferenced because the check above has already turned away a
            // null one.
            _executeRestartActionFromProcess(*relaunch, *origin);
        }
    }
    // Both handlers return nothing, so 0 does not tell the sender whether a process was ended or a
    // restart begun.
    if (result) result(0);
}

void KSActionHandler::_executeRestartActionFromProcess(const KSSRelaunchAction& action, const WKSProcessHandle& sender) {
    // The host's name for the process, else the system's.
    const auto process = WKProcessManager::sharedInstance()->processForPID(sender.pid());
    // The system's table is asked only when the host does not know the process.
    const auto entry = process ? std::nullopt : SWProcessTable::sharedInstance()->processForPID(sender.pid());
    const std::string name = process ? process->name() : entry ? entry->processName : std::string("(null)");
    // A process "toold" with pid 212 and the reason "update" gives
    // "RestartTransitionRequest-(toold-212)-reason:update".
    const std::string requester =
        fmt::format("RestartTransitionRequest-({}-{})-reason:{}", name, sender.pid(), action.reason());
    auto request = std::make_shared<KSRestartTransitionRequest>(requester, action.reason());
    // The two option bits are independent: either, both or neither may be set, and a clear bit
    // leaves the request's default alone.
    if (action.options() & KSSRelaunchAction::kOptionRestartRenderServer) {
        request->setRestartType(KSRestartType::RenderServer);
    }
    if (action.options() & KSSRelaunchAction::kOptionSnapshotTransition) {
        request->setWantsPersistentSnapshot(true);
    }
    request->setApplicationLaunchURL(action.targetURL());
    // With no restart host the request is dropped here.
    if (const auto& restart = KSShellServices::current().workspace().restartHost()) {
        restart->restartWithTransitionRequest(request);
    }
}

void KSActionHandler::_reportAndKillInsecureProcesses(const RWSInsecureDrawingAction& action) {
    if (!KSShellServices::current()
             .settings().prototypeController()
             ->rootSettings()
             ->lockScreenSettings()
             ->killsInsecureDrawingApps() ||
        !KSWorkspaceLockScreen().hasAnyLockState()) {
        return;
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    // No workspace, no recorded set and an empty set all exempt nobody; only a set with pids in it
    // changes what happens below.
    const std::optional<std::set<pid_t>> exempt =
        workspace ? workspace->foregroundAppPidsWhenDisplaySecureModeWasEnabled() : std::nullopt;
    const auto processes = WKProcessManager::sharedInstance();
    // The name of the first process ended, for the notice.
    std::optional<std::string> killedName;
    for (const std::int64_t id : action.processIds()) {
        const pid_t pid = static_cast<pid_t>(id);
        // Ids come as 64-bit numbers, and one that does not survive the narrowing is skipped: with
        // a 32-bit pid_t, 4294967297 becomes 1 and no longer equals the id. The getpid test keeps
        // the shell from ending itself.
        if (id < 1 || id != pid || pid == getpid()) {
            continue;
        }
        if (const auto process = processes->processForPID(pid)) {
            const auto scenes = foregroundScenesOfProcess(process);
            // A process the host knows is ended only if it shows a scene in front outside the car
            // and was not already in front when secure mode was enabled.
            if (scenes.empty() || (exempt && exempt->count(pid))) {
                continue;
            }
            std::vector<std::string> identifiers;
            for (const auto& scene : scenes) identifiers.push_back(scene->identifier());
            const std::string& bundleIdentifier = process->bundleIdentifier();
            WKLogWorkspace().info(
                "Killing process with pid %i (bundleID: %{public}@, state: %@, foreground scenes: %{public}@) for view "
                "security",
                pid, bundleIdentifier, process->state(), fmt::format("{}", fmt::join(identifiers, ", ")));
            KSShellServices::current().base().analytics()->addValueForScalarKey(
                1, fmt::format("com.orvane.kestrine.processesKilledForInsecureDrawing.{}", bundleIdentifier));
            // Only the first name is kept: if A and then B are ended, the notice names A.
            if (!killedName) {
                killedName = process->name();
            }
            // An application is ended through the host, which is given the reason and asked to
            // report it; another known process goes through the process table.
            if (const auto application = std::dynamic_pointer_cast<WKApplicationProcess>(process)) {
                application->killForReasonAndReportWithDescriptionCompletion(
                    WKSApplicationTerminationReason::ViewSecurity, true,
                    "Process detected doing insecure drawing while in secure mode", nullptr);
            } else {
                endProcess(pid);
            }
            continue;
        }
        // Read before the process is ended, since the pid may not lead to a path afterwards. An
        // unreadable path becomes empty.
        const std::string path = SWExecutablePathForPID(pid).value_or("");
        // Takes what follows the last slash: "/usr/libexec/toold" gives "toold", and a path
        // without a slash is used whole.
        const std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
        if (path.starts_with(kWebContentHelperPathPrefix) && exempt && !exempt->empty()) {
            continue;
        }
        const int signalResult = endProcess(pid);
        KSLogCommon().info("Killing unknown process with pid %i for view security: %{public}@ (result: %i)", pid, name,
                           signalResult);
        // A process that was already gone, or whose path could not be read, gives the notice no
        // name.
        if (!name.empty() && signalResult != kNoSuchProcess && !killedName) {
            killedName = name;
        }
    }
    if (killedName && KSShellServices::current().applications().platformController()->isInternalInstall()) {
        // The name is copied into the block because the local is gone when the block runs; the
        // workspace is looked up only then.
        DispatchQueue::main()->after(kInsecureDrawingNoticeDelay, [name = *killedName] {
            KSShellServices::current().workspace().mainWorkspace()->providers().alertItems->activateInsecureDrawingNotice(
                name);
        });
    }
}
