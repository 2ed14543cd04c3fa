/*
 * Answers whether search or the today page is showing, and moves the home screen into and out of
 * both. Pull-down search goes through the shared search gesture, while the today page is page -1
 * of the root folder and is reached by changing pages. What shows is read afresh from the root
 * folder view on each query, and a missing controller or view counts as nothing showing.
 * Presenting picks one route by its source; dismissing tries pull-down search first and the today
 * page second.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"

#include "homescreen/KSHomeScreenCapabilityPolicy.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "search/KSHomeScreenSearchableTodayViewController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchGesture.h"

#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

constexpr const char* kDismissQuesaEventName = "Dismiss Quesa";
// The first page of icons, right of the today page (-1).
constexpr std::int64_t kFirstIconPageIndex = 0;
constexpr std::int64_t kTodayPageIndex = -1;
// Search leaves as its cancel button makes it.
constexpr KSSearchDismissalReason kDismissalReasonCancelButton = 1;

} // namespace

bool KSIconController::_isShowingPullDownSearch() const {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    return view && view->isPullDownSearchVisible();
}

bool KSIconController::_isShowingSearchableTodayView() const {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    return view && view->isSearchableTodayViewVisible();
}

bool KSIconController::isShowingQuesaOrTodayView() const {
    return _isShowingPullDownSearch() || _isShowingSearchableTodayView();
}

bool KSIconController::isShowingTodayView() const { return _isShowingSearchableTodayView(); }

void KSIconController::activateTodayViewWithCompletion(std::function<void()> completion) {
    const auto& policy = KSShellServices::current().homeScreenCapabilityPolicy();
    const auto& root = _rootFolderController();
    // Without a policy, its permission or a root controller no page changes, yet the completion
    // still runs, so a caller waiting on it is not left hanging.
    if (!policy || !policy->allowsTodayView() || !root) {
        if (completion) completion();
        return;
    }
    root->setCurrentPageIndexAnimatedCompletion(kTodayPageIndex, true, [completion = std::move(completion)] {
        // Asked once the page change has completed, so a search opened during the animation is
        // dismissed too.
        if (KSSearchEtceteraIsSearchVisible()) KSSearchEtceteraDismissSearch(kDismissalReasonCancelButton);
        if (completion) completion();
    });
}

// The result is the chosen route's own: false means that nothing had to move. Every source other
// than the pull-down takes the right-edge route.
bool KSIconController::presentQuesaFromSourceFromBreadcrumbAnimated(KSSearchPresentationSource source,
                                                                    bool fromBreadcrumb, bool animated) {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    // The flag brackets the whole presentation, so it has to be raised before folders are popped
    // or pages move, and it is lowered again even when nothing was presented.
    if (view) view->setQuesaTransitioningFromBreadcrumb(fromBreadcrumb);
    if (fromBreadcrumb) popToCurrentRootIconList();
    const bool presented = source == KSSearchPresentationSource::PullDownFromHomeScreen
                               ? _presentTopEdgeQuesa(animated)
                               : _presentRightEdgeQuesa(animated);
    if (view) view->setQuesaTransitioningFromBreadcrumb(false);
    return presented;
}

bool KSIconController::_presentTopEdgeQuesa(bool animated) {
    if (_isShowingPullDownSearch()) {
        return false;
    }
    KSShellServices::current().searchGesture()->revealAnimated(animated);
    return true;
}

bool KSIconController::_presentRightEdgeQuesa(bool animated) {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    if (!view) {
        return false;
    }
    // Two independent steps: bring the today page in, then enter search on it. With the page
    // already visible and its search closed, only the second step runs and the result is still
    // true.
    bool presented = false;
    if (!view->isSearchableTodayViewVisible()) {
        view->setCurrentPageIndexAnimatedCompletion(kTodayPageIndex, animated, nullptr);
        presented = true;
    }
    if (const auto& today = view->searchableTodayViewController(); today && !today->isShowingQuesa()) {
        today->enterQuesaAnimatedCompletion(animated, nullptr);
        presented = true;
    }
    return presented;
}

void KSIconController::dismissTodayViewSearchForHardwareKeyboard(bool) {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    if (const auto today = view ? view->searchableTodayViewController() : nullptr) {
        today->dismissSearchForHardwareKeyboard();
    }
}

// True means that a dismissal was started or queued, not that it has ended; false means that there
// was nothing to dismiss.
bool KSIconController::dismissQuesaOrTodayViewAnimatedEnqueueDismissal(bool, bool enqueueDismissal) {
    if (!isShowingQuesaOrTodayView()) {
        return false;
    }
    // Reachability ends with what it moved: pull-down search's own, or the home screen's under the today page.
    const auto rootView = _rootFolderController() ? _rootFolderController()->rootFolderView() : nullptr;
    if (rootView && rootView->isPullDownSearchVisible()) {
        rootView->handleReachabilityModeDeactivated();
    } else {
        handleReachabilityModeDeactivated();
    }
    // A queued dismissal may run after the controller is gone, so the handler holds it weakly and
    // then does nothing.
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    auto dismiss = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Both helpers check visibility again, because a queued handler runs later than the test
        // above. The short circuit lets one surface leave per call: when pull-down search goes,
        // the today page is not touched.
        const bool dismissed = self->_dismissTopEdgeQuesa(true) || self->_dismissRightEdgeQuesa(true);
        const auto controller = self->_rootFolderController();
        if (const auto view = controller ? controller->rootFolderView() : nullptr; dismissed && view) {
            view->layoutSearchableViews();
        }
    };
    if (enqueueDismissal) {
        WKWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(
            SWEventQueueEvent::eventWithNameHandler(kDismissQuesaEventName, std::move(dismiss)));
    } else {
        dismiss();
    }
    return true;
}

bool KSIconController::_dismissTopEdgeQuesa(bool animated) {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    if (!view || !view->isPullDownSearchVisible()) {
        return false;
    }
    KSShellServices::current().searchGesture()->resetAnimated(animated);
    return true;
}

bool KSIconController::_dismissRightEdgeQuesa(bool animated) {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    if (!view || !view->isSearchableTodayViewVisible()) {
        return false;
    }
    view->setCurrentPageIndexAnimatedCompletion(kFirstIconPageIndex, animated, nullptr);
    return true;
}
