#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"
#include "applications/KSApplication.h"
#include "backlight/KSOrientationLockManager.h"
#include "backlight/KSTransientActiveInterfaceOrientationRequester.h"
#include "core/KSRestartManager.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/NotificationCenter.h"
#include "toolkit/TKApplicationOrientationNotes.h"
#include "toolkit/TKInterfaceOrientationNotifications.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarWindow.h"
#include "welkin/WKSDisplay.h"

#include "rearward/RWLogCategories.h"
#include "rearward/RWSDeviceOrientationEvent.h"
#include "rearward/RWSOrientationService.h"
#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

TKInterfaceOrientation Kestrine::interfaceOrientationForCurrentDeviceOrientation() const {
    const int rotationStyle = KSIconListView::homeScreenRotationStyle();
    const bool tablet = KSIconListView::isTabletClass();
    if ((rotationStyle == 1 || rotationStyle == 2) && !tablet &&
        KSShellServices::current().setupManager()->isInSetupMode())
        return TKInterfaceOrientation::Portrait;
    const auto lockManager = KSShellServices::current().orientationLockManager();
    if (lockManager->isUserLocked())
        return lockManager->userLockOrientation();
    const auto deviceOrientation = RWSOrientationService::sharedInstance()->nonFlatDeviceOrientation();
    TKInterfaceOrientation orientation = RWSDeviceOrientationIsNonFlat(deviceOrientation)
                                             ? static_cast<TKInterfaceOrientation>(deviceOrientation)
                                         : rotationStyle == 0 ? TKInterfaceOrientation::Portrait
                                                              : _activeInterfaceOrientation;
    if (orientation == TKInterfaceOrientation::PortraitUpsideDown && !tablet) {
        orientation = _activeInterfaceOrientation == TKInterfaceOrientation::PortraitUpsideDown
                          ? TKInterfaceOrientation::Portrait
                          : _activeInterfaceOrientation;
    }
    return orientation;
}

void Kestrine::_updateNativeOrientationWithOrientationUpdateMirroredDisplaysAnimatedLogMessage(
    TKInterfaceOrientation orientation, bool updateMirroredDisplays, bool animated, const std::string& logMessage) {
    noteInterfaceOrientationChangedDurationUpdateMirroredDisplaysLogMessage(orientation, 0, updateMirroredDisplays,
                                                                           logMessage);
    _postActiveInterfaceOrientationChangedNotificationAnimated(animated);
}

void Kestrine::_postActiveInterfaceOrientationChangedNotificationAnimated(bool animated) {
    NotificationCenter::defaultCenter()->post(std::string(TKApplicationActiveInterfaceOrientationDidChangeNotification),
                                              sharedFromThis<Kestrine>(),
                                              Value{{std::string(TKApplicationRotateAnimatedUserInfoKey),
                                                     Value(animated)}});
}

void Kestrine::_handleDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event) {
    KS_PARAMETER_ASSERT(event);
    if (restartManager() && restartManager()->startupTransition()) {
        RWLogOrientationDevice().log(
            "Pending device orientation change (to %d) because we're in the middle of a startup event.",
            static_cast<int>(event->orientation()));
        _pendingDeviceOrientationChangeEvent = event;
        return;
    }
    _enqueueDeviceOrientationChangedEvent(event, false);
}

void Kestrine::_deliverPendingDeviceOrientationChangeEvent() {
    if (auto event = std::exchange(_pendingDeviceOrientationChangeEvent, nullptr)) {
        _enqueueDeviceOrientationChangedEvent(event, true);
    }
}

void Kestrine::_enqueueDeviceOrientationChangedEvent(const std::shared_ptr<const RWSDeviceOrientationEvent>& event,
                                                     bool pendedDuringStartup) {
    const int orientation = static_cast<int>(event->orientation());
    const std::uint64_t sequence = ++_deviceOrientationEventSequence;
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
        std::string("Device Orientation Changed from ") +
            (pendedDuringStartup ? "pended change during startup transition" : "Rearwardd") + " to " +
            std::to_string(orientation),
        [weakSelf, orientation, sequence] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            const auto lock = KSShellServices::current().orientationLockManager();
            if (lock->isEffectivelyLocked() && static_cast<int>(lock->effectiveLockedOrientation()) != orientation) {
                RWLogOrientationDevice().log(
                    "Ignoring device orientation to: %d because we're device orientation locked to %d orientation.",
                    orientation, static_cast<int>(lock->effectiveLockedOrientation()));
                return;
            }
            if (sequence != self->_deviceOrientationEventSequence) {
                RWLogOrientationDevice().log(
                    "Vetoing device change because another orientation event came in later and hasn't run yet.");
                return;
            }
            RWLogOrientationDevice().log("Setting device orientation from rearwardd to: %d", orientation);
            self->_setDeviceOrientationAnimatedLogMessage(static_cast<TKInterfaceOrientation>(orientation), true,
                                                          "Device orientation changed");
            self->updateNativeOrientationWithLogMessage("Device orientation changed");
        }));
}

bool Kestrine::supportsPortraitUpsideDownOrientation() {
    return KSIconListView::isTabletClass();
}

int Kestrine::homeScreenRotationStyle() {
    return KSIconListView::homeScreenRotationStyle();
}

TKInterfaceOrientation Kestrine::_frontMostAppOrientation() const {
    const auto layout = std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
        KSSceneLayoutViewController::mainDisplayLayoutViewController());
    return layout ? layout->overrideInterfaceOrientationMechanics() : activeInterfaceOrientation();
}

TKInterfaceOrientation Kestrine::alertInterfaceOrientation() const {
    return KSWorkspaceMainDisplayHasForegroundApplications() ? _frontMostAppOrientation()
                                                             : activeInterfaceOrientation();
}

bool Kestrine::_statusBarOrientationFollowsWindow(const TKWindow& window) const {
    const auto ui = KSShellServices::current().uiControllerIfExists();
    return ui && ui->window().get() == &window;
}

void Kestrine::noteWindowDidRotateToOrientationDuration(const TKWindow& window, TKInterfaceOrientation orientation,
                                                        double duration) {
    if (!_statusBarOrientationFollowsWindow(window)) {
        return;
    }
    _setStatusBarOrientationAnimatedLogMessage(orientation, duration > 0, "home screen window rotated");
}

TKInterfaceOrientation Kestrine::statusBarOrientation() const {
    return TKStatusBar::applicationStatusBar().orientation();
}

void Kestrine::_setStatusBarOrientationAnimatedLogMessage(TKInterfaceOrientation orientation, bool animated,
                                                          const std::string& logMessage) {
    if (!TKInterfaceOrientationIsValid(orientation)) {
        RWLogOrientationGlobal().error("Refusing to turn the status bar to %d (message: '%{public}@')",
                                       static_cast<int>(orientation), logMessage);
        return;
    }
    const auto& window = statusBarWindow();
    window->setOrientationAnimationParameters(
        orientation, animated ? std::optional(TKStatusBarAnimationParameters::defaultParameters()) : std::nullopt);
    if (animated) {
        RWLogOrientationGlobal().log("Updated status bar orientation to %d (message: '%{public}@') with animation",
                                     static_cast<int>(orientation), logMessage);
    } else {
        RWLogOrientationGlobal().log("Updated status bar orientation to %d (message: '%{public}@')",
                                     static_cast<int>(orientation), logMessage);
    }
}

void Kestrine::_setDeviceOrientationAnimatedLogMessage(TKInterfaceOrientation orientation, bool animated,
                                                       const std::string& logMessage) {
    const char* withAnimation = animated ? "with" : "without";
    if (orientation == _deviceOrientation) {
        RWLogOrientationDevice().debug("Nudging device orientation but it's already %d (message: '%{public}@') %@ "
                                       "animation",
                                       static_cast<int>(orientation), logMessage, withAnimation);
        return;
    }
    RWLogOrientationDevice().log("Updated device orientation from %d to %d (message: '%{public}@') %@ animation",
                                 static_cast<int>(_deviceOrientation), static_cast<int>(orientation), logMessage,
                                 withAnimation);
    _deviceOrientation = orientation;
}

void Kestrine::setExpectsFaceContactInLandscape(bool expects, bool inLandscape) {
    bool& flag = inLandscape ? _expectsFaceContactInLandscape : _expectsFaceContact;
    if (flag != expects) {
        flag = expects;
    }
}

void Kestrine::noteAlertViewWillChangeInterfaceOrientationDuration(const std::shared_ptr<KSAlertView>& alertView,
                                                                   TKInterfaceOrientation orientation,
                                                                   double duration) {
    const auto alert = alertView ? alertView->alert() : nullptr;
    if (!alert || alert != KSWorkspaceActiveAlert()) {
        return;
    }
    _activeOrientationObservers.notify(&KSUIActiveOrientationObserver::activeInterfaceOrientationWillChangeToOrientation,
                                       orientation);
    _activeOrientationObservers.notify(
        &KSUIActiveOrientationObserver::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation,
        orientation, duration, _activeInterfaceOrientation);
    const auto toolkit = TKApplicationOrientationNotes::sharedInstance();
    toolkit->noteActiveInterfaceOrientationWillChangeToOrientation(orientation);
    toolkit->noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        orientation, duration, _activeInterfaceOrientation);
    RWLogOrientationGlobal().debug("Alert view is changing active interface orientation to %d",
                                   static_cast<int>(orientation));
}

void Kestrine::noteSceneLayoutDidUpdateOnDisplay(const std::shared_ptr<WKSDisplay>& display) {
    if (!_hasFinishedLaunching || !display || !display->isMainDisplay()) {
        return;
    }
    if (!KSWorkspaceActiveAlert()) {
        frontDisplayDidChange(KSWorkspaceForegroundPrimaryApplication());
    }
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto state = layout ? layout->layoutState() : nullptr;
    if (state && state->elementWithRole(KSLayoutRole::Primary)) {
        noteInterfaceOrientationChangedDurationLogMessage(state->interfaceOrientation(), 0,
                                                          "layout state updated changed & has a primary element");
    }
}

TKInterfaceOrientation Kestrine::activeInterfaceOrientation() const {
    if (!_activeInterfaceOrientationOverrideStack.empty()) {
        return _activeInterfaceOrientationOverrideStack.back()->orientation();
    }
    if (const TKInterfaceOrientation alert = KSWorkspaceActiveAlertInterfaceOrientation();
        alert != TKInterfaceOrientation::Unknown) {
        return alert;
    }
    return _activeInterfaceOrientation;
}

void Kestrine::pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                                const std::string& reason) {
    auto requester = std::make_shared<KSTransientActiveInterfaceOrientationRequester>(orientation, reason);
    popTransientActiveInterfaceOrientationForReason(reason);
    _activeInterfaceOrientationOverrideStack.push_back(std::move(requester));
}

void Kestrine::popTransientActiveInterfaceOrientationForReason(const std::string& reason) {
    std::erase_if(_activeInterfaceOrientationOverrideStack,
                  [&reason](const auto& requester) { return requester->reason() == reason; });
}
