#include "update/KSLoginAppContainerViewController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "update/KSLoginAppContainerView.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKScreen.h"

#include <utility>

void KSLoginAppContainerViewController::addLoginObserver(
    const std::shared_ptr<KSLoginAppContainerViewControllerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (observer) {
        _loginObservers.add(observer);
    }
}

void KSLoginAppContainerViewController::removeLoginObserver(const KSLoginAppContainerViewControllerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _loginObservers.remove(observer);
}

void KSLoginAppContainerViewController::_loginAppDidFinishLaunching() {
    KS_ASSERT_MAIN_THREAD();
    const auto self = sharedFromThis<KSLoginAppContainerViewController>();
    _loginObservers.enumerate(
        [&self](KSLoginAppContainerViewControllerObserver& observer) { observer.loginAppDidFinishLaunching(self); });
}

std::shared_ptr<KSLoginAppContainerView> KSLoginAppContainerViewController::loginContainerView() {
    KS_ASSERT_MAIN_THREAD();
    if (!_containerView) {
        const auto screen = TKScreen::mainScreen();
        _containerView = std::make_shared<KSLoginAppContainerView>(screen ? screen->bounds() : Rect{});
    }
    return _containerView;
}

std::shared_ptr<KSAlertView> KSLoginAppContainerViewController::alertDisplayViewWithSize(const Size& size) {
    const auto view = loginContainerView();
    view->setFrame({view->frame().origin, size});
    return view;
}

bool KSLoginAppContainerViewController::allowsStackingOfAlert(const std::shared_ptr<KSAlert>&) const {
    return true;
}

bool KSLoginAppContainerViewController::canUIUnlockFromSource(int) const {
    return false;
}

bool KSLoginAppContainerViewController::canBeDeactivatedForUIUnlockFromSource(int) const {
    return false;
}

bool KSLoginAppContainerViewController::shouldAutoUnlockForSource(int source) const {
    return source == 3 || source == 22;
}

void KSLoginAppContainerViewController::sceneUpdatedIdleTimerMode(std::int64_t mode) {
    KS_ASSERT_MAIN_THREAD();
    if (mode == _idleTimerMode) {
        return;
    }
    _idleTimerMode = mode;
    const auto backlight = KSBacklightController::sharedInstance();
    backlight->resetIdleTimer();
    backlight->resetLockScreenIdleTimer();
}

void KSLoginAppContainerViewController::sceneUpdatedStatusBarUserName(std::optional<std::string> name) {
    KS_ASSERT_MAIN_THREAD();
    KSStatusBarStateAggregator::sharedInstance()->setUserNameOverride(std::move(name));
}

void KSLoginAppContainerViewController::sceneUpdatedRotationMode(std::int64_t mode) {
    KS_ASSERT_MAIN_THREAD();
    KSOrientationLockManager::sharedInstance()->setLockOverrideEnabledForReason(mode == 1, kRotationLockReason);
}

void KSLoginAppContainerViewController::activate() {
    KSLockScreenViewControllerBase::activate();
    _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(false);
}

void KSLoginAppContainerViewController::deactivate() {
    KSLockScreenViewControllerBase::deactivate();
    _relinquishStatusBarAssertion();
}

void KSLoginAppContainerViewController::_reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(bool visible) {
    if (!_statusBarAssertion) {
        _statusBarAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(!visible, kStatusBarAssertionLevel,
                                                                                kStatusBarAssertionReason);
    }
}

void KSLoginAppContainerViewController::_relinquishStatusBarAssertion() {
    if (_statusBarAssertion) {
        _statusBarAssertion->invalidate();
        _statusBarAssertion = nullptr;
    }
}

void KSLoginAppContainerViewController::_setStatusBarAlpha(double alpha) {
    _statusBarAssertion->modifySettingsWithBlock(
        [alpha](KSMutableAppStatusBarSettings& settings) { settings.setAlpha(alpha); });
}

void KSLoginAppContainerViewController::_showStatusBarForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (!_statusBarReasons.insert(reason).second) {
        return;
    }
    _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(true);
    _setStatusBarAlpha(1);
}

void KSLoginAppContainerViewController::_hideStatusBarForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (_statusBarReasons.erase(reason) == 0 || !_statusBarReasons.empty()) {
        return;
    }
    _reallyAcquireStatusBarAssertionIfNecessaryInitiallyVisible(false);
    _setStatusBarAlpha(0);
}
