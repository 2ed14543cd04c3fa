#pragma once

#include "alerts/KSAlert.h"
#include "hardware/KSPowerDownControllerDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The power-down screen: a translucent full-screen alert brought up by a long
// lock press. While it is up banners are held back, the home button's long
// press lasts 5 s, and a lock of the device takes it away. The application
// object makes it, is its delegate and performs the shutdown. Main thread only.
class KSPowerDownController final : public KSAlert {
public:
    static constexpr const char* kActivatedCountKey = "com.orvane.kestrine.powerdown.uiActivatedCount";
    static constexpr const char* kActivatedDurationKey =
        "com.orvane.kestrine.powerdown.uiActivatedDurationSeconds";
    static constexpr double kHomeButtonLongPressDuration = 5;

    // Observes the lock of the UI and holds banners back.
    static std::shared_ptr<KSPowerDownController> powerDownController();
    ~KSPowerDownController() override;

    std::shared_ptr<KSPowerDownControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSPowerDownControllerDelegate>& delegate) { _delegate = delegate; }

    // Brings the screen up on the main display's alert stack.
    void orderFront();
    // Takes the screen away; `completion` (may be empty) runs once it has gone.
    void orderOutWithCompletion(std::function<void()> completion);
    // Tell the delegate.
    void powerDown();
    void cancel();

    bool hasTranslucentBackground() const override { return true; }
    bool managesOwnStatusBarAtActivation() const override { return true; }
    // Over a front-most application only while other alerts are stacked.
    bool showsKestrineStatusBar() const override;
    double longPressDurationForHomeButton() const override { return kHomeButtonLongPressDuration; }
    void displayWillAppear() override;
    void displayWillDisappear() override;
    void activate() override;

private:
    void _observeLock();
    void _lockedOnTop();
    void _restoreIconListIfNecessary();

    std::weak_ptr<KSPowerDownControllerDelegate> _delegate;
    // The media time the screen appeared, for the time it was shown.
    std::optional<double> _shownStartTime;
};
