#pragma once

#include "alerts/KSAlert.h"

#include <cstdint>
#include <memory>

class KSSIMLockEntryAlertView;

// The full-screen alert in which the user types the SIM PIN, or the PUK and a
// new PIN. Made by the SIM lock manager; ends when its view is dismissed.
class KSSIMLockEntryAlert final : public KSAlert {
public:
    KSSIMLockEntryAlert() = default;

    // The PUK view for a PUK-locked SIM, the PIN view otherwise.
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    bool hasTranslucentBackground() const override { return true; }
    // The manager hears of a deactivation for good (not one for events only).
    void deactivate() override;
    bool shouldAutorotate() const override;
    TKInterfaceOrientation preferredInterfaceOrientationForPresentation() const override;
    TKInterfaceOrientationMask supportedInterfaceOrientations() const override;

    std::shared_ptr<KSSIMLockEntryAlertView> lockEntryView() const;
    // The SIM status the alert was first asked with.
    std::int64_t status() const;
    // Every device class but tablets keeps the entry in portrait.
    bool forcesPortraitOrientation() const;

private:
    mutable std::int64_t _status = 0;
};
