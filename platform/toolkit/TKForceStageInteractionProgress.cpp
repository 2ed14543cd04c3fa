/*
 * Follows the button presses the event dispatcher reports and turns the phases of the chosen type
 * into progress.
 */
#include "toolkit/TKForceStageInteractionProgress.h"

#include "toolkit/TKPress.h"

std::shared_ptr<TKForceStageInteractionProgress> TKForceStageInteractionProgress::progressForPressType(TKPressType type) {
    auto progress = std::make_shared<TKForceStageInteractionProgress>(type);
    TKEventDispatcher::sharedInstance()->addPressObserver(progress);
    return progress;
}

void TKForceStageInteractionProgress::pressDidChangePhase(const TKPress& press) {
    if (press.type() != _type) {
        return;
    }
    switch (press.phase()) {
    case TKPressPhase::Began:
        setPercentComplete(1);
        break;
    case TKPressPhase::Ended:
    case TKPressPhase::Cancelled:
        // At progress 0 no press is under way, so a stray end does not end the interaction.
        if (percentComplete() > 0) {
            // Read before the reset to 0, which would make the target look unreached.
            const bool reachedTarget = percentComplete() >= 1;
            setPercentComplete(0);
            endInteraction(press.phase() == TKPressPhase::Ended || (_completesAtTargetState && reachedTarget));
        }
        break;
    default:
        break;
    }
}
