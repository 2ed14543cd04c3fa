#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include <memory>
#include <string>
#include <vector>

class KSLockScreenBatteryChargingView;
class TQBatteryDevice;
class TQBatteryDeviceController;

// The battery card shown for a moment when power is connected while the
// cover is up: one battery, or two when a second power source was
// connected when the card was made, each with its charge text, kept
// current while the card is on screen. It covers the status bar, the date
// view, the page content and the page dots. Main thread (the battery
// library's reports hop there).
class KSFoyerChargingViewController final : public KSFoyerViewControllerBase {
public:
    static constexpr std::int64_t kPresentationPriority = 600;

    KSFoyerChargingViewController();
    ~KSFoyerChargingViewController() override;

    const std::shared_ptr<KSLockScreenBatteryChargingView>& chargingView() const { return _chargingView; }
    // The power-source devices connected when the card was made, in order.
    const std::vector<std::shared_ptr<const TQBatteryDevice>>& connectedDevices() const {
        return _connectedDevices;
    }

    std::int64_t presentationStyle() const override { return 2; }
    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return kPresentationPriority; }
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void _updateTextForBatteries();

    std::shared_ptr<TQBatteryDeviceController> _batteryController;
    std::shared_ptr<KSLockScreenBatteryChargingView> _chargingView;
    std::vector<std::shared_ptr<const TQBatteryDevice>> _connectedDevices;
};

// The charge text of a battery: the internal battery's percentage only
// where the gauge is detailed or it is full ("Charging" otherwise); an
// accessory's as charged while it charges, as remaining otherwise. No
// battery reads as an accessory at 0 %.
std::string KSBatteryChargeText(const std::shared_ptr<const TQBatteryDevice>& battery);
// The charge text of the device's own battery.
std::string KSInternalBatteryChargeText();
