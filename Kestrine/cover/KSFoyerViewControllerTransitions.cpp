/*
 * Runs the foyer's transitions for one source at a time, from begin through updates to end. A
 * begin claims _currentTransitionSource, calls from other sources are logged and dropped, and
 * _finishTransition frees the slot and releases the orientation overrides and the idle timer
 * assertion. Paging, whose source is the foyer or its view, also moves the pages' appearance
 * states: updates start them and the end settles them. Other sources leave the pages alone. The
 * last functions decide whether a pan may page, judging by what lies under the finger.
 */
#include "base/KSShellServices.h"
#include "base/KSDeviceClass.h"
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerAction.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerView.h"
#include "base/KSPagedScrollView.h"

#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "applications/KSPlatformController.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWInterval.h"
#include "toolkit/TKActionSlider.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include <fmt/format.h>

#include <vector>

namespace {

// The transition mode of a finger driving the cover.
constexpr std::int64_t kInteractiveTransitionMode = 3;
// This mode and the interactive one animate the pages' appearance transitions; with other modes
// they begin unanimated.
constexpr std::int64_t kAnimatedTransitionMode = 2;
// Reasons work as keys: what is taken under one string is released under the same one. The two
// orientation overrides have separate reasons because one spans the whole transition and the other
// starts with the first interactive update.
constexpr const char* kIsTransitioningReason = "KSFoyerIsTransitioning";
constexpr const char* kInteractiveOrientationReason = "KSFoyerLockOrientationForInteractiveTransition";
constexpr const char* kScrollTransitionReason = "com.orvane.kestrine.lock-screen.scroll";

// How far (as a fraction) a transition must have gone before the idle timer is held off.
double idleTimerDisabledFraction() {
    // Read again on each accepted update, so a changed setting applies even in the middle of a
    // transition.
    const auto settings =
        KSShellServices::current().prototypeController()->rootSettings()->lockScreenSettings();
    return KSDeviceIsTablet()
               ? settings->unlockSlideForIdleTimerDisabledPercentageSlabra()
               : settings->unlockSlideForIdleTimerDisabledPercentage();
}

// Start and end coincide, which is how a page at rest is stored: page 2 settled is the interval
// from 2 to 2.
bool isDegenerate(const SWInterval& interval) { return SWIntervalOrder(interval) == SWIntervalOrdering::Same; }

// Begins the page's appearance transition towards `visible` while the root
// is on screen, unless the page already moves that way; answers whether it began one.
bool beginAppearanceTransitionIfNeeded(const TKViewController& root, KSFoyerPageViewController& page, bool visible,
                                       bool animated) {
    const auto rootState = root.appearState();
    if (rootState != TKViewControllerAppearState::Appearing && rootState != TKViewControllerAppearState::Appeared) {
        return false;
    }
    const auto state = page.appearState();
    const bool movingToVisible =
        state == TKViewControllerAppearState::Appearing || state == TKViewControllerAppearState::Appeared;
    // Only a change of direction begins anything. An Appearing page asked to be visible is left
    // alone; the same page asked to hide starts the opposite transition.
    if (movingToVisible == visible) {
        return false;
    }
    page.beginAppearanceTransitionAnimated(visible, animated);
    return true;
}

} // namespace

void KSFoyerViewController::_logIgnoredTransition(const char* step, const KSFoyerViewTransitionSource& source) const {
    KSLogFoyer().debug("%@ [Transition] Ignoring transition %@ from %@ since there is an active transition from %@",
                       KSFLoggingMethodProem(this), step, source.transitionSourceIdentifier(),
                       _currentTransitionSource ? _currentTransitionSource->transitionSourceIdentifier() : "(null)");
}

bool KSFoyerViewController::isTransitioningInteractively() const {
    // The context the running source last reported.
    return _currentTransitionSource && _sourceContext && _sourceContext->mode == kInteractiveTransitionMode;
}

bool KSFoyerViewController::_isSourceForHorizontalScrolling(const KSFoyerViewTransitionSource& source) const {
    const auto view = foyerView();
    // Both the foyer and its view can report paging. The casts bring each to the common base, so
    // that pointers of the same type are compared.
    return &source == static_cast<const KSFoyerViewTransitionSource*>(this) ||
           (view && &source == static_cast<const KSFoyerViewTransitionSource*>(view.get()));
}

bool KSFoyerViewController::_isSlideableContentOffsetOnscreen(const Point& offset) const {
    const auto view = foyerView();
    // With a view 800 high, an offset of -799 is on screen and -800 is not. Without a view the
    // height counts as 0 and only positive offsets pass.
    return offset.y > -(view ? view->bounds().size.height : 0);
}

void KSFoyerViewController::_setOrientationLockOverride(bool enabled, const std::string& reason) {
    KSShellServices::current().orientationLockManager()->setLockOverrideEnabledForReason(enabled, reason);
}

KSFoyerViewTransitionSource* KSFoyerViewController::_liveTransitionSource() {
    // The raw pointer must not be followed before this check. Each begin, update and end comes
    // through here, so a source destroyed before its end cannot block later transitions.
    if (_currentTransitionSource && _currentTransitionSourceLifetime.expired()) {
        KSLogFoyer().log("%@ [Transition] The source of the current transition has gone; ending it",
                         KSFLoggingMethodProem(this));
        // A fixed name stands in, since the source can no longer be asked for its identifier.
        _finishTransition("(gone)");
    }
    return _currentTransitionSource;
}

void KSFoyerViewController::transitionSourceWillBeginWithType(KSFoyerViewTransitionSource& source, std::int64_t type) {
    // Called for its side effect: a dead source is cleared first, so it does not count as a nested
    // transition below.
    _liveTransitionSource();
    const auto platform = KSShellServices::current().platformControllerIfExists();
    // On internal installs a second source raises; elsewhere it reaches the log and return below.
    // The type is still 0 while a non-paging begin updates the behaviours, so a begin nested in
    // that moment is ignored without raising.
    if (platform && platform->isInternalInstall() && _transitionType != 0 && _currentTransitionSource != &source) {
        RaiseInternalInconsistency(fmt::format(
            "nested transitions are not supported. current transition from {}; new transition from {}",
            _currentTransitionSource ? _currentTransitionSource->transitionSourceIdentifier() : "(null)",
            source.transitionSourceIdentifier()));
    }
    if (_currentTransitionSource && _currentTransitionSource != &source) {
        _logIgnoredTransition("began", source);
        return;
    }
    KS_PARAMETER_ASSERT(type != KSFoyerTransitionTypeNone);
    KSLogFoyer().debug("%@ [Transition] Will begin from %@", KSFLoggingMethodProem(this),
                       source.transitionSourceIdentifier());
    // Taken only after the refusals above, so an ignored source cannot leave the orientation
    // locked.
    _setOrientationLockOverride(true, kIsTransitioningReason);
    // Skipped when the running source begins again: its first type and the saved previous
    // appearance stay as they were.
    if (!_currentTransitionSource) {
        _currentTransitionSource = &source;
        // The weak pointer is what shows later that the source has gone. A source has to be an
        // Object owned by a shared_ptr, because otherwise the pointer is empty and counts as
        // expired at the next call.
        const auto* object = dynamic_cast<const Object*>(&source);
        _currentTransitionSourceLifetime = object ? object->weak_from_this() : std::weak_ptr<const Object>();
        // Paging sets the type first: the behaviour then keeps still until
        // the end (a page set change from inside the begin would nest a
        // transition). Any other source's begin is taken into the behaviour
        // (a slide-up holds paging off while it runs); a page set change
        // meanwhile begins no transition of its own, as this source runs.
        if (_isSourceForHorizontalScrolling(source)) {
            _transitionType = type;
        }
        updateActiveBehaviorsForReason("beginTransition-" + source.transitionSourceIdentifier());
        _transitionType = type;
        _previousAppearance = _activeAppearance;
    }
    if (!_displayLayoutTransition) {
        _displayLayoutTransition = std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, foyerIdentifier());
    }
    // The layout transition object is reused from one transition to the next. _finishTransition
    // empties the reason, or a slide-up after paging would still carry the scroll reason.
    if (_isSourceForHorizontalScrolling(source)) {
        _displayLayoutTransition->setTransitionReason(kScrollTransitionReason);
    }
    _displayLayoutTransition->beginTransition();
}

void KSFoyerViewController::transitionSourceDidUpdateTransitionWithContext(KSFoyerViewTransitionSource& source,
                                                                           const KSFoyerTransitionContext& context) {
    if (_liveTransitionSource() != &source) {
        _logIgnoredTransition("update", source);
        return;
    }
    KSLogFoyer().debug("%@ [Transition] Update from %@ with context %@", KSFLoggingMethodProem(this),
                       source.transitionSourceIdentifier(), KSFoyerTransitionContextDescription(context));
    // Nothing moves and the paging context is at rest too, so there is nothing to do. After an
    // update from 1 to 2, however, one from 1 to 1 goes on, because the pages still have to be
    // turned back.
    if (isDegenerate(context.interval) && (_transitionContext.mode == 0 || isDegenerate(_transitionContext.interval))) {
        return;
    }
    const double progress = SWIntervalFractionForValue(context.interval, context.value);
    _sourceContext = context;
    if (_isSourceForHorizontalScrolling(source)) {
        _transitionContext = context;
        // The target is the page at the interval's end: 0 when dragging from page 1 to page 0.
        // Clamping matters because converting a negative double to an unsigned integer is
        // undefined; an end of -1 becomes page 0. An end beyond the last page matches no index, so
        // all pages head for hidden.
        const auto target = static_cast<std::uint64_t>(std::max(0.0, context.interval.end));
        const bool animated = context.mode == kAnimatedTransitionMode || context.mode == kInteractiveTransitionMode;
        const bool contentHidden = _isPageContentHidden();
        for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
            const auto& page = _allowedPageViewControllers[index];
            // The page approached and the page left both follow the finger.
            const bool visible = index == target && !contentHidden;
            // If a drag from page 1 to 2 turns back, the target becomes 1: page 2 was appearing
            // and now begins to hide, while page 1 begins to show again. Pages already moving the
            // right way are not begun twice.
            if (beginAppearanceTransitionIfNeeded(*this, *page, visible, animated)) {
                page->setTransitioning(true);
                page->willTransitionToVisible(visible);
                if (visible) page->rebuildAppearance();
            }
        }
        // A second pass, so that all begins are done before any page hears of progress. It also
        // reaches pages set moving by earlier updates.
        for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
            const auto& page = _allowedPageViewControllers[index];
            if (page->isTransitioning()) {
                page->updateTransitionToVisibleProgressMode(index == target && !contentHidden, progress, context.mode);
            }
        }
    }
    const auto state = appearState();
    const bool onScreen = state == TKViewControllerAppearState::Appearing || state == TKViewControllerAppearState::Appeared;
    const double threshold = idleTimerDisabledFraction();
    // Done at most once per transition: the flag stays set until _finishTransition. Progress
    // exactly at the threshold is not enough, and nothing happens while the foyer is off screen or
    // in screen-off mode.
    if (onScreen && !_screenOffMode && progress > threshold && !_transitionDisabledIdleTimer) {
        KSLogFoyer().debug("%@ transitionProgress: %f, percentThreshold: %f", KSFLoggingMethodProem(this), progress,
                           threshold);
        handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction), nullptr);
        addIdleTimerDisabledAssertionReason(kIsTransitioningReason);
        _transitionDisabledIdleTimer = true;
    }
    if (context.mode == kInteractiveTransitionMode) {
        _setOrientationLockOverride(true, kInteractiveOrientationReason);
    }
    updateActiveAppearanceForReason("TransitionSourceDidUpdate");
}

void KSFoyerViewController::transitionSourceDidEndWithContext(KSFoyerViewTransitionSource& source,
                                                              const KSFoyerTransitionContext& context) {
    if (_liveTransitionSource() != &source) {
        _logIgnoredTransition("ended", source);
        return;
    }
    const std::string identifier = source.transitionSourceIdentifier();
    KSLogFoyer().debug("%@ [Transition] Will end from %@ with context %@", KSFLoggingMethodProem(this), identifier,
                       KSFoyerTransitionContextDescription(context));
    if (_isSourceForHorizontalScrolling(source)) {
        const auto view = foyerView();
        const auto range = view ? view->scrollView()->visiblePageRange() : KSPagedScrollView::PageRange{};
        KSLogFoyer().debug("%@ [Transition] New visible pages indexes: [%lu..%lu]", KSFLoggingMethodProem(this),
                           range.location, range.location + range.length);
        // A single visible page means that paging came to rest. For page 2 the context becomes the
        // interval 2 to 2 with mode 0 and value 2. With several pages in view, or no view at all,
        // the source's own context is kept and the last settled index does not change.
        if (view && range.length == 1) {
            _lastSettledPageIndex = view->scrollView()->currentPageIndex();
            const double index = static_cast<double>(_lastSettledPageIndex);
            _transitionContext = KSFoyerTransitionContextMake(SWInterval{index, true, index, true}, 0, index);
        } else {
            _transitionContext = context;
        }
        KSLogFoyer().debug("%@ [Transition] Updated internal transition context: %@", KSFLoggingMethodProem(this),
                           KSFoyerTransitionContextDescription(_transitionContext));
        const bool settled = isDegenerate(_transitionContext.interval);
        const auto target = static_cast<std::uint64_t>(std::max(0.0, _transitionContext.interval.end));
        const bool contentHidden = _isPageContentHidden();
        for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
            const auto& page = _allowedPageViewControllers[index];
            const bool visible = index == target && !contentHidden;
            if (page->isTransitioning()) {
                // An update already began this page's transition, so it has to be ended here. A
                // new begin comes first only if the direction changed: after a cancelled drag from
                // page 1 to 2, page 2 is turned towards hidden without animation and then ended.
                page->setTransitioning(false);
                beginAppearanceTransitionIfNeeded(*this, *page, visible, false);
                page->endAppearanceTransition();
                page->didTransitionToVisible(visible);
                // Hidden pages are rebuilt only once paging has settled, not when it ends between
                // two pages.
                if (!visible && settled) {
                    page->rebuildAppearance();
                    page->rebuildBehavior();
                }
            } else if (beginAppearanceTransitionIfNeeded(*this, *page, visible, false)) {
                // Reached by pages no update set moving but whose visibility still has to change,
                // for instance when the end comes without an update. Begin and end then happen in
                // one step.
                page->endAppearanceTransition();
            }
        }
    }
    _finishTransition(identifier);
}

// Shared by the normal end and by a source that has gone. The order matters: the transition's
// state is cleared before behaviours and appearance are recomputed, so both see no transition
// running. The previous appearance is dropped only after that update, and the override for the
// whole transition is lifted last, so orientation stays locked until the final appearance has been
// set.
void KSFoyerViewController::_finishTransition(const std::string& identifier) {
    if (_displayLayoutTransition) {
        _displayLayoutTransition->endTransition();
        _displayLayoutTransition->setTransitionReason({});
    }
    _transitionType = 0;
    _currentTransitionSource = nullptr;
    _currentTransitionSourceLifetime.reset();
    _sourceContext.reset();
    _transitionDisabledIdleTimer = false;
    KSLogFoyer().debug("%@ [Transition] Did end transition from %@", KSFLoggingMethodProem(this), identifier);
    removeIdleTimerDisabledAssertionReason(kIsTransitioningReason);
    _setOrientationLockOverride(false, kInteractiveOrientationReason);
    updateActiveBehaviorsForReason("endTransition-" + identifier);
    updateActiveAppearanceForReason("endTransition-" + identifier);
    _previousAppearance = nullptr;
    _setOrientationLockOverride(false, kIsTransitioningReason);
}

namespace {

// A hit test at the gesture's place in `view` lands on a slider.
bool isOverSlidingControl(const TKGestureRecognizer& recognizer, const std::shared_ptr<TKView>& view) {
    if (!view) return false;
    // Climbs from the view that was hit to `view` itself, since the touch usually lands on a
    // subview of the slider. The climb stops at `view`, so a slider further out does not count.
    for (auto hit = view->hitTestWithEvent(recognizer.locationInView(view), nullptr); hit; hit = hit->superview()) {
        if (std::dynamic_pointer_cast<TKActionSlider>(hit)) return true;
        if (hit == view) break;
    }
    return false;
}

} // namespace

void KSFoyerViewController::controllerWillCancelHorizontalScrolling(KSFoyerScrollGestureController&) {
    // Aims the drag back at the page that last settled, which is still the old one because only an
    // end at rest changes it.
    if (const auto view = foyerView()) view->setTargetPageIndexForDraggingEnded(static_cast<std::int64_t>(_lastSettledPageIndex));
}

// Answers yes unless the touch lies where horizontal movement is already spoken for: in a reserved
// region or on a slider. The active page and layers are asked first, then the whole foyer view.
bool KSFoyerViewController::controllerShouldAllowPanScrollingWithSystemGestureRecognizer(
    KSFoyerScrollGestureController&, const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    std::vector<std::shared_ptr<KSFoyerViewControllerBase>> active;
    // The last settled page is asked, not the one being dragged in. A missing or inactive page is
    // left out, so its regions cannot block paging.
    if (const auto page = pageViewControllerAtIndex(_lastSettledPageIndex);
        page && page->participantState() == KSFoyerParticipantState::Active) {
        active.push_back(page);
    }
    for (const auto& layer : {_bottomPresentationController, _modalPresentationController}) {
        if (layer && layer->participantState() == KSFoyerParticipantState::Active) {
            active.push_back(layer);
        }
    }
    for (const auto& controller : active) {
        for (const auto& region : controller->presentationRegions()) {
            // The touch can only be converted into a coordinate space that is a view; regions in
            // any other space are passed over.
            const auto view = std::dynamic_pointer_cast<TKView>(region->coordinateSpace());
            if (region->isReservedForHorizontalScrolling() && view &&
                region->extent().containsPoint(recognizer->locationInView(view))) {
                return false;
            }
        }
        // Isolated content counts only while the controller is isolating it. viewIfLoaded keeps
        // the test from loading a view, and an unloaded one simply gives no hit.
        const auto& isolated = controller->isolatedViewController();
        if (isOverSlidingControl(*recognizer, controller->viewIfLoaded()) ||
            (controller->isIsolatingContent() && isolated && isOverSlidingControl(*recognizer, isolated->viewIfLoaded()))) {
            return false;
        }
    }
    // Catches sliders in the foyer view that belong to none of the participants checked above.
    return !isOverSlidingControl(*recognizer, foyerView());
}
