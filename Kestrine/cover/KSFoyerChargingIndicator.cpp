/*
 * Shows a charging indication when power is connected and takes it down after a fixed time. Power
 * reports hop to the main queue, and both they and the timer end in
 * transitionToVisibleShowBatteryAnimated, where a non-null _timer means that the indication is up.
 * _viewController records which of the two forms, battery card or date subtitle, has to be undone.
 * The callbacks hold the foyer weakly and reach the indicator through it, so one that runs after
 * the foyer has gone does nothing.
 */
#include "cover/KSFoyerChargingIndicator.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerChargingViewController.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerPowerChangeObserver.h"
#include "cover/KSFoyerViewController.h"

#include "base/KSLog.h"
#include "lock/KSScreenFadeAnimationController.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/DispatchQueue.h"
#include "kestrinefoundation/KSFLockScreenDateSubtitleView.h"
#include "sillwork/SWAnimationSettings.h"
#include "sillwork/SWTimer.h"

namespace {

constexpr double kChargingIndicationDuration = 2.5;
// The updates that show the subtitle and the one that withdraws it must pass this same string.
constexpr const char* kChargingViewRequester = "ChargingView";
constexpr double kSubtitleAnimationDuration = 0.4;

} // namespace

std::shared_ptr<const SWAnimationSettings> KSFoyerDateSubtitleAnimationSettings(bool animated) {
    return animated ? SWAnimationSettings::settingsWithDuration(kSubtitleAnimationDuration) : nullptr;
}

KSFoyerChargingIndicator::KSFoyerChargingIndicator(KSFoyerViewController& foyer) : _foyer(foyer) {
    // sharedFromThis needs a foyer that a shared_ptr already owns, so the indicator can't be made
    // in the foyer's own constructor.
    const std::weak_ptr<KSFoyerViewController> weakFoyer = _foyer.sharedFromThis<KSFoyerViewController>();
    _powerChangeObserver = KSFoyerPowerChangeObserver::withBlock([weakFoyer](bool connected) {
        DispatchQueue::main()->async([weakFoyer, connected] {
            if (const auto foyer = weakFoyer.lock()) {
                foyer->charging()._powerStatusChangedToConnectedState(connected);
            }
        });
    });
}

KSFoyerChargingIndicator::~KSFoyerChargingIndicator() {
    if (_timer) {
        _timer->cancel();
    }
}

void KSFoyerChargingIndicator::_powerStatusChangedToConnectedState(bool connected) {
    // A change that comes during the fade-in is dropped, not kept for later.
    if (KSShellServices::current().lock().screenFadeAnimationController()->isFadeInAnimationInProgress()) {
        return;
    }
    // A disconnect passes visible as false and so takes a showing indication down early: power
    // lost after 1 s ends it then, not at 2.5 s.
    transitionToVisibleShowBatteryAnimated(connected, true, true);
}

void KSFoyerChargingIndicator::transitionToVisibleShowBatteryAnimated(bool visible, bool showBattery, bool animated) {
    const std::weak_ptr<KSFoyerViewController> weakFoyer = _foyer.sharedFromThis<KSFoyerViewController>();
    const auto batteries = TQBatteryDeviceController::sharedInstance();
    // While the timer exists, a repeated show neither rebuilds the indication nor restarts its
    // time.
    if (visible && !_timer) {
        KSLogFoyer().debug("Presenting charging UI.");
        if (showBattery) {
            _viewController = std::make_shared<KSFoyerChargingViewController>();
            _foyer.layers().presentModalViewControllerAnimatedCompletion(_viewController, animated, nullptr);
        } else {
            batteries->removeDeviceChangeHandlerWithIdentifier(_foyer.appearanceIdentifier());
            batteries->addDeviceChangeHandlerWithIdentifier(
                [weakFoyer](const std::shared_ptr<const TQBatteryDevice>&) {
                    DispatchQueue::main()->async([weakFoyer] {
                        const auto foyer = weakFoyer.lock();
                        // The timer is checked again on the main queue because a report queued
                        // before the hide would otherwise put the subtitle back.
                        if (foyer && foyer->charging()._timer) {
                            foyer->charging()._updateSubtitleAnimated(false);
                        }
                    });
                },
                _foyer.appearanceIdentifier());
            _updateSubtitleAnimated(animated);
        }
        _timer = std::make_shared<SWTimer>("KSFoyerChargingViewControllerTimer");
        _timer->scheduleWithFireIntervalQueueHandler(kChargingIndicationDuration, DispatchQueue::main(),
                                                     [weakFoyer](SWTimer&) {
                                                         if (const auto foyer = weakFoyer.lock()) {
                                                             foyer->charging().transitionToVisibleShowBatteryAnimated(
                                                                 false, false, foyer->isViewLoaded());
                                                         }
                                                     });
    } else if (!visible && _timer) {
        KSLogFoyer().debug("Dismissing charging UI.");
        _timer->cancel();
        // Clearing the timer lets the next show through and stops subtitle updates that are still
        // queued.
        _timer = nullptr;
        // The card pointer picks what to undo; showBattery can't, since the timer passes it as
        // false even when the card is up.
        if (_viewController) {
            _foyer.layers().dismissModalViewControllerAnimatedCompletion(_viewController, animated, nullptr);
            _viewController = nullptr;
        } else {
            _foyer.compositor().updateLocalAppearanceForRequester(
                kChargingViewRequester, KSFoyerDateSubtitleAnimationSettings(animated),
                [] { return std::vector<std::shared_ptr<KSFoyerComponent>>{}; }, nullptr);
            batteries->removeDeviceChangeHandlerWithIdentifier(_foyer.appearanceIdentifier());
        }
    }
}

void KSFoyerChargingIndicator::_updateSubtitleAnimated(bool animated) {
    // The charge text is read inside the block, so it is as current as the moment the block runs.
    _foyer.compositor().updateLocalAppearanceForRequester(
        kChargingViewRequester, KSFoyerDateSubtitleAnimationSettings(animated),
        [] {
            auto subtitle =
                KSFLockScreenDateSubtitleView::withStringAccessoryView(KSInternalBatteryChargeText(), nullptr);
            return std::vector<std::shared_ptr<KSFoyerComponent>>{
                KSFoyerComponent::dateView()->priority(1)->view(std::move(subtitle))};
        },
        nullptr);
}
