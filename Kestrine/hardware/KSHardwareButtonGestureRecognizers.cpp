#include "hardware/KSHardwareButtonGestureRecognizers.h"

void KSButtonDownGestureRecognizer::_notePressesEvent(const std::shared_ptr<TKEvent>& event,
                                                      std::optional<TKGestureRecognizerState> state) {
    // The long press's own timing is never started.
    _setLatestPressesEvent(event);
    if (state) {
        setState(*state);
    }
}
