/*
 * Runs the keyboard switcher from the first key press to the launch. A key command passes the
 * policy check, clears other overlays, puts up a transparent window and arms a timer that fades
 * the bar in, while further presses move the selection held by the view controller. Choosing an
 * item either goes home or asks the workspace for a transition. The window doubles as the state:
 * while it exists the deactivation assertion and the rotation lock override are held, and
 * _showWindow takes and releases them together. Timer and notification handlers hold the
 * controller weakly, so neither keeps it alive.
 */
#include "assistant/KSCommandTabController.h"

#include "alerts/KSAppsToAlertWorkspaceTransaction.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSWebApplication.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSVoiceControlAlert.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSDeviceClass.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSWindow.h"
#include "base/KSWindowHost.h"
#include "controlcenter/KSControlCenterController.h"
#include "icons/KSBookmarkIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconStrings.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSPrototypeController.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWSettingFlag.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKLayoutDirection.h"
#include "toolkit/TKRemoteKeyboardService.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <string>
#include <utility>

namespace {

constexpr const char* kDiscoverabilityKey = "COMMAND_TAB_DISCOVERABILITY";

// Falls back to portrait when there is no window host to ask.
TKInterfaceOrientation activeInterfaceOrientation() {
    const auto& host = KSShellServices::current().base().windowHost();
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

// Both directions pass the same reason string, so switching off addresses the very override that
// was switched on.
void setRotationLockOverride(bool enabled) {
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        enabled, std::string(KSCommandTabController::kRotationLockOverrideReason));
}

} // namespace

// Observing needs a shared pointer to the controller, which does not exist until make_shared has
// returned; the constructor therefore cannot do it. An instance made by the constructor alone has
// no alert observation and is not registered as the keyboard's picker.
std::shared_ptr<KSCommandTabController> KSCommandTabController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = std::make_shared<KSCommandTabController>();
    controller->_observeAlertsComingUp();
    KSShellServices::current().switcher().setKeyboardAppPicker(controller);
    return controller;
}

std::shared_ptr<KSCommandTabController> KSAssistantServices::commandTabController() {
    return _made(_commandTabController, &KSCommandTabController::create);
}

// The third combination reuses the Shift action, so holding Control and Option as well still goes
// backward. The first entry alone carries a title, which leaves the two backward variants
// untitled.
std::optional<std::vector<TKKeyCommand>> KSCommandTabController::keyCommands() {
    if (!KSDeviceIsTablet()) {
        return std::nullopt;
    }
    const std::string input(kKeyInput);
    return std::vector<TKKeyCommand>{
        {input, TKKeyModifierCommand, std::string(kCommandTabAction), KSIconLocalizedString(kDiscoverabilityKey)},
        {input, TKKeyModifierShift | TKKeyModifierCommand, std::string(kShiftCommandTabAction), std::nullopt},
        {input, TKKeyModifierShift | TKKeyModifierControl | TKKeyModifierOption | TKKeyModifierCommand,
         std::string(kShiftCommandTabAction), std::nullopt},
    };
}

KSCommandTabController::KSCommandTabController()
    : _resignActiveAssertion(std::make_shared<TKApplicationSceneDeactivationAssertion>(kResignActiveReason)) {}

// The observation and the timer may both be null, when the object did not come from create() or
// was never activated.
KSCommandTabController::~KSCommandTabController() {
    if (_alertsObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_alertsObservation);
    }
    if (_timer) {
        _timer->cancel();
    }
    _resignActiveAssertion->relinquish();
}

void KSCommandTabController::_observeAlertsComingUp() {
    // A strong pointer in the handler would keep the controller alive for as long as the
    // observation is registered, and the destructor that removes the observation would not run.
    const std::weak_ptr<KSCommandTabController> weakSelf = sharedFromThis<KSCommandTabController>();
    _alertsObservation = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSAlertDidComeUpOverAppsNotification), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->dismiss();
            }
        });
}

bool KSCommandTabController::isVisible() const {
    return _window && !_window->isHidden();
}

// --- Activation

void KSCommandTabController::activateWithKeyCommand(const TKKeyCommand& keyCommand) {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    std::string explanation;
    // Without a scene manager the policy is not asked, so the explanation stays empty and the
    // refusal goes unlogged.
    if (!sceneManager || !sceneManager->policyAggregator()->allowsCapabilityExplanation(
                             KSPolicyAggregatorCapability::CommandTab, &explanation)) {
        if (!explanation.empty()) {
            KSLogCommon().info("%{public}@", explanation);
        }
        return;
    }
    // Comes before the check for recent applications, so the other overlays go even when there
    // turns out to be nothing to show.
    _clearTheWay();
    if (KSShellServices::current().switcher().appSwitcherModel()->commandTabDisplayItems().empty()) {
        return;
    }
    // Tests the Shift bit alone: Command gives 0 and goes forward, while Shift with Command, with
    // or without Control and Option, gives a nonzero value and goes backward.
    _activateWithForwardDirection((keyCommand.modifierFlags & TKKeyModifierShift) == 0);
}

// The lookups ending in IfExists keep this from building a controller merely to dismiss it;
// whatever is absent is skipped.
void KSCommandTabController::_clearTheWay() {
    if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists()) {
        assistant->dismissAssistantViewIfNecessary(KSAssistantViewTypeMainScreen);
    }
    if (const auto voiceControl = KSVoiceControlAlert::pendingOrActiveAlert()) {
        voiceControl->cancelIfNotActivated();
    }
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterDismissRequestNotification));
    if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
        controlCenter->dismissAnimated(true);
    }
    if (const auto switcher = KSShellServices::current().switcher().mainSwitcherViewControllerIfExists()) {
        switcher->dismissSwitcherNoninteractively();
    }
}

void KSCommandTabController::_activateWithForwardDirection(bool forward) {
    // Must be read before _showWindow, which creates the window; afterwards a first press could
    // not be told from a repeated one.
    const bool windowExisted = _window != nullptr;
    if (!windowExisted) {
        _showWindow(true);
    }
    // One timer object serves every activation; dismiss() cancels it but keeps it for the next
    // one.
    if (!_timer) {
        _timer = std::make_shared<SWTimer>("KSCommandTabShowBar");
    }
    std::weak_ptr<KSCommandTabController> weakSelf = sharedFromThis<KSCommandTabController>();
    // Armed on repeated presses too. If the bar is already opaque, the later fade sets the same
    // alpha again and changes nothing. The handler holds the controller weakly because the
    // controller owns the timer.
    _timer->scheduleWithFireIntervalQueueHandler(kShowBarDelay, DispatchQueue::main(), [weakSelf](SWTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_showCommandTabBarAfterTimer();
        }
    });
    if (forward) {
        // Over an application the first icon is that application itself, so
        // the first Command-Tab goes straight to the one before it.
        if (windowExisted || KSWorkspaceMainDisplayHasForegroundApplications()) {
            next();
        }
    } else {
        // Going backward moves on the first press as well, whether or not an application is in
        // front. From the first icon this wraps round to the last one.
        previous();
    }
}

void KSCommandTabController::_showCommandTabBarAfterTimer() {
    _timer->cancel();
    // The copy keeps the view controller alive for the animation block, even if the bar is
    // dismissed and the member reset meanwhile. It is null when the bar has already gone.
    const auto viewController = _commandTabViewController;
    if (!viewController) {
        return;
    }
    TKView::animateWithDurationAnimations(kShowBarAnimationDuration,
                                          [viewController] { viewController->showCommandTabBar(); });
}

// --- The window

void KSCommandTabController::_showWindow(bool show) {
    // Acts only on a real change: showing an existing window or hiding an absent one falls to the
    // last branch and returns before the event port is updated. Callers may therefore repeat
    // either request, and the assertion and the override stay paired with the window.
    if (show && !_window) {
        _resignActiveAssertion->acquire();
        setRotationLockOverride(true);
        // A new view controller for each showing reads the recent applications afresh, so neither
        // the list nor the selection carries over from the last time.
        auto viewController = std::make_shared<KSCommandTabViewController>();
        viewController->setDelegate(sharedFromThis<KSCommandTabController>());
        _window = KSWindow::withScreenDebugNameRootViewController(TKScreen::mainScreen(),
                                                                  std::string(kWindowDebugName), viewController);
        _window->makeKeyWindow();
        _window->setWindowLevel(KSPrototypeController::kLockScreenWindowLevel + kWindowLevelAboveLockScreen);
        // Turned with zero duration while still hidden, so that the window first appears in the
        // current orientation with no visible rotation.
        _window->_setRotatableViewOrientationDurationForce(activeInterfaceOrientation(), 0, false);
        _window->setHidden(false);
        // Asked for once the window is key and visible, so that key events can reach the bar.
        viewController->becomeFirstResponder();
        _commandTabViewController = std::move(viewController);
    } else if (!show && _window) {
        // Undoes the showing branch, with first responder given up while the window still exists.
        _resignActiveAssertion->relinquish();
        setRotationLockOverride(false);
        if (_commandTabViewController) {
            _commandTabViewController->resignFirstResponder();
            _commandTabViewController.reset();
        }
        _window->setHidden(true);
        // Dropping the window, not just hiding it, is what makes the next activation count as a
        // first one.
        _window.reset();
    } else {
        return;
    }
    // Reached only when the window has just come or gone, since that can change who should receive
    // key events.
    KSWorkspaceUpdateFrontmostApplicationEventPort();
}

// The timer is cancelled first so that no fade-in is left pending for a bar that is going. With no
// bar up, this does nothing more.
void KSCommandTabController::dismiss() {
    if (_timer) {
        _timer->cancel();
    }
    _showWindow(false);
}

// --- Selection and choice

void KSCommandTabController::next() {
    if (_commandTabViewController) {
        _commandTabViewController->next();
    }
}

void KSCommandTabController::previous() {
    if (_commandTabViewController) {
        _commandTabViewController->previous();
    }
}

void KSCommandTabController::launchCurrentSelectedApplication() {
    // The local copy matters: choosing the home screen calls dismiss(), which resets the member,
    // while the callee still holds a reference to the view controller.
    if (const auto viewController = _commandTabViewController) {
        viewControllerSelectedApplicationWithDisplayItem(*viewController,
                                                         viewController->selectedApplicationDisplayItem());
    }
}

void KSCommandTabController::viewControllerWantsDismissal(KSCommandTabViewController&) {
    dismiss();
}

void KSCommandTabController::viewControllerSelectedApplicationWithDisplayItem(
    KSCommandTabViewController& viewController, const std::shared_ptr<const KSDisplayItem>& item) {
    if (!item) {
        return;
    }
    // Home is the one choice that takes the bar down right here; it has no application entity to
    // hand to the request below.
    if (item->type() == KSDisplayItemTypeHomeScreen) {
        dismiss();
        KSWorkspaceActivateKestrine();
        return;
    }
    std::shared_ptr<KSApplication> application;
    // For a web application the display identifier names a web clip, not a bundle, so it is looked
    // up in the bar's icon model. A missing model, an icon of another kind or an icon without a
    // matched application all end as null and are handled with the other failures below.
    if (item->type() == KSDisplayItemTypeWebApp) {
        const auto& model = viewController.iconModel();
        const auto icon = std::dynamic_pointer_cast<KSBookmarkIcon>(
            model ? model->bookmarkIconForWebClipIdentifier(item->displayIdentifier()) : nullptr);
        application = icon ? icon->matchedWebApplication() : nullptr;
    } else {
        application = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            item->displayIdentifier());
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto entity = application ? KSWorkspaceApplication::entityForApplication(application) : nullptr;
    // An entity is made only from a non-null application, so once past this test the application
    // can be dereferenced too.
    if (!workspace || !entity) {
        KSLogCommon().info("Command-Tab has nothing to open for %@", item->description());
        return;
    }
    entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromCommandTab);
    // Copied by value because the completion can run after this method has returned and its locals
    // are gone.
    const std::string bundleIdentifier = application->bundleIdentifier();
    workspace->requestTransitionWithBuilder([entity, bundleIdentifier](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::CommandTab);
        request->setEventLabel(std::string(kActivateEventLabel));
        request->applicationContext()->setActivatingEntity(entity);
        // A keyboard of another device follows the application chosen here.
        request->setTransitionCompletion([bundleIdentifier](bool finished) {
            // A transition that did not finish is not reported, as the chosen application did not
            // come up.
            if (finished) {
                TKRemoteKeyboardService::sharedInstance()->userSelectedApplication(bundleIdentifier);
            }
        });
    });
}

// --- Keys

bool KSCommandTabController::handleApplicationKeyEvent(const TKKeyEvent& event) {
    if (!isVisible() || !KSCommandTabIsHardwareKeyboardEvent(event)) {
        return false;
    }
    if (!event.down) {
        // An empty input with no flags means that the last modifier has gone up. Releasing Tab
        // with Command held still carries the Command flag, and releasing Command with Shift held
        // still carries Shift, so neither chooses yet.
        if (event.input.empty() && event.modifierFlags == 0) {
            launchCurrentSelectedApplication();
            return true;
        }
        return false;
    }
    const bool command = (event.modifierFlags & TKKeyModifierCommand) != 0;
    const bool rightToLeft = TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
    if (command && (event.input == " " || event.input == "\r")) {
        launchCurrentSelectedApplication();
        return true;
    }
    // Arrows work with or without Command, while the backquote needs it. In a right-to-left layout
    // the two arrows swap, so left calls next(); the backquote goes backward in both layouts.
    if (event.input == TKKeyInputLeftArrow) {
        rightToLeft ? next() : previous();
    } else if (event.input == TKKeyInputRightArrow) {
        rightToLeft ? previous() : next();
    } else if (command && event.input == "`") {
        previous();
    }
    return false;
}
