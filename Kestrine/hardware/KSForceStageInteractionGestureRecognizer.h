#pragma once

#include "toolkit/TKForceStageInteractionProgress.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKInteractionProgress.h"

#include <memory>

// A gesture made of how firmly the home button is pressed: it follows its
// own pressure-stage progress, beginning at the first update of an
// interaction, changing at every later one, and ending when the interaction
// completes (cancelled when it does not). It takes home-button presses only
// and no touches, and leaves the touches of its view alone. Transitions that
// follow the press read its progress as their interaction progress.
class KSForceStageInteractionGestureRecognizer final : public TKGestureRecognizer,
                                                       public TKInteractionProgressObserver {
public:
    // Over a new progress of the home button's presses.
    static std::shared_ptr<KSForceStageInteractionGestureRecognizer> withTarget(std::shared_ptr<const void> target,
                                                                                Action action);
    static std::shared_ptr<KSForceStageInteractionGestureRecognizer>
    withForceStageInteractionProgress(std::shared_ptr<TKForceStageInteractionProgress> progress,
                                      std::shared_ptr<const void> target, Action action);

    KSForceStageInteractionGestureRecognizer(std::shared_ptr<TKForceStageInteractionProgress> progress,
                                             std::shared_ptr<const void> target, Action action);

    const std::shared_ptr<TKForceStageInteractionProgress>& forceStageInteractionProgress() const {
        return _forceStageInteractionProgress;
    }
    // The progress's percent complete.
    double interactionProgress() const { return _forceStageInteractionProgress->percentComplete(); }
    bool receivedFirstInteractionProgressUpdate() const { return _receivedFirstInteractionProgressUpdate; }

    // TKInteractionProgressObserver: only the recognizer's own progress counts.
    void interactionProgressDidUpdate(TKInteractionProgress& progress) override;
    void interactionProgressDidEnd(TKInteractionProgress& progress, bool completed) override;

private:
    std::shared_ptr<TKForceStageInteractionProgress> _forceStageInteractionProgress;
    bool _receivedFirstInteractionProgressUpdate = false;
};
