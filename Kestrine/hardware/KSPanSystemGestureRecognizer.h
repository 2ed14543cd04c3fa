#pragma once

#include "hardware/KSSystemGestureRecognizerDelegate.h"

#include "toolkit/TKPanGestureRecognizer.h"

#include <memory>

// A pan that is a system gesture: its delegate, when it has one, is a
// KSSystemGestureRecognizerDelegate. No behaviour of its own beyond the pan's.
class KSPanSystemGestureRecognizer : public TKPanGestureRecognizer {
public:
    using TKPanGestureRecognizer::TKPanGestureRecognizer;

    // The delegate as a system-gesture delegate; none when it is not one.
    std::shared_ptr<KSSystemGestureRecognizerDelegate> systemGestureDelegate() const {
        return std::dynamic_pointer_cast<KSSystemGestureRecognizerDelegate>(delegate());
    }
};
