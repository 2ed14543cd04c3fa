/*
 * Turns the scrolling of a hidden scroll view into a pull that shows or hides search. Offset
 * changes come in through scrollViewDidScroll, which tells the observers the progress; the end of
 * a movement leads to _updateForFinalContentOffset, which reports completion and settles
 * reachability and the video insets. revealAnimated and resetAnimated move the same offset from
 * code, so drags and calls share one state. _setUp must follow construction, since it connects the
 * scroll view's delegate calls.
 */
#include "search/KSSearchGesture.h"

#include "applications/KSApplication.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSShellServices.h"
#include "multitasking/KSPIPController.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineui/KSUINotificationNames.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kSnapThreshold = 0.5;

// The offset of a scroll view, never above fully shown.
double clampedOffset(const TKScrollView& scrollView) {
    return std::max(scrollView.contentOffset().y, 0.0);
}

// The home screen as the main workspace reaches it; none before the workspace is made.
std::shared_ptr<KSHomeScreenWorkspaceProvider> homeScreenOfTheWorkspace() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    return workspace ? workspace->providers().homeScreen : nullptr;
}

} // namespace

bool KSSearchScrollView::_panGestureRecognizerShouldBegin(TKPanGestureRecognizer& recognizer) {
    if (recognizer.translationInView(sharedFromThis<TKScrollView>()).y < 0) {
        return false;
    }
    return TKScrollView::_panGestureRecognizerShouldBegin(recognizer);
}

std::shared_ptr<KSSearchGesture> KSSearchGesture::create() {
    KS_ASSERT_MAIN_THREAD();
    auto gesture = std::make_shared<KSSearchGesture>();
    // Kept out of the constructor because _setUp takes shared pointers to the gesture, which need
    // the owner that make_shared has only just created.
    gesture->_setUp();
    return gesture;
}

std::shared_ptr<KSSearchGesture> KSSearchServices::searchGesture() {
    return _made(_searchGesture, &KSSearchGesture::create);
}

KSSearchGesture::KSSearchGesture() : _scrollView(std::make_shared<KSSearchScrollView>(Rect{})) {
    _scrollView->setBounces(false);
    _scrollView->setHidden(true);
    _scrollView->setContentOffset({0, kRestingOffset});
    _panGestureRecognizer = _scrollView->panGestureRecognizer();
    _panGestureRecognizer->_setHysteresis(kPanHysteresis);
}

void KSSearchGesture::_setUp() {
    _scrollView->setDelegate(sharedFromThis<KSSearchGesture>());
    const std::weak_ptr<KSSearchGesture> weakSelf = sharedFromThis<KSSearchGesture>();
    const auto center = NotificationCenter::defaultCenter();
    // Editing stops the pull; a folder opening or closing has it looked at again.
    for (const std::string_view name : {KSIconEditingStateChangedNotification, KSIconOpenFolderChangedNotification}) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->updateScrollingEnabled();
            }
        });
    }
    center->addObserver(weakSelf, std::string(KSDisplayDidLaunchNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) {
                                self->_displayLaunched(notification.object());
                            }
                        });
}

KSSearchGesture::~KSSearchGesture() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // scrollView() hands out shared ownership, so the scroll view can outlive the gesture and must
    // not keep it as its delegate.
    _scrollView->setDelegate(nullptr);
}

template <class Body> void KSSearchGesture::_withCallbacksSuppressed(Body&& body) {
    // Restoring the earlier value instead of false lets calls nest: setTargetView runs
    // updateForRotation inside its own block, and callbacks stay muted until the outer block ends.
    const bool wasSuppressed = _suppressObserverCallbacks;
    _suppressObserverCallbacks = true;
    body();
    _suppressObserverCallbacks = wasSuppressed;
}

void KSSearchGesture::setTargetView(const std::shared_ptr<TKView>& view) {
    if (view == _targetView) {
        return;
    }
    _withCallbacksSuppressed([&] {
        if (_targetView) {
            _targetView->removeGestureRecognizer(_panGestureRecognizer);
        }
        _targetView = view;
        const Point offset = _scrollView->contentOffset();
        _scrollView->removeFromSuperview();
        if (_targetView) {
            _targetView->addSubview(_scrollView);
        }
        _scrollView->setContentOffset(offset);
        updateForRotation();
        if (_targetView) {
            _targetView->addGestureRecognizer(_panGestureRecognizer);
        }
    });
}

void KSSearchGesture::updateForRotation() {
    _withCallbacksSuppressed([&] {
        const Point offset = _scrollView->contentOffset();
        if (const auto superview = _scrollView->superview()) {
            const Rect bounds = superview->bounds();
            _scrollView->setFrame(bounds);
            // The extra height gives the scroll view its range: with bounds 800 high the content
            // is 894, so the offset can run from 0 to 94.
            _scrollView->setContentSize({bounds.size.width, bounds.size.height + kRestingOffset});
        }
        _scrollView->setContentOffset(offset);
    });
}

bool KSSearchGesture::_isShowingSearch() const {
    // The offset alone decides except during a reset, when the answer is false even while the
    // offset is still 0.
    return !_dismissing &&
           std::fabs(_scrollView->contentOffset().y) < std::numeric_limits<float>::epsilon();
}

void KSSearchGesture::requireGestureRecognizerToFail(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    _panGestureRecognizer->requireGestureRecognizerToFail(recognizer);
}

void KSSearchGesture::setDisabledForReason(bool disabled, const std::string& reason) {
    // Reasons form a set, so giving the same one twice counts once and a single removal clears it;
    // with two different ones the pull stays off until both are gone.
    if (disabled) {
        _disabledReasons.insert(reason);
    } else {
        _disabledReasons.erase(reason);
    }
    updateScrollingEnabled();
}

void KSSearchGesture::updateScrollingEnabled() {
    // Worked out afresh from both causes each time, so the end of editing cannot turn the pull on
    // while a reason is still held. Without a home screen, editing counts as off.
    const auto home = homeScreenOfTheWorkspace();
    const bool editing = home && home->isEditingIcons();
    _scrollView->setScrollEnabled(_disabledReasons.empty() && !editing);
}

void KSSearchGesture::_displayLaunched(const std::shared_ptr<Object>& object) {
    const auto application = SafeCast<KSApplication>(object);
    if (!application || application->lifecycle().isActivating()) {
        resetAnimated(false);
    }
}

// --- Scrolling

void KSSearchGesture::scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) {
    if (scrollView->contentOffset().y < 0) {
        // If setting the offset calls back into this method, the inner call reports it and the
        // outer one stops at the comparison with _lastOffset below.
        scrollView->setContentOffset({0, 0});
    }
    const double offset = clampedOffset(*scrollView);
    if (SWFloatEqualToFloat(offset, _lastOffset)) {
        return;
    }
    // Falls as the offset rises: 94 gives 0, 47 gives 0.5 and 0 gives 1.
    const double progress = (kRestingOffset - offset) / kRestingOffset;
    if (!_suppressObserverCallbacks) {
        _observers.enumerate([&](KSSearchGestureObserver& observer) {
            observer.searchGestureChangedPercentComplete(*this, progress);
        });
    }
    // This and _lastOffset are updated even while callbacks are suppressed, so a muted move is not
    // reported late by the next scroll to the same offset.
    _activated = progress > std::numeric_limits<float>::epsilon() && scrollView->superview() != nullptr;
    _lastOffset = offset;
}

void KSSearchGesture::_tellObserversStartedShowing() {
    // Read before the movement changes the offset: starting from 94 it gives true, from 0 false.
    const bool showing = !_isShowingSearch();
    _observers.enumerate([&](KSSearchGestureObserver& observer) { observer.searchGestureStartedShowing(*this, showing); });
}

void KSSearchGesture::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>&) {
    _tellObserversStartedShowing();
}

void KSSearchGesture::scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>&,
                                                                              const Point&,
                                                                              Point* targetContentOffset) {
    if (targetContentOffset) {
        // Rewriting the target makes the drag come to rest at one of the two ends; the velocity
        // itself is not looked at.
        targetContentOffset->y = targetContentOffset->y / kRestingOffset < kSnapThreshold ? 0 : kRestingOffset;
    }
}

void KSSearchGesture::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>&, bool decelerate) {
    if (!decelerate) {
        _updateForScrollingEnded();
    }
}

void KSSearchGesture::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) {
    // A finger back on the view means the pull goes on, and a running reveal or reset finishes
    // through scrollViewDidEndScrollingAnimation instead.
    if (!scrollView->isTracking() && !_animatingResetOrReveal) {
        _updateForScrollingEnded();
    }
}

void KSSearchGesture::scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>&) {
    _updateForScrollingEnded();
}

void KSSearchGesture::_updateForScrollingEnded() {
    const double offset = _scrollView->contentOffset().y;
    if (offset == 0 || offset == kRestingOffset) {
        _updateForFinalContentOffset();
        return;
    }
    // The end of this animation comes back here.
    _scrollView->setContentOffsetAnimated({0, offset / kRestingOffset < kSnapThreshold ? 0 : kRestingOffset}, true);
}

void KSSearchGesture::_updateForFinalContentOffset() {
    // Cleared before the early return for suppressed callbacks, or a muted ending would leave
    // later animated reveals and resets refused.
    _animatingResetOrReveal = false;
    _scrollView->setBounces(false);
    // Read once ahead of the observers, so that they, the reachability step and the insets all act
    // on one answer even if an observer moves the scroll view.
    const bool showing = _isShowingSearch();
    if (_suppressObserverCallbacks) {
        return;
    }
    _observers.enumerate(
        [&](KSSearchGestureObserver& observer) { observer.searchGestureCompletedShowing(*this, showing); });
    // Search comes down over the whole home screen: a reachability shift goes,
    // behind the workspace events already queued.
    const auto home = homeScreenOfTheWorkspace();
    if (showing && home) {
        home->disableReachabilityImmediately(false);
    }
    // Floating video keeps clear of search while it shows, and of the dock while it does not.
    if (const auto pip = KSShellServices::current().multitasking().pipControllerIfExists()) {
        const double dockHeight = home ? home->dockDefaultHeight() : 0;
        pip->applyPictureInPictureInsetsFromSourceDuration({showing ? kRestingOffset : 0, 0, 0, 0},
                                                           KSPIPInsetsSource::Search, kPictureInPictureInsetsDuration);
        pip->applyPictureInPictureInsetsFromSourceDuration(
            {0, 0, showing ? 0 : dockHeight, 0}, KSPIPInsetsSource::Dock,
            kPictureInPictureInsetsDuration);
    }
}

// --- Reveal and reset

void KSSearchGesture::revealAnimated(bool animated) {
    // An animated call is dropped while an animated reveal or reset runs, but an unanimated one
    // goes through and jumps to the end.
    if ((_animatingResetOrReveal && animated) || _scrollView->contentOffset() == Point{0, 0}) {
        return;
    }
    _animatingResetOrReveal = animated;
    _tellObserversStartedShowing();
    _scrollView->setContentOffsetAnimated({0, 0}, animated);
    // No animation means no end callback to rely on, so completion is reported from here.
    if (!animated) {
        _updateForFinalContentOffset();
    }
}

void KSSearchGesture::resetAnimated(bool animated) {
    _dismissing = true;
    if (!_suppressObserverCallbacks) {
        _observers.enumerate([&](KSSearchGestureObserver& observer) { observer.searchGestureResetAnimated(*this, animated); });
    }
    // The observers have been told of the reset even when nothing needs to move, as when the
    // offset is already 94.
    if (!(_animatingResetOrReveal && animated) && _scrollView->contentOffset() != Point{0, kRestingOffset}) {
        _animatingResetOrReveal = animated;
        _scrollView->setContentOffsetAnimated({0, kRestingOffset}, animated);
        if (!animated) {
            _updateForScrollingEnded();
        }
    }
    _dismissing = false;
}
