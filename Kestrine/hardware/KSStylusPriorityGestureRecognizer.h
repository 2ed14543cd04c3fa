#pragma once

#include "toolkit/TKGestureRecognizer.h"

// Begins at the first stylus touch so that the gestures a stylus holds off
// must wait for it to fail. Cancelled touches make it fail, not cancel.
class KSStylusPriorityGestureRecognizer final : public TKGestureRecognizer {
public:
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
};
