/*
 * Keeps the charging view supplied with battery reports and times how long it stays up. The power
 * sources connected at construction decide, when the view loads, whether it shows one battery or
 * two; device changes then reach it through the main queue. Showing the charge level starts a
 * one-shot timer, whose end fades the view out and tells the delegate. Presentation reads the
 * battery's visibility to choose what else to hide, so showChargeLevelWithBatteryVisible has to
 * come first for a visible battery to count.
 */
#include "legacylock/KSLockScreenBatteryChargingViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerChargingViewController.h"
#include "cover/KSFoyerComponent.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKView.h"

KSLockScreenBatteryChargingViewController::KSLockScreenBatteryChargingViewController(bool displayBattery)
    : _shouldDisplayBattery(displayBattery), _batteryController(TQBatteryDeviceController::sharedInstance()) {
    // Taken once and not refreshed: a device connected later does not join this list, and so gets
    // no place in the view.
    for (const auto& device : _batteryController->connectedDevices()) {
        if (device->isPowerSource())
            _connectedDevices.push_back(device);
    }
}

KSLockScreenBatteryChargingViewController::~KSLockScreenBatteryChargingViewController() {
    if (_visibilityTimer)
        _visibilityTimer->invalidate();
    // Removal goes by the identifier used in loadView, so both places must use the same one.
    _batteryController->removeDeviceChangeHandlerWithIdentifier(kDeviceChangeHandlerIdentifier);
}

void KSLockScreenBatteryChargingViewController::loadView() {
    // A repeated load reuses the view, which keeps its texts and avoids registering the handler
    // again.
    if (!_chargingView) {
        _chargingView = _shouldDisplayBattery && _connectedDevices.size() > 1
                            ? KSLockScreenBatteryChargingView::batteryChargingViewWithDoubleBattery()
                            : KSLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery();
        const std::weak_ptr<KSLockScreenBatteryChargingViewController> weakSelf =
            sharedFromThis<KSLockScreenBatteryChargingViewController>();
        // The handler holds the controller weakly, so registration does not keep it alive. The
        // work moves to the main queue because it changes views, and the controller may be gone by
        // the time it runs.
        _batteryController->addDeviceChangeHandlerWithIdentifier(
            [weakSelf](const std::shared_ptr<const TQBatteryDevice>& device) {
                DispatchQueue::main()->async([weakSelf, device] {
                    if (const auto self = weakSelf.lock())
                        self->_handleDeviceChange(device);
                });
            },
            kDeviceChangeHandlerIdentifier);
        // The batteries as they are now, so the view does not wait for their next change.
        for (const auto& device : _batteryController->connectedDevices())
            _handleDeviceChange(device);
    }
    setView(_chargingView);
}

void KSLockScreenBatteryChargingViewController::_handleDeviceChange(
    const std::shared_ptr<const TQBatteryDevice>& device) {
    if (!device || !_chargingView)
        return;
    if (device->isInternal()) {
        _chargingView->setPrimaryBatteryTextForBattery(KSBatteryChargeText(device), device);
        return;
    }
    // Only the second device connected at creation has a place, and only in the two-battery view.
    // The battery library reports each change as a new record of the same device.
    if (_chargingView->batteryCount() > 1 && _connectedDevices.size() > 1 &&
        _connectedDevices[1]->identifier() == device->identifier())
        _chargingView->setSecondaryBatteryTextForBattery(KSBatteryChargeText(device), device);
}

std::shared_ptr<KSLockScreenBatteryChargingView> KSLockScreenBatteryChargingViewController::chargingView() {
    return std::dynamic_pointer_cast<KSLockScreenBatteryChargingView>(view());
}

bool KSLockScreenBatteryChargingViewController::batteryVisible() {
    const auto view = chargingView();
    return view && view->isBatteryVisible();
}

void KSLockScreenBatteryChargingViewController::_stopVisibilityTimer() {
    if (_visibilityTimer)
        _visibilityTimer->invalidate();
    _visibilityTimer = nullptr;
}

void KSLockScreenBatteryChargingViewController::showChargeLevelWithBatteryVisible(bool visible) {
    // A repeated call starts the full time again; otherwise the earlier timer would fade the view
    // too soon.
    _stopVisibilityTimer();
    const auto view = chargingView();
    view->setAlpha(1);
    view->setBatteryVisible(visible);
    const std::weak_ptr<KSLockScreenBatteryChargingViewController> weakSelf =
        sharedFromThis<KSLockScreenBatteryChargingViewController>();
    // One-shot: 2.5 seconds with one battery, 3.5 with two.
    _visibilityTimer = RunLoopTimer::withTimeInterval(view->desiredVisibilityDuration(), false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock())
            self->_visibilityTimerFired();
    });
    RunLoop::main().addTimerForMode(_visibilityTimer, RunLoopMode::Common);
}

void KSLockScreenBatteryChargingViewController::_visibilityTimerFired() {
    // The timer has fired and will not repeat, so there is nothing left to invalidate.
    _visibilityTimer = nullptr;
    const auto view = chargingView();
    const std::weak_ptr<KSLockScreenBatteryChargingViewController> weakSelf =
        sharedFromThis<KSLockScreenBatteryChargingViewController>();
    TKView::animateWithDurationAnimationsCompletion(
        kFadeOutDuration, [view] { view->setAlpha(0); },
        [weakSelf](bool) {
            // The delegate is told only after the fade, and only if controller and delegate both
            // still exist. The finished flag is ignored.
            const auto self = weakSelf.lock();
            const auto delegate = self ? self->delegate() : nullptr;
            if (delegate)
                delegate->chargingViewControllerFadedOutContent(*self);
        });
}

void KSLockScreenBatteryChargingViewController::presentWithAnimation(bool animated) {
    const auto view = chargingView();
    // Starts invisible; the second closure given to updateAppearanceCompletion brings the view in,
    // using the same settings as the appearance change.
    view->setAlpha(0);
    const auto settings = animated ? SWAnimationSettings::settingsWithDuration(kFadeOutDuration) : nullptr;
    const bool battery = view->isBatteryVisible();
    updateAppearanceCompletion(
        [settings, battery](KSFoyerAppearance& appearance) {
            // Clears earlier components first, so that presenting again does not pile them up.
            appearance.setComponents({});
            // The date carries an empty string and is hidden outright when the battery shows; the
            // status bar and page content are hidden only in that case.
            appearance.addComponent(KSFoyerComponent::dateView()->string(std::string())->priority(1)->hidden(battery));
            if (battery) {
                appearance.addComponent(KSFoyerComponent::statusBar()->priority(1)->hidden(true));
                appearance.addComponent(KSFoyerComponent::pageContent()->priority(1)->hidden(true));
            }
            return settings;
        },
        [view, settings] { SWUIAnimationFactory::animateWithSettingsActionsCompletion(settings, [view] { view->setAlpha(1); }, nullptr); });
}

// Stopping the timer keeps it from starting a fade and a delegate call during dismissal; a fade
// already running is not stopped.
void KSLockScreenBatteryChargingViewController::prepareForDismissalWithAnimation(bool) { _stopVisibilityTimer(); }
