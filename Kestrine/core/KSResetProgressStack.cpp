#include "core/KSResetProgressStack.h"

void KSResetProgressStack::push(float fraction) {
    _fractions.push_back(fraction);
    _scale *= fraction;
}

void KSResetProgressStack::pop() {
    if (_fractions.empty()) {
        return;
    }
    _completed += _scale;
    _scale /= _fractions.back();
    _fractions.pop_back();
}

void KSResetProgressStack::report(float fraction) const {
    if (_sink) {
        _sink(_completed + _scale * fraction);
    }
}
