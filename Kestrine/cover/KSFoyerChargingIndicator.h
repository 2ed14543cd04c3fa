#pragma once

#include <memory>

class KSFoyerChargingViewController;
class SWAnimationSettings;
class KSFoyerPowerChangeObserver;
class KSFoyerViewController;
class SWTimer;

// How a subtitle under the date comes and goes: over 0.4 s, or at once (nullptr).
std::shared_ptr<const SWAnimationSettings> KSFoyerDateSubtitleAnimationSettings(bool animated);

// The cover's charging indication, shown for 2.5 s from when it was shown
// however often power changes meanwhile: the battery card on the modal layer,
// or the charge text under the date (which follows the battery). It watches
// the power connection and shows itself when power comes, unless the screen
// is fading in. Made and owned by the cover's root controller once the
// controller has its shared handle. Main thread only.
class KSFoyerChargingIndicator {
public:
    explicit KSFoyerChargingIndicator(KSFoyerViewController& foyer);
    ~KSFoyerChargingIndicator();
    KSFoyerChargingIndicator(const KSFoyerChargingIndicator&) = delete;
    KSFoyerChargingIndicator& operator=(const KSFoyerChargingIndicator&) = delete;

    // Shows the indication (the battery card, or else the charge text) or takes it away.
    void transitionToVisibleShowBatteryAnimated(bool visible, bool showBattery, bool animated);

    // The battery card while it shows.
    const std::shared_ptr<KSFoyerChargingViewController>& viewController() const { return _viewController; }
    // Pending while the indication shows.
    const std::shared_ptr<SWTimer>& timer() const { return _timer; }
    const std::shared_ptr<KSFoyerPowerChangeObserver>& powerChangeObserver() const { return _powerChangeObserver; }

private:
    void _powerStatusChangedToConnectedState(bool connected);
    void _updateSubtitleAnimated(bool animated);

    KSFoyerViewController& _foyer;
    std::shared_ptr<KSFoyerPowerChangeObserver> _powerChangeObserver;
    std::shared_ptr<KSFoyerChargingViewController> _viewController;
    std::shared_ptr<SWTimer> _timer;
};
