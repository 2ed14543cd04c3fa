// The older lock screen's charging view, its fade-in as the display comes on,
// and what its time, date and status bar show.
#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"

#include "backlight/KSBacklightController.h"
#include "backlight/KSOrientationLockManager.h"
#include "homescreen/KSUIController.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenDeviceBlockViewController.h"
#include "legacylock/KSLockScreenView.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "statusbar/KSAppStatusBarSettings.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "toolkit/TKView.h"

namespace {

constexpr const char* kChargingRequester = "Charging";
constexpr const char* kFadeInOrientationLockReason = "KSLockOrientationForScreenFadeIn";
constexpr const char* kStatusBarAlphaReason = "lock screen view controller";
constexpr unsigned kStatusBarAlphaLevel = 4;
constexpr double kChargingFadeDuration = 0.25;

bool isConnectedToExternalChargingSource() {
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    return controller && controller->isConnectedToExternalChargingSource();
}

bool isScreenOn() {
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return backlight && backlight->screenIsOn();
}

} // namespace

// --- The status bar's alpha

void KSLockScreenViewController::_setupAlphaStatusBarAssertion(double alpha) {
    if (_statusBarSettingsAssertion) {
        _statusBarSettingsAssertion->modifySettingsWithBlock(
            [alpha](KSMutableAppStatusBarSettings& settings) { settings.setAlpha(alpha); });
        return;
    }
    auto settings = std::make_shared<KSMutableAppStatusBarSettings>();
    settings->setAlpha(alpha);
    _statusBarSettingsAssertion =
        std::make_shared<KSAppStatusBarSettingsAssertion>(settings, kStatusBarAlphaLevel, kStatusBarAlphaReason);
}

void KSLockScreenViewController::_clearAlphaStatusBarAssertion() {
    if (_statusBarSettingsAssertion)
        _statusBarSettingsAssertion->invalidate();
    _statusBarSettingsAssertion = nullptr;
}

// --- Charging view

void KSLockScreenViewController::_addBatteryChargingViewAndShowBattery(bool showBattery) {
    if (!_chargingViewController) {
        _chargingViewController = std::make_shared<KSLockScreenBatteryChargingViewController>(showBattery);
        _chargingViewController->setDelegate(_self());
    }
    addChildViewController(_chargingViewController);
    if (const auto view = lockScreenViewIfLoaded())
        view->hudContent().setBatteryChargingView(_chargingViewController->chargingView());
    _chargingViewController->didMoveToParentViewController(_self());
}

void KSLockScreenViewController::_removeBatteryChargingView() {
    if (!_chargingViewController)
        return;
    _chargingViewController->willMoveToParentViewController(nullptr);
    _chargingViewController->removeFromParentViewController();
    if (const auto view = lockScreenViewIfLoaded())
        view->hudContent().setBatteryChargingView(nullptr);
    _chargingViewController->setDelegate({});
    _chargingViewController = nullptr;
}

void KSLockScreenViewController::_showChargingTextIfNecessary() {
    const auto view = lockScreenViewIfLoaded();
    if (_chargingViewController || !view || !isConnectedToExternalChargingSource() ||
        view->currentPage() != KSLockScreenView::kMainPage || !_shouldShowChargingText())
        return;
    _addBatteryChargingViewAndShowBattery(false);
    _updateDateTimerStatusBarAndLockSlider();
    _chargingViewController->showChargeLevelWithBatteryVisible(false);
    _chargingViewController->chargingView()->setAlpha(_effectiveOpacityForVisibleDateView());
}

void KSLockScreenViewController::_updateBatteryChargingViewAnimated(bool animated) {
    if (!isConnectedToExternalChargingSource()) {
        if (_chargingViewController)
            _cleanupBatteryChargingViewWithAnimationDuration(0);
        return;
    }
    _addBatteryChargingViewAndShowBattery(true);
    _chargingViewController->showChargeLevelWithBatteryVisible(true);
    const auto chargingView = _chargingViewController->chargingView();
    chargingView->setAlpha(0);
    const double duration = animated ? kChargingFadeDuration : 0;
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_fadeViewsForChargingViewVisible(true);
        },
        [chargingView, duration](bool) {
            TKView::animateWithDurationAnimationsCompletion(duration, [chargingView] { chargingView->setAlpha(1); },
                                                            nullptr);
        });
}

void KSLockScreenViewController::_powerStatusChanged() {
    const auto view = lockScreenViewIfLoaded();
    if (isScreenOn() && view && view->currentPage() == KSLockScreenView::kMainPage)
        _updateBatteryChargingViewAnimated(true);
}

void KSLockScreenViewController::_fadeViewsForChargingViewVisible(bool visible) {
    _chargingViewControllerVisible = visible;
    if (const auto view = lockScreenViewIfLoaded()) {
        view->grabbers().setTopBottomGrabbersHiddenForRequester(visible, kChargingRequester);
        view->setNotificationsHiddenForRequester(visible, kChargingRequester);
        view->setLockContentOverlaysHiddenForRequester(visible, kChargingRequester);
        view->slideToUnlock().setSlideToUnlockHiddenForRequester(visible, kChargingRequester);
        view->hudContent().setStatusTextHiddenForRequester(visible, kChargingRequester);
        view->grabbers().setCameraGrabberHiddenForRequester(visible, kChargingRequester);
        view->grabbers().setBottomLeftGrabberHiddenForRequester(visible, kChargingRequester);
        view->pluginHost().setPluginViewHiddenForRequester(visible, kChargingRequester);
        view->hudContent().setLogoutButtonHiddenForRequester(visible, kChargingRequester);
        view->hudContent().setDeviceInformationTextHiddenForRequester(visible, kChargingRequester);
    }
    _updateDateTimerStatusBarAndLockSlider();
}

void KSLockScreenViewController::_cleanupBatteryChargingViewWithAnimationDuration(double duration) {
    if (_chargingViewController)
        _chargingViewController->prepareForDismissalWithAnimation(false);
    _removeBatteryChargingView();
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    TKView::animateWithDurationAnimationsCompletion(
        duration,
        [weakSelf] {
            if (const auto self = weakSelf.lock())
                self->_fadeViewsForChargingViewVisible(false);
        },
        nullptr);
}

void KSLockScreenViewController::chargingViewControllerFadedOutContent(KSLockScreenBatteryChargingViewController&) {
    _cleanupBatteryChargingViewWithAnimationDuration(kChargingFadeDuration);
}

// --- Fade-in

void KSLockScreenViewController::startLockScreenFadeInAnimationForSource(KSUnlockSource source) {
    if (_blockedController)
        _blockedController->start();
    const auto view = lockScreenViewIfLoaded();
    const std::int64_t backlightSource = KSBacklightChangeSourceForUnlockSource(source);
    if ((source == KSUnlockSource::ChargingAccessory ||
         source == KSUnlockSource::ExternalChargingAccessory) &&
        view && view->currentPage() == KSLockScreenView::kMainPage && !_chargingViewController) {
        _updateBatteryChargingViewAnimated(false);
        if (!isScreenOn())
            _startFadeInAnimationForSourceFadingToBatteryView(backlightSource, isConnectedToExternalChargingSource());
        return;
    }
    if (!isScreenOn())
        _startFadeInAnimationForSourceFadingToBatteryView(backlightSource, false);
}

void KSLockScreenViewController::_startFadeInAnimationForSourceFadingToBatteryView(std::int64_t backlightSource,
                                                                                  bool fadingToBatteryView) {
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    const auto view = lockScreenViewIfLoaded();
    if (fade->isFadeInAnimationInProgress() || !view)
        return;
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, kFadeInOrientationLockReason);
    double timeAlpha = 0;
    double dateAlpha = 0;
    double statusBarAlpha = 0;
    std::shared_ptr<KSLockScreenDateView> dateView;
    if (!fadingToBatteryView) {
        const bool mainPage = view->currentPage() == KSLockScreenView::kMainPage;
        timeAlpha = mainPage ? _effectiveOpacityForVisibleDateView() : 0;
        dateAlpha = _shouldShowDate() && !isConnectedToExternalChargingSource() && mainPage ? timeAlpha : 0;
        statusBarAlpha = _effectiveVisibleStatusBarAlpha();
        dateView = _dateViewController ? _dateViewController->dateViewIfExists() : nullptr;
    }
    const std::weak_ptr<KSLockScreenViewController> weakSelf = _self();
    fade->prepareToFadeInForSourceTimeAlphaDateAlphaStatusBarAlphaDelegateExistingDateViewCompletion(
        backlightSource, timeAlpha, dateAlpha, statusBarAlpha, _self(), dateView, [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            if (const auto date = self->_dateViewController ? self->_dateViewController->dateViewIfExists() : nullptr)
                date->setDate(Date::now());
            KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
                false, kFadeInOrientationLockReason);
            self->_updateDateTimerStatusBarAndLockSlider();
        });
}
