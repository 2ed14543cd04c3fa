#include "testing/KSTodayWidgetDevstudioDebuggingUtility.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "lock/KSLockScreenManager.h"

void KSTodayWidgetDevstudioDebuggingUtility::launchTodayViewFromCurrentContextWithCompletion(
    bool todayViewVisible, Completion completion) {
    const auto finish = [completion](bool success) {
        if (completion) {
            completion(success);
        }
    };
    if (todayViewVisible) {
        finish(true);
        return;
    }
    const auto lock = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto rootController = icons ? icons->_rootFolderController() : nullptr;
    const auto root = rootController ? rootController->rootFolderView() : nullptr;
    if ((lock && lock->isUILocked()) || !root || root->_minusPageCount() == 0) {
        KSLogCommon().info("Can't show the today view for widget debugging from here");
        finish(false);
        return;
    }
    icons->searchPresentation().dismissTopEdgeQuesa(false);
    const std::weak_ptr<KSRootFolderView> weakRoot = root;
    root->setCurrentPageIndexAnimatedCompletion(-1, true, [weakRoot, finish] {
        const auto view = weakRoot.lock();
        finish(view && view->currentPageIndex() == -1);
    });
}
