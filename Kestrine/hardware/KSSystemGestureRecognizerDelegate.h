#pragma once

#include "toolkit/TKGestureRecognizerDelegate.h"

#include <memory>

class TKView;

// The delegate of a system gesture: the toolkit's questions, plus the view
// in which the gesture is measured (nullptr: the gesture's window).
class KSSystemGestureRecognizerDelegate : public TKGestureRecognizerDelegate {
public:
    virtual std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) {
        return nullptr;
    }
};

// Adds the stylus to the kinds of touches the recognizer is given, or takes
// it away; the other kinds are left as they are.
void KSSetStylusTouchesAllowed(TKGestureRecognizer& recognizer, bool allowed);
