#include "homescreen/KSIconSearchPresentation.h"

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

KSIconSearchPresentation::KSIconSearchPresentation(KSIconController& icons) : _icons(icons) {}

std::shared_ptr<KSRootFolderView> KSIconSearchPresentation::_rootFolderView() const {
    const auto& controller = _icons._rootFolderController();
    return controller ? controller->rootFolderView() : nullptr;
}

bool KSIconSearchPresentation::_isShowingPullDownSearch() const {
    const auto view = _rootFolderView();
    return view && view->isPullDownSearchVisible();
}

bool KSIconSearchPresentation::_isShowingSearchableTodayView() const {
    const auto view = _rootFolderView();
    return view && view->isSearchableTodayViewVisible();
}

bool KSIconSearchPresentation::isShowingQuesaOrTodayView() const {
    return _isShowingPullDownSearch() || _isShowingSearchableTodayView();
}

bool KSIconSearchPresentation::isShowingTodayView() const { return _isShowingSearchableTodayView(); }

void KSIconSearchPresentation::activateTodayViewWithCompletion(std::function<void()> completion) {
    const auto& policy = KSShellServices::current().homeScreen().homeScreenCapabilityPolicy();
    const auto& root = _icons._rootFolderController();
    if (!policy || !policy->allowsTodayView() || !root) {
        if (completion) completion();
        return;
    }
    root->setCurrentPageIndexAnimatedCompletion(kTodayPageIndex, true, [completion = std::move(completion)] {
        if (KSSearchEtceteraIsSearchVisible()) KSSearchEtceteraDismissSearch(kDismissalReasonCancelButton);
        if (completion) completion();
    });
}

bool KSIconSearchPresentation::presentQuesaFromSourceFromBreadcrumbAnimated(KSSearchPresentationSource source,
                                                                    bool fromBreadcrumb, bool animated) {
    const auto view = _rootFolderView();
    if (view) view->setQuesaTransitioningFromBreadcrumb(fromBreadcrumb);
    if (fromBreadcrumb) _icons.popToCurrentRootIconList();
    const bool presented = source == KSSearchPresentationSource::PullDownFromHomeScreen
                               ? _presentTopEdgeQuesa(animated)
                               : _presentRightEdgeQuesa(animated);
    if (view) view->setQuesaTransitioningFromBreadcrumb(false);
    return presented;
}

bool KSIconSearchPresentation::_presentTopEdgeQuesa(bool animated) {
    if (_isShowingPullDownSearch()) {
        return false;
    }
    KSShellServices::current().search().searchGesture()->revealAnimated(animated);
    return true;
}

bool KSIconSearchPresentation::_presentRightEdgeQuesa(bool animated) {
    const auto view = _rootFolderView();
    if (!view) {
        return false;
    }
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

void KSIconSearchPresentation::dismissTodayViewSearchForHardwareKeyboard(bool) {
    const auto view = _rootFolderView();
    if (const auto today = view ? view->searchableTodayViewController() : nullptr) {
        today->dismissSearchForHardwareKeyboard();
    }
}

bool KSIconSearchPresentation::dismissQuesaOrTodayViewAnimatedEnqueueDismissal(bool, bool enqueueDismissal) {
    if (!isShowingQuesaOrTodayView()) {
        return false;
    }
    // Reachability ends with what it moved: pull-down search's own, or the home screen's under the today page.
    const auto rootView = _rootFolderView();
    if (rootView && rootView->isPullDownSearchVisible()) {
        rootView->handleReachabilityModeDeactivated();
    } else {
        _icons.reachability().handleReachabilityModeDeactivated();
    }
    const std::weak_ptr<KSIconController> weakIcons = _icons.sharedFromThis<KSIconController>();
    auto dismiss = [weakIcons] {
        const auto icons = weakIcons.lock();
        if (!icons) return;
        auto& self = icons->searchPresentation();
        const bool dismissed = self.dismissTopEdgeQuesa(true) || self._dismissRightEdgeQuesa(true);
        if (const auto view = self._rootFolderView(); dismissed && view) {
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

bool KSIconSearchPresentation::dismissTopEdgeQuesa(bool animated) {
    const auto view = _rootFolderView();
    if (!view || !view->isPullDownSearchVisible()) {
        return false;
    }
    KSShellServices::current().search().searchGesture()->resetAnimated(animated);
    return true;
}

bool KSIconSearchPresentation::_dismissRightEdgeQuesa(bool animated) {
    const auto view = _rootFolderView();
    if (!view || !view->isSearchableTodayViewVisible()) {
        return false;
    }
    view->setCurrentPageIndexAnimatedCompletion(kFirstIconPageIndex, animated, nullptr);
    return true;
}
