#pragma once

#include "cover/KSFoyerViewControllerBase.h"

#include <memory>
#include <string>
#include <vector>

class KSLockScreenBatteryChargingView;
class KSLockScreenBatteryChargingViewController;
class RunLoopTimer;
class TQBatteryDevice;
class TQBatteryDeviceController;

// Told when the charging view has faded its content out again.
class KSLockScreenBatteryChargingViewControllerDelegate {
public:
    virtual ~KSLockScreenBatteryChargingViewControllerDelegate() = default;
    virtual void chargingViewControllerFadedOutContent(KSLockScreenBatteryChargingViewController& controller) = 0;
};

// Shows, for a few seconds after power is connected, how full the batteries
// are: the device's own, or, when a second power source was connected when
// the controller was made and the batteries are to be drawn, both side by
// side. The texts and fills follow the battery library's reports; once the
// view's time is up it fades out and tells its delegate. Main thread (the
// battery library's reports hop there).
class KSLockScreenBatteryChargingViewController final : public KSFoyerViewControllerBase {
public:
    static constexpr const char* kDeviceChangeHandlerIdentifier = "LockScreenChargeHandler";
    static constexpr double kFadeOutDuration = 0.25;

    // initForDisplayOfBattery: keeps the power-source devices connected now, in order.
    explicit KSLockScreenBatteryChargingViewController(bool displayBattery);
    ~KSLockScreenBatteryChargingViewController() override;

    bool shouldDisplayBattery() const { return _shouldDisplayBattery; }
    const std::vector<std::shared_ptr<const TQBatteryDevice>>& connectedDevices() const { return _connectedDevices; }
    // Loads the view.
    std::shared_ptr<KSLockScreenBatteryChargingView> chargingView();
    bool batteryVisible();
    // Shows the content at once and fades it out after the view's desired time.
    void showChargeLevelWithBatteryVisible(bool visible);
    // No fade-out and no delegate call follow.
    // Comes in as a cover-page participant: the view at alpha 0 while the
    // appearance takes the clock's place (and, with a battery drawn, the
    // status bar's and the page's), then the view fades in with it.
    void presentWithAnimation(bool animated);
    void prepareForDismissalWithAnimation(bool animated);
    bool isVisibilityTimerRunning() const { return _visibilityTimer != nullptr; }

    std::shared_ptr<KSLockScreenBatteryChargingViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<KSLockScreenBatteryChargingViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }

    std::int64_t presentationStyle() const override { return 1; }
    void loadView() override;

private:
    void _handleDeviceChange(const std::shared_ptr<const TQBatteryDevice>& device);
    void _stopVisibilityTimer();
    void _visibilityTimerFired();

    bool _shouldDisplayBattery;
    std::shared_ptr<TQBatteryDeviceController> _batteryController;
    std::vector<std::shared_ptr<const TQBatteryDevice>> _connectedDevices;
    std::shared_ptr<KSLockScreenBatteryChargingView> _chargingView;
    std::shared_ptr<RunLoopTimer> _visibilityTimer;
    std::weak_ptr<KSLockScreenBatteryChargingViewControllerDelegate> _delegate;
};
