#include "homescreen/KSIconController.h"

#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "search/KSSearchGesture.h"

#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

constexpr const char* kDismissQuesaEventName = "Dismiss Quesa";
// The first page of icons, right of the today page (-1).
constexpr std::int64_t kFirstIconPageIndex = 0;

} // namespace

bool KSIconController::isShowingQuesaOrTodayView() const {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    return view && (view->isPullDownSearchVisible() || view->isSearchableTodayViewVisible());
}

bool KSIconController::isShowingTodayView() const {
    const auto controller = _rootFolderController();
    const auto view = controller ? controller->rootFolderView() : nullptr;
    return view && view->isSearchableTodayViewVisible();
}

bool KSIconController::dismissQuesaOrTodayViewAnimatedEnqueueDismissal(bool, bool enqueueDismissal) {
    if (!isShowingQuesaOrTodayView()) {
        return false;
    }
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    auto dismiss = [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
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
    KSSearchGesture::sharedInstance()->resetAnimated(animated);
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
