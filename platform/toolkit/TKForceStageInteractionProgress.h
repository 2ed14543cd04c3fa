#pragma once

#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKInteractionProgress.h"

#include <memory>

enum class TKPressType : long;

// How firmly one of the device's buttons is pressed, as an interaction's
// progress. A button that reads force counts as fully pressed from its click
// until it comes up (the buttons of the simulated device report no force
// below the click): a press of the button going down brings the progress to 1,
// and its end or cancellation brings it back to 0 and ends the interaction
// (completed when the press ended, or as completesAtTargetState says).
// Presses of other buttons are ignored. Main thread only.
class TKForceStageInteractionProgress final : public TKInteractionProgress, public TKPressObserver {
public:
    // A progress following the presses of `type` that the event dispatcher delivers.
    static std::shared_ptr<TKForceStageInteractionProgress> progressForPressType(TKPressType type);

    explicit TKForceStageInteractionProgress(TKPressType type) : _type(type) {}

    TKPressType pressType() const { return _type; }

    // Whether a press that reached its target state (the click) completes the
    // interaction even when it is cancelled afterwards; otherwise only a press
    // that ends completes it. NO by default.
    bool completesAtTargetState() const { return _completesAtTargetState; }
    void setCompletesAtTargetState(bool completes) { _completesAtTargetState = completes; }

    // TKPressObserver
    void pressDidChangePhase(const TKPress& press) override;

private:
    TKPressType _type;
    bool _completesAtTargetState = false;
};
