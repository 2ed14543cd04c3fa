#include "hardware/KSStylusPriorityGestureRecognizer.h"

void KSStylusPriorityGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                              const std::shared_ptr<TKEvent>& event) {
    TKGestureRecognizer::touchesBeganWithEvent(touches, event);
    setState(TKGestureRecognizerState::Began);
}

void KSStylusPriorityGestureRecognizer::touchesEndedWithEvent(const TKTouchSet& touches,
                                                              const std::shared_ptr<TKEvent>& event) {
    TKGestureRecognizer::touchesEndedWithEvent(touches, event);
    setState(TKGestureRecognizerState::Ended);
}

void KSStylusPriorityGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet& touches,
                                                                  const std::shared_ptr<TKEvent>& event) {
    TKGestureRecognizer::touchesCancelledWithEvent(touches, event);
    setState(TKGestureRecognizerState::Failed);
}
