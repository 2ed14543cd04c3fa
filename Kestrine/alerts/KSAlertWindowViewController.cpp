/*
 * Keeps two records of a window's alerts in step: the view controller hierarchy, which holds their
 * views, and _childAlerts, which lists the alerts in the order they joined. addAlertController
 * either lays an alert over the active one or swaps it in; both paths go through _addChild and end
 * by moving _activeAlert. Automatic appearance forwarding is off, so each path, like removal,
 * brackets its view changes with begin and end appearance calls. Rotation questions go to the
 * active alert, then to the weakly held delegate, then to a fixed answer.
 */
#include "alerts/KSAlertWindowViewController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSAlertWindow.h"
#include "alerts/KSAlertWindowViewControllerDelegate.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"

#include <algorithm>

KSAlertWindowViewController::KSAlertWindowViewController(std::shared_ptr<TKScreen> screen)
    : _screen(std::move(screen)) {
    // Checked at construction because loadView dereferences the screen without a test of its own.
    KS_ASSERT(_screen != nullptr, "screen must be valid");
}

void KSAlertWindowViewController::loadView() {
    _contentView = std::make_shared<TKView>(_screen->bounds());
    _contentView->setBackgroundColor(TKColor::clearColor());
    _contentView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    setView(_contentView);
}

bool KSAlertWindowViewController::_isChildAlert(const std::shared_ptr<KSAlert>& alert) const {
    return std::ranges::find(_childAlerts, alert) != _childAlerts.end();
}

void KSAlertWindowViewController::_addChild(const std::shared_ptr<KSAlert>& alert) {
    // An alert that already has this parent went through the containment calls before, so they are
    // not repeated for it.
    if (alert->parentViewController().get() == this) {
        return;
    }
    const auto content = view();
    // Containment has a fixed order: addChildViewController before the view goes in,
    // didMoveToParentViewController after it. Removal mirrors this, with
    // willMoveToParentViewController(nullptr) first and removeFromParentViewController last.
    addChildViewController(alert);
    const auto alertView = alert->view();
    alertView->setFrame(content->bounds());
    content->addSubview(alertView);
    alert->didMoveToParentViewController(sharedFromThis<TKViewController>());
}

void KSAlertWindowViewController::addAlertController(const std::shared_ptr<KSAlert>& alert) {
    if (!alert || alert == _activeAlert) {
        return;
    }
    // The target screen is set before view(), which loads the view on first use, so that the
    // screen is known by the time the view is built.
    alert->_setTargetScreen(_screen);
    static_cast<void>(alert->view());
    // A copy of the pointer, not a reference: it keeps the outgoing alert alive through the
    // callbacks below, even once it has left _childAlerts.
    const auto previous = _activeAlert;
    // With A active and B added, _childAlerts goes from [A] to [A, B] if A allows stacking B, and
    // to [B] if it does not. With nothing active the first branch runs without the stacking
    // callbacks.
    if (!previous || previous->allowsStackingOfAlert(alert)) {
        if (previous) {
            previous->willStackWithAlert(alert);
        }
        alert->beginAppearanceTransitionAnimated(true, false);
        _addChild(alert);
        // The end of the transition is passed as a block so that an override can hold it back, for
        // instance until an animation is over. The block captures both alerts by value and keeps
        // them alive until it has run.
        performEndAppearanceToControllerWithTransitionBlock(alert, [previous, alert] {
            if (previous) {
                previous->didStackWithAlert(alert);
            }
            alert->endAppearanceTransition();
        });
        if (!_isChildAlert(alert)) {
            _childAlerts.push_back(alert);
        }
    } else {
        // Both transitions open before the hierarchy changes and close after it, so that neither
        // alert is told it has appeared or disappeared while the swap is half done.
        previous->beginAppearanceTransitionAnimated(false, false);
        alert->beginAppearanceTransitionAnimated(true, false);
        previous->willMoveToParentViewController(nullptr);
        // viewIfLoaded avoids loading a view merely to take it out.
        if (const auto previousView = previous->viewIfLoaded()) {
            previousView->removeFromSuperview();
        }
        previous->removeFromParentViewController();
        _addChild(alert);
        previous->endAppearanceTransition();
        alert->endAppearanceTransition();
        std::erase(_childAlerts, previous);
        if (!_isChildAlert(alert)) {
            _childAlerts.push_back(alert);
        }
    }
    // Moved last: during the callbacks above, activeAlert() still answers the previous alert.
    _activeAlert = alert;
}

void KSAlertWindowViewController::performEndAppearanceToControllerWithTransitionBlock(
    const std::shared_ptr<KSAlert>& /*controller*/, const TransitionBlock& block) {
    block();
}

void KSAlertWindowViewController::removeAlertController(const std::shared_ptr<KSAlert>& alert) {
    if (!alert) {
        return;
    }
    alert->beginAppearanceTransitionAnimated(false, false);
    alert->willMoveToParentViewController(nullptr);
    if (const auto alertView = alert->viewIfLoaded()) {
        alertView->removeFromSuperview();
    }
    alert->removeFromParentViewController();
    alert->endAppearanceTransition();
    std::erase(_childAlerts, alert);
    // Removing a stacked alert leaves the active one as it is. Removing the active one leaves none
    // active, even with others still stacked, until addAlertController or setActiveAlert names the
    // next.
    if (alert == _activeAlert) {
        _activeAlert = nullptr;
    }
}

void KSAlertWindowViewController::addViewToBeObscuredByAlert(const std::shared_ptr<TKView>& obscured,
                                                             const std::shared_ptr<KSAlert>& alert) {
    const auto content = view();
    const auto alertView = alert ? alert->viewIfLoaded() : nullptr;
    // Inserting below needs a sibling, so the alert's view must sit directly in the content view;
    // being loaded is not enough.
    if (alertView && _isChildAlert(alert) && alertView->superview() == content) {
        content->insertSubviewBelowSubview(obscured, alertView);
    } else {
        content->addSubview(obscured);
    }
}

std::size_t KSAlertWindowViewController::stackedAlertCount() const {
    const std::size_t children = childViewControllers().size();
    // With three children and an active alert this gives 2; with no active alert it gives 3. The
    // test for children keeps the unsigned subtraction from wrapping when setActiveAlert named an
    // alert but no child was added.
    return _activeAlert && children > 0 ? children - 1 : children;
}

std::vector<std::shared_ptr<KSAlert>>
KSAlertWindowViewController::stackedAlertsIncludingActiveAlert(bool includeActive) const {
    std::vector<std::shared_ptr<KSAlert>> alerts = _childAlerts;
    if (!includeActive && _activeAlert) {
        // Erases from the local copy, so _childAlerts keeps the active alert.
        std::erase(alerts, _activeAlert);
    }
    return alerts;
}

std::shared_ptr<TKView>
KSAlertWindowViewController::stackedViewForAlert(const std::shared_ptr<KSAlert>& alert) const {
    if (!alert || alert == _activeAlert || alert->parentViewController().get() != this) {
        return nullptr;
    }
    return alert->display();
}

bool KSAlertWindowViewController::alertWindowCanAnimateInAlert(
    const KSAlertWindow& /*window*/, const std::shared_ptr<KSAlert>& /*alert*/) const {
    return true;
}

void KSAlertWindowViewController::noteAlertWindowDidDisplayAlert(const std::shared_ptr<KSAlertWindow>& window,
                                                                 const std::shared_ptr<KSAlert>& /*alert*/) {
    window->makeKeyAndVisible();
}

bool KSAlertWindowViewController::shouldAutorotate() const {
    if (_activeAlert) {
        return _activeAlert->shouldAutorotate();
    }
    // The weak delegate locks to null once its owner is gone, and the answer is then false.
    const auto delegate = alertWindowViewControllerDelegate();
    return delegate && delegate->defaultShouldAutorotateForAlertWindowViewController(*this);
}

TKInterfaceOrientation KSAlertWindowViewController::preferredInterfaceOrientationForPresentation() const {
    if (_activeAlert) {
        return _activeAlert->preferredInterfaceOrientationForPresentation();
    }
    const auto delegate = alertWindowViewControllerDelegate();
    return delegate ? delegate->defaultInterfaceOrientationForPresentationOfAlertWindowViewController(*this)
                    : TKInterfaceOrientation::Unknown;
}

TKInterfaceOrientationMask KSAlertWindowViewController::supportedInterfaceOrientations() const {
    if (_activeAlert) {
        return _activeAlert->supportedInterfaceOrientations();
    }
    const auto delegate = alertWindowViewControllerDelegate();
    return delegate ? delegate->defaultSupportedInterfaceOrientationsForAlertWindowViewController(*this)
                    : TKInterfaceOrientationMaskPortrait;
}

void KSAlertWindowViewController::windowWillAnimateFromContentFrameToContentFrame(const Rect& from,
                                                                                  const Rect& to) {
    for (const auto& alert : _childAlerts) {
        if (const auto display = alert->display()) {
            display->alertWindowViewControllerResizedFromContentFrameToContentFrame(from, to);
        }
    }
}
