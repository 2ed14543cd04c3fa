#pragma once

#include "alerts/KSAlert.h"
#include "hardware/KSPowerDownControllerDelegate.h"
#include "hardware/KSPowerDownView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class AnalyticsCounters;

// The power-down screen: a translucent full-screen alert brought up by a long
// lock press. While it is up banners are held back, the home button's long
// press lasts 5 s, and a lock of the device takes it away. The application
// object makes it, is its delegate and performs the shutdown. Main thread only.
class KSPowerDownController final : public KSAlert, public KSPowerDownViewDelegate {
public:
    static constexpr const char* kActivatedCountKey = "com.orvane.kestrine.powerdown.uiActivatedCount";
    static constexpr const char* kActivatedDurationKey =
        "com.orvane.kestrine.powerdown.uiActivatedDurationSeconds";
    static constexpr double kHomeButtonLongPressDuration = 5;

    // Observes the lock of the UI and holds banners back; counts into the
    // device's analytics counters.
    static std::shared_ptr<KSPowerDownController> powerDownController();
    explicit KSPowerDownController(std::weak_ptr<AnalyticsCounters> counters)
        : _counters(std::move(counters)) {}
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
    // Made on the first request, then resized.
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    const std::shared_ptr<KSPowerDownView>& powerDownView() const { return _powerDownView; }

    // --- KSPowerDownViewDelegate
    void powerDownViewRequestCancel(KSPowerDownView& view) override;
    void powerDownViewRequestPowerDown(KSPowerDownView& view) override;
    void powerDownViewAnimateOutCompleted(KSPowerDownView& view) override;
    void powerDownViewIncrementValueForTallydKey(KSPowerDownView& view, const std::string& key) override;

private:
    void _observeLock();
    // Runs the order-out completion once, lets the view go and leaves.
    void _finishOrderOut();
    void _lockedOnTop();
    void _restoreIconListIfNecessary();

    // The device's: they may go first at the end of a run.
    std::weak_ptr<AnalyticsCounters> _counters;
    std::weak_ptr<KSPowerDownControllerDelegate> _delegate;
    std::shared_ptr<KSPowerDownView> _powerDownView;
    std::function<void()> _orderOutCompletion;
    // The media time the screen appeared, for the time it was shown.
    std::optional<double> _shownStartTime;
};
