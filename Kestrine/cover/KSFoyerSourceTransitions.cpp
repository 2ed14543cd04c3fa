/*
 * Runs the cover's transitions through begin, update and end calls from a source. The first begin
 * claims the single slot, and calls from other sources are logged and dropped until it is free.
 * Updates from the paging sources move the pages' appearance transitions, while updates from any
 * source can hold the idle timer and refresh the appearance. The end settles the pages and then
 * goes through _finishTransition, which gives back what begin and update took. _sourceContext
 * lasts as long as the transition, but _transitionContext stays afterwards as the pages' position.
 */
#include "cover/KSFoyerSourceTransitions.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "cover/KSFoyerViewController.h"

#include "base/KSPagedScrollView.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerView.h"
#include "workspace/KSFoyerAction.h"

#include "applications/KSPlatformController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSLog.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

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
constexpr std::int64_t kAnimatedTransitionMode = 2;
constexpr const char* kIsTransitioningReason = "KSFoyerIsTransitioning";
constexpr const char* kInteractiveOrientationReason = "KSFoyerLockOrientationForInteractiveTransition";
constexpr const char* kScrollTransitionReason = "com.orvane.kestrine.lock-screen.scroll";

// How far (as a fraction) a transition must have gone before the idle timer is held off.
double idleTimerDisabledFraction() {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    return KSDeviceIsTablet() ? settings->unlockSlideForIdleTimerDisabledPercentageSlabra()
                              : settings->unlockSlideForIdleTimerDisabledPercentage();
}

// An interval with equal ends has no length to progress along, such as the one from 2 to 2 stored
// when paging settles on page 2.
bool isDegenerate(const SWInterval& interval) {
    return SWIntervalOrder(interval) == SWIntervalOrdering::Same;
}

// Begins the page's appearance transition towards `visible` while the root
// is on screen, unless the page already moves that way; answers whether it began one.
bool beginAppearanceTransitionIfNeeded(const TKViewController& root, KSFoyerPageViewController& page,
                                       bool visible, bool animated) {
    const auto rootState = root.appearState();
    if (rootState != TKViewControllerAppearState::Appearing &&
        rootState != TKViewControllerAppearState::Appeared) {
        return false;
    }
    const auto state = page.appearState();
    const bool movingToVisible =
        state == TKViewControllerAppearState::Appearing || state == TKViewControllerAppearState::Appeared;
    // A disappearing page asked to hide is left alone, while a disappearing page asked to show
    // begins again in the other direction. After true the caller owes the page an
    // endAppearanceTransition, at once or when the transition ends.
    if (movingToVisible == visible) {
        return false;
    }
    page.beginAppearanceTransitionAnimated(visible, animated);
    return true;
}

} // namespace

// An update or end can arrive while no transition runs, so the current source may be null here.
void KSFoyerSourceTransitions::_logIgnoredTransition(const char* step,
                                                     const KSFoyerViewTransitionSource& source) const {
    KSLogFoyer().debug(
        "%@ [Transition] Ignoring transition %@ from %@ since there is an active transition from %@",
        KSFLoggingMethodProem(&_foyer), step, source.transitionSourceIdentifier(),
        _currentTransitionSource ? _currentTransitionSource->transitionSourceIdentifier() : "(null)");
}

KSFoyerSourceTransitions::KSFoyerSourceTransitions(KSFoyerViewController& foyer) : _foyer(foyer) {}

// Only forgets the running source. The closing work is in _finishTransition, and
// _transitionContext keeps the pages' last position.
void KSFoyerSourceTransitions::reset() {
    _transitionType = 0;
    _sourceContext.reset();
    _currentTransitionSource = nullptr;
    _currentTransitionSourceLifetime.reset();
}

void KSFoyerSourceTransitions::cancelRunningTransition() {
    // Asking through _liveTransitionSource keeps a destroyed source from being called; its
    // transition is finished there instead.
    if (const auto source = _liveTransitionSource()) {
        source->cancelTransition();
    }
}

// Being const, this only reports. Unlike _liveTransitionSource it leaves the transition of a
// vanished source in place for a later call to end.
const KSFoyerViewTransitionSource* KSFoyerSourceTransitions::liveSource() const {
    return _currentTransitionSourceLifetime.expired() ? nullptr : _currentTransitionSource;
}

bool KSFoyerSourceTransitions::isTransitioningInteractively() const {
    // The context the running source last reported.
    return _currentTransitionSource && _sourceContext && _sourceContext->mode == kInteractiveTransitionMode;
}

bool KSFoyerSourceTransitions::_isSourceForHorizontalScrolling(
    const KSFoyerViewTransitionSource& source) const {
    const auto view = _foyer.foyerView();
    // Both sides are compared as the shared base type, because with several base classes that part
    // of an object can have another address than the object itself.
    return &source == static_cast<const KSFoyerViewTransitionSource*>(&_foyer) ||
           (view && &source == static_cast<const KSFoyerViewTransitionSource*>(view.get()));
}

// The two reasons have separate spans: kIsTransitioningReason holds from begin to finish, the
// interactive one from the first finger-driven update to finish.
void KSFoyerSourceTransitions::_setOrientationLockOverride(bool enabled, const std::string& reason) {
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(enabled, reason);
}

KSFoyerViewTransitionSource* KSFoyerSourceTransitions::_liveTransitionSource() {
    if (_currentTransitionSource && _currentTransitionSourceLifetime.expired()) {
        KSLogFoyer().log("%@ [Transition] The source of the current transition has gone; ending it",
                         KSFLoggingMethodProem(&_foyer));
        // The source can no longer be asked for its identifier, so a fixed word stands in. The
        // call also clears _currentTransitionSource, which makes the answer below null.
        _finishTransition("(gone)");
    }
    return _currentTransitionSource;
}

void KSFoyerSourceTransitions::transitionSourceWillBeginWithType(KSFoyerViewTransitionSource& source,
                                                                 std::int64_t type) {
    // Called for its effect: a transition whose source has gone is finished first, so that it
    // cannot block this one.
    _liveTransitionSource();
    const auto platform = KSShellServices::current().applications().platformControllerIfExists();
    // On an internal install a nested begin raises an error; elsewhere it falls through to the
    // check below and is merely ignored.
    if (platform && platform->isInternalInstall() && _transitionType != 0 &&
        _currentTransitionSource != &source) {
        RaiseInternalInconsistency(fmt::format(
            "nested transitions are not supported. current transition from {}; new transition from {}",
            _currentTransitionSource ? _currentTransitionSource->transitionSourceIdentifier() : "(null)",
            source.transitionSourceIdentifier()));
    }
    // Also catches a begin nested inside the behaviour update below. For a source other than
    // paging _transitionType is still 0 at that moment, so the check above lets it pass.
    if (_currentTransitionSource && _currentTransitionSource != &source) {
        _logIgnoredTransition("began", source);
        return;
    }
    KS_PARAMETER_ASSERT(type != KSFoyerTransitionTypeNone);
    KSLogFoyer().debug("%@ [Transition] Will begin from %@", KSFLoggingMethodProem(&_foyer),
                       source.transitionSourceIdentifier());
    _setOrientationLockOverride(true, kIsTransitioningReason);
    // The same source may begin again while its transition runs. The type, the behaviour and the
    // previous appearance then stay as the first begin left them.
    if (!_currentTransitionSource) {
        _currentTransitionSource = &source;
        // The source must be an Object held by a shared pointer. Otherwise the weak pointer is
        // empty, which counts as expired, and the next call that checks the source would end its
        // transition as gone.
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
        _foyer.behaviors().updateActiveBehaviorsForReason("beginTransition-" +
                                                          source.transitionSourceIdentifier());
        _transitionType = type;
        // Taken before any update replaces the active appearance, so that the starting point is
        // kept until _finishTransition clears it.
        _foyer._compositor.setPreviousAppearance(_foyer._compositor.activeAppearance());
    }
    // Made once and then reused: _finishTransition ends the transition but keeps the object.
    if (!_displayLayoutTransition) {
        _displayLayoutTransition =
            std::make_shared<WKDisplayLayoutTransition>(WKSDisplayType::Main, _foyer.foyerIdentifier());
    }
    // The reason is set before the transition begins and emptied at the finish, so a later
    // transition from another source does not carry the scroll reason.
    if (_isSourceForHorizontalScrolling(source)) {
        _displayLayoutTransition->setTransitionReason(kScrollTransitionReason);
    }
    _displayLayoutTransition->beginTransition();
}

void KSFoyerSourceTransitions::transitionSourceDidUpdateTransitionWithContext(
    KSFoyerViewTransitionSource& source, const KSFoyerTransitionContext& context) {
    if (_liveTransitionSource() != &source) {
        _logIgnoredTransition("update", source);
        return;
    }
    KSLogFoyer().debug("%@ [Transition] Update from %@ with context %@", KSFLoggingMethodProem(&_foyer),
                       source.transitionSourceIdentifier(), KSFoyerTransitionContextDescription(context));
    // Nothing moves when both the new interval and the pages' own are without length. After
    // settling on page 1 the pages hold 1 to 1, so another report of 1 to 1 returns here. If they
    // last held 1 to 2 in mode 3, the same report goes on.
    if (isDegenerate(context.interval) &&
        (_transitionContext.mode == 0 || isDegenerate(_transitionContext.interval))) {
        return;
    }
    // The share of the way covered: going from 1 to 2, a value of 1.25 gives 0.25.
    const double progress = SWIntervalFractionForValue(context.interval, context.value);
    _sourceContext = context;
    // Only paging changes _transitionContext. A slide-up must leave it alone, as it records where
    // the pages are.
    if (_isSourceForHorizontalScrolling(source)) {
        _transitionContext = context;
        // The interval's end is the index of the page approached. A negative end is raised to 0
        // first, because converting a negative double to an unsigned integer is undefined.
        const auto target = static_cast<std::uint64_t>(std::max(0.0, context.interval.end));
        const bool animated =
            context.mode == kAnimatedTransitionMode || context.mode == kInteractiveTransitionMode;
        // While the page content is hidden no page counts as the target, so all of them head for
        // hidden.
        const bool contentHidden = _foyer._compositor.isPageContentHidden();
        for (std::size_t index = 0; index < _foyer.pages().allowedPageViewControllers().size(); ++index) {
            const auto& page = _foyer.pages().allowedPageViewControllers()[index];
            // The page approached and the page left both follow the finger.
            const bool visible = index == target && !contentHidden;
            // Going from page 0 to page 1, page 0 begins to disappear and page 1 to appear, while
            // a page 2 that is already hidden is untouched. If the end turns back to 0, both pages
            // reverse.
            if (beginAppearanceTransitionIfNeeded(_foyer, *page, visible, animated)) {
                page->setTransitioning(true);
                page->willTransitionToVisible(visible);
                if (visible)
                    page->rebuildAppearance();
            }
        }
        for (std::size_t index = 0; index < _foyer.pages().allowedPageViewControllers().size(); ++index) {
            const auto& page = _foyer.pages().allowedPageViewControllers()[index];
            // The flag also finds pages whose transition began in an earlier update. Both
            // directions get the same progress, and the first argument tells them apart.
            if (page->isTransitioning()) {
                page->updateTransitionToVisibleProgressMode(index == target && !contentHidden, progress,
                                                            context.mode);
            }
        }
    }
    const auto state = _foyer.appearState();
    const bool onScreen =
        state == TKViewControllerAppearState::Appearing || state == TKViewControllerAppearState::Appeared;
    const double threshold = idleTimerDisabledFraction();
    // Happens at most once in a transition, whichever source runs it. Progress must exceed the
    // threshold, and falling back below it later releases nothing: the assertion stays until
    // _finishTransition.
    if (onScreen && !_foyer._screenOffMode && progress > threshold && !_transitionDisabledIdleTimer) {
        KSLogFoyer().debug("%@ transitionProgress: %f, percentThreshold: %f", KSFLoggingMethodProem(&_foyer),
                           progress, threshold);
        _foyer.handleActionFromSender(
            KSFoyerAction::actionWithType(KSFoyerActionType::SignificantUserInteraction), nullptr);
        _foyer.addIdleTimerDisabledAssertionReason(kIsTransitioningReason);
        _transitionDisabledIdleTimer = true;
    }
    // Once set, this lock lasts until the finish, even if the source goes on to report another
    // mode after the finger lifts.
    if (context.mode == kInteractiveTransitionMode) {
        _setOrientationLockOverride(true, kInteractiveOrientationReason);
    }
    _foyer._compositor.updateActiveAppearanceForReason("TransitionSourceDidUpdate");
}

void KSFoyerSourceTransitions::transitionSourceDidEndWithContext(KSFoyerViewTransitionSource& source,
                                                                 const KSFoyerTransitionContext& context) {
    if (_liveTransitionSource() != &source) {
        _logIgnoredTransition("ended", source);
        return;
    }
    // Copied because the identifier is still needed after _finishTransition has cleared the
    // current source.
    const std::string identifier = source.transitionSourceIdentifier();
    KSLogFoyer().debug("%@ [Transition] Will end from %@ with context %@", KSFLoggingMethodProem(&_foyer),
                       identifier, KSFoyerTransitionContextDescription(context));
    if (_isSourceForHorizontalScrolling(source)) {
        const auto view = _foyer.foyerView();
        const auto range = view ? view->scrollView()->visiblePageRange() : KSPagedScrollView::PageRange{};
        KSLogFoyer().debug("%@ [Transition] New visible pages indexes: [%lu..%lu]",
                           KSFLoggingMethodProem(&_foyer), range.location, range.location + range.length);
        // Exactly one visible page means the paging has settled. On page 2 the context becomes 2
        // to 2 with mode 0 and value 2. With no view, or with another number of pages visible, the
        // reported context is kept.
        if (view && range.length == 1) {
            _foyer.pages().setLastSettledPageIndex(view->scrollView()->currentPageIndex());
            const double index = static_cast<double>(_foyer.pages().lastSettledPageIndex());
            _transitionContext = KSFoyerTransitionContextMake(SWInterval{index, true, index, true}, 0, index);
        } else {
            _transitionContext = context;
        }
        KSLogFoyer().debug("%@ [Transition] Updated internal transition context: %@",
                           KSFLoggingMethodProem(&_foyer),
                           KSFoyerTransitionContextDescription(_transitionContext));
        const bool settled = isDegenerate(_transitionContext.interval);
        const auto target = static_cast<std::uint64_t>(std::max(0.0, _transitionContext.interval.end));
        const bool contentHidden = _foyer._compositor.isPageContentHidden();
        for (std::size_t index = 0; index < _foyer.pages().allowedPageViewControllers().size(); ++index) {
            const auto& page = _foyer.pages().allowedPageViewControllers()[index];
            const bool visible = index == target && !contentHidden;
            if (page->isTransitioning()) {
                page->setTransitioning(false);
                // The page may have been heading the other way. If a drag from page 0 to page 1 is
                // let go and returns to 0, page 1 is still appearing. It must begin to disappear
                // before the end call, which would otherwise settle it as visible.
                beginAppearanceTransitionIfNeeded(_foyer, *page, visible, false);
                page->endAppearanceTransition();
                page->didTransitionToVisible(visible);
                // Pages left behind are rebuilt only once the paging rests on one page, not when
                // it stopped in between.
                if (!visible && settled) {
                    page->rebuildAppearance();
                    page->rebuildBehavior();
                }
            } else if (beginAppearanceTransitionIfNeeded(_foyer, *page, visible, false)) {
                // This page took no part in the updates, for example when the end came without
                // one, so its appearance transition begins and ends at once.
                page->endAppearanceTransition();
            }
        }
    }
    _finishTransition(identifier);
}

void KSFoyerSourceTransitions::_finishTransition(const std::string& identifier) {
    if (_displayLayoutTransition) {
        _displayLayoutTransition->endTransition();
        _displayLayoutTransition->setTransitionReason({});
    }
    // The state is cleared before the behaviour and appearance updates below, so that they run
    // with no transition in progress.
    _transitionType = 0;
    _currentTransitionSource = nullptr;
    _currentTransitionSourceLifetime.reset();
    _sourceContext.reset();
    _transitionDisabledIdleTimer = false;
    KSLogFoyer().debug("%@ [Transition] Did end transition from %@", KSFLoggingMethodProem(&_foyer),
                       identifier);
    // This release and the next run for every transition, also one that never passed the threshold
    // or was never finger-driven.
    _foyer.removeIdleTimerDisabledAssertionReason(kIsTransitioningReason);
    _setOrientationLockOverride(false, kInteractiveOrientationReason);
    _foyer.behaviors().updateActiveBehaviorsForReason("endTransition-" + identifier);
    _foyer._compositor.updateActiveAppearanceForReason("endTransition-" + identifier);
    // Dropped only after the last appearance update, which can still refer to it.
    _foyer._compositor.setPreviousAppearance(nullptr);
    // Released last, so that the orientation stays locked while behaviour and appearance are
    // brought up to date.
    _setOrientationLockOverride(false, kIsTransitioningReason);
}
