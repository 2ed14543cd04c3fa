#include "homescreen/KSIconReachability.h"

#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSFolderController.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSNotificationCenterPresenting.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "search/KSSearchGesture.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <utility>

namespace {
constexpr const char* kIconsReachabilityName = "Icons Reachability";
} // namespace

KSIconReachability::KSIconReachability(KSIconController& icons) : _icons(icons) {}

void KSIconReachability::handleReachabilityModeActivated() {
    if (_shouldRespondToReachability()) {
        _performReachabilityTransactionForActivateImmediately(true, true);
    } else if (_shouldCancelFailedReachability()) {
        KSShellServices::current().hardware().reachabilityManager()->deactivateReachabilityModeForObserver(this);
    }
}

void KSIconReachability::handleReachabilityModeDeactivated() {
    if (_shouldRespondToReachability()) _performReachabilityTransactionForActivateImmediately(false, true);
}

bool KSIconReachability::_shouldCancelFailedReachability() const { return _icons.hasAnimatingFolder(); }

bool KSIconReachability::_shouldRespondToReachabilityForSearch(bool searchActivated) const {
    const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
    const auto& notificationCenter = KSShellServices::current().homeScreen().notificationCenterPresenting();
    return !_icons.isEditing() && !(ui && ui->isAppSwitcherShowing()) &&
           KSShellServices::current().search().searchGesture()->isActivated() == searchActivated &&
           !(notificationCenter && notificationCenter->isNotificationCenterVisible()) &&
           KSWorkspaceForegroundApplications().empty() && !_icons.hasAnimatingFolder() &&
           !KSUIIconFirmpressController::_isPeekingOrShowing() && !_icons.presentedViewController();
}

void KSIconReachability::disableReachabilityImmediately(bool immediately) {
    _performReachabilityTransactionForActivateImmediately(false, immediately);
}

void KSIconReachability::folderControllerDidReceiveCancelReachabilityAction(KSFolderController&) {
    disableReachabilityImmediately(false);
    KSShellServices::current().hardware().reachabilityManager()->deactivateReachabilityModeForObserver(this);
}

void KSIconReachability::presentNotificationCenterForReachability() {
    if (const auto& notificationCenter = KSShellServices::current().homeScreen().notificationCenterPresenting()) {
        notificationCenter->presentNotificationCenterIfGestureAllowed();
    }
}

void KSIconReachability::_performReachabilityTransactionForActivateImmediately(bool activate, bool immediately) {
    const bool wasActive = std::exchange(_reachabilityModeActive, activate);
    if (wasActive == activate) return;
    const std::weak_ptr<KSIconReachability> weakSelf = _icons.sharedPart(*this);
    const std::weak_ptr<KSFolderController> weakFolder = _icons.currentFolderController();
    auto event = SWEventQueueEvent::eventWithNameHandler(kIconsReachabilityName, [weakSelf, weakFolder, activate] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Events asked for at once go in front of the queue, so a newer request
        // can run before an older one: the older one then has nothing left to do.
        if (self->_reachabilityModeActive != activate) return;
        if (activate && !self->_shouldRespondToReachability()) return;
        const auto lock = WKWorkspaceEventQueue::sharedInstance()->acquireLockForReason(kIconsReachabilityName);
        KSUIIconFirmpressController::_dismissAnimatedWithCompletionHandler(true, [weakFolder, activate, lock] {
            const auto folder = weakFolder.lock();
            if (!folder) return lock->relinquish();
            folder->handleReachabilityActivatedAnimatedCompletion(activate, true, [lock] { lock->relinquish(); });
        });
        if (!activate)
            KSShellServices::current().hardware().reachabilityManager()->deactivateReachabilityModeForObserver(
                self.get());
    });
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    if (immediately) {
        queue->executeOrPrependEvent(std::move(event));
    } else {
        queue->executeOrAppendEvent(std::move(event));
    }
}
