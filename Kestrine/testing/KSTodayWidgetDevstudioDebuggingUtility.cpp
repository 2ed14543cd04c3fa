#include "testing/KSTodayWidgetDevstudioDebuggingUtility.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"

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
    // The home screen and the lock screen as the main workspace reaches them.
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto& lockScreen = workspace ? workspace->providers().lockScreen : nullptr;
    const auto& homeScreen = workspace ? workspace->providers().homeScreen : nullptr;
    if ((lockScreen && lockScreen->isUILockedIfMade()) || !homeScreen || !homeScreen->hasTodayPage()) {
        KSLogCommon().info("Can't show the today view for widget debugging from here");
        finish(false);
        return;
    }
    homeScreen->scrollToTodayPage(finish);
}
