/*
 * Turns a downward pull on the today list into an interactive transition into search, and keeps
 * the list's insets and the weather and date offsets in step with its scrolling. A drag that
 * begins at the resting top sets a flag, later scroll calls turn it into a recognised pull, and
 * crossing the threshold adds the search header to the top inset and starts the transition. From
 * then on that larger inset is the shared measure: progress is read against it, and the end of
 * scrolling finishes the transition if it is still in place. The scroll callbacks do their own
 * work before passing the call to the widget-group delegate.
 */
#include "search/KSSearchEtceteraTodayListController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSShellServices.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"
#include "settings/KSNotificationAndCCMaterialSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "widgets/WGWidgetDiscoveryController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include "rearward/RWLogCategories.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScrollView.h"
#include "foundation/Logger.h"

#include <algorithm>

// The host is held weakly, so methods lock it for each call and have to cope with it being gone.
KSSearchEtceteraTodayListController::KSSearchEtceteraTodayListController(
    std::weak_ptr<KSSearchEtceteraTodayListControllerHost> host)
    : _host(std::move(host)) {}

// Null when the host is gone or has no today view controller; the pull measures then fall back to
// an offset of 0.
std::shared_ptr<TKScrollView> KSSearchEtceteraTodayListController::_majorScrollView() const {
    const auto host = _host.lock();
    const auto today = host ? host->todayViewController() : nullptr;
    return today ? today->majorScrollView() : nullptr;
}

// Checked on each scroll rather than when the drag begins, so a style change in mid-drag takes
// effect at once.
bool KSSearchEtceteraTodayListController::_pullToSearchAllowed(const KSSearchEtceteraTodayListControllerHost& host) const {
    return !host.runningOnPad() && KSSearchEtceteraStyleAllowsPullDownSearch(host.currentStyle());
}

void KSSearchEtceteraTodayListController::_setSeparatorAllowed(bool allowed) const {
    const auto host = _host.lock();
    if (const auto navigationController = host ? host->navigationController() : nullptr) {
        navigationController->setShouldAllowVisibleSeparator(allowed);
    }
}

// MARK: Pull measures

double KSSearchEtceteraTodayListController::pullDownSearchGestureYOffset() const {
    // Measured against the inset the list has now, not the resting one. At rest it is 0, and once
    // the search header has joined the inset the same finger position reads 188 higher.
    const auto scrollView = _majorScrollView();
    return scrollView ? scrollView->contentInset().top + scrollView->contentOffset().y : 0;
}

// Meaningful once the header is in the inset. With a resting top of 100 the inset becomes 288: at
// y = -147 the offset is 141 and the result 0, at y = -217.5 it is 70.5 and 0.5, at y = -288 it is
// 0 and 1. Without the header a resting list would read 1, so callers use the value only while a
// transition runs.
double KSSearchEtceteraTodayListController::pullDownSearchGesturePercentComplete() const {
    return std::clamp((kFullPullDistance - pullDownSearchGestureYOffset()) / kFullPullDistance, 0.0, 1.0);
}

bool KSSearchEtceteraTodayListController::pullDownSearchGestureDraggingFromTopOfScrollView(
    const TKScrollView& scrollView) {
    // True at the resting top or pulled below it. The resting inset is computed afresh, so a
    // header inset on the scroll view does not shift the test.
    return SWFloatGreaterThanOrEqualToFloat(-widgetListViewEdgeInsetsIncludingSearchHeader(false).top,
                                            scrollView.contentOffset().y);
}

EdgeInsets KSSearchEtceteraTodayListController::widgetListViewEdgeInsetsIncludingSearchHeader(bool includingSearchHeader) {
    const auto host = _host.lock();
    if (!host) {
        return {};
    }
    const auto layoutView = host->layoutView();
    const auto scrollView = _majorScrollView();
    const auto navigationController = host->navigationController();
    // A missing layout view, list or navigation controller counts as empty bounds, empty content
    // size or a null bar, so the style's insets are still worked out.
    EdgeInsets insets = KSSearchEtceteraMetrics::contentInsetsForStyleBoundsContentSizeNavigationBarInset(
        host->currentStyle(), layoutView ? layoutView->bounds() : Rect{}, scrollView ? scrollView->contentSize() : Size{},
        KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(
            navigationController ? navigationController->navigationBar() : nullptr));
    // The header variant is the resting insets plus 188 at the top and the page's height at the
    // bottom. The difference between the two tops must stay kSearchHeaderHeight, since the pull's
    // progress and the snapping at release both rest on it.
    if (includingSearchHeader) {
        insets.top += kSearchHeaderHeight;
        if (const auto page = host->todayPage()) {
            insets.bottom += page->bounds().size.height;
        }
    }
    return insets;
}

// MARK: Host chrome

void KSSearchEtceteraTodayListController::setWidgetsBlurContent(bool blur) {
    if (blur == _widgetsBlurContent) {
        return;
    }
    _widgetsBlurContent = blur;
    const auto host = _host.lock();
    if (const auto today = host ? host->todayViewController() : nullptr) {
        today->setShouldBlurContent(blur);
    }
}

// Reasons form a set, so disabling twice for the same reason needs one release. Interaction
// returns when the last reason goes; releasing a reason that isn't held changes nothing.
void KSSearchEtceteraTodayListController::setUserInteractionDisabledForReason(bool disabled, const std::string& reason) {
    const auto host = _host.lock();
    const auto navigationController = host ? host->navigationController() : nullptr;
    if (disabled) {
        _userInteractionDisabledReasons.insert(reason);
        if (navigationController) {
            navigationController->view()->setUserInteractionEnabled(false);
        }
    } else if (_userInteractionDisabledReasons.erase(reason) != 0 && _userInteractionDisabledReasons.empty()) {
        if (navigationController) {
            navigationController->view()->setUserInteractionEnabled(true);
        }
    }
}

// Both conditions are checked and logged separately, so a denial for two causes leaves two log
// lines. Turning the lock off skips the checks and always goes through.
void KSSearchEtceteraTodayListController::setOrientationLockOverrideForSearch(bool enabled) {
    bool allowed = true;
    if (enabled) {
        const auto host = _host.lock();
        const auto navigationController = host ? host->navigationController() : nullptr;
        // Without a navigation controller the state counts as Disappeared, which denies the lock.
        const auto state = navigationController ? navigationController->appearState()
                                                : TKViewControllerAppearState::Disappeared;
        if (state != TKViewControllerAppearState::Appearing && state != TKViewControllerAppearState::Appeared) {
            RWLogOrientationGlobal().log(
                "Denying %{public}@ because search etc navigation controller isn't appear(ing|ed)",
                kOrientationLockReason);
            allowed = false;
        }
        if (!KSShellServices::current().backlight().backlightController()->screenIsOn()) {
            RWLogOrientationGlobal().log("Denying %{public}@ because screen is off", kOrientationLockReason);
            allowed = false;
        }
    }
    // A denied request still reaches the manager, as a disable, so an override held earlier for
    // this reason is dropped rather than left on.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        enabled && allowed, kOrientationLockReason);
}

void KSSearchEtceteraTodayListController::updateSearchViewControllerForIsolationTankOffsetX(double offsetX,
                                                                                          bool rightToLeft) {
    const auto host = _host.lock();
    const auto navigationController = host ? host->navigationController() : nullptr;
    if (!navigationController) {
        return;
    }
    // Past its place means right of 0 in left-to-right and left of 0 in right-to-left. At exactly
    // 0 neither holds: the bar sits at x = 0 with its corner hidden.
    const bool pastPlace =
        rightToLeft ? SWFloatLessThanFloat(offsetX, 0) : SWFloatGreaterThanFloat(offsetX, 0);
    const auto bar = navigationController->navigationBar();
    Rect frame = bar->frame();
    // Left-to-right, an offset of -30 puts the bar at -30, while 20 leaves it at 0 with the corner
    // shown. Right-to-left, -20 is past its place and puts the bar at 20, while 30 leaves it at 0.
    if (pastPlace) {
        frame.origin.x = rightToLeft ? -offsetX : 0;
    } else {
        frame.origin.x = rightToLeft ? 0 : offsetX;
    }
    bar->setFrame(frame);
    navigationController->setRoundedCornerVisible(pastPlace);
}

std::shared_ptr<Object> KSSearchEtceteraTodayListController::materialSettingsForWidgetGroupViewController(
    const std::shared_ptr<WGWidgetGroupViewController>&) {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->notificationAndCCMaterialSettings();
}

std::vector<std::string> KSSearchEtceteraTodayListController::additionalBundleIdentifiersForAttribution(
    const std::shared_ptr<WGWidgetGroupViewController>&) {
    const auto host = _host.lock();
    if (host && host->runningOnPad() && host->isWeatherTodayViewVisible()) {
        return {WGWeatherWidgetIdentifier};
    }
    return {};
}

// MARK: Offsets and insets

void KSSearchEtceteraTodayListController::_updateWeatherAndDateViewOffsetsForScrollView(
    const std::shared_ptr<TKScrollView>& scrollView) {
    const auto host = _host.lock();
    const auto today = host ? host->todayViewController() : nullptr;
    const auto page = host ? host->todayPage() : nullptr;
    if (!today || !page || !scrollView) {
        return;
    }
    // How far the list has moved up from its top: an inset of 100 and an offset of -60 give 40. It
    // is negative while the list is pulled down, and the clamps below keep both views in place
    // then.
    const double moved = scrollView->contentOffset().y + scrollView->contentInset().top;
    if (scrollView == today->majorScrollView()) {
        page->setWeatherViewOffset({0, std::max(moved, 0.0)});
    }
    // With two columns the date header follows the minor list and the weather the major one; with
    // one column the major list moves both.
    const auto dateMovingScrollView =
        KSSearchEtceteraMetrics::isShowingTwoWidgetColumns() ? today->minorScrollView() : today->majorScrollView();
    if (scrollView == dateMovingScrollView) {
        // In search mode the distance is counted from the top of the search header, so its 188
        // points are taken off first: a move of 200 shifts the date by 12.
        const double dateMoved =
            moved - (host->currentMode() == KSSearchEtceteraViewControllerModeSearch ? kSearchHeaderHeight : 0);
        page->setDateViewOffset({0, std::max(dateMoved, 0.0)});
    }
}

void KSSearchEtceteraTodayListController::updateTodayViewContentInsets() {
    const auto host = _host.lock();
    const auto page = host ? host->todayPage() : nullptr;
    const auto today = host ? host->todayViewController() : nullptr;
    if (!page || !today) {
        return;
    }
    // Insets come first, because the offsets below are computed from each list's content inset.
    page->updateContentInsets();
    _updateWeatherAndDateViewOffsetsForScrollView(today->majorScrollView());
    _updateWeatherAndDateViewOffsetsForScrollView(today->minorScrollView());
}

void KSSearchEtceteraTodayListController::restoreTodayListAfterPullAnimated(bool animated) {
    const auto scrollView = _majorScrollView();
    if (!scrollView) {
        return;
    }
    const EdgeInsets insets = widgetListViewEdgeInsetsIncludingSearchHeader(false);
    // Undoes what starting the pull did to the list, the header inset and the disabled bouncing,
    // then scrolls to the resting top that belongs to the new inset.
    scrollView->setContentInset(insets);
    scrollView->setBounces(true);
    scrollView->setContentOffsetAnimated({0, -insets.top}, animated);
}

// MARK: Scroll views

void KSSearchEtceteraTodayListController::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) {
    if (const auto host = _host.lock()) {
        // A drag that starts further down the list, or during a transition, never sets the flag,
        // so reaching the top in the middle of such a drag does not open search.
        if (!host->runningOnPad() && !host->currentTransition() &&
            pullDownSearchGestureDraggingFromTopOfScrollView(*scrollView)) {
            _pullToSearchPossible = true;
        }
    }
    if (const auto delegate = _widgetGroupDelegate.lock()) {
        delegate->scrollViewWillBeginDragging(scrollView);
    }
}

void KSSearchEtceteraTodayListController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) {
    // Applies the offset saved when the header inset went in. The flag is cleared before the
    // offset is set, so a scroll call caused by setting it does not repeat the correction.
    if (_scrollViewContentOffsetDirty) {
        _scrollViewContentOffsetDirty = false;
        scrollView->setContentOffset(_scrollViewLastContentOffset);
    }
    _updateWeatherAndDateViewOffsetsForScrollView(scrollView);
    const auto host = _host.lock();
    // Starting the transition lays the pages out, which may scroll the list:
    // those scrolls neither move nor cancel a transition still starting.
    if (host && _pullToSearchAllowed(*host) && !_enteringSearchInteractively) {
        const double percent = pullDownSearchGesturePercentComplete();
        const double top = scrollView->contentInset().top;
        const double y = scrollView->contentOffset().y;
        const auto transition = host->currentTransition();
        // Splits following a transition from starting one. A decelerating list or a running
        // transition can't start a new pull, and without either flag there is no pull to start.
        if (scrollView->isDecelerating() || transition || (!_pullToSearchPossible && !_pullToSearchRecognizing)) {
            // Only while the pull still drives it: a transition that left its
            // interactive phase can no longer be cancelled or moved from here.
            if (transition && transition->isTransitioning() && transition->initiallyInteractive() &&
                transition->isInteractive()) {
                // The resting insets, without the header, mark the point of return: with a top of
                // 100, y = -147 still updates progress, while y = -100 or more cancels.
                const EdgeInsets resting = widgetListViewEdgeInsetsIncludingSearchHeader(false);
                if (SWFloatGreaterThanOrEqualToFloat(y, -resting.top)) {
                    // Pushed back up to its resting top: the pull is off.
                    const auto major = _majorScrollView();
                    major->setBounces(true);
                    major->setContentInset(resting);
                    host->notePullToSearchCancelled();
                    _setSeparatorAllowed(true);
                } else {
                    host->updateInteractiveTransitionToSearch(percent);
                }
            }
        } else {
            const auto layoutView = host->layoutView();
            const double dy = scrollView->panGestureRecognizer()->translationInView(layoutView).y;
            // The finger has moved up from where the drag began, so this drag is no longer a
            // candidate for opening search.
            if (dy < 0 && _pullToSearchPossible) {
                _pullToSearchPossible = false;
                _setSeparatorAllowed(true);
            } else if (_pullToSearchRecognizing && top + y < -kPullThreshold) {
                // Bouncing is turned off and the offset saved before the inset changes, since the
                // new inset may move the list. The comparison afterwards has to see the offset
                // from before the change.
                scrollView->setBounces(false);
                _scrollViewLastContentOffset = scrollView->contentOffset();
                _setSeparatorAllowed(false);
                scrollView->setContentInset(widgetListViewEdgeInsetsIncludingSearchHeader(true));
                // Put the list back where the finger holds it if the header moved it.
                _scrollViewContentOffsetDirty = !(scrollView->contentOffset() == _scrollViewLastContentOffset);
                // The flag covers just the scroll calls made from inside this call to the host;
                // they still reach the offsets and the delegate.
                _enteringSearchInteractively = true;
                host->enterQuesaInteractively();
                _enteringSearchInteractively = false;
                _pullToSearchPossible = false;
                _pullToSearchRecognizing = false;
            } else if (_pullToSearchPossible) {
                // The first scroll of a possible pull only marks it as recognised; the threshold
                // is tested from the next scroll call on.
                _pullToSearchRecognizing = true;
            }
        }
    }
    if (const auto delegate = _widgetGroupDelegate.lock()) {
        delegate->scrollViewDidScroll(scrollView);
    }
}

void KSSearchEtceteraTodayListController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<TKScrollView>& scrollView, const Point& velocity, Point* targetContentOffset) {
    // Adjusts the target in place first, so the delegate sees the corrected resting point and has
    // the last word on it.
    handleDraggingWillEndWithTargetContentOffsetForScrollView(targetContentOffset, scrollView);
    if (const auto delegate = _widgetGroupDelegate.lock()) {
        delegate->scrollViewWillEndDraggingWithVelocityTargetContentOffset(scrollView, velocity, targetContentOffset);
    }
}

void KSSearchEtceteraTodayListController::handleDraggingWillEndWithTargetContentOffsetForScrollView(
    Point* targetContentOffset, const std::shared_ptr<TKScrollView>& scrollView) {
    const auto host = _host.lock();
    if (!host || !targetContentOffset) {
        return;
    }
    // Outside search mode the target is first fitted to the style's resting offset; the header
    // snapping below then works on that result.
    if (host->currentMode() != KSSearchEtceteraViewControllerModeSearch) {
        const auto navigationController = host->navigationController();
        const double navigationBarInset = KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(
            navigationController ? navigationController->navigationBar() : nullptr);
        *targetContentOffset = KSSearchEtceteraMetrics::adjustTargetContentOffsetForScrollViewWithDefaultRestingOffset(
            *targetContentOffset, *scrollView,
            KSSearchEtceteraMetrics::defaultRestingOffsetForStyleNavigationBarInset(host->currentStyle(),
                                                                                    navigationBarInset));
    }
    if (!host->runningOnPad() && host->currentTransition()) {
        const double restingTop = widgetListViewEdgeInsetsIncludingSearchHeader(false).top;
        const double headerTop = widgetListViewEdgeInsetsIncludingSearchHeader(true).top;
        // With tops of 100 and 288 the cutoff is 94 - 288 = -194: a target of -150 goes to -100
        // and one of -250 to -288. Targets at or above the resting top are left alone. Coming to
        // rest at -100 lets scrollViewDidScroll cancel the transition, and resting at -288 lets
        // handleScrollingEnded finish it.
        if (targetContentOffset->y < -restingTop) {
            // Less than halfway into the header goes back to the resting top.
            targetContentOffset->y =
                targetContentOffset->y > (headerTop - restingTop) / 2 - headerTop ? -restingTop : -headerTop;
        }
    }
}

void KSSearchEtceteraTodayListController::scrollViewDidEndDraggingWillDecelerate(
    const std::shared_ptr<TKScrollView>& scrollView, bool decelerate) {
    // When the list goes on decelerating, the end is handled in scrollViewDidEndDecelerating
    // instead, so the transition isn't finished while the list still moves.
    if (!decelerate) {
        handleScrollingEnded(scrollView);
    }
    if (const auto delegate = _widgetGroupDelegate.lock()) {
        delegate->scrollViewDidEndDraggingWillDecelerate(scrollView, decelerate);
    }
}

void KSSearchEtceteraTodayListController::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) {
    handleScrollingEnded(scrollView);
    if (const auto delegate = _widgetGroupDelegate.lock()) {
        delegate->scrollViewDidEndDecelerating(scrollView);
    }
}

void KSSearchEtceteraTodayListController::scrollViewDidEndScrollingAnimation(
    const std::shared_ptr<TKScrollView>& scrollView) {
    handleScrollingEnded(scrollView);
    if (const auto delegate = _widgetGroupDelegate.lock()) {
        delegate->scrollViewDidEndScrollingAnimation(scrollView);
    }
}

// Shared by the three ways a scroll can end. The flag and the separator are reset even when the
// host is gone or on a tablet.
void KSSearchEtceteraTodayListController::handleScrollingEnded(const std::shared_ptr<TKScrollView>& scrollView) {
    _pullToSearchPossible = false;
    _setSeparatorAllowed(true);
    const auto host = _host.lock();
    if (!host || host->runningOnPad()) {
        return;
    }
    const auto transition = host->currentTransition();
    if (transition && transition->isInteractive()) {
        // The inset, not the offset, tells whether the pull still stands: a cancelled pull has put
        // the resting inset back, so it can't be finished here.
        if (SWFloatEqualToFloat(scrollView->contentInset().top, widgetListViewEdgeInsetsIncludingSearchHeader(true).top)) {
            transition->finishInteractiveTransition();
        }
    }
}

// MARK: Performance tests
