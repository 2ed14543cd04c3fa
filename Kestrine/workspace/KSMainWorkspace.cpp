/*
 * Builds the main display's workspace, keeps its event queue held through start-up, and makes the
 * requests that change what is on screen. The constructor takes the suspension lock, create wires
 * in the providers and registers the finished object, and start adopts late providers and resumes,
 * so that finish-initialization leads the queue. The request makers write options into a request's
 * context and meet in one private execution method. The idle-timer and home-screen questions are
 * answered from the live scenes at each call, with no cached state to keep in step.
 */
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSAlertTransactionProvider.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSCorvidWorkspaceProvider.h"
#include "workspace/KSFullScreenAlertManager.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplicationController.h"
#include "applications/KSWebApplication.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSIconModel.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSReachabilityWorkspaceProvider.h"
#include "workspace/KSMainWorkspaceProvidersSource.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceDeactivatingEntity.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"
#include "workspace/KSWorkspaceTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/UserDefaults.h"
#include "kestrinefoundation/KSPowerDefaults.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWStateCapture.h"
#include "sillwork/SWWatchdog.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKWorkspaceEventQueue.h"
#include "welkin/WKWorkspaceLog.h"

std::shared_ptr<KSMainWorkspace> KSWorkspaceServices::mainWorkspace() {
    return _made(_mainWorkspace, [this] {
        // The source has to be registered before the workspace is first asked for, because create
        // uses several of its providers at once.
        KS_ASSERT(_mainWorkspaceProvidersSource != nullptr,
                  "the main workspace is made with the providers of the source the shell registers");
        return KSMainWorkspace::create(_mainWorkspaceProvidersSource->mainWorkspaceProviders(_shellServices()));
    });
}

// Work that needs an owning pointer is done here and not in the constructor: the delegate, the
// reachability observer and sharedFromThis in the state capture handlers need the shared_ptr that
// make_shared has just finished.
std::shared_ptr<KSMainWorkspace> KSMainWorkspace::create(Providers providers) {
    KS_ASSERT_MAIN_THREAD();
    auto workspace = std::make_shared<KSMainWorkspace>();
    // The providers go in first, since the lines below dereference alertTransactions, assistant
    // and reachability without a null check.
    workspace->_providers = std::move(providers);
    workspace->_alertManager = workspace->_providers.alertTransactions->mainAlertManagerForWorkspace(workspace);
    // This controller is handed the alert manager made just above, so the two assignments cannot
    // trade places.
    workspace->_screenTimeTrackingController =
        workspace->_providers.assistant->screenTimeTrackingControllerForAlertManager(
            workspace->_alertManager);
    // Other processes open applications through the workspace.
    WKSystemService::sharedInstance()->setDelegate(workspace);
    workspace->_providers.reachability->addReachabilityObserver(workspace);
    workspace->_addStateCaptureHandlers();
    return workspace;
}

// The size check counts 13 shared pointers beside the animations record. A fourteenth makes the
// record larger than the sum and stops the build, so raise the number together with a new
// KSAdoptProvider line.
void KSMainWorkspace::Providers::adopt(Providers given) {
    // A field added to the record is adopted here too: the count below says when one is not.
    static_assert(sizeof(Providers) == sizeof(KSAnimationProviders) + 13 * sizeof(std::shared_ptr<void>),
                  "every provider of the record is adopted below");
    KSAdoptProvider(corvid, given.corvid);
    // The nested record is merged through its own adopt. Assigning it whole would let the empty
    // Providers of a plain start() wipe out the animation providers that create was given.
    animations.adopt(std::move(given.animations));
    KSAdoptProvider(alertTransactions, given.alertTransactions);
    KSAdoptProvider(alertItems, given.alertItems);
    KSAdoptProvider(lockScreen, given.lockScreen);
    KSAdoptProvider(setup, given.setup);
    KSAdoptProvider(assistant, given.assistant);
    KSAdoptProvider(notifications, given.notifications);
    KSAdoptProvider(search, given.search);
    KSAdoptProvider(homeScreen, given.homeScreen);
    KSAdoptProvider(multitasking, given.multitasking);
    KSAdoptProvider(statusBar, given.statusBar);
    KSAdoptProvider(backlight, given.backlight);
    KSAdoptProvider(reachability, given.reachability);
}

// The first call finds the workspace suspended and uninitialized, so it adopts and resumes. By the
// second call _resume has emptied the suspension lock, so the providers passed are dropped and
// _resume returns at once.
void KSMainWorkspace::start(Providers providers) {
    KS_ASSERT_MAIN_THREAD();
    WKLogWorkspace().info("[KSWorkspace] start");
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    if (workspace->isSuspended() && !workspace->_initialized) {
        // Adoption comes before _resume because _finishInitialization notifies the car screen's
        // provider once; one adopted later would miss that call.
        workspace->_providers.adopt(std::move(providers));
    }
    workspace->_resume();
}

KSMainWorkspace::KSMainWorkspace()
    : _display(WKDisplayManager::sharedInstance()->mainDisplay()),
      _eventQueue(WKWorkspaceEventQueue::sharedInstance()),
      _displayLayoutTransition(
          std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, "KSWorkspace")) {
    // The queue is held before anything below registers a callback, so an event such a callback
    // queues waits for start.
    _suspend();
    _observeDeviceStateNotifications();
    // The callback captures a bare this, so the enablement object must not outlive the workspace;
    // the destructor resets it explicitly.
    _trellis = std::make_unique<KSTrellisEnablement>([this] {
        // A side application shown now leaves the screen.
        requestTransitionWithOptionsBuilderValidator(kKSWorkspaceRequestOptionDeactivateSide, nullptr, nullptr);
    });
    _observePowerEventTracking();
}

// Ends what could still call into the workspace, then gives back the locks. Observers registered
// by raw pointer have to be removed before the members go away.
KSMainWorkspace::~KSMainWorkspace() {
    _invalidateRelaunchTimer();
    _trellis.reset();
    if (_powerEventTrackingObservation) {
        _powerEventTrackingObservation->invalidate();
    }
    for (const auto& observer : _notificationObservers) {
        NotificationCenter::defaultCenter()->removeObserver(observer.get());
    }
    // Asking for the instance only if it exists keeps teardown from creating a process manager
    // just to leave it; the scene manager below is treated the same way.
    if (const auto processManager = WKProcessManager::sharedInstanceIfExists()) {
        processManager->removeObserver(this);
    }
    if (const auto sceneManager = WKSceneManager::sharedInstanceIfExists()) {
        sceneManager->removeObserver(this);
    }
    if (_transactionWatchdog) {
        _transactionWatchdog->invalidate();
    }
    for (const auto& handle : _stateCaptureHandles) {
        handle->invalidate();
    }
    // The event queue is a shared instance and not the workspace's own, so held locks are given
    // back explicitly.
    if (_currentTransactionLock) {
        _currentTransactionLock->relinquish();
    }
    // Still set only when the workspace goes away without having been resumed, since _resume moves
    // this lock out.
    if (_suspensionLock) {
        _suspensionLock->relinquish();
    }
}

// Each handler holds the workspace weakly, so a state dump neither keeps it alive nor touches it
// after destruction; a late dump gets nullopt. The owning pointer it needs is why create calls
// this after make_shared.
void KSMainWorkspace::_addStateCaptureHandlers() {
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    const auto add = [&](std::string title, std::function<std::string(const KSMainWorkspace&)> describe) {
        _stateCaptureHandles.push_back(SWLogAddStateCaptureBlockWithTitle(
            std::move(title), [weakSelf, describe = std::move(describe)]() -> std::optional<std::string> {
                // The strong reference lasts until describe returns, so the workspace cannot
                // disappear halfway through a description.
                const auto self = weakSelf.lock();
                return self ? std::optional<std::string>(describe(*self)) : std::nullopt;
            }));
    };
    add("Kestrine - MainAlertManager",
        [](const KSMainWorkspace& self) {
            // The description builder takes an Object, which the alert manager's static type need
            // not be; the cast yields null when there is no manager or it is not an Object.
            return SWDescriptionBuilder::descriptionForObject(dynamic_cast<const Object*>(self._alertManager.get()));
        });
    add("Kestrine - CurrentTransaction", [](const KSMainWorkspace& self) {
        return SWDescriptionBuilder::descriptionForObject(self._currentTransaction);
    });
    add("Kestrine - EventQueue", [](const KSMainWorkspace& self) { return self._eventQueue->description(); });
    add("Kestrine - DaemonHandlers", [](const KSMainWorkspace& self) {
        return self._providers.assistant->daemonHandlersStateDescription();
    });
}

void KSMainWorkspace::_observePowerEventTracking() {
    // Not read now: tracking stays off until the preference changes.
    const std::shared_ptr<KSPowerDefaults> power = KSShellServices::current().base().localDefaults()->powerDefaults();
    // A weak capture keeps the observation's block from prolonging the life of the defaults; once
    // they are gone, a change does nothing.
    const std::weak_ptr<KSPowerDefaults> weakPower = power;
    _powerEventTrackingObservation =
        power->observeDefaultOnQueueWithBlock("trackPowerEvents", DispatchQueue::main(), [weakPower] {
            if (const auto defaults = weakPower.lock()) KSWorkspaceSetTracksPowerEvents(defaults->trackPowerEvents());
        });
}

// A repeated call keeps the lock already held. There is thus one suspension lock at a time, and a
// single _resume undoes any number of calls.
void KSMainWorkspace::_suspend() {
    if (!_suspensionLock) {
        _suspensionLock = std::make_shared<SWEventQueueLock>(_eventQueue, kSuspendedLockReason);
    }
}

void KSMainWorkspace::_resume() {
    // Moving the lock out empties the member, so isSuspended() is false from here on and a second
    // call leaves at the check below. The local keeps the lock itself held until the end.
    const auto suspension = std::move(_suspensionLock);
    if (!suspension) {
        return;
    }
    if (!_initialized) {
        // At the front: finish-initialization runs before everything that was
        // queued while the workspace was suspended.
        std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
        // The event sits in a shared queue and captures the workspace weakly, so a queued event
        // does not extend its life.
        _eventQueue->executeOrInsertEventAtPosition(
            SWEventQueueEvent::eventWithNameHandler(kFinishInitializationEventName,
                                                    [weakSelf] {
                                                        if (const auto workspace = weakSelf.lock()) {
                                                            workspace->_finishInitialization();
                                                        }
                                                    }),
            0);
    }
    // The lock goes back last. With A and B queued during start-up, the queue now reads
    // finish-initialization, A, B; releasing before the insertion could let A run on an
    // uninitialized workspace.
    suspension->relinquish();
}

void KSMainWorkspace::_finishInitialization() {
    if (_initialized) {
        return;
    }
    // Set before the work below, so a nested call returns at once and the car screen's provider
    // already sees isInitialized() as true when it is told.
    _initialized = true;
    _observeProcessesAndScenes();
    if (_providers.corvid) {
        _providers.corvid->workspaceDidFinishInitialization();
    }
    KSWorkspaceUpdateFrontmostApplicationEventPort();
}

// The bits combine freely: 5 is 1 plus 4, so it deactivates the side role and turns animation off.
// A bit that is not set leaves the context's own value alone instead of writing false.
KSMainWorkspace::Request KSMainWorkspace::createRequestWithOptions(std::uint64_t options) {
    auto request = KSMainWorkspaceTransitionRequest::withDisplay(_display);
    request->modifyApplicationContext([options](KSWorkspaceApplicationTransitionContext& context) {
        if (options & kKSWorkspaceRequestOptionDeactivateSide) {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceDeactivatingEntity>(),
                                           KSLayoutRole::Side);
        }
        if (options & kKSWorkspaceRequestOptionBackground) {
            context.setBackground(true);
        }
        if (options & kKSWorkspaceRequestOptionAnimationDisabled) {
            context.setAnimationDisabled(true);
        }
    });
    return request;
}

KSMainWorkspace::Request KSMainWorkspace::createRequestForApplicationActivationOptions(
    const std::shared_ptr<KSWorkspaceApplication>& application, std::uint64_t options) {
    KS_PARAMETER_ASSERT(application);
    auto request = createRequestWithOptions(options);
    request->setEventLabelWithFormat("ActivateApplication = {}",
                                     application->bundleIdentifier().value_or("(null)"));
    request->modifyApplicationContext([&application](KSWorkspaceApplicationTransitionContext& context) {
        // The setting can only add the background flag. Either it or the background option bit is
        // enough, and an application that is not suspended does not clear what the options set.
        if (application->boolForActivationSetting(kKSAppActivationSettingSuspended)) {
            context.setBackground(true);
        }
        context.setActivatingEntity(application);
    });
    return request;
}

// The builder runs here, after the option bits are applied, and so may override them; the
// validator is kept for when the event runs. A true result means the request passed its preflight,
// not that the transition has happened.
bool KSMainWorkspace::requestTransitionWithOptionsBuilderValidator(std::uint64_t options,
                                                                   const Builder& builder,
                                                                   Validator validator) {
    const auto request = createRequestWithOptions(options);
    if (builder) {
        builder(request);
    }
    return _executeTransitionRequestOptionsValidator(request, options, std::move(validator));
}

// A scene counts only when it is valid, on the main display, not backgrounded and has both kinds
// of settings; a missing one is read as no wish. One matching scene is enough, as a later scene
// cannot turn wants back to false.
bool KSMainWorkspace::wantsIdleTimerDisabled() const {
    bool wants = false;
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        const auto& settings = scene->settings();
        const auto& clientSettings = scene->clientSettings();
        wants = wants || (scene->isValid() && scene->display() && scene->display()->isMainDisplay() && settings &&
                          !settings->isBackgrounded() && clientSettings && clientSettings->idleTimerDisabled());
    });
    return wants;
}

// With a backlight time of 60 this gives 60, but -1 while a scene holds the idle timer off.
// Callers must read the negative value as no auto-lock, not as a time already passed.
double KSMainWorkspace::autoLockTime() const {
    return wantsIdleTimerDisabled() ? -1 : _providers.backlight->autoLockTime();
}

// Uses the same scene check as autoLockTime, so one scene's wish suspends dimming and locking
// together.
double KSMainWorkspace::autoDimTime() const {
    return wantsIdleTimerDisabled() ? -1 : _providers.backlight->autoDimTime();
}

bool KSMainWorkspace::isKestrineActive() const {
    // An active alert settles the answer before any scene is looked at, since it covers the home
    // screen even when no application is in the foreground. A missing manager counts as no alert.
    if (_alertManager && _alertManager->activeFullScreenAlert()) {
        return false;
    }
    bool foreground = false;
    WKSceneManager::sharedInstance()->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        const auto& settings = scene->settings();
        // Unlike the idle-timer check, this does not ask for client settings: a foreground scene
        // without them still hides the home screen. With no scenes at all, the result is true.
        foreground = foreground || (scene->isValid() && scene->display() && scene->display()->isMainDisplay() &&
                                    settings && !settings->isBackgrounded());
    });
    return !foreground;
}

bool KSMainWorkspace::alertManagerIsActivatingLockAlert() const {
    return _alertManager && _alertManager->isActivatingLockAlert();
}

bool KSMainWorkspace::requestTransitionWithBuilder(const Builder& builder) {
    return requestTransitionWithOptionsBuilderValidator(0, builder, nullptr);
}

bool KSMainWorkspace::executeTransitionRequest(const Request& request) {
    // The options are 0 even for a request created with some, because createRequestWithOptions has
    // already written those into its context.
    return _executeTransitionRequestOptionsValidator(request, 0, nullptr);
}

bool KSMainWorkspace::executeTransitionRequestWithValidator(const Request& request, Validator validator) {
    return _executeTransitionRequestOptionsValidator(request, 0, std::move(validator));
}

// Web applications and installed ones are looked up in different places, and the identifier's form
// picks which. A web clip identifier without a model, a bookmark icon or a matched application
// gives nullptr and does not fall through to the application controller.
std::shared_ptr<KSApplication>
KSMainWorkspace::applicationForIdentifier(const std::string& bundleIdentifier) const {
    if (const std::optional<std::string> webClipIdentifier =
            KSWebApplication::_webClipIdentifierFromWebAppIdentifier(bundleIdentifier)) {
        const std::shared_ptr<KSIconModel> model = _providers.homeScreen->iconModel();
        const auto bookmark = std::dynamic_pointer_cast<KSBookmarkIcon>(
            model ? model->bookmarkIconForWebClipIdentifier(*webClipIdentifier) : nullptr);
        return bookmark ? bookmark->matchedWebApplication() : nullptr;
    }
    // The lookup does not create the controller, so a call made before it exists gets nullptr, the
    // same answer as for an unknown identifier.
    const std::shared_ptr<KSApplicationController> controller =
        KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}
