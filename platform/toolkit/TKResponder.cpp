/*
 * Gives the default behaviour of a link in the responder chain: touches, presses and keys are
 * handed unchanged to nextResponder(), and first-responder status is kept in the window that
 * _responderWindow() returns, not in the responder. Both of those return nullptr here, so without
 * overrides a responder ends the chain and belongs to no window. becomeFirstResponder() has the
 * current holder resign before it writes the window's pointer, and resignFirstResponder() clears
 * that pointer.
 */
#include "toolkit/TKResponder.h"

#include "toolkit/TKWindow.h"

std::shared_ptr<TKResponder> TKResponder::nextResponder() const {
    return nullptr;
}

bool TKResponder::canBecomeFirstResponder() const {
    return false;
}

bool TKResponder::canResignFirstResponder() const {
    return true;
}

bool TKResponder::becomeFirstResponder() {
    // A repeated call succeeds at once, without asking canBecomeFirstResponder() again.
    if (isFirstResponder()) {
        return true;
    }
    // Both tests come before the current first responder is asked to resign, so a responder that
    // cannot take over leaves the current one in place.
    std::shared_ptr<TKWindow> window = _responderWindow();
    if (!window || !canBecomeFirstResponder()) {
        return false;
    }
    if (std::shared_ptr<TKResponder> current = window->firstResponder()) {
        if (!current->resignFirstResponder()) {
            return false;
        }
    }
    window->_setFirstResponder(sharedFromThis<TKResponder>());
    return true;
}

bool TKResponder::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    if (!canResignFirstResponder()) {
        return false;
    }
    // isFirstResponder() was true above, which takes a non-null window, so the pointer is used
    // without another test.
    _responderWindow()->_setFirstResponder(nullptr);
    return true;
}

// Walks up the chain by recursion: an override that answers without calling on stops the walk
// there.
bool TKResponder::handleKeyEvent(const TKKeyEvent& event) {
    const std::shared_ptr<TKResponder> next = nextResponder();
    return next && next->handleKeyEvent(event);
}

// Compares against what the window holds, so losing the status to another responder needs no
// update here.
bool TKResponder::isFirstResponder() const {
    std::shared_ptr<TKWindow> window = _responderWindow();
    return window && window->firstResponder().get() == this;
}

std::shared_ptr<TKWindow> TKResponder::_responderWindow() const {
    return nullptr;
}

void TKResponder::touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.touchesBeganWithEvent(touches, event); });
}

void TKResponder::touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.touchesMovedWithEvent(touches, event); });
}

void TKResponder::touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.touchesEndedWithEvent(touches, event); });
}

void TKResponder::touchesCancelledWithEvent(const TKTouchSet& touches,
                                            const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.touchesCancelledWithEvent(touches, event); });
}

void TKResponder::pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.pressesBeganWithEvent(presses, event); });
}

void TKResponder::pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.pressesChangedWithEvent(presses, event); });
}

void TKResponder::pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.pressesEndedWithEvent(presses, event); });
}

void TKResponder::pressesCancelledWithEvent(const TKPressSet& presses,
                                            const std::shared_ptr<TKEvent>& event) {
    Message(nextResponder(), [&](TKResponder& next) { next.pressesCancelledWithEvent(presses, event); });
}
