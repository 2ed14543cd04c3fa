/*
 * Tracks where the innermost step starts and how wide it is; pop works out its end from the start
 * saved by push, dropping what inner steps added.
 */
#include "update/KSResetProgressStack.h"

void KSResetProgressStack::push(float fraction) {
    _frames.push_back({_completed, _scale});
    _scale *= fraction;
}

void KSResetProgressStack::pop() {
    if (_frames.empty()) {
        return;
    }
    const Frame frame = _frames.back();
    _frames.pop_back();
    _completed = frame.completed + _scale;
    _scale = frame.scale;
}

void KSResetProgressStack::report(float fraction) const {
    if (_sink) {
        _sink(_completed + _scale * fraction);
    }
}
