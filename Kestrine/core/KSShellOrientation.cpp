/*
 * Takes device orientation events, settles which way the interface lies, and passes accepted
 * changes on to observers, the toolkit, sheets, displays and the HUD. An event is held during the
 * startup transition or put on the workspace event queue, where its handler drops it if a lock or
 * a newer event overrules it. Interface changes run through one long note method, which assertions
 * can block and which replaces the stored orientation. Transient overrides and the active alert
 * cover that stored value for readers without changing it. A separate step chooses the single
 * client that receives orientation events.
 */
#include "core/KSShellOrientation.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationHosting.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "workspace/KSDisableActiveInterfaceOrientationChangeAssertion.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "core/KSRestartManager.h"
#include "core/Kestrine.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayInterfaceOrientationAggregator.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSheetController.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspacePowerFunctions.h"

#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSRotationDefaults.h"
#include "power/AccessoryPower.h"
#include "rearward/RWLogCategories.h"
#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSHIDServicesOrientation.h"
#include "rearward/RWSOrientationService.h"
#include "sillwork/SWEventQueueEvent.h"
#include "toolkit/TKApplicationOrientationNotes.h"
#include "toolkit/TKInterfaceOrientationNotifications.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKView.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

namespace {

// With video rotation on, accessories are powered for a landscape video
// while the interface lies on its side. The service's connection is opened
// when first needed and kept; an open that fails is tried again next time.
void configureAccessoryPowerModeForOrientation(TKInterfaceOrientation orientation) {
    const auto accessories = AccessoryPower::sharedInstance();
    // An open connection skips the availability test. If the service is missing or can't be
    // opened, the method returns and no power mode is set for this turn.
    if (!accessories->isConnectionOpen()) {
        if (!accessories->isServiceAvailable()) {
            RWLogOrientationGlobal().error("No accessory service");
            return;
        }
        if (!accessories->openConnection()) {
            RWLogOrientationGlobal().error("Couldn't open accessory service");
            return;
        }
    }
    // Both landscape orientations give 3 and everything else gives 1. The method therefore has to
    // run for turns to portrait as well, or the mode set for landscape would stay.
    accessories->configurePowerMode(TKInterfaceOrientationIsLandscape(orientation) ? 3 : 1);
}

} // namespace

// The application is kept by reference and has to outlive this object. The aggregator gets a
// function instead of a lock manager, so the manager is looked up when the aggregator asks and
// need not exist during construction.
KSShellOrientation::KSShellOrientation(Kestrine& application, TKInterfaceOrientation initialOrientation)
    : _application(application), _activeInterfaceOrientation(initialOrientation),
      _orientationAggregator(KSMainDisplayInterfaceOrientationAggregator::aggregator(
          [] { return KSShellServices::current().backlight().orientationLockManagerIfExists(); })) {}

KSShellOrientation::~KSShellOrientation() = default;

// The first rule that applies decides: setup mode, the user's lock, the device's own orientation,
// and last a fallback. The method only computes an answer; it neither stores the result nor tells
// observers.
TKInterfaceOrientation KSShellOrientation::interfaceOrientationForCurrentDeviceOrientation() const {
    const int rotationStyle = KSHomeScreenRotationStyle();
    const bool tablet = KSSharedDeviceClassIsTablet();
    // This comes before the user's lock, so during setup portrait wins even over a lock to
    // landscape. Tablets and other rotation styles go straight on to the lock.
    if ((rotationStyle == 1 || rotationStyle == 2) && !tablet &&
        KSShellServices::current().update().setupManager()->isInSetupMode())
        return TKInterfaceOrientation::Portrait;
    const auto lockManager = KSShellServices::current().backlight().orientationLockManager();
    if (lockManager->isUserLocked())
        return lockManager->userLockOrientation();
    const auto deviceOrientation = RWSOrientationService::sharedInstance()->nonFlatDeviceOrientation();
    // The cast carries the number over unchanged, so both enumerations have to agree on the values
    // of the non-flat orientations. Without a non-flat reading, style 0 answers portrait and the
    // other styles keep the stored interface orientation.
    TKInterfaceOrientation orientation = RWSDeviceOrientationIsNonFlat(deviceOrientation)
                                             ? static_cast<TKInterfaceOrientation>(deviceOrientation)
                                         : rotationStyle == 0 ? TKInterfaceOrientation::Portrait
                                                              : _activeInterfaceOrientation;
    // Off tablets, an upside-down reading is replaced. With landscape stored, the interface stays
    // in landscape; with upside-down itself stored, keeping it would return the very value being
    // ruled out, so portrait is used.
    if (orientation == TKInterfaceOrientation::PortraitUpsideDown && !tablet) {
        orientation = _activeInterfaceOrientation == TKInterfaceOrientation::PortraitUpsideDown
                          ? TKInterfaceOrientation::Portrait
                          : _activeInterfaceOrientation;
    }
    return orientation;
}

void KSShellOrientation::updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(
    TKInterfaceOrientation orientation, bool updateMirroredDisplays, bool animated,
    const std::string& logMessage) {
    // The change is noted with duration 0 and without force, so it may end early because nothing
    // differs or an assertion blocks it. The notification below is posted in those cases too.
    noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
        orientation, 0, updateMirroredDisplays, false, logMessage);
    // The notification carries the animation flag but no orientation. It has to follow the update,
    // so that a receiver asking for the orientation sees the new one.
    postActiveInterfaceOrientationChangedNotificationAnimated(animated);
}

void KSShellOrientation::postActiveInterfaceOrientationChangedNotificationAnimated(bool animated) {
    NotificationCenter::defaultCenter()->post(
        std::string(TKApplicationActiveInterfaceOrientationDidChangeNotification),
        _application.sharedFromThis<Kestrine>(),
        Value{{std::string(TKApplicationRotateAnimatedUserInfoKey), Value(animated)}});
}

void KSShellOrientation::handleDeviceOrientationChangedEvent(
    const std::shared_ptr<const RWSDeviceOrientationEvent>& event) {
    KS_PARAMETER_ASSERT(event);
    if (const auto& restartManager = _application.restartManager();
        restartManager && restartManager->startupTransition()) {
        RWLogOrientationDevice().log(
            "Pending device orientation change (to %d) because we're in the middle of a startup event.",
            static_cast<int>(event->orientation()));
        // There is one slot, and a later event replaces the one waiting. If the device turns to 3
        // and then to 1 during startup, only the turn to 1 is delivered afterwards.
        _pendingDeviceOrientationChangeEvent = event;
        return;
    }
    enqueueDeviceOrientationChangedEvent(event, false);
}

void KSShellOrientation::deliverPendingDeviceOrientationChangeEvent() {
    // The slot is emptied before the event is queued, so a second call finds null and the same
    // event can't be queued twice. The startup transition isn't tested here; the caller chooses
    // the moment.
    if (auto event = std::exchange(_pendingDeviceOrientationChangeEvent, nullptr)) {
        enqueueDeviceOrientationChangedEvent(event, true);
    }
}

void KSShellOrientation::enqueueDeviceOrientationChangedEvent(
    const std::shared_ptr<const RWSDeviceOrientationEvent>& event, bool pendedDuringStartup) {
    const int orientation = static_cast<int>(event->orientation());
    // The number is taken when the event is queued, not when it runs, which lets the handler
    // notice newer arrivals. An event that a lock later stops has still raised the counter and so
    // overrules older ones that are waiting.
    const std::uint64_t sequence = ++_deviceOrientationEventSequence;
    // The handler may run after the application object is gone. It holds a weak reference, which
    // doesn't prolong the object's life, and reaches this object through the application instead
    // of capturing a pointer that could dangle.
    const std::weak_ptr<Kestrine> weakApplication = _application.sharedFromThis<Kestrine>();
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
        std::string("Device Orientation Changed from ") +
            (pendedDuringStartup ? "pended change during startup transition" : "Rearwardd") + " to " +
            std::to_string(orientation),
        [weakApplication, orientation, sequence] {
            const auto application = weakApplication.lock();
            if (!application) {
                return;
            }
            KSShellOrientation& self = application->orientation();
            const auto lock = KSShellServices::current().backlight().orientationLockManager();
            // The lock is read when the event runs, so one set while the event waited also counts.
            // An event that matches the lock passes: with a lock to 1, an event for 1 goes on and
            // one for 3 is dropped.
            if (lock->isEffectivelyLocked() &&
                static_cast<int>(lock->effectiveLockedOrientation()) != orientation) {
                RWLogOrientationDevice().log("Ignoring device orientation to: %d because we're device "
                                             "orientation locked to %d orientation.",
                                             orientation,
                                             static_cast<int>(lock->effectiveLockedOrientation()));
                return;
            }
            // Only the newest event is carried out. If events 5 and 6 are both queued before
            // either runs, 5 finds the counter at 6 and stops, and 6 then matches and is applied.
            if (sequence != self._deviceOrientationEventSequence) {
                RWLogOrientationDevice().log("Vetoing device change because another orientation event came "
                                             "in later and hasn't run yet.");
                return;
            }
            RWLogOrientationDevice().log("Setting device orientation from rearwardd to: %d", orientation);
            self.setDeviceOrientationAnimatedLogMessage(static_cast<TKInterfaceOrientation>(orientation),
                                                        true, "Device orientation changed");
            self.updateNativeOrientationWithLogMessage("Device orientation changed");
        }));
}

TKInterfaceOrientation KSShellOrientation::frontMostAppOrientation() const {
    const auto layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
        KSSceneLayoutViewController::mainDisplayLayoutViewController());
    // The cast gives null both when there is no layout controller and when it is of another type.
    // Either way the answer is the active interface orientation, with its overrides and alert
    // taken into account.
    return layout ? layout->overrideInterfaceOrientationMechanics() : activeInterfaceOrientation();
}

TKInterfaceOrientation KSShellOrientation::alertInterfaceOrientation() const {
    return KSWorkspaceMainDisplayHasForegroundApplications() ? frontMostAppOrientation()
                                                             : activeInterfaceOrientation();
}

bool KSShellOrientation::statusBarOrientationFollowsWindow(const TKWindow& window) const {
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    // The window is recognised by its address, not by its contents. As long as there is no UI
    // controller the answer is false, and window rotations leave the status bar alone.
    return ui && ui->window().get() == &window;
}

void KSShellOrientation::noteWindowDidRotateToOrientationDuration(const TKWindow& window,
                                                                  TKInterfaceOrientation orientation,
                                                                  double duration) {
    if (!statusBarOrientationFollowsWindow(window)) {
        return;
    }
    // The duration is reduced to yes or no. A rotation of 0.3 seconds animates the status bar with
    // the default parameters, not over 0.3 seconds, and a duration of 0 sets it without animation.
    setStatusBarOrientationAnimatedLogMessage(orientation, duration > 0, "home screen window rotated");
}

TKInterfaceOrientation KSShellOrientation::statusBarOrientation() const {
    return TKStatusBar::applicationStatusBar().orientation();
}

void KSShellOrientation::setStatusBarOrientationAnimatedLogMessage(TKInterfaceOrientation orientation,
                                                                   bool animated,
                                                                   const std::string& logMessage) {
    // An invalid value is refused before the window is touched, so the status bar keeps the
    // orientation it had.
    if (!TKInterfaceOrientationIsValid(orientation)) {
        RWLogOrientationGlobal().error("Refusing to turn the status bar to %d (message: '%{public}@')",
                                       static_cast<int>(orientation), logMessage);
        return;
    }
    const auto& window = _application.statusBarWindow();
    window->setOrientationAnimationParameters(
        orientation,
        animated ? std::optional(TKStatusBarAnimationParameters::defaultParameters()) : std::nullopt);
    if (animated) {
        RWLogOrientationGlobal().log(
            "Updated status bar orientation to %d (message: '%{public}@') with animation",
            static_cast<int>(orientation), logMessage);
    } else {
        RWLogOrientationGlobal().log("Updated status bar orientation to %d (message: '%{public}@')",
                                     static_cast<int>(orientation), logMessage);
    }
}

void KSShellOrientation::setDeviceOrientationAnimatedLogMessage(TKInterfaceOrientation orientation,
                                                                bool animated,
                                                                const std::string& logMessage) {
    // The flag only chooses a word for the log. Recording the device orientation animates nothing
    // and notifies nobody from here.
    const char* withAnimation = animated ? "with" : "without";
    if (orientation == _deviceOrientation) {
        RWLogOrientationDevice().debug(
            "Nudging device orientation but it's already %d (message: '%{public}@') %@ "
            "animation",
            static_cast<int>(orientation), logMessage, withAnimation);
        return;
    }
    RWLogOrientationDevice().log(
        "Updated device orientation from %d to %d (message: '%{public}@') %@ animation",
        static_cast<int>(_deviceOrientation), static_cast<int>(orientation), logMessage, withAnimation);
    _deviceOrientation = orientation;
}

void KSShellOrientation::setExpectsFaceContactInLandscape(bool expects, bool inLandscape) {
    // The reference selects one of two independent flags, and the other keeps its value. Expecting
    // face contact in landscape therefore says nothing about the general expectation.
    bool& flag = inLandscape ? _expectsFaceContactInLandscape : _expectsFaceContact;
    if (flag != expects) {
        flag = expects;
    }
}

void KSShellOrientation::noteAlertWillChangeInterfaceOrientationDuration(
    const std::shared_ptr<KSFullScreenAlert>& alert, TKInterfaceOrientation orientation, double duration) {
    // Only the active alert may announce a turn. Null is refused on its own because, with no
    // active alert, a null argument could otherwise compare equal and pass.
    if (!alert || alert != KSWorkspaceActiveAlert()) {
        return;
    }
    _activeOrientationObservers.notify(
        &KSUIActiveOrientationObserver::activeInterfaceOrientationWillChangeToOrientation, orientation);
    _activeOrientationObservers.notify(
        &KSUIActiveOrientationObserver::
            activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation,
        orientation, duration, _activeInterfaceOrientation);
    // The stored orientation is passed as the old one and isn't replaced, because the alert merely
    // covers it and it counts again once the alert is gone. With no state to change in between,
    // each audience hears both notices in a row, the shell's observers before the toolkit.
    const auto toolkit = TKApplicationOrientationNotes::sharedInstance();
    toolkit->noteActiveInterfaceOrientationWillChangeToOrientation(orientation);
    toolkit->noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        orientation, duration, _activeInterfaceOrientation);
    RWLogOrientationGlobal().debug("Alert view is changing active interface orientation to %d",
                                   static_cast<int>(orientation));
}

void KSShellOrientation::noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<WKSDisplay>& display) {
    // Updates before launching has finished, without a display, or for a display other than the
    // main one are ignored entirely.
    if (!_application.hasFinishedLaunching() || !display || !display->isMainDisplay()) {
        return;
    }
    // While an alert is active the front display isn't reported as changed, but the orientation
    // below is still noted.
    if (!KSWorkspaceActiveAlert()) {
        _application.frontDisplayDidChange(KSWorkspaceForegroundPrimaryApplication());
    }
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto state = layout ? layout->layoutState() : nullptr;
    // A layout without a primary element, or no layout at all, leaves the stored orientation as it
    // is.
    if (state && state->elementWithRole(KSLayoutRole::Primary)) {
        noteInterfaceOrientationChangedDurationLogMessage(
            state->interfaceOrientation(), 0, "layout state updated changed & has a primary element");
    }
}

// The most recently pushed override wins, then the active alert, then the stored value. With
// portrait stored, a landscape alert and a portrait override, the answer is portrait; once the
// override is popped it is the alert's landscape.
TKInterfaceOrientation KSShellOrientation::activeInterfaceOrientation() const {
    if (!_activeInterfaceOrientationOverrideStack.empty()) {
        return _activeInterfaceOrientationOverrideStack.back()->orientation();
    }
    if (const TKInterfaceOrientation alert = KSWorkspaceActiveAlertInterfaceOrientation();
        alert != TKInterfaceOrientation::Unknown) {
        return alert;
    }
    return _activeInterfaceOrientation;
}

void KSShellOrientation::pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                                          const std::string& reason) {
    auto requester = std::make_shared<KSTransientActiveInterfaceOrientationRequester>(orientation, reason);
    // Popping first keeps each reason on the stack at most once, and pushing a reason again moves
    // it to the top. Pushing A, B and then A leaves B, A, so A decides.
    popTransientActiveInterfaceOrientationForReason(reason);
    _activeInterfaceOrientationOverrideStack.push_back(std::move(requester));
}

void KSShellOrientation::popTransientActiveInterfaceOrientationForReason(const std::string& reason) {
    // Entries are removed by reason at any depth, not just from the top: with A, B on the stack,
    // popping A leaves B in force. An unknown reason changes nothing. The active orientation may
    // differ afterwards, but no observer is notified from here.
    std::erase_if(_activeInterfaceOrientationOverrideStack,
                  [&reason](const auto& requester) { return requester->reason() == reason; });
}

void KSShellOrientation::addActiveOrientationObserver(
    const std::shared_ptr<KSUIActiveOrientationObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _activeOrientationObservers.add(observer);
    }
}

void KSShellOrientation::removeActiveOrientationObserver(const KSUIActiveOrientationObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _activeOrientationObservers.remove(observer);
}

void KSShellOrientation::addDisableActiveInterfaceOrientationChangeAssertion(
    const KSDisableActiveInterfaceOrientationChangeAssertion* assertion) {
    KS_ASSERT_MAIN_THREAD();
    // The list holds plain pointers and owns nothing, so an assertion has to be removed before it
    // is destroyed; a blocked change calls each one for its description. Each is listed once, so a
    // single removal is enough even after it was added twice.
    if (assertion && std::find(_disableActiveOrientationChangeAssertions.begin(),
                               _disableActiveOrientationChangeAssertions.end(),
                               assertion) == _disableActiveOrientationChangeAssertions.end()) {
        _disableActiveOrientationChangeAssertions.push_back(assertion);
    }
}

void KSShellOrientation::removeDisableActiveInterfaceOrientationChangeAssertion(
    const KSDisableActiveInterfaceOrientationChangeAssertion* assertion) {
    KS_ASSERT_MAIN_THREAD();
    // Removal only lifts the block. An orientation refused in the meantime wasn't kept, so it has
    // to be noted again to take effect.
    std::erase(_disableActiveOrientationChangeAssertions, assertion);
}

// The order matters: the tests, then the "will" notices while the old orientation is still stored,
// then the exchange, the displays and other parts of the shell, and last the "did" notices with
// the new one stored. Moving the exchange would change what an observer reads during its notice.
// The force argument skips the test for an equal orientation, but not the assertions.
void KSShellOrientation::noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysForceLogMessage(
    TKInterfaceOrientation orientation, double duration, bool updateMirroredDisplays, bool force,
    const std::string& logMessage) {
    KS_ASSERT_MAIN_THREAD();
    // Any held assertion stops the whole change, even a forced one, and mirrored displays aren't
    // updated either. The descriptions are gathered so that the log shows who holds the block.
    if (!_disableActiveOrientationChangeAssertions.empty()) {
        Value::Array held;
        for (const auto* assertion : _disableActiveOrientationChangeAssertions) {
            held.emplace_back(assertion->description());
        }
        if (orientation == _activeInterfaceOrientation) {
            RWLogOrientationGlobal().debug(
                "Attempt to change active interface orientation which was already %d "
                "(message: '%@'), but changes temporarily disabled due to assertions "
                "held: %@",
                static_cast<int>(orientation), logMessage, Value(held));
        } else {
            RWLogOrientationGlobal().log(
                "Attempt to change active interface orientation from %d to %d (message: "
                "'%{public}@'), but changes temporarily disabled due to assertions held: "
                "%{public}@",
                static_cast<int>(_activeInterfaceOrientation), static_cast<int>(orientation), logMessage,
                Value(held));
        }
        return;
    }
    if (!force && orientation == _activeInterfaceOrientation) {
        RWLogOrientationGlobal().debug("Active interface orientation not changing to %d because we don't "
                                       "need to (message: '%{public}@').",
                                       static_cast<int>(orientation), logMessage);
        // A caller that asked for mirrored displays gets them set again even though the interface
        // doesn't turn. No observer hears of it.
        if (updateMirroredDisplays) {
            updateMirroredDisplayOrientationWithLogMessage("active interface orientation changed");
        }
        return;
    }
    RWLogOrientationGlobal().log(
        "Active interface orientation changing from %d to %d  (message: '%{public}@').",
        static_cast<int>(_activeInterfaceOrientation), static_cast<int>(orientation), logMessage);
    _activeOrientationObservers.notify(
        &KSUIActiveOrientationObserver::activeInterfaceOrientationWillChangeToOrientation, orientation);
    const auto toolkit = TKApplicationOrientationNotes::sharedInstance();
    toolkit->noteActiveInterfaceOrientationWillChangeToOrientation(orientation);
    // Applications showing sheets turn their status bars with the shell.
    if (const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists()) {
        sheets->sendStatusBarOrientationWillChangeToSheetsDuration(orientation, duration);
    }
    // The new value is stored and the old one kept for the "did" notices. The mirrored display
    // update below reads the stored value, so calling it before this line would send the old
    // orientation.
    const TKInterfaceOrientation oldOrientation = std::exchange(_activeInterfaceOrientation, orientation);
    if (KSShellServices::current().base().localDefaults()->rotationDefaults()->isVideoRotationEnabled()) {
        configureAccessoryPowerModeForOrientation(orientation);
    }
    RWSDisplayServicesUpdateTetheredDisplayOrientationIfNecessary(orientation);
    if (const auto hud = KSShellServices::current().backlight().hudControllerIfExists()) {
        hud->reorientHUDIfNeeded(true);
    }
    if (updateMirroredDisplays) {
        updateMirroredDisplayOrientationWithLogMessage("active interface orientation changed");
    }
    KSSetDeviceInterfaceOrientation(orientation);
    // A real turn counts as activity: it restarts the idle timer and undims the screen. A forced
    // change doesn't, and neither does one made before the system has finished booting.
    if (!force && KSWorkspaceIsSystemBootComplete()) {
        KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
            KSBacklightChangeSourceProgrammatic);
    }
    // Reachability mode is told to end before the "did" notices go out, so observers are called
    // after that request.
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
        reachability->deactivateReachabilityModeForObserver(nullptr);
    }
    // With force the old and new orientations can be equal, so an observer has to cope with a
    // change from 1 to 1.
    _activeOrientationObservers.notify(
        &KSUIActiveOrientationObserver::
            activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation,
        orientation, duration, oldOrientation);
    toolkit->noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        orientation, duration, oldOrientation);
}

void KSShellOrientation::setWantsOrientationEventsLogMessage(bool wants, const std::string& logMessage) {
    if (wants == _wantsOrientationEvents) {
        return;
    }
    // This only records the wish. It takes effect when the detection settings are next updated,
    // and then only if no sheet, alert or application scene has been chosen first.
    _wantsOrientationEvents = wants;
    RWLogOrientationClient().log("Wants orientation events is now %@, (message: %{public}@)",
                                 wants ? "YES" : "NO", logMessage);
}

// Candidates are tried in order: the application of the top sheet, the active alert or the
// application it hosts, the foreground application scenes, and last the shell itself. The choice
// is sent on only if it differs from the one recorded last time, so the method can be called
// freely after any change that might matter.
void KSShellOrientation::updateOrientationDetectionSettings() {
    KS_ASSERT_MAIN_THREAD();
    std::optional<std::string> client;
    std::string explanation;
    bool wanted = false;
    const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists();
    const auto topSheetApplication =
        sheets && sheets->isShowingSheets() ? sheets->applicationForTopSheet() : nullptr;
    const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    if (topSheetApplication) {
        client = topSheetApplication->bundleIdentifier();
    } else if (alert) {
        const auto* hosting = dynamic_cast<const KSApplicationHosting*>(alert.get());
        const auto hosted = hosting ? hosting->hostedApp() : nullptr;
        const auto hostedScene = hosted ? hosted->scenes().mainScene() : nullptr;
        // The hosted application is chosen only if its main scene is valid and its settings enable
        // the events; the scene's client settings aren't consulted. Otherwise the shell's own
        // identifier is used and the alert says whether it wants events.
        if (hostedScene && hostedScene->isValid() && hostedScene->settings() &&
            hostedScene->settings()->deviceOrientationEventsEnabled()) {
            client = hosted->bundleIdentifier();
            wanted = true;
            explanation = " (alert-hosted app)";
        } else {
            client = std::string(Kestrine::kSensorClientIdentifier);
            wanted = alert->orientationChangedEventsEnabled();
            explanation = " (alert)";
        }
    } else {
        const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
        const auto scenes = sceneManager ? sceneManager->externalForegroundApplicationScenes() : nullptr;
        if (scenes) {
            // The loop doesn't stop at the first match, so the last scene that qualifies decides
            // both values. If the first wants events and the second qualifies but doesn't, wanted
            // ends as false.
            for (const auto& scene : *scenes) {
                if (scene->isValid() && scene->settings() &&
                    scene->settings()->deviceOrientationEventsEnabled() && scene->clientProcess()) {
                    client = scene->clientProcess()->bundleIdentifier();
                    wanted =
                        scene->clientSettings() && scene->clientSettings()->deviceOrientationEventsEnabled();
                    explanation = " (app)";
                }
            }
        }
        // The fallback is for the case where no scene qualified. A scene that qualified without
        // wanting events has set the client, so the shell's own wish isn't consulted then.
        if (!client) {
            client = std::string(Kestrine::kSensorClientIdentifier);
            wanted = _wantsOrientationEvents;
            explanation = " (fallback)";
        }
    }
    // Every unwanted outcome is reduced to no client and false. Going from an alert that wants no
    // events to a fallback that wants none therefore compares as equal below, and the service
    // isn't called again.
    if (!wanted) {
        client.reset();
        explanation.clear();
    }
    const std::string described = client ? *client + explanation : "nil";
    if (client == _orientationEventsClient && wanted == _orientationEventsEnabled) {
        RWLogOrientationClient().debug("The top thing is STILL %{public}@ and he wants orientation events: "
                                       "%{public}@ _wantsOrientationEvents: "
                                       "%{public}@",
                                       described, wanted ? "YES" : "NO",
                                       _wantsOrientationEvents ? "YES" : "NO");
        return;
    }
    RWLogOrientationClient().info("The top thing is %{public}@ and he wants orientation events: %{public}@ "
                                  "_wantsOrientationEvents: %{public}@",
                                  described, wanted ? "YES" : "NO", _wantsOrientationEvents ? "YES" : "NO");
    // The service is called before the client is moved into the field, because the local value
    // can't be relied on after the move. The two fields record what was sent, for the comparison
    // next time.
    RWSHIDServicesSetOrientationEventsClient(client, wanted);
    _orientationEventsClient = std::move(client);
    _orientationEventsEnabled = wanted;
}

void KSShellOrientation::updateMirroredDisplayOrientationWithLogMessage(const std::string& logMessage) {
    // The stored orientation is sent, not the result of activeInterfaceOrientation(), so transient
    // overrides and alerts don't turn mirrored displays through this call.
    RWSDisplayServicesSetMirroredDisplayOrientation(_activeInterfaceOrientation);
    RWLogOrientationDevice().debug("Updated mirrored display orientation to %d (message: '%{public}@')",
                                   static_cast<int>(_activeInterfaceOrientation), logMessage);
}

void KSShellOrientation::rotateViewToOrientation(const std::shared_ptr<TKView>& view,
                                                 TKInterfaceOrientation orientation) {
    KS_PARAMETER_ASSERT(view);
    const Rect screenBounds = TKScreen::mainScreen()->bounds();
    view->setTransform(TKInterfaceOrientationTransform(orientation));
    // The centre is the middle of the screen in every orientation, so the rotated view stays
    // centred on it.
    view->setCenter({screenBounds.midX(), screenBounds.midY()});
    Rect bounds = view->bounds();
    // The size is given in the view's own coordinates, before the transform. On a screen of 400 by
    // 800, landscape calls for bounds of 800 by 400, which cover the screen once turned by a
    // quarter. The bounds' origin is kept, so a scrolled view keeps its offset.
    bounds.size = TKSizeForInterfaceOrientation(screenBounds.size, orientation);
    view->setBounds(bounds);
}
