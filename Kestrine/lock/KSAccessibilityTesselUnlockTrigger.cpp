#include "lock/KSAccessibilityTesselUnlockTrigger.h"

#include "base/KSLog.h"
#include "cover/KSFoyerViewController.h"

#include "foundation/InternalInconsistencyException.h"

std::shared_ptr<KSAccessibilityTesselUnlockTrigger> KSAccessibilityTesselUnlockTrigger::withFoyerViewControllerBaseTrigger(
    const std::shared_ptr<KSFoyerViewController>& foyerController, std::shared_ptr<KSTesselUnlockTrigger> baseTrigger) {
    KS_PARAMETER_ASSERT(baseTrigger);
    std::shared_ptr<KSAccessibilityTesselUnlockTrigger> trigger(
        new KSAccessibilityTesselUnlockTrigger(foyerController, std::move(baseTrigger)));
    trigger->_baseTrigger->setDelegate(trigger);
    return trigger;
}

bool KSAccessibilityTesselUnlockTrigger::bioUnlock() {
    if (_baseTrigger->bioUnlock()) {
        KSLogLockScreenTesselUnlockBehaviors().info(
            "[KSAccessibilityTesselUnlockTrigger] unlocking base unlock trigger says we should");
        return true;
    }
    const auto foyer = _foyerController.lock();
    if (foyer && foyer->isMainPageVisible() && !foyer->behaviors().hasContentAboveFoyer()) {
        KSLogLockScreenTesselUnlockBehaviors().info(
            "[KSAccessibilityTesselUnlockTrigger] unlocking because main page visible & no content above foyer");
        return true;
    }
    KSLogLockScreenTesselUnlockBehaviors().info(
        "[KSAccessibilityTesselUnlockTrigger] NOT unlocking because main page is not visible or content is above foyer");
    return false;
}

void KSAccessibilityTesselUnlockTrigger::tesselUnlockTriggerFired(KSTesselUnlockTrigger& trigger) {
    KSLogLockScreenTesselUnlockBehaviors().info(
        "[KSAccessibilityTesselUnlockTrigger] triggering because base unlock trigger fired: %@", trigger.description());
    _fire();
}
