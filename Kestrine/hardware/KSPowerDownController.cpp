/*
 * Runs the power-down alert from its activation to its removal and passes the person's choice on
 * to a delegate. The view reports a finished slide, a cancel tap or an idle timeout here, and
 * powerDown() or cancel() hands it on; neither takes the screen away itself. Leaving goes through
 * orderOutWithCompletion(), the view's fade and _finishOrderOut(), which drops the view so that
 * the next showing builds a new one. A lock of the UI skips that path and deactivates the alert at
 * once.
 */
#include "hardware/KSPowerDownController.h"

#include "alerts/KSAlertManager.h"
#include "base/KSShellServices.h"
#include "workspace/KSHomeScreenWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"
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

// The observer is added after make_shared because sharedFromThis() needs a shared owner, which
// does not exist yet inside a constructor. A controller made with the constructor alone does not
// watch for the lock.
std::shared_ptr<KSPowerDownController> KSPowerDownController::powerDownController() {
    auto controller = std::make_shared<KSPowerDownController>(AnalyticsCounters::sharedInstance());
    controller->_observeLock();
    controller->setSuppressesBanners(true);
    return controller;
}

// The view may be held elsewhere and outlive the controller, so its delegate is cleared.
KSPowerDownController::~KSPowerDownController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_powerDownView) {
        _powerDownView->setDelegate({});
    }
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

// The completion is stored until the view reports the end of its fade. A second call before then
// replaces the first completion, which is not run.
void KSPowerDownController::orderOutWithCompletion(std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    _orderOutCompletion = std::move(completion);
    if (_powerDownView) {
        _powerDownView->animateOut();
    } else {
        // Never shown: there is nothing to animate away.
        _finishOrderOut();
    }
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
    // With an application in front, one alert in the manager gives false and two give true; no
    // manager gives false.
    if (KSWorkspaceForegroundPrimaryApplication()) {
        const auto manager = alertManager();
        return manager && manager->allAlerts().size() >= 2;
    }
    return true;
}

void KSPowerDownController::displayWillAppear() {
    KSAlert::displayWillAppear();
    _shownStartTime = Clock::current().mediaTime();
    if (const auto counters = _counters.lock()) {
        counters->addValueForScalarKey(kActivatedCountKey, 1);
    }
}

void KSPowerDownController::displayWillDisappear() {
    KSAlert::displayWillDisappear();
    // Taking the start time out means a second disappearance without a new appearance pushes no
    // duration. Appearing at media time 100 and disappearing at 112.5 pushes 12.5.
    const std::optional<double> start = std::exchange(_shownStartTime, std::nullopt);
    if (const auto counters = _counters.lock(); counters && start) {
        counters->pushValueForDistributionKey(kActivatedDurationKey, Clock::current().mediaTime() - *start);
    }
}

void KSPowerDownController::activate() {
    KSAlert::activate();
    if (_powerDownView) {
        _powerDownView->animateIn();
    }
    // A completion left by an order-out that did not finish must not run when this new showing is
    // taken away.
    _orderOutCompletion = nullptr;
    const std::weak_ptr<KSPowerDownController> weakSelf = sharedFromThis<KSPowerDownController>();
    // Queued rather than called directly, so the checks see the state after this activation has
    // returned.
    DispatchQueue::main()->async([weakSelf] {
        if (auto self = weakSelf.lock()) {
            self->_restoreIconListIfNecessary();
        }
    });
}

void KSPowerDownController::_restoreIconListIfNecessary() {
    if (KSWorkspaceActiveAlert().get() == this && !KSWorkspaceHasStackedAlerts() &&
        !KSWorkspaceForegroundPrimaryApplication()) {
        const auto homeScreen =
            KSShellServices::current().workspace().mainWorkspace()->providers().homeScreen;
        homeScreen->restoreContentAndUnscatterIconsAnimatedWithCompletion(false, nullptr);
    }
}

void KSPowerDownController::_lockedOnTop() {
    const auto self = sharedFromThis<KSPowerDownController>();
    if (KSWorkspaceContainsAlert(self)) {
        KSWorkspaceDeactivateAlert(self);
    }
}

std::shared_ptr<KSAlertView> KSPowerDownController::alertDisplayViewWithSize(const Size& size) {
    if (!_powerDownView) {
        _powerDownView = std::make_shared<KSPowerDownView>(Rect{{0, 0}, size});
        _powerDownView->setDelegate(std::static_pointer_cast<KSPowerDownViewDelegate>(
            sharedFromThis<KSPowerDownController>()));
    } else {
        _powerDownView->setFrame({_powerDownView->frame().origin, size});
    }
    return _powerDownView;
}

void KSPowerDownController::powerDownViewRequestCancel(KSPowerDownView&) { cancel(); }

void KSPowerDownController::powerDownViewRequestPowerDown(KSPowerDownView&) { powerDown(); }

void KSPowerDownController::powerDownViewAnimateOutCompleted(KSPowerDownView&) { _finishOrderOut(); }

void KSPowerDownController::_finishOrderOut() {
    // The member is emptied before the call, so the same completion cannot run twice and one set
    // during the call is not wiped by it. The view is still held at this point and dismissAlert()
    // has not run.
    if (const auto completion = std::exchange(_orderOutCompletion, nullptr)) {
        completion();
    }
    if (_powerDownView) {
        _powerDownView->setDelegate({});
        _powerDownView = nullptr;
    }
    dismissAlert();
}

void KSPowerDownController::powerDownViewIncrementValueForTallydKey(KSPowerDownView&, const std::string& key) {
    if (const auto counters = _counters.lock()) {
        counters->addValueForScalarKey(key, 1);
    }
}
