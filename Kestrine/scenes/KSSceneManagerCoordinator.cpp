/*
 * Keeps one scene manager for each display and routes the host's scene callbacks to the manager of
 * the scene's display, looked up afresh for each call. Managers are made when a display connects
 * and dropped once they hold no scenes and their display is gone. The same object is the delegate
 * of process workspaces, through which daemons ask for scenes to be created or destroyed; that
 * work runs on the main queue. State changes reported back by the managers drive the status bar
 * overrides for the main display. Creation has two steps: the object is first put in its shared
 * slot, then started.
 */
#include "scenes/KSSceneManagerCoordinator.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerFactory.h"
#include "workspace/KSApplicationActivityHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSStatusBarWorkspaceProvider.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UUID.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKWorkspace.h"

#include <algorithm>
#include <cstdio>

namespace {

// Around the making of the coordinator.
constexpr std::uint32_t kTracePointCoordinatorWillBeMade = 730083376;
constexpr std::uint32_t kTracePointCoordinatorMade = 730083380;

} // namespace

// Passes the member slot and the factory function to the helper; create fills the slot itself,
// partway through its work, by calling the function it is given.
std::shared_ptr<KSSceneManagerCoordinator> KSSceneServices::sceneManagerCoordinator() {
    KS_ASSERT_MAIN_THREAD();
    return _madeInPlace(_sceneManagerCoordinator, &KSSceneManagerCoordinator::create);
}

// Construction and start are separate because _start calls sharedFromThis, which works only once a
// shared_ptr owns the object, so not inside the constructor.
std::shared_ptr<KSSceneManagerCoordinator> KSSceneManagerCoordinator::create(
    const std::function<void(const std::shared_ptr<KSSceneManagerCoordinator>&)>& place) {
    KSTracePoint(kTracePointCoordinatorWillBeMade);
    auto made = std::make_shared<KSSceneManagerCoordinator>();
    KSTracePoint(kTracePointCoordinatorMade);
    // The slot must be filled before _start: starting makes managers and classifies existing
    // scenes, and code reached from there may ask for the shared coordinator, as
    // mainDisplaySceneManager does. Started first, it would not find this object in the slot.
    place(made);
    made->_start();
    // Runs on a global queue, so the caller does not wait for the keyboard service to start.
    DispatchQueue::global(QualityOfService::Default)->async([] {
        TKKeyboardArbiter::sharedInstance()->startService();
    });
    return made;
}

// Goes through the shared accessor, so a first call can make the coordinator. The result is
// nullptr when the main display has no manager or when its manager is of another class; callers
// have to allow for that.
std::shared_ptr<KSMainDisplaySceneManager> KSSceneManagerCoordinator::mainDisplaySceneManager() {
    return std::dynamic_pointer_cast<KSMainDisplaySceneManager>(
        KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(WKDisplayManager::sharedInstance()->mainDisplay()));
}

// The order matters: managers for the displays already present must exist before existing scenes
// are enumerated, because the scene callbacks only look managers up and never make them. A scene
// enumerated too early would be dropped without a word.
void KSSceneManagerCoordinator::_start() {
    const auto self = sharedFromThis<KSSceneManagerCoordinator>();
    const auto hostManager = WKSceneManager::sharedInstance();
    hostManager->setDelegate(self);
    hostManager->addObserver(self);
    const auto displayManager = WKDisplayManager::sharedInstance();
    // Displays that are already connected take the same path as ones that connect later. Asking
    // again for a display that has a manager returns that manager, so a repeated connection does
    // no harm.
    for (const auto& display : displayManager->displays()) {
        displayManagerWillConnectDisplay(displayManager, display);
    }
    displayManager->addObserver(self);
    const auto processManager = WKProcessManager::sharedInstance();
    processManager->addObserver(self);
    // Observing reports later processes only through processManagerDidAddProcess, so the ones
    // already running get their workspace delegate here.
    for (const auto& process : processManager->allProcesses()) {
        WKWorkspace::workspaceForProcess(process)->setDelegate(self);
    }
    // Scenes made before the shell's bookkeeping are classified like new ones.
    hostManager->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        // The enumeration supplies only the scene, hence the null client; a manager must therefore
        // cope with a missing client in this callback.
        sceneManagerDidCreateSceneWithClient(hostManager, scene, nullptr);
    });
}

// Uses the IfExists accessors so that tearing down does not create a singleton merely to leave it.
// Observers are removed by raw pointer, since no shared_ptr to this object can be obtained any
// more in its destructor.
KSSceneManagerCoordinator::~KSSceneManagerCoordinator() {
    if (const auto processManager = WKProcessManager::sharedInstanceIfExists()) {
        processManager->removeObserver(this);
    }
    if (const auto displayManager = WKDisplayManager::sharedInstanceIfExists()) {
        displayManager->removeObserver(this);
    }
    if (const auto hostManager = WKSceneManager::sharedInstanceIfExists()) {
        hostManager->removeObserver(this);
    }
    // Managers are shared and can outlive this list if someone else holds them, so they are told
    // explicitly that the coordinator has let go.
    for (const auto& [display, manager] : _displayToSceneManagers) {
        manager->_invalidate();
    }
}

// Compares displays with isEqual rather than by pointer, so a different object describing the same
// display still finds its manager. A null or unknown display gives nullptr; nothing is created
// here.
std::shared_ptr<KSSceneManager>
KSSceneManagerCoordinator::sceneManagerForDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    if (!display) {
        return nullptr;
    }
    const auto found = std::ranges::find_if(
        _displayToSceneManagers, [&](const auto& entry) { return entry.first->isEqual(*display); });
    return found == _displayToSceneManagers.end() ? nullptr : found->second;
}

// The only place that adds to the list. Looking up first keeps the rule of at most one manager for
// equal displays, which the search relies on when it stops at its first match.
std::shared_ptr<KSSceneManager> KSSceneManagerCoordinator::_sceneManagerForDisplayCreatingIfNecessary(
    const std::shared_ptr<WKSDisplay>& display, bool create) {
    std::shared_ptr<KSSceneManager> manager = sceneManagerForDisplay(display);
    if (manager || !display || !create) {
        return manager;
    }
    const auto screen = WKDisplayManager::sharedInstance()->screenForDisplay(display);
    const std::shared_ptr<KSSceneManagerFactory>& factory = KSShellServices::current().scenes().sceneManagerFactory();
    // The main display is tested first, so it gets the main manager whatever else it reports about
    // itself. A car display without a factory falls through to the plain KSSceneManager.
    if (display->isMainDisplay()) {
        manager = KSMainDisplaySceneManager::withDisplayScreen(display, screen, factory);
    } else if (display->isCarDisplay() && factory) {
        manager = factory->newCarDisplaySceneManager(display, screen);
    } else {
        manager = std::make_shared<KSSceneManager>(display, screen);
    }
    // The delegate is set before the manager is listed, so lookups never return one that cannot
    // report back. The manager holds it weakly, which avoids an ownership cycle with this list.
    manager->setDelegate(sharedFromThis<KSSceneManagerCoordinator>());
    _displayToSceneManagers.emplace_back(display, manager);
    return manager;
}

// Invalidates a matching manager while its entry is still in the list, then erases it. Because the
// list is being traversed at that moment, _invalidate must not lead to managers being added or
// removed. A null display matches nothing.
void KSSceneManagerCoordinator::removeManagerForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    std::erase_if(_displayToSceneManagers, [&](const auto& entry) {
        if (!display || !entry.first->isEqual(*display)) {
            return false;
        }
        entry.second->_invalidate();
        return true;
    });
}

// Both conditions must hold: no scenes left and the display no longer connected. An empty manager
// of a connected display stays for the next scene, and a manager whose display has gone stays
// while, say, one scene remains, so that this scene's last callbacks still reach it.
void KSSceneManagerCoordinator::_destroySceneManagerIfNecessary(
    const std::shared_ptr<KSSceneManager>& manager) {
    if (!manager || !manager->allScenes()->empty()) {
        return;
    }
    const auto displays = WKDisplayManager::sharedInstance()->displays();
    const bool connected = std::ranges::any_of(displays, [&](const std::shared_ptr<WKSDisplay>& display) {
        return display->isEqual(*manager->display());
    });
    if (!connected) {
        // The display is passed by reference to the manager's own member, so the caller's pointer
        // must keep the manager alive while its entry is erased. Both callers hold a shared_ptr of
        // their own, not a reference into the list.
        removeManagerForDisplay(manager->display());
    }
}

std::string KSSceneManagerCoordinator::description() const {
    std::string managers = "[";
    for (const auto& [display, manager] : _displayToSceneManagers) {
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<const void*>(manager.get()));
        // The text starts as "[", of size 1, so the first entry gets no comma and later ones do.
        managers += (managers.size() > 1 ? ", " : "") + std::string("display = ") + display->description() +
                    ", sceneManager = <" + manager->className() + ":" + address + ">";
    }
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendStringWithName(managers + "]", "displayToSceneManager");
    return builder.build();
}

// Shared lookup of the forwarding callbacks below. It gives nullptr for a null scene or a display
// without a manager, and the callbacks then do nothing or answer with a neutral value.
std::shared_ptr<KSSceneManager>
KSSceneManagerCoordinator::_managerOfScene(const std::shared_ptr<WKScene>& scene) const {
    return scene ? sceneManagerForDisplay(scene->display()) : nullptr;
}

std::int64_t
KSSceneManagerCoordinator::sceneManagerHostingPolicyForScene(const std::shared_ptr<WKSceneManager>& manager,
                                                             const std::shared_ptr<WKScene>& scene) {
    const auto sceneManager = _managerOfScene(scene);
    // Without a manager the answer is 0, the same as the base manager's default hosting policy.
    return sceneManager ? sceneManager->sceneManagerHostingPolicyForScene(manager, scene) : 0;
}

std::shared_ptr<WKSSceneTransitionContext>
KSSceneManagerCoordinator::sceneManagerCreateDefaultTransitionContextForScene(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene) {
    // The function is static, so no manager is looked up and a scene whose display has none is
    // still answered.
    return KSSceneManager::sceneManagerCreateDefaultTransitionContextForScene(manager, scene);
}

void KSSceneManagerCoordinator::
    sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (const auto sceneManager = _managerOfScene(scene)) {
        sceneManager->sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
            manager, scene, diff, oldClientSettings, transitionContext);
    }
}

void KSSceneManagerCoordinator::sceneManagerSceneDidReceiveActions(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    const std::vector<std::shared_ptr<WKSAction>>& actions) {
    if (const auto sceneManager = _managerOfScene(scene)) {
        sceneManager->sceneManagerSceneDidReceiveActions(manager, scene, actions);
    }
}

void KSSceneManagerCoordinator::sceneManagerDidCreateSceneWithClient(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<WKSceneClient>& client) {
    if (const auto sceneManager = _managerOfScene(scene)) {
        sceneManager->sceneManagerDidCreateSceneWithClient(manager, scene, client);
    }
}

void KSSceneManagerCoordinator::sceneManagerWillUpdateSceneWithSettingsTransitionContext(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneSettings>& settings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (const auto sceneManager = _managerOfScene(scene)) {
        sceneManager->sceneManagerWillUpdateSceneWithSettingsTransitionContext(manager, scene, settings,
                                                                               transitionContext);
    }
}

void KSSceneManagerCoordinator::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    std::uint64_t transactionID, bool success) {
    if (const auto sceneManager = _managerOfScene(scene)) {
        sceneManager->sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(manager, scene, transactionID,
                                                                              success);
    }
}

void KSSceneManagerCoordinator::sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                                             const std::shared_ptr<WKScene>& scene) {
    // The manager handles the destruction first, while it is still listed; only afterwards is it
    // checked for being empty. The local shared_ptr keeps it alive even if that check removes it
    // from the list.
    if (const auto sceneManager = _managerOfScene(scene)) {
        sceneManager->sceneManagerWillDestroyScene(manager, scene);
        _destroySceneManagerIfNecessary(sceneManager);
    }
}

// Checks again once the scene is gone, for the case that the manager could not be dropped
// beforehand. If it was already removed, the lookup gives nullptr, which the helper ignores.
void KSSceneManagerCoordinator::sceneManagerDidDestroyScene(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene) {
    _destroySceneManagerIfNecessary(_managerOfScene(scene));
}

// Also called directly by _start for displays present at launch. A null display yields no manager
// and fails the assertion.
void KSSceneManagerCoordinator::displayManagerWillConnectDisplay(
    const std::shared_ptr<WKDisplayManager>& /*manager*/, const std::shared_ptr<WKSDisplay>& display) {
    KS_ASSERT(_sceneManagerForDisplayCreatingIfNecessary(display, true) != nullptr,
              "Scene manager must exist or have been created when a display will connect.");
}

void KSSceneManagerCoordinator::processManagerDidAddProcess(
    const std::shared_ptr<WKProcessManager>& /*manager*/, const std::shared_ptr<WKProcess>& process) {
    WKWorkspace::workspaceForProcess(process)->setDelegate(sharedFromThis<KSSceneManagerCoordinator>());
}

void KSSceneManagerCoordinator::processManagerDidRemoveProcess(
    const std::shared_ptr<WKProcessManager>& /*manager*/, const std::shared_ptr<WKProcess>& process) {
    // An empty weak pointer clears the delegate, so requests from a removed process's workspace no
    // longer arrive here.
    WKWorkspace::workspaceForProcess(process)->setDelegate(std::weak_ptr<WKWorkspaceDelegate>());
}

// Screens the request on the calling thread and leaves the creation to the main queue. A missing
// process, an application process or one without the entitlement is refused at once. The
// completion runs exactly once on each path, with nullptr for a refusal, so callers must accept it
// both before this method returns and later on the main queue.
void KSSceneManagerCoordinator::
    workspaceDidReceiveCreateSceneRequestForIdentifierInitialClientSettingsWithCompletion(
        const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
        const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
        const CreateSceneCompletion& completion) {
    const auto process = workspace ? workspace->process() : nullptr;
    if (!process || process->isApplicationProcess() ||
        !process->hasEntitlement(WKWorkspace::kRequestSceneEntitlement)) {
        KSLogCommon().error(
            "process (%{public}@) requested scene creation but is not a daemon or lacks the entitlement",
            process);
        completion(nullptr);
        return;
    }
    // A weak reference keeps a queued request from prolonging the coordinator's life; if it has
    // gone by then, the requester still gets its answer, nullptr.
    const std::weak_ptr<KSSceneManagerCoordinator> weakSelf = sharedFromThis<KSSceneManagerCoordinator>();
    DispatchQueue::main()->async([weakSelf, workspace, identifier, initialClientSettings, completion] {
        if (const auto self = weakSelf.lock()) {
            self->_createSceneForWorkspace(workspace, identifier, initialClientSettings, completion);
        } else {
            completion(nullptr);
        }
    });
}

// Asking again is harmless for the owner: if a process requests "a" twice, the second request
// returns the existing scene unchanged and its new client settings are ignored. Another process
// asking for "a" gets nullptr. Scenes made here are always placed on the main display.
void KSSceneManagerCoordinator::_createSceneForWorkspace(
    const std::shared_ptr<WKWorkspace>& workspace, const std::string& requestedIdentifier,
    const std::shared_ptr<const WKSSceneClientSettings>& initialClientSettings,
    const CreateSceneCompletion& completion) {
    const auto process = workspace->process();
    // An empty identifier means that the requester does not care, so a fresh UUID is used to avoid
    // clashes.
    const std::string identifier = requestedIdentifier.empty() ? UUID().UUIDString() : requestedIdentifier;
    const auto hostManager = WKSceneManager::sharedInstance();
    if (const auto existing = hostManager->sceneWithIdentifier(identifier)) {
        if (existing->clientProcess() == process) {
            completion(existing);
            return;
        }
        KSLogCommon().error("process (%{public}@) requested scene creation with identifier \"%@\" but a "
                            "scene with that identifier "
                            "already exists",
                            process, identifier);
        completion(nullptr);
        return;
    }
    const auto client =
        initialClientSettings ? initialClientSettings : std::make_shared<const WKSSceneClientSettings>();
    // The value comes from the client and may lie outside the enumeration, so it is checked as an
    // integer. Values 1 to 4 are kept; 0 or 7, for example, becomes Portrait.
    const int preferredOrientation = static_cast<int>(client->preferredInterfaceOrientation());
    const auto orientation = preferredOrientation >= 1 && preferredOrientation <= 4
                                 ? client->preferredInterfaceOrientation()
                                 : TKInterfaceOrientation::Portrait;
    // Clamped to the range later level changes keep to.
    double level = client->preferredLevel();
    // The negated range test also catches NaN, for which both comparisons are false. In the clamp
    // below, NaN and -3 become 0, while anything above WKSSceneLevelMaximum becomes that maximum.
    if (!(level >= 0 && level <= WKSSceneLevelMaximum)) {
        KSLogCommon().error("preferred scene level %f is out of bounds; setting level to default for %@",
                            level, process);
        level = level > WKSSceneLevelMaximum ? WKSSceneLevelMaximum : 0;
    }
    const auto mainDisplay = WKDisplayManager::sharedInstance()->mainDisplay();
    auto settings = std::make_shared<WKSMutableSceneSettings>();
    settings->setFrame(mainDisplay->referenceBounds());
    settings->setLevel(level);
    settings->setInterfaceOrientation(orientation);
    // The workspace is passed as the client provider, which ties the new scene to the requesting
    // process.
    const auto scene =
        hostManager
            ->createSceneWithIdentifierDisplaySettingsInitialClientSettingsClientProviderTransitionContext(
                identifier, mainDisplay, settings, client, workspace, nullptr);
    KSLogCommon().info("process (%{public}@) requested scene creation -> %{public}@", process, scene);
    completion(scene);
}

// Ownership decides here: the scene is destroyed only if its client process is the very process
// behind the workspace. The completion carries no result and runs in each case, so a refusal shows
// only in the log.
void KSSceneManagerCoordinator::workspaceDidReceiveDestroySceneRequestForIdentifierWithCompletion(
    const std::shared_ptr<WKWorkspace>& workspace, const std::string& identifier,
    const DestroySceneCompletion& completion) {
    DispatchQueue::main()->async([workspace, identifier, completion] {
        const auto process = workspace ? workspace->process() : nullptr;
        const auto hostManager = WKSceneManager::sharedInstance();
        const auto scene = hostManager->sceneWithIdentifier(identifier);
        if (!scene) {
            KSLogCommon().error("process (%{public}@) requested scene destruction for a scene that doesn't "
                                "exist (%{public}@)",
                                process, identifier);
        } else if (!process || scene->clientProcess() != process) {
            KSLogCommon().error("process (%{public}@) requested scene destruction for a scene that it "
                                "doesn't own -> %{public}@",
                                process, scene);
        } else {
            KSLogCommon().info("process (%{public}@) requested scene destruction -> %{public}@", process,
                               scene);
            hostManager->destroySceneWithTransitionContext(identifier, nullptr);
        }
        completion();
    });
}

void KSSceneManagerCoordinator::sceneManagerSceneWillTransitionToState(
    const std::shared_ptr<KSSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    std::uint64_t state) {
    const auto displayManager = WKDisplayManager::sharedInstance();
    // The explicit null test is needed because the lookup also gives nullptr when the main display
    // has no manager, and a null manager would then compare equal and pass.
    if (!manager || manager != sceneManagerForDisplay(displayManager->mainDisplay())) {
        return;
    }
    // Done for each transition on the main display, whatever the state or client, since the set of
    // foreground applications may have changed in either direction.
    KSShellServices::current().workspace().mainWorkspace()->providers().statusBar->updateStyleOverridesForForegroundApplications(
        KSWorkspaceForegroundApplications());
    const auto& process = scene ? scene->clientProcess() : nullptr;
    // The rest concerns only state 1 and scenes owned by application processes; daemon scenes stop
    // here.
    if (state != 1 || !process || !process->isApplicationProcess()) {
        return;
    }
    // Asks only for an existing controller, so a scene transition never brings one into being;
    // without it there is no application to look up.
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    const auto application =
        controller ? controller->applicationWithBundleIdentifier(process->bundleIdentifier()) : nullptr;
    if (!application) {
        return;
    }
    const auto assertions = application->statusBar().statusBarStyleOverridesAssertionsByStyleOverride();
    const auto locating = assertions.find(KSApplicationStatusBar::kBackgroundLocationStatusBarStyleOverride);
    // The entry for a style can be present with no assertions in it, so finding the key is not
    // enough; the host is told only if at least one background-location assertion is held.
    if (locating != assertions.end() && !locating->second.empty()) {
        if (const auto& host = KSShellServices::current().workspace().applicationActivityHost()) {
            host->nowLocatingAppDidEnterForeground(application);
        }
    }
}
