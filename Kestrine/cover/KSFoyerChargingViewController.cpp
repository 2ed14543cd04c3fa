/*
 * Drives a card with one or two charge texts and turns battery records into those texts. The
 * constructor fixes the list of power sources; its size picks the layout in loadView and later
 * decides whether a second text is written, so the two agree. Texts are set in viewWillAppear and
 * then follow device reports from viewDidAppear until viewWillDisappear.
 * KSInternalBatteryChargeText gives the same wording to callers that have no card.
 */
#include "cover/KSFoyerChargingViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerRegion.h"
#include "workspace/KSFoyerEvent.h"

#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "statusbar/KSBatteryDevices.h"
#include "workspace/KSShellStateHost.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "dispatch/DispatchQueue.h"

#include <algorithm>

KSFoyerChargingViewController::KSFoyerChargingViewController()
    : _batteryController(TQBatteryDeviceController::sharedInstance()) {
    for (const auto& device : _batteryController->connectedDevices()) {
        // Other devices don't count towards the layout: three connected devices of which two are
        // power sources give a list of two.
        if (device->isPowerSource()) {
            _connectedDevices.push_back(device);
        }
    }
}

KSFoyerChargingViewController::~KSFoyerChargingViewController() {
    // Covers a card destroyed without viewWillDisappear having removed the handler.
    _batteryController->removeDeviceChangeHandlerWithIdentifier(appearanceIdentifier());
}

void KSFoyerChargingViewController::loadView() {
    // An empty list gets the single layout too, and three or more sources still get the double
    // one, where only entry 1 fills the second text.
    _chargingView = _connectedDevices.size() > 1
                        ? KSLockScreenBatteryChargingView::batteryChargingViewWithDoubleBattery()
                        : KSLockScreenBatteryChargingView::batteryChargingViewWithSingleBattery();
    _chargingView->setBatteryVisible(true);
    setView(_chargingView);
}

void KSFoyerChargingViewController::viewDidLoad() {
    registerViewForRole(view(), KSFoyerRegionRole::Content);
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerChargingViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    // Each component keeps its default alpha of 0, which goes with being hidden.
    for (const auto& component : {KSFoyerComponent::statusBar(), KSFoyerComponent::dateView(),
                                  KSFoyerComponent::pageContent(), KSFoyerComponent::pageControl()}) {
        appearance.addComponent(component->priority(1)->hidden(true));
    }
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
}

bool KSFoyerChargingViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // The base class sees each event first, but its answer ends the handling only for a consumable
    // event; otherwise the card still looks at it.
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) {
        return true;
    }
    // The view is null until loadView has run. Taking the new legibility settings doesn't claim
    // the event, so false is still returned.
    if (event->type() == KSFoyerEventType::AppearanceChanged && _chargingView) {
        if (const auto active = activeAppearance()) {
            _chargingView->setLegibilitySettings(active->legibilitySettings());
        }
    }
    return false;
}

void KSFoyerChargingViewController::viewWillAppear(bool animated) {
    KSFoyerViewControllerBase::viewWillAppear(animated);
    // Fills in the text before the card appears, as the device handler is added only in
    // viewDidAppear.
    _updateTextForBatteries();
}

void KSFoyerChargingViewController::viewDidAppear(bool animated) {
    KSFoyerViewControllerBase::viewDidAppear(animated);
    const std::weak_ptr<KSFoyerChargingViewController> weakSelf =
        sharedFromThis<KSFoyerChargingViewController>();
    _batteryController->addDeviceChangeHandlerWithIdentifier(
        [weakSelf](const std::shared_ptr<const TQBatteryDevice>&) {
            DispatchQueue::main()->async([weakSelf] {
                const auto self = weakSelf.lock();
                // A report may have been queued before the card began to leave, so the state is
                // checked when the block runs.
                if (self && self->appearState() == TKViewControllerAppearState::Appeared) {
                    self->_updateTextForBatteries();
                }
            });
        },
        appearanceIdentifier());
}

void KSFoyerChargingViewController::viewWillDisappear(bool animated) {
    KSFoyerViewControllerBase::viewWillDisappear(animated);
    _batteryController->removeDeviceChangeHandlerWithIdentifier(appearanceIdentifier());
}

void KSFoyerChargingViewController::_updateTextForBatteries() {
    if (!_chargingView) {
        return;
    }
    const auto internal = ks_deviceInternalBattery(*_batteryController);
    _chargingView->setPrimaryBatteryTextForBattery(KSBatteryChargeText(internal), internal);
    if (_connectedDevices.size() < 2) {
        return;
    }
    // The second power source the card was made for, as the library now
    // reports it (its records are replaced as the battery changes); the
    // record taken when the card was made stands once it disconnects. A
    // device that is no power source never takes its place.
    auto secondary = _connectedDevices[1];
    for (const auto& device : _batteryController->connectedDevices()) {
        if (device->identifier() == secondary->identifier()) {
            secondary = device;
            break;
        }
    }
    _chargingView->setSecondaryBatteryTextForBattery(KSBatteryChargeText(secondary), secondary);
}

std::string KSBatteryChargeText(const std::shared_ptr<const TQBatteryDevice>& battery) {
    // No battery counts as 0 and falls through to the "remaining" text below. Dividing by 100.0
    // keeps the fraction: 80 gives 0.8, where integer division would give 0.
    const int percent = battery ? battery->percentCharge() : 0;
    const std::string percentText = KSShellFormattedPercentStringForNumber(percent / 100.0);
    if (battery && battery->isInternal()) {
        // Without detailed metrics, an internal battery at 57 gets the plain charging text, while
        // at 100 it gets the percentage. Its isCharging state isn't consulted.
        if (percent != 100 && !ks_supportsDetailedBatteryMetrics(*battery)) {
            return KSIconLocalizedString("BATTERY_CHARGING");
        }
        return KSIconStringWithName(KSIconLocalizedString("BATTERY_CHARGE_PERCENTAGE"), percentText);
    }
    const bool charging = battery && battery->isCharging();
    return KSIconStringWithName(
        KSIconLocalizedString(charging ? "BATTERY_CHARGE_PERCENTAGE" : "BATTERY_CHARGE_REMAINING"),
        percentText);
}

std::string KSInternalBatteryChargeText() {
    return KSBatteryChargeText(ks_deviceInternalBattery(*TQBatteryDeviceController::sharedInstance()));
}
