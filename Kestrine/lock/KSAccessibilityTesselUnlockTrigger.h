#pragma once

#include "lock/KSTesselUnlockTrigger.h"

#include <memory>

class KSFoyerViewController;

// For the accessibility option of unlocking with a resting finger: a match
// also dismisses when the base trigger says so, or when the cover shows its
// main page with nothing above it. Every signal goes to the base trigger,
// whose firing is passed on.
class KSAccessibilityTesselUnlockTrigger final : public KSTesselUnlockTrigger, public KSTesselUnlockTriggerDelegate {
public:
    static std::shared_ptr<KSAccessibilityTesselUnlockTrigger>
    withFoyerViewControllerBaseTrigger(const std::shared_ptr<KSFoyerViewController>& foyerController,
                                       std::shared_ptr<KSTesselUnlockTrigger> baseTrigger);

    const std::shared_ptr<KSTesselUnlockTrigger>& baseTrigger() const { return _baseTrigger; }

    bool bioUnlock() override;
    void screenOff() override { _baseTrigger->screenOff(); }
    void significantUserInteractionOccurred() override { _baseTrigger->significantUserInteractionOccurred(); }
    void menuButtonDown() override { _baseTrigger->menuButtonDown(); }
    void menuButtonUp() override { _baseTrigger->menuButtonUp(); }
    void fingerOn() override { _baseTrigger->fingerOn(); }
    void fingerOff() override { _baseTrigger->fingerOff(); }

    void tesselUnlockTriggerFired(KSTesselUnlockTrigger& trigger) override;

private:
    KSAccessibilityTesselUnlockTrigger(const std::shared_ptr<KSFoyerViewController>& foyerController,
                                       std::shared_ptr<KSTesselUnlockTrigger> baseTrigger)
        : _foyerController(foyerController), _baseTrigger(std::move(baseTrigger)) {}

    std::weak_ptr<KSFoyerViewController> _foyerController;
    std::shared_ptr<KSTesselUnlockTrigger> _baseTrigger;
};
