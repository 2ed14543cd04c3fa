// The reachability half of the pull-down sheet: its content slides down
// within reach of the thumb, and a tap above it brings it back.
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "notifications/KSNotificationSeparatorView.h"

#include "hardware/KSReachabilityManager.h"
#include "hardware/KSReachabilityWorkspaceEvent.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"

#include "analytics/AnalyticsCounters.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKTapGestureRecognizer.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <cmath>

namespace {

// The settings are looked up afresh on each call, so a slide uses whatever values are current when
// it starts.
std::shared_ptr<KSReachabilitySettings> reachabilitySettings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->reachabilitySettings();
}

void setOrigin(TKView& view, const Point& origin) {
    view.setFrame({origin, view.frame().size});
}

} // namespace

// Where reachability is not supported this returns before creating the recognizer, which is why
// the code that attaches and detaches it tests the pointer first. Because it uses
// shared_from_this, it must run once a shared_ptr owns the controller, so not from the
// constructor.
void KSNotificationCenterViewController::_makeTapToCancelReachabilityGestureRecognizer() {
    if (!KSReachabilityManager::reachabilitySupported()) {
        return;
    }
    const std::weak_ptr<KSNotificationCenterViewController> weakSelf =
        sharedFromThis<KSNotificationCenterViewController>();
    // The controller keeps the recognizer and the recognizer keeps the closure, so capturing a
    // strong pointer here would form a cycle and neither would be freed.
    _tapToCancelReachabilityGestureRecognizer =
        std::make_shared<TKTapGestureRecognizer>(shared_from_this(), [weakSelf](TKGestureRecognizer& tap) {
            if (tap.state() != TKGestureRecognizerState::Recognized) {
                return;
            }
            if (const auto self = weakSelf.lock()) {
                self->handleCancelReachabilityGesture();
            }
        });
    _tapToCancelReachabilityGestureRecognizer->setDelegate(
        std::static_pointer_cast<TKGestureRecognizerDelegate>(
            sharedFromThis<KSNotificationCenterViewController>()));
}

// Both mode handlers ask this first, so the sheet stays where it is while an icon firmpress is
// peeking or showing.
bool KSNotificationCenterViewController::_shouldRespondToReachability() {
    return !KSUIIconFirmpressController::_isPeekingOrShowing();
}

void KSNotificationCenterViewController::handleReachabilityModeActivated() {
    if (_shouldRespondToReachability()) {
        _performReachabilityTransactionForActivateImmediately(true, true);
    }
}

void KSNotificationCenterViewController::handleReachabilityModeDeactivated() {
    if (_shouldRespondToReachability()) {
        _performReachabilityTransactionForActivateImmediately(false, true);
    }
}

// The mode is read before the manager is told to deactivate, so a tap counts as a dismissal only
// if the mode was still active. The slide back is then started from here directly.
void KSNotificationCenterViewController::handleCancelReachabilityGesture() {
    const auto manager = KSShellServices::current().hardware().reachabilityManager();
    if (manager->reachabilityModeActive()) {
        AnalyticsAddValueForScalarKey(kDismissesByTouchMetricKey, 1);
    }
    manager->deactivateReachabilityModeForObserver(this);
    handleReachabilityModeDeactivated();
}

bool KSNotificationCenterViewController::gestureRecognizerShouldBegin(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!recognizer || recognizer != _tapToCancelReachabilityGestureRecognizer) {
        return true;
    }
    // The location is in the content's own coordinates, where 0 is its top edge. With the content
    // lowered to 300, a touch at 250 reads as -50 and may begin, while one at 320 reads as 20 and
    // is left to the content. Other recognizers are let through above.
    return recognizer->locationInView(_contentView).y <= 0;
}

// Wraps the move in a workspace event. The event hands over a relinquish callback, and each path
// must pass it on so that it runs when the slide ends, or at once if there is nothing to move.
void KSNotificationCenterViewController::_performReachabilityTransactionForActivateImmediately(
    bool activate, bool immediately) {
    const std::weak_ptr<KSNotificationCenterViewController> weakSelf =
        sharedFromThis<KSNotificationCenterViewController>();
    KSPerformReachabilityWorkspaceEvent<KSNotificationCenterViewController>(
        kReachabilityEventName, weakSelf, immediately,
        [weakSelf, activate](const std::shared_ptr<KSNotificationCenterViewController>& self,
                             std::function<void()> relinquish) {
            if (activate) {
                self->_animateForReachabilityActivatedWithHandler(std::move(relinquish));
                return;
            }
            // A firmpress is dismissed before the sheet goes back up. The controller may be gone
            // by the time that finishes, so the closure holds it weakly and still relinquishes the
            // event without it.
            KSUIIconFirmpressController::_dismissAnimatedWithCompletionHandler(true, [weakSelf, relinquish] {
                if (const auto controller = weakSelf.lock()) {
                    controller->_animateForReachabilityDeactivatedWithHandler(relinquish);
                } else {
                    relinquish();
                }
            });
        });
}

void KSNotificationCenterViewController::_animateForReachabilityActivatedWithHandler(
    std::function<void()> handler) {
    // A second activation must stop here: the content is already lowered, and saving its position
    // again would overwrite the origin it has to return to. The handler still runs, so the event
    // is released.
    if (_showingForReachability || !isViewLoaded()) {
        handler();
        return;
    }
    AnalyticsAddValueForScalarKey(KSReachabilityShellActivationMetricKey(className()), 1);
    const Point contentOrigin = _contentView->frame().origin;
    // Both origins are saved before anything moves, as the slide back reads them.
    _preReachabilityOrigin = contentOrigin;
    _preReachabilitySeparatorOrigin = _bottomSeparator->frame().origin;
    _showingForReachability = true;
    if (_tapToCancelReachabilityGestureRecognizer) {
        _containerView->addGestureRecognizer(_tapToCancelReachabilityGestureRecognizer);
    }
    const auto window = _contentView->window();
    const double windowHeight = window ? window->bounds().size.height : view()->bounds().size.height;
    // With a window 800 high and a factor of 0.4 the content goes to y 320. If it started at 0, a
    // hairline at 760 inside it is moved to 440, and 440 + 320 puts it at 760 on screen again.
    const Point lowered{contentOrigin.x, windowHeight * reachabilitySettings()->yOffsetFactor()};
    // The target is measured in the window, but a frame is set in the superview's coordinates,
    // hence the conversion. Without a window the view's own height is used and the point is taken
    // as it is.
    _reachabilityOrigin = window ? _contentView->superview()->convertPointFromView(lowered, window) : lowered;
    // The hairline lives in the content: it moves up inside it by exactly
    // the content's move down, so it keeps its place on screen.
    _reachabilitySeparatorOrigin = {_preReachabilitySeparatorOrigin.x,
                                    _preReachabilitySeparatorOrigin.y -
                                        (_reachabilityOrigin.y - contentOrigin.y)};

    // The tab widens into a strip over the sheet's bottom, under the hairline.
    _preReachabilityGrabberHidden = _grabberBackgroundView->isHidden();
    _grabberBackgroundView->setHidden(false);
    if (_grabberTintView) {
        _grabberTintView->setHidden(false);
    }
    // This frame is kept for the slide back, so it must be read before the strip is laid out
    // below.
    _preReachabilityGrabberFrame = _grabberContentView->frame();
    const double separatorHeight = _bottomSeparator->height();
    const Rect content = _contentView->frame();
    const Rect tab = _preReachabilityGrabberFrame;
    // The top drops by the hairline's height plus 6 and the height shrinks by the same amount, so
    // the bottom edge stays put. A tab at y 770, 30 high, with a hairline of 1 becomes a strip at
    // 777, 23 high, still ending at 800.
    _grabberContentView->setFrame({{content.origin.x, tab.origin.y + separatorHeight + 6},
                                   {content.size.width, tab.size.height - separatorHeight - 6}});
    // Read after the resize, because the background, the tint and the chevron are laid out inside
    // the new strip.
    const Rect bounds = _grabberContentView->bounds();
    _grabberBackgroundView->setFrame(bounds);
    if (_grabberTintView) {
        _grabberTintView->setFrame(bounds);
    }
    const Size chevron = _grabberView->frame().size;
    // The chevron is centred, then raised by the hairline's height plus 2. In a strip of 400 by
    // 23, a chevron of 36 by 10 with a hairline of 1 lands at x 182 and y 7 - 3 = 4.
    _grabberView->setFrame({{std::round((bounds.size.width - chevron.width) / 2),
                             std::round((bounds.size.height - chevron.height) / 2) - (separatorHeight + 2)},
                            chevron});
    _grabberContentView->layer()->setAllowsGroupOpacity(false);
    _grabberContentView->setClipsToBounds(false);
    // Placed above the clipping view, the strip is drawn over the sheet; the end of the slide back
    // puts it below again.
    _containerView->insertSubviewAboveSubview(_grabberContentView, _contentClippingView);

    _slideForReachability(true, std::move(handler));
}

// Runs the slide in either direction. The text selection is told before the animation starts and
// again after it ends, and the caller's completion runs last, even if the controller has gone by
// then.
void KSNotificationCenterViewController::_slideForReachability(bool activating,
                                                               std::function<void()> completion) {
    _notificationCenterWithSearchViewController->notifyTextSelectionViewWillTranslateForReachability();
    const std::weak_ptr<KSNotificationCenterViewController> weakSelf =
        sharedFromThis<KSNotificationCenterViewController>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        reachabilitySettings()->animationFactory(),
        [this, activating] {
            const Point content = activating ? _reachabilityOrigin : _preReachabilityOrigin;
            _notificationCenterWithSearchViewController->setTextSelectionReachabilityOffsetActivating(
                content, activating);
            // Content and hairline move in the same animation block, so their opposite shifts
            // cancel out during the slide and not just at its end.
            setOrigin(*_contentView, content);
            setOrigin(*_bottomSeparator,
                      activating ? _reachabilitySeparatorOrigin : _preReachabilitySeparatorOrigin);
        },
        [weakSelf, completion = std::move(completion)](bool) {
            if (const auto self = weakSelf.lock()) {
                self->_notificationCenterWithSearchViewController
                    ->notifyTextSelectionViewDidTranslateForReachability();
            }
            completion();
        });
}

void KSNotificationCenterViewController::_animateForReachabilityDeactivatedWithHandler(
    std::function<void()> handler) {
    // A deactivation with nothing lowered, such as a repeated one, only runs the handler.
    if (!_showingForReachability) {
        handler();
        return;
    }
    const std::weak_ptr<KSNotificationCenterViewController> weakSelf =
        sharedFromThis<KSNotificationCenterViewController>();
    // The tab is restored in the completion, not before the slide, so the wide strip stays in
    // place until the content is back up.
    _slideForReachability(false, [weakSelf, handler = std::move(handler)] {
        const auto self = weakSelf.lock();
        if (!self) {
            handler();
            return;
        }
        // The flag stays true for the whole slide back, so an activation arriving meanwhile cannot
        // save a half-moved origin.
        self->_showingForReachability = false;
        if (const auto& tap = self->_tapToCancelReachabilityGestureRecognizer) {
            self->_containerView->removeGestureRecognizer(tap);
        }
        // The frame goes back first, since the bounds given to the background and tint are taken
        // from it.
        self->_grabberContentView->setFrame(self->_preReachabilityGrabberFrame);
        const Rect bounds = self->_grabberContentView->bounds();
        self->_grabberBackgroundView->setFrame(bounds);
        self->_grabberBackgroundView->setHidden(self->_preReachabilityGrabberHidden);
        if (const auto& tint = self->_grabberTintView) {
            tint->setFrame(bounds);
            tint->setHidden(self->_preReachabilityGrabberHidden);
        }
        self->_placeGrabberChevronInTab();
        self->_grabberContentView->layer()->setAllowsGroupOpacity(true);
        self->_grabberContentView->setClipsToBounds(true);
        self->_containerView->insertSubviewBelowSubview(self->_grabberContentView,
                                                        self->_contentClippingView);
        handler();
    });
}
