#include "hardware/KSPowerDownController.h"

#include "alerts/KSAlertManager.h"
#include "core/KSUIController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"

#include <utility>

namespace {

constexpr const char* kUIDidLockNotification = "KSLockScreenUIDidLockNotification";

} // namespace

std::shared_ptr<KSPowerDownController> KSPowerDownController::powerDownController() {
    auto controller = std::make_shared<KSPowerDownController>();
    controller->_observeLock();
    controller->setSuppressesBanners(true);
    return controller;
}

KSPowerDownController::~KSPowerDownController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void KSPowerDownController::_observeLock() {
    const std::weak_ptr<KSPowerDownController> weakSelf = sharedFromThis<KSPowerDownController>();
    NotificationCenter::defaultCenter()->addObserver(weakSelf, kUIDidLockNotification, nullptr,
                                                     [weakSelf](const Notification&) {
                                                         if (auto self = weakSelf.lock()) {
                                                             self->_lockedOnTop();
                                                         }
                                                     });
}

void KSPowerDownController::orderFront() {
    KS_ASSERT_MAIN_THREAD();
    KSWorkspaceActivateAlert(sharedFromThis<KSPowerDownController>());
}

void KSPowerDownController::orderOutWithCompletion(std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // The screen has no animation of its own: it is gone at once.
    if (completion) {
        completion();
    }
    dismissAlert();
}

void KSPowerDownController::powerDown() {
    if (const auto delegate = _delegate.lock()) {
        delegate->powerDownRequested(sharedFromThis<KSPowerDownController>());
    }
}

void KSPowerDownController::cancel() {
    if (const auto delegate = _delegate.lock()) {
        delegate->powerDownCanceled(sharedFromThis<KSPowerDownController>());
    }
}

bool KSPowerDownController::showsKestrineStatusBar() const {
    if (KSWorkspaceForegroundPrimaryApplication()) {
        const auto manager = alertManager();
        return manager && manager->allAlerts().size() >= 2;
    }
    return true;
}

void KSPowerDownController::displayWillAppear() {
    KSAlert::displayWillAppear();
    _shownStartTime = Clock::current().mediaTime();
    AnalyticsCounters::sharedInstance()->addValueForScalarKey(kActivatedCountKey, 1);
}

void KSPowerDownController::displayWillDisappear() {
    KSAlert::displayWillDisappear();
    if (const std::optional<double> start = std::exchange(_shownStartTime, std::nullopt)) {
        AnalyticsCounters::sharedInstance()->pushValueForDistributionKey(
            kActivatedDurationKey, Clock::current().mediaTime() - *start);
    }
}

void KSPowerDownController::activate() {
    KSAlert::activate();
    const std::weak_ptr<KSPowerDownController> weakSelf = sharedFromThis<KSPowerDownController>();
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->_restoreIconListIfNecessary();
        }
    });
}

void KSPowerDownController::_restoreIconListIfNecessary() {
    if (KSWorkspaceActiveAlert().get() == this && !KSWorkspaceHasStackedAlerts() &&
        !KSWorkspaceForegroundPrimaryApplication()) {
        KSUIController::sharedInstance()->restoreContentAndUnscatterIconsAnimated(false);
    }
}

void KSPowerDownController::_lockedOnTop() {
    const auto self = sharedFromThis<KSPowerDownController>();
    if (KSWorkspaceContainsAlert(self)) {
        KSWorkspaceDeactivateAlert(self);
    }
}
