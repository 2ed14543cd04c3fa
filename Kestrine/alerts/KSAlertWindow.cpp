/*
 * Puts alerts into a screen's alert window and takes them out again. displayAlert finds or makes
 * an alert's view, records it in _alertToDisplayMap and hands the alert to the root view
 * controller; deactivateAlert undoes both. The controller owns the stacking order, so stack
 * queries are forwarded to it, while its questions about default rotation come back through the
 * window to the window's delegate. Orientation changes turn the content view and let the
 * controller resize its alerts.
 */
#include "alerts/KSAlertWindow.h"

#include "alerts/KSAlertWorkspaceHosts.h"
#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSAlertWindowDelegate.h"
#include "alerts/KSAlertWindowViewController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "workspace/KSInterfaceOrientationHost.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSceneWindowClient.h"
#include "welkin/WKSystemApp.h"

std::shared_ptr<KSAlertWindow> KSAlertWindow::withScreenRootViewControllerDebugNameScene(
    std::shared_ptr<TKScreen> screen, std::shared_ptr<KSAlertWindowViewController> rootViewController,
    std::string debugName, std::shared_ptr<WKScene> scene) {
    KS_ASSERT(screen != nullptr, "must provide a valid screen object");
    KS_ASSERT(rootViewController != nullptr, "must provide a valid rootViewController object");
    // The controller is copied here and moved only in the next statement, since the finishing step
    // needs it too.
    auto window = _withScreenLayoutStrategyDebugNameRootViewControllerScene(
        std::move(screen), nullptr, std::move(debugName), rootViewController, std::move(scene));
    window->_finishMakingWithRootViewController(std::move(rootViewController));
    return window;
}

void KSAlertWindow::_finishMakingWithRootViewController(
    std::shared_ptr<KSAlertWindowViewController> rootViewController) {
    // This needs a shared pointer that already owns the window, so these steps run after
    // construction and can't be part of a constructor.
    const auto self = sharedFromThis<KSAlertWindow>();
    _alertWindowController = std::move(rootViewController);
    _alertWindowController->setAlertWindowViewControllerDelegate(self);
    setWindowLevel(kWindowLevel);
    if (scene()) {
        _sceneClient = WKSceneWindowClient::clientWithWindowScene(self, scene());
    }
}

KSAlertWindow::~KSAlertWindow() {
    // Both members are still null if the window goes away before its making was finished. The
    // controller is shared and may outlive the window, so its delegate is cleared.
    if (_alertWindowController) {
        _alertWindowController->setAlertWindowViewControllerDelegate(nullptr);
    }
    if (_sceneClient) {
        _sceneClient->invalidate();
    }
}

void KSAlertWindow::setHidden(bool hidden) {
    KSWindowSubclass::setHidden(hidden);
    // The base class has changed the visibility by now, so the scene client finds the new state
    // when it is told.
    if (_sceneClient) {
        _sceneClient->windowDidChangeVisibility();
    }
    if (const auto& host = KSShellServices::current().base().windowHost()) {
        if (hidden) {
            host->removeActiveOrientationObserver(this);
        } else {
            host->addActiveOrientationObserver(sharedFromThis<KSAlertWindow>());
        }
    }
}

void KSAlertWindow::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation) {
    // The shell's interface orientation is the main screen's.
    const std::shared_ptr<KSAlert> alert = _alertWindowController->activeAlert();
    if (alert && screen() == TKScreen::mainScreen() && _alertWindowController->shouldAutorotate()) {
        // Only whether the duration is above zero is passed on. The length of an animated turn
        // comes from the application's window rotation duration.
        noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(orientation, duration > 0, alert);
    }
}

// The view is looked for in order: the one already stacked for the alert, the alert's own display,
// then a newly made one. An alert that yields none is still reported to the controller as
// displayed, but gets no map entry and is not stacked.
void KSAlertWindow::displayAlert(const std::shared_ptr<KSAlert>& alert) {
    const auto& controller = _alertWindowController;
    std::shared_ptr<TKView> shown = controller->stackedViewForAlert(alert);
    if (!shown) {
        const Rect bounds = controller->view()->bounds();
        auto display = alert->display();
        // Only the height decides. With bounds of 390 by 844, a view of 390 by 800 takes the full
        // bounds, while one of 300 by 844 keeps its frame.
        if (display && display->frame().size.height != bounds.size.height) {
            display->setFrame(bounds);
        }
        if (!display) {
            alert->setDisplay(alert->alertDisplayViewWithSize(bounds.size));
            display = alert->display();
        }
        if (!display) {
            controller->noteAlertWindowDidDisplayAlert(sharedFromThis<KSAlertWindow>(), alert);
            return;
        }
        shown = display;
    }
    _alertToDisplayMap[alert] = shown;

    const bool animateIn = !alert->boolForActivationSetting(kKSAppActivationSettingNoAnimate) &&
                           controller->alertWindowCanAnimateInAlert(*this, alert);
    // The flag is set before the controller adds the alert, so the view already knows whether to
    // animate when it goes in. A plain TKView gets neither this flag nor the layout call below.
    if (const auto display = std::dynamic_pointer_cast<KSAlertView>(shown)) {
        display->setShouldAnimateIn(animateIn);
    }
    controller->addAlertController(alert);
    setUserInteractionEnabled(true);

    const TKInterfaceOrientation orientation = interfaceOrientation();
    const bool landscape = orientation == TKInterfaceOrientation::LandscapeRight ||
                           orientation == TKInterfaceOrientation::LandscapeLeft;
    Rect frame = shown->frame();
    // A view still in portrait shape is turned on its side: 390 by 844 becomes 844 by 390, with
    // its origin kept. One already wider than tall is left alone. This comes before the layout
    // call, which then works with the final frame.
    if (landscape && frame.size.width < frame.size.height) {
        std::swap(frame.size.width, frame.size.height);
        shown->setFrame(frame);
    }
    if (const auto display = std::dynamic_pointer_cast<KSAlertView>(shown)) {
        display->layoutForInterfaceOrientation(orientation);
    }
    controller->noteAlertWindowDidDisplayAlert(sharedFromThis<KSAlertWindow>(), alert);
}

void KSAlertWindow::noteInterfaceOrientationChangingToAnimatedWithActivatingAlert(
    TKInterfaceOrientation orientation, bool animated, const std::shared_ptr<KSAlert>& alert) {
    // The orientation is the shell's, the main screen's: another screen's
    // alert window (the car's) keeps its own.
    if (screen() != TKScreen::mainScreen()) {
        return;
    }
    // A null alert stops here as well, as there is no mask to test the orientation against.
    if (!alert || !TKInterfaceOrientationMaskContainsInterfaceOrientation(alert->supportedInterfaceOrientations(),
                                                                         orientation)) {
        return;
    }
    const std::shared_ptr<WKSystemApp> application = WKSystemApp::sharedApplication();
    _setRotatableViewOrientationDurationForce(
        orientation, animated && application ? application->windowRotationDuration() : 0, false);
    // The window keeps the screen's frame; the content turns inside it and
    // takes the turned size, so the alerts lay out for the new orientation.
    const auto& host = KSAlertOrientationHost();
    // Without a host or a loaded content view, the turn ends with the window's own rotation above.
    if (!host || !_alertWindowController->isViewLoaded()) {
        return;
    }
    const std::shared_ptr<TKView> content = _alertWindowController->view();
    // Read before the turn, which may change it. Going from 390 by 844 to 844 by 390 tells the
    // controller of the new size; a half turn keeps the size and only runs the pending layout.
    const Size before = content->bounds().size;
    host->rotateViewToOrientation(content, orientation);
    if (content->bounds().size != before) {
        // No animation runs alongside: each alert settles in its new size at once.
        _alertWindowController->viewWillTransitionToSizeWithTransitionCoordinator(content->bounds().size, nullptr);
    }
    content->layoutIfNeeded();
}

// An alert that was shown without a view never entered the map, so it gives false, as does a
// second call for the same alert.
bool KSAlertWindow::deactivateAlert(const std::shared_ptr<KSAlert>& alert) {
    if (!_alertToDisplayMap.contains(alert)) {
        return false;
    }
    // Staying in the window takes both the event-only setting and the alert's consent. An alert
    // that does not allow such a suspension is taken out in full.
    if (alert->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly) &&
        alert->allowsEventOnlySuspension()) {
        return false;
    }
    _alertWindowController->removeAlertController(alert);
    _alertToDisplayMap.erase(alert);
    return true;
}

void KSAlertWindow::addViewToBeObscuredByAlert(const std::shared_ptr<TKView>& view,
                                               const std::shared_ptr<KSAlert>& alert) {
    _alertWindowController->addViewToBeObscuredByAlert(view, alert);
}

bool KSAlertWindow::hasActiveAlertsOrDisplays() const {
    // Either record is enough: an alert in the controller's stack counts even when it has no entry
    // in the map.
    return !_alertToDisplayMap.empty() || _alertWindowController->stackedAlertCount() > 0;
}

std::size_t KSAlertWindow::stackedDisplayCount() const {
    return _alertWindowController->stackedAlertCount();
}

std::vector<std::shared_ptr<KSAlert>>
KSAlertWindow::stackedAlertsIncludingActiveAlert(bool includeActive) const {
    return _alertWindowController->stackedAlertsIncludingActiveAlert(includeActive);
}

bool KSAlertWindow::defaultShouldAutorotateForAlertWindowViewController(
    const KSAlertWindowViewController&) const {
    // The delegate is held weakly. The lock keeps it alive for the call, and a delegate that has
    // died gives the same answer as none being set.
    const auto delegate = alertWindowDelegate();
    return delegate && delegate->defaultShouldAutorotateForAlertWindow(*this);
}

TKInterfaceOrientation KSAlertWindow::defaultInterfaceOrientationForPresentationOfAlertWindowViewController(
    const KSAlertWindowViewController&) const {
    const auto delegate = alertWindowDelegate();
    return delegate ? delegate->defaultInterfaceOrientationForPresentationOfAlertWindow(*this)
                    : TKInterfaceOrientation::Unknown;
}

TKInterfaceOrientationMask KSAlertWindow::defaultSupportedInterfaceOrientationsForAlertWindowViewController(
    const KSAlertWindowViewController&) const {
    const auto delegate = alertWindowDelegate();
    return delegate ? delegate->defaultSupportedInterfaceOrientationsForAlertWindow(*this)
                    : TKInterfaceOrientationMaskPortrait;
}
