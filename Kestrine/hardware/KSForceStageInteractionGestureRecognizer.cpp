#include "hardware/KSForceStageInteractionGestureRecognizer.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKPress.h"

#include <utility>

std::shared_ptr<KSForceStageInteractionGestureRecognizer>
KSForceStageInteractionGestureRecognizer::withTarget(std::shared_ptr<const void> target, Action action) {
    return withForceStageInteractionProgress(TKForceStageInteractionProgress::progressForPressType(TKPressType::HomeButton),
                                             std::move(target), std::move(action));
}

std::shared_ptr<KSForceStageInteractionGestureRecognizer>
KSForceStageInteractionGestureRecognizer::withForceStageInteractionProgress(
    std::shared_ptr<TKForceStageInteractionProgress> progress, std::shared_ptr<const void> target, Action action) {
    auto recognizer = std::make_shared<KSForceStageInteractionGestureRecognizer>(std::move(progress), std::move(target),
                                                                                 std::move(action));
    // The progress holds its observers weakly: a recognizer that goes away drops out.
    recognizer->_forceStageInteractionProgress->addProgressObserver(
        std::static_pointer_cast<TKInteractionProgressObserver>(recognizer));
    return recognizer;
}

KSForceStageInteractionGestureRecognizer::KSForceStageInteractionGestureRecognizer(
    std::shared_ptr<TKForceStageInteractionProgress> progress, std::shared_ptr<const void> target, Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)), _forceStageInteractionProgress(std::move(progress)) {
    KS_PARAMETER_ASSERT(_forceStageInteractionProgress);
    _forceStageInteractionProgress->setCompletesAtTargetState(true);
    setAllowedPressTypes({TKPressType::HomeButton});
    setAllowedTouchTypes({});
    setCancelsTouchesInView(false);
}

void KSForceStageInteractionGestureRecognizer::interactionProgressDidUpdate(TKInteractionProgress& progress) {
    if (&progress != _forceStageInteractionProgress.get()) {
        return;
    }
    if (!_receivedFirstInteractionProgressUpdate) {
        _receivedFirstInteractionProgressUpdate = true;
        setState(TKGestureRecognizerState::Began);
    } else {
        setState(TKGestureRecognizerState::Changed);
    }
}

void KSForceStageInteractionGestureRecognizer::interactionProgressDidEnd(TKInteractionProgress& progress,
                                                                         bool completed) {
    if (&progress != _forceStageInteractionProgress.get()) {
        return;
    }
    _receivedFirstInteractionProgressUpdate = false;
    setState(completed ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Cancelled);
}
