/*
 * Hosts the assistant plug-in and keeps track of the two screens it can be on: plug-in visibility
 * stands for the main screen and `_launchedInCorvid` for the car screen. Activation is checked
 * against policy, then sent to one screen by its event. The dismissal entry points here lead to
 * one method that can take down either screen or both, with `_dismissingReasonsSet` marking each
 * dismissal under way so that it is not started twice. Appearances and disappearances reach
 * observers, the display layout and the lock screen. Activation, dismissal and launching must run
 * on the main thread.
 */
#include "assistant/KSAssistantController.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSWorkspaceDialRequest.h"

#include "alerts/KSMainAlertManager.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantCorvidScreenHost.h"
#include "assistant/KSAssistantWindow.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSUIPluginManager.h"
#include "backlight/KSBacklightController.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "lock/KSLockScreenManager.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSFAuthenticationAssertion.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "kestrineuiservices/KSUIPluginActivationContext.h"
#include "kestrineuiservices/KSUIPluginViewController.h"
#include "rearward/RWSHIDServicesProximity.h"
#include "roadlink/RLCarDevice.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplayLayoutElement.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kVeskaDeactivationReason = 4;
constexpr double kCorvidScreenBorrowDuration = 10;
constexpr std::int64_t kAssistantLayoutRole = 4;
// The display layout's name for the assistant's element, on every display.
constexpr std::string_view kAssistantLayoutElementIdentifier = "com.orvane.Veska";

// Inclusive at both ends, so it relies on the car events lying together between the first and last
// values of the enumeration.
bool isCorvidEvent(KSUIPluginActivationEvent event) {
    return event >= KSUIPluginActivationEventFirstCorvidEvent &&
           event <= KSUIPluginActivationEventLastCorvidEvent;
}

// Both elements share identifier and values class and differ only in display. The values class
// named here is what makes the cast in `_activateLayoutElementAtLevel` valid.
std::shared_ptr<WKDisplayLayoutElement> makeLayoutElement(WKSDisplayType displayType) {
    return std::make_shared<WKDisplayLayoutElement>(
        displayType, std::string(kAssistantLayoutElementIdentifier),
        WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
}

} // namespace

// Decided by whether the URL yields a valid dial request. Launching uses it to refuse a call once
// the assistant is on its way out.
bool KSURLIsDialRequest(const std::string& url) {
    return KSWorkspaceDialRequestForURL(url).isValid();
}

// --- Making

std::shared_ptr<KSAssistantController> KSAssistantController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSAssistantController>();
    // Registers observers and loads the plug-in, both of which need `sharedFromThis`, so it has to
    // wait until the shared pointer exists.
    controller->_init();
    return controller;
}

std::shared_ptr<KSAssistantController> KSAssistantServices::assistantController() {
    return _made(_assistantController, &KSAssistantController::create);
}

KSAssistantController::KSAssistantController()
    : _queue(std::make_shared<SWEventQueue>("Veska")),
      _resignActiveAssertion(
          std::make_shared<TKApplicationSceneDeactivationAssertion>(kVeskaDeactivationReason)),
      _mainElement(makeLayoutElement(WKSDisplayType::Main)),
      _corvidElement(makeLayoutElement(WKSDisplayType::Car)) {}

// Observer tokens are given back and a held authentication assertion is ended. An assertion
// already passed on through `transferOwnershipOfAuthenticationAssertion` is no longer in the
// member and is left untouched.
KSAssistantController::~KSAssistantController() {
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& token : _corvidObservers) {
        center->removeObserver(token);
    }
    _relinquishLocks();
    if (_disableAssertion) {
        _disableAssertion->invalidate();
    }
}

void KSAssistantController::_init() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSAssistantController> weakSelf = sharedFromThis<KSAssistantController>();
    // Ties a notification name to a member function. The block holds the controller weakly, so a
    // registration does not keep it alive, and a notification that comes after its end does
    // nothing.
    const auto on = [&](std::string_view name, void (KSAssistantController::*handler)()) {
        _corvidObservers.push_back(center->addObserverForName(std::string(name), nullptr, nullptr,
                                                              [weakSelf, handler](const Notification&) {
                                                                  if (const auto self = weakSelf.lock()) {
                                                                      ((*self).*handler)();
                                                                  }
                                                              }));
    };
    on(KSCorvidVeskaWillAppearNotification, &KSAssistantController::_corvidVeskaWillAppear);
    on(KSCorvidVeskaDidAppearNotification, &KSAssistantController::_corvidVeskaDidAppear);
    on(KSCorvidVeskaWillDisappearNotification, &KSAssistantController::_corvidVeskaWillDisappear);
    on(KSCorvidVeskaDidDisappearNotification, &KSAssistantController::_corvidVeskaDidDisappear);
    _loadPlugin();
}

// Does nothing if a plug-in is already there or the device lacks the capability. A failed load is
// only logged; from then on `_shouldEnterAssistant` refuses, because there is no plug-in
// controller.
void KSAssistantController::_loadPlugin() {
    if (pluginController() || !DeviceInfo::capabilityAnswer("assistant").boolValue()) {
        return;
    }
    if (!KSShellServices::current().assistant().uiPluginManager()->loadUIPluginNamedWithHost(
            kPluginName, sharedFromThis<KSAssistantController>())) {
        KSLogCommon().error("%s Assistant failed to load!", "-[KSAssistantController _loadPlugin]");
    }
}

// --- Queries

bool KSAssistantController::supportedAndEnabled() {
    // The static queries look up an existing controller and never make one, so asking early has no
    // side effect and simply answers false.
    const auto controller = KSShellServices::current().assistant().assistantControllerIfExists();
    return controller && controller->_supportedAndEnabled();
}

bool KSAssistantController::shouldEnterAssistant() {
    const auto controller = KSShellServices::current().assistant().assistantControllerIfExists();
    return controller && controller->_shouldEnterAssistant();
}

bool KSAssistantController::isAssistantViewVisible(KSAssistantViewType viewType) {
    const auto controller = KSShellServices::current().assistant().assistantControllerIfExists();
    return controller && controller->_isAssistantViewVisible(viewType);
}

bool KSAssistantController::isAssistantRunningHidden() {
    const auto controller = KSShellServices::current().assistant().assistantControllerIfExists();
    // A main-screen dismissal under way rules this out, so a plug-in that is just leaving is not
    // taken for one working in the background.
    return controller && controller->isPluginRunning() && !controller->isPluginVisible() &&
           !controller->_dismissingReasonsSet.contains(kMainScreenReason);
}

// Both blocks look up the state when they are called, so the overlay holds no controller and
// cannot go stale. The window is given only while the plug-in is visible.
KSMainAlertAssistantOverlay KSAssistantController::mainAlertOverlay() {
    return {
        [] { return isAssistantVisible(); },
        []() -> std::shared_ptr<KSWindow> {
            const auto controller = KSShellServices::current().assistant().assistantControllerIfExists();
            return controller && controller->isPluginVisible() ? controller->window() : nullptr;
        },
    };
}

// Needs the scene manager, the policy for the assistant being enabled, and the plug-in's own
// consent. `_shouldEnterAssistant` asks about a different capability, so one can be true while the
// other is false.
bool KSAssistantController::_supportedAndEnabled() const {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    return sceneManager &&
           sceneManager->policyAggregator()->allowsCapability(
               KSPolicyAggregatorCapability::AssistantEnabled) &&
           pluginSupportedAndEnabled();
}

bool KSAssistantController::_shouldEnterAssistant() const {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    std::string explanation;
    // With no scene manager the policy is not asked and the explanation stays empty, which is when
    // the log shows "(unknown reason)".
    if (!sceneManager || !sceneManager->policyAggregator()->allowsCapabilityExplanation(
                             KSPolicyAggregatorCapability::Assistant, &explanation)) {
        KSLogCommon().info("Assistant shouldn't enter because: %@",
                           explanation.empty() ? std::string("(unknown reason)") : explanation);
        return false;
    }
    if (!pluginController()) {
        KSLogCommon().info("Assistant shouldn't enter because the plugin couldn't be loaded");
        return false;
    }
    return true;
}

// Shown on the car screen alone, for example, it answers true for the car screen and for either,
// false for the main screen and for both. A type not listed counts as not visible.
bool KSAssistantController::_isAssistantViewVisible(KSAssistantViewType viewType) const {
    switch (viewType) {
    case KSAssistantViewTypeMainScreen:
        return isPluginVisible();
    case KSAssistantViewTypeCorvidScreen:
        return _launchedInCorvid;
    case KSAssistantViewTypeBoth:
        return isPluginVisible() && _launchedInCorvid;
    case KSAssistantViewTypeEither:
        return isPluginVisible() || _launchedInCorvid;
    default:
        return false;
    }
}

std::shared_ptr<TKView> KSAssistantController::mainScreenView() const {
    return _mainScreenViewController ? _mainScreenViewController->view() : nullptr;
}

// The builder fills in the element's values for this activation. The level is cut to a whole
// number, so any fraction is lost.
void KSAssistantController::_activateLayoutElementAtLevel(WKDisplayLayoutElement& element, double level) {
    element.activateWithBuilder([level](WKSDisplayLayoutElement& values) {
        auto& shellValues = static_cast<KSSDisplayLayoutElement&>(values);
        shellValues.setLevel(static_cast<std::int64_t>(level));
        shellValues.setLayoutRole(kAssistantLayoutRole);
        shellValues.setFillsDisplayBounds(true);
    });
}

// Only the main screen counts here; an assistant shown in the car alone leaves this participant
// inactive.
KSFoyerParticipantState KSAssistantController::participantState() const {
    return isPluginVisible() ? KSFoyerParticipantState::Active : KSFoyerParticipantState::Inactive;
}

// --- Buttons

bool KSAssistantController::handleVeskaButtonDownEventFromSourceActivationEvent(
    KSUIPluginEventSource source, KSUIPluginActivationEvent event) {
    KS_ASSERT_MAIN_THREAD();
    // An assistant already at work gets the button itself, and the false result says that no new
    // activation was started.
    if (isAssistantVisible() || isAssistantRunningHidden()) {
        pluginHandledButtonDownEventFromSource(source);
        return false;
    }
    // The plug-in hears of the button press before the activation begins, and the result is that
    // of the activation.
    if (pluginWantsActivationEventEventSourceInterval(event, source, nullptr)) {
        pluginHandledButtonDownEventFromSource(source);
        return activatePluginForEventEventSourceContext(event, source, nullptr);
    }
    KSLogCommon().info("Not handling voice command button %d because the assistantController didn't want it",
                       source);
    return false;
}

// A release is passed on only while the assistant is visible or running hidden, so the release
// after a refused press goes nowhere.
void KSAssistantController::handleVeskaButtonUpEventFromSource(KSUIPluginEventSource source) {
    if (isAssistantVisible() || isAssistantRunningHidden()) {
        pluginHandledButtonUpEventFromSource(source);
    }
}

void KSAssistantController::handleVeskaPreheatCommand() {
    if (const auto plugin = pluginController()) {
        plugin->preheat();
    }
}

// --- Observers

void KSAssistantController::addObserver(const std::shared_ptr<KSAssistantObserver>& observer) {
    if (observer) {
        _observers.add(observer);
    }
}

void KSAssistantController::removeObserver(const std::shared_ptr<KSAssistantObserver>& observer) {
    if (observer) {
        _observers.remove(observer);
    }
}

void KSAssistantController::_notifyObservers(ObserverCall call, KSAssistantViewType viewType) {
    // The shared pointer keeps the controller alive until the last observer has been called, even
    // if one of them drops its own reference.
    const auto self = sharedFromThis<KSAssistantController>();
    _observers.enumerate([&](KSAssistantObserver& observer) { (observer.*call)(self, viewType); });
}

// --- Plug-in host hooks

bool KSAssistantController::pluginWantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                                          KSUIPluginEventSource source,
                                                                          double* interval) {
    // Policy is asked first; when it says no, the plug-in is not consulted and `interval` keeps
    // whatever the caller put there.
    return supportedAndEnabled() &&
           KSUIPluginHost::pluginWantsActivationEventEventSourceInterval(event, source, interval);
}

void KSAssistantController::preparePluginForActivationEventEventSourceAfterInterval(
    KSUIPluginActivationEvent event, KSUIPluginEventSource source, double interval) {
    // Preparation is gated by the same check as activation, so the plug-in is not readied for an
    // event that would be refused at that moment.
    if (shouldEnterAssistant()) {
        KSUIPluginHost::preparePluginForActivationEventEventSourceAfterInterval(event, source, interval);
    }
}

bool KSAssistantController::pluginWantsInterfaceOrientation(TKInterfaceOrientation* orientation) {
    // The assistant has no say while it is hidden or while the home screen has a rotation style
    // other than 0. `orientation` may be null and is written only when the answer is true; without
    // a window it becomes portrait.
    if (!isPluginVisible() || KSHomeScreenRotationStyle() != 0) {
        return false;
    }
    if (orientation) {
        *orientation = _assistantWindow ? _assistantWindow->activeInterfaceOrientation()
                                        : TKInterfaceOrientation::Portrait;
    }
    return true;
}

bool KSAssistantController::pluginWantsScreenDimInterval(double* interval) {
    // `interval` may be null, and it is written only when the answer is true.
    if (!isPluginVisible()) {
        return false;
    }
    if (interval) {
        *interval = 30;
    }
    return true;
}

void KSAssistantController::_notePluginVisibilityDidChange() {
    KSUIPluginHost::_notePluginVisibilityDidChange();
    // Any change of visibility, appearing as well as disappearing, ends an authentication held for
    // the assistant. A caller that wants it to outlast the dismissal has to take it over
    // beforehand.
    setUnlockedDevice(false);
    if (!isPluginVisible()) {
        // The main-screen mark set when a dismissal starts is cleared here, once the view is
        // really gone; left in place it would block the next dismissal.
        _dismissingReasonsSet.erase(kMainScreenReason);
    }
    // Posted last, so listeners find the authentication and the dismissal mark already settled.
    NotificationCenter::defaultCenter()->post(std::string(KSAssistantVisibilityDidChangeNotification));
}

// --- Activation

bool KSAssistantController::uiPluginWantsActivationForEventCompletion(
    const std::shared_ptr<KSUIPluginController>& plugin, std::int32_t event,
    ActivationCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    // Activating an assistant that is already on the main screen counts as a programming error.
    // The car screen does not trip this check; its flag is only reported in the message.
    if (isPluginVisible()) {
        RaiseInternalInconsistency(
            "Assistant should not be visible if we are attempting to activate it - inCorvidMode? " +
            std::to_string(_launchedInCorvid) + ", inMainScreenMode: " + std::to_string(isPluginVisible()) +
            ", activationEvent: " + std::to_string(event));
    }
    // Stored before the checks below, so a refused activation also leaves its event here.
    _activationEvent = event;
    // Refers to the parameter `completion` itself, so it may be used only within this call and not
    // after the completion has been moved away.
    const auto complete = [&completion](bool activated) {
        if (completion) {
            completion(activated);
        }
    };
    if (!shouldEnterAssistant()) {
        complete(false);
        return false;
    }
    // A raise to the ear needs the proximity sensor idle. On reaching the log line proximity is
    // active and the assistant is not visible, so the two letters can be fixed.
    if (event == KSUIPluginActivationEventRaiseToEar && !isPluginVisible() &&
        RWSHIDServicesProximityDetectionActive()) {
        KSLogCommon().info("Not activating assistant from ear gesture, prox active: %c, assistant active: %c",
                           'Y', 'N');
        complete(false);
        return false;
    }
    const auto context = std::make_shared<KSUIPluginActivationContext>(event);
    // A caller may pass no plug-in; the loaded one then supplies the view controller.
    const auto source = plugin ? plugin : pluginController();
    if (isCorvidEvent(event)) {
        const auto& corvid = KSShellServices::current().assistant().assistantCorvidScreenHost();
        // An inactive car screen is logged, with state -1 when there is no host, and nothing is
        // presented. If the assistant is already up in the car, both branches are skipped and the
        // completion reports true.
        if (!corvid || !corvid->isCorvidActive()) {
            KSLogCommon().info(
                "Not activating assistant in corvid mode because corvid is not active : event=%i state=%i",
                event, corvid ? corvid->currentCorvidScreenState() : -1);
        } else if (!_launchedInCorvid) {
            context->setScreen(corvid->currentCorvidScreen());
            const auto viewController =
                source ? source->viewControllerForActivationContext(context) : nullptr;
            const auto presenter = corvid->currentCorvidPresenter();
            // Becomes true only if there is a presenter and it accepts the view controller, so a
            // failed presentation leaves the car screen marked as free.
            _launchedInCorvid = presenter && presenter->presentVeskaViewController(true, viewController);
        }
        // The outcome is captured now but delivered on a later turn of the main queue, after this
        // method has returned. The return value of true means the event was dealt with; only the
        // completion tells whether the assistant is up in the car.
        if (completion) {
            DispatchQueue::main()->async(
                [completion, launched = _launchedInCorvid] { completion(launched); });
        }
        return true;
    }
    context->setScreen(TKScreen::mainScreen());
    _mainScreenViewController = source ? source->viewControllerForActivationContext(context) : nullptr;
    if (_mainScreenViewController) {
        // The completion is moved into the presentation, so `complete` must not be called on this
        // path. Without a view controller there is nothing to present, and the completion gets
        // true at once.
        _presentForMainScreenAnimatedCompletion(true, std::move(completion));
    } else {
        complete(true);
    }
    return true;
}

// --- Car screen appearance

void KSAssistantController::_corvidVeskaWillAppear() {
    // The layout element goes active before observers hear of the appearance, so they see the car
    // display's layout already changed.
    _activateLayoutElementAtLevel(*_corvidElement, TKWindowLevelNormal + 3);
    _notifyObservers(&KSAssistantObserver::assistantViewWillAppear, KSAssistantViewTypeCorvidScreen);
}

void KSAssistantController::_corvidVeskaDidAppear() {
    _viewDidAppearWithType(KSAssistantViewTypeCorvidScreen);
}

void KSAssistantController::_corvidVeskaWillDisappear() {
    _notifyObservers(&KSAssistantObserver::assistantViewWillDisappear, KSAssistantViewTypeCorvidScreen);
}

void KSAssistantController::_corvidVeskaDidDisappear() {
    // Cleared here too, so the state is right when the view goes away without a dismissal
    // requested through this controller. Flag and layout element are settled before observers are
    // told.
    _launchedInCorvid = false;
    _corvidElement->deactivate();
    _viewDidDisappearWithType(KSAssistantViewTypeCorvidScreen);
}

void KSAssistantController::_viewDidAppearWithType(KSAssistantViewType viewType) {
    if (const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        // The view type is part of the reason, so each screen holds its own. With the assistant on
        // both screens, losing one lifts only that one's reason and biometric auto-unlocking stays
        // off.
        lockManager->setBiometricAutoUnlockingDisabledForReason(true, "KSAssistantController-" +
                                                                          std::to_string(viewType));
    }
    _notifyObservers(&KSAssistantObserver::assistantViewDidAppear, viewType);
}

void KSAssistantController::_viewDidDisappearWithType(KSAssistantViewType viewType) {
    if (const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists()) {
        if (const auto foyer = lockManager->foyerOutsideParties()) {
            foyer->unregisterExternalBehaviorProvider(sharedFromThis<KSAssistantController>());
        }
        // The reason must be built exactly as in `_viewDidAppearWithType`, or the one set there
        // would never be lifted.
        lockManager->setBiometricAutoUnlockingDisabledForReason(false, "KSAssistantController-" +
                                                                           std::to_string(viewType));
    }
    _notifyObservers(&KSAssistantObserver::assistantViewDidDisappear, viewType);
}

// --- Dismissal

void KSAssistantController::dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(
    KSAssistantViewType viewType, std::int64_t animation, std::shared_ptr<SWUIAnimationFactory> factory,
    std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // Type 0 names no screen: nothing is dismissed and the completion is not run.
    if (viewType == 0) {
        return;
    }
    // Whichever dismissal ends first runs the caller's completion, once.
    const auto ran = std::make_shared<bool>(false);
    // Both dismissals receive copies of this block, so the flag sits behind a shared pointer; a
    // plain captured value would let each copy run the completion. It is set before the call, so a
    // completion that leads back here cannot run twice.
    const auto runOnce = [ran, completion = std::move(completion)] {
        if (!*ran) {
            *ran = true;
            if (completion) {
                completion();
            }
        }
    };
    bool corvidDismissalStarted = false;
    const bool corvid = viewType == KSAssistantViewTypeCorvidScreen || viewType == KSAssistantViewTypeBoth;
    // The mark keeps a second request from starting another car dismissal while one is under way.
    if (corvid && _launchedInCorvid && !_dismissingReasonsSet.contains(kCorvidScreenReason)) {
        const auto& host = KSShellServices::current().assistant().assistantCorvidScreenHost();
        const auto presenter = host ? host->currentCorvidPresenter() : nullptr;
        if (presenter) {
            KSLogCommon().info("screen=corvid : animation=%ld factory=%@", static_cast<long>(animation),
                               factory ? factory->description() : std::string("default"));
            // Marked before the presenter is called, so that if it finishes straight away the
            // erase in its callback comes after the insert and not before it.
            _dismissingReasonsSet.insert(kCorvidScreenReason);
            corvidDismissalStarted = true;
            const std::weak_ptr<KSAssistantController> weakSelf = sharedFromThis<KSAssistantController>();
            // The caller's completion runs even if the controller is gone by then; only the state
            // changes depend on it.
            presenter->dismissVeskaWithAnimationFactoryCompletion(animation, factory, [weakSelf, runOnce] {
                if (const auto self = weakSelf.lock()) {
                    self->_launchedInCorvid = false;
                    self->_dismissingReasonsSet.erase(kCorvidScreenReason);
                }
                runOnce();
            });
        }
    }
    const bool main = viewType == KSAssistantViewTypeMainScreen || viewType == KSAssistantViewTypeBoth;
    if (main && isPluginVisible() && !_dismissingReasonsSet.contains(kMainScreenReason)) {
        std::shared_ptr<SWUIAnimationFactory> mainFactory;
        // Animation 0 leaves the factory null, even if the caller gave one. Any other value uses
        // the caller's factory or, without one, the default duration.
        if (animation != 0) {
            mainFactory = factory
                              ? factory
                              : SWUIAnimationFactory::factoryWithDuration(kDefaultMainScreenDismissDuration);
        }
        KSLogCommon().info("screen=main : factory=%@",
                           mainFactory ? mainFactory->description() : std::string("(null)"));
        // As with the car screen, the mark goes in before the dismissal starts.
        // `_notePluginVisibilityDidChange` takes it out again when the plug-in is no longer
        // visible.
        _dismissingReasonsSet.insert(kMainScreenReason);
        _dismissForMainScreenWithFactoryCompletion(std::move(mainFactory), runOnce);
        return;
    }
    // No dismissal was started, because nothing was up or one was already under way, so the
    // completion runs now instead of waiting. If only the car dismissal was started, its callback
    // does this.
    if (!corvidDismissalStarted) {
        runOnce();
    }
}

void KSAssistantController::dismissAssistantViewIfNecessary(KSAssistantViewType viewType) {
    // `dismissPluginForEvent` takes no view type, so the type is left in this member for
    // `dismissUIPluginAnimated` to read. It holds only during this call; after the reset, a
    // dismissal means both screens again.
    _pendingDismissViewType = viewType;
    dismissPluginForEvent(0);
    _pendingDismissViewType = kNoPendingViewType;
}

void KSAssistantController::dismissPluginForEvent(KSUIPluginActivationEvent event) {
    // The running plug-in handles the loss of Bluetooth itself first. If it is not visible after
    // that, there is nothing to take down and the general dismissal is skipped.
    if (event == KSUIPluginActivationEventBluetooth && isPluginRunning()) {
        if (const auto plugin = pluginController()) {
            plugin->handleBluetoothDismissal();
        }
        if (!isPluginVisible()) {
            return;
        }
    }
    KSUIPluginHost::dismissPluginForEvent(event);
}

void KSAssistantController::dismissUIPluginAnimated(const std::shared_ptr<KSUIPluginController>&,
                                                     bool animated) {
    const KSAssistantViewType viewType =
        _pendingDismissViewType == kNoPendingViewType ? KSAssistantViewTypeBoth : _pendingDismissViewType;
    // Without animation the value is 0, which gives a null factory on the main screen; with it, 1
    // leads to the default duration.
    dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, animated ? 1 : 0, nullptr,
                                                                  nullptr);
}

void KSAssistantController::dismissAssistantViewForAlertActivation(
    KSAssistantViewType viewType, const std::shared_ptr<const KSActivationSettings>& settings) {
    const bool viewUp = isPluginVisible() || _launchedInCorvid;
    // It stops only when both screens are already being dismissed. With just one under way it goes
    // on, and the marks in the dismissal method keep that one from being started again.
    const bool bothDismissing = _dismissingReasonsSet.contains(kMainScreenReason) &&
                                _dismissingReasonsSet.contains(kCorvidScreenReason);
    if (!viewUp || bothDismissing) {
        return;
    }
    std::shared_ptr<SWUIAnimationFactory> factory;
    if (settings) {
        // Used only if the settings hold a number. Otherwise the factory stays null and the main
        // screen falls back to its default duration, since animation 1 is passed below.
        if (const auto duration =
                settings
                    ->objectForActivationSetting(kKSAppActivationSettingAnimationDurationForOthersSuspension)
                    .asDouble()) {
            factory = SWUIAnimationFactory::factoryWithDuration(*duration);
        }
    }
    dismissAssistantViewIfNecessaryWithAnimationFactoryCompletion(viewType, 1, std::move(factory), nullptr);
}

// --- Device unlock

void KSAssistantController::setUnlockedDevice(bool unlockedDevice) {
    if (unlockedDevice) {
        // Setting true twice keeps the first assertion instead of stacking a second one. Setting
        // false ends it, and repeating that is harmless because the member is then null.
        if (!_disableAssertion) {
            const auto plugin = pluginController();
            _disableAssertion = std::make_shared<KSFAuthenticationAssertion>(
                "Veska unlock " + (plugin ? plugin->description() : std::string("(null)")),
                KSFAuthenticationAssertion::SustainAuthentication, _authController());
        }
    } else if (_disableAssertion) {
        _disableAssertion->invalidate();
        _disableAssertion = nullptr;
    }
    _unlockedDevice = unlockedDevice;
}

std::shared_ptr<KSFAuthenticationAssertion>
KSAssistantController::transferOwnershipOfAuthenticationAssertion() {
    // Leaves the member null, so neither a later `setUnlockedDevice(false)` nor the destructor
    // ends the assertion: that is now up to the new owner. The result is null if none was held,
    // and `_unlockedDevice` is not changed.
    return std::exchange(_disableAssertion, nullptr);
}

bool KSAssistantController::uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(
    const std::shared_ptr<KSUIPluginController>& plugin, const std::optional<std::string>& password,
    const std::shared_ptr<KSUIPluginLockViewOwner>& lockViewOwner) {
    const auto attempt = std::make_shared<KSFAuthenticationAssertion>(
        "Veska unlock attempt", KSFAuthenticationAssertion::UnlockAttempt, _authController());
    const bool unlocked =
        KSUIPluginHost::uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(plugin, password, lockViewOwner);
    // On success the sustaining assertion is taken before the attempt's own one is ended, so there
    // is no moment between them with neither in force. A failed attempt also ends an assertion
    // held from an earlier unlock.
    setUnlockedDevice(unlocked);
    attempt->invalidate();
    return unlocked;
}

bool KSAssistantController::uiPluginAttemptTesselUnlock() {
    // The same path with neither password nor lock view owner, so the assertions are handled as
    // for any other attempt.
    return uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(nullptr, std::nullopt, nullptr);
}

bool KSAssistantController::shouldShowLockStatusBarTime() const {
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // Goes false as soon as a main-screen dismissal begins, not only when the view has gone.
    return isPluginVisible() && lockManager && lockManager->isUILocked() &&
           !_dismissingReasonsSet.contains(kMainScreenReason);
}

std::shared_ptr<KSActivationSettings>
KSAssistantController::_activationSettingsWithDismissalDisallowed(bool dismissalDisallowed) const {
    auto settings = std::make_shared<KSActivationSettings>();
    // The parameter is negative and the flag positive. A caller that allows dismissal passes false
    // here and gets a yes; one that forbids it passes true and gets a no.
    settings->setFlagForActivationSetting(dismissalDisallowed ? SWSettingFlagNo : SWSettingFlagYes,
                                          kKSAppActivationSettingFromAssistant);
    if (_launchedInCorvid) {
        settings->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCorvid);
    }
    return settings;
}

// --- Opening applications and URLs

bool KSAssistantController::uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
    const std::shared_ptr<KSUIPluginController>&, const std::optional<std::string>& bundleIdentifier,
    const std::optional<std::string>& url, bool allowDismissal) {
    KS_ASSERT_MAIN_THREAD();
    // A call is placed only while the plug-in runs and neither screen is being dismissed. Other
    // URLs are not held back by this.
    if (url && KSURLIsDialRequest(*url) && (!isPluginRunning() || !_dismissingReasonsSet.empty())) {
        KSLogCommon().info("Ignoring assisted tel: URL because assistant is dismissing or not visible");
        return false;
    }
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    std::shared_ptr<KSApplication> application;
    if (bundleIdentifier && applications) {
        application = applications->applicationWithBundleIdentifier(*bundleIdentifier);
    }
    // Goes on with a known application, or with a URL when no bundle identifier was given. An
    // identifier that finds no application fails even if a URL came with it, so the URL is not
    // opened elsewhere instead.
    if (!(application || (!bundleIdentifier && url))) {
        return false;
    }
    if (_launchedInCorvid) {
        if (const auto device = RLCarDevice::currentCarDevice()) {
            const auto borrow = device->borrowScreenForClientReason(
                KSShellServices::current().assistant().assistantCorvidScreenHost()->corvidClientIdentifier(),
                "10s buffer (launch from corvid veska)");
            KSLogCommon().info(
                "[KSAssistantController] uiPlugin launchApp: corvidScreen: borrow: %p - %{public}@",
                borrow.get(), borrow ? borrow->reason() : std::string());
            // The captured copy is what matters: it holds on to the borrowed screen for ten
            // seconds while the application comes up, and the body only logs. Without the capture
            // the local reference would end with this scope.
            DispatchQueue::main()->after(kCorvidScreenBorrowDuration, [borrow] {
                KSLogCommon().info("[KSAssistantController] uiPlugin launchApp: corvidScreen: borrow "
                                   "release: %p - %{public}@",
                                   borrow.get(), borrow ? borrow->reason() : std::string());
            });
        }
    }
    const auto settings = _activationSettingsWithDismissalDisallowed(!allowDismissal);
    // Whether the assistant may go as the application comes is the request's.
    const auto withSettings = [&settings](const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
        // Settings are held by reference here, so this block must be run before the method
        // returns.
        request->modifyApplicationContext([&settings](KSWorkspaceApplicationTransitionContext& context) {
            if (const auto activating = context.activatingApplication()) {
                activating->applyActivationSettings(settings);
            }
        });
    };
    // Without an application the check above has already made sure there is a URL, so it can be
    // dereferenced.
    if (!application) {
        KSWorkspaceOpenURL(*url, KSLaunchSource::Assistant, false, withSettings);
        return true;
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    const auto request = workspace->launcher().requestForLaunch(std::make_shared<const KSLaunchIntent>(
        KSLaunchIntent{.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::Assistant, .url = url}));
    // No request means no transition, yet the method still returns true: the result says that the
    // target was acceptable, not that the application came up. The settings go in before the
    // request is executed.
    if (request) {
        withSettings(request);
        workspace->executeTransitionRequest(request);
    }
    return true;
}

bool KSAssistantController::uiPluginOpenURL(const std::shared_ptr<KSUIPluginController>& plugin,
                                            const std::optional<std::string>& url) {
    if (!url) {
        return false;
    }
    // With no bundle identifier this takes the path for a URL alone, including the check for dial
    // requests.
    return uiPluginLaunchApplicationWithBundleIDOpenURL(plugin, std::nullopt, url);
}

// --- Other host callbacks

void KSAssistantController::uiPluginUserEventOccurred(const std::shared_ptr<KSUIPluginController>& plugin) {
    // Activity in a plug-in that is not visible neither undims the screen nor restarts the idle
    // timer.
    if (plugin && plugin->isVisible()) {
        KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
            KSBacklightChangeSourceVeska);
    }
}

void KSAssistantController::uiPluginIsNowRunning(const std::shared_ptr<KSUIPluginController>& plugin,
                                                 bool running) {
    // The base class takes in the new state before the notification goes out.
    KSUIPluginHost::uiPluginIsNowRunning(plugin, running);
    NotificationCenter::defaultCenter()->post(std::string(KSAssistantIsRunningDidChangeNotification));
}

void KSAssistantController::uiPluginForceUpdateToInterfaceOrientationAnimated(
    const std::shared_ptr<KSUIPluginController>&, TKInterfaceOrientation orientation, bool) {
    // Neither the plug-in nor the animation argument has any effect here; without an orientation
    // host the request is dropped.
    if (const auto& shellOrientation = KSShellServices::current().workspace().interfaceOrientationHost()) {
        shellOrientation->noteInterfaceOrientationChanged(
            orientation, 0, false, "Assistant plugin forced update, but no one calls this anymore so why bother?");
    }
}

void KSAssistantController::uiPluginSetExpectsFaceContact(const std::shared_ptr<KSUIPluginController>& plugin,
                                                          bool expectsFaceContact) {
    KSUIPluginHost::uiPluginSetExpectsFaceContact(plugin, expectsFaceContact);
    // Sent after the base class has taken in the new value, so the scene's settings are brought up
    // to date from the current state.
    _updateSceneClientSettings();
}
