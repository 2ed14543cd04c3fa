/*
 * Turns touches delivered to a view into control events and runs the actions registered for them.
 * touchesBeganWithEvent() takes one touch; the other touch methods sift it out with
 * _takenTouchAmong(), call the tracking hooks, update the flags, send events and pass the
 * remaining touches to TKView. Two pieces of state are kept apart: _takenTouch says which touch
 * belongs to the control, and _tracking whether it still produces events. A touch whose tracking
 * stopped early is therefore absorbed until it ends.
 */
#include "toolkit/TKControl.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKTouch.h"

#include <algorithm>
#include <cmath>

// --- Target-action

void TKControl::addTargetActionForControlEvents(const std::shared_ptr<const Object>& target, Action action,
                                                TKControlEvents events) {
    KS_PARAMETER_ASSERT(events != 0);
    KS_PARAMETER_ASSERT(action != nullptr);
    // Whether a target was given is stored separately, because a weak pointer to a target that has
    // gone locks to nullptr just like one that was never set. Adding the same target again makes a
    // second entry, which runs as well.
    _targetActions.push_back({target, target != nullptr, std::move(action), events});
}

void TKControl::removeTargetForControlEvents(const std::shared_ptr<const Object>& target,
                                             TKControlEvents events) {
    for (auto& entry : _targetActions) {
        const bool matches = !target || (entry.hasTarget && entry.target.lock() == target);
        if (matches) {
            // Clears only the given bits: an entry for touch down and touch up inside still
            // answers touch down once touch up inside is removed.
            entry.events &= ~events;
        }
    }
    // Also sweeps out entries whose target has gone, whichever events they were for.
    std::erase_if(_targetActions, [](const TargetAction& entry) {
        return entry.events == 0 || (entry.hasTarget && entry.target.expired());
    });
}

void TKControl::sendActionsForControlEvents(TKControlEvents events) {
    _sendActionsForControlEventsWithEvent(events, nullptr);
}

void TKControl::_sendActionsForControlEventsWithEvent(TKControlEvents events,
                                                      const std::shared_ptr<TKEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    // A snapshot: actions may add and remove actions, or let go of the control.
    const std::vector<TargetAction> snapshot = _targetActions;
    // Keeps the control alive until the loop ends, as later actions are still handed *self after
    // one has dropped its last owner.
    const auto self = sharedFromThis<TKControl>();
    for (const auto& entry : snapshot) {
        if ((entry.events & events) == 0) {
            continue;
        }
        // The lock holds the target for the length of its action. A target that goes away during
        // the loop is skipped, but an entry merely removed during it still runs from the snapshot.
        const std::shared_ptr<const Object> target = entry.target.lock();
        if (entry.hasTarget && !target) {
            continue;
        }
        entry.action(*self, event.get());
    }
}

// --- State

void TKControl::setEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    _enabled = enabled;
    // _takenTouch is left set, so the rest of the touch is still recognised as the control's own
    // and is not passed on. The cancel hook gets a null event here, which overrides have to
    // accept.
    if (!enabled && _tracking) {
        cancelTrackingWithEvent(nullptr);
        _stopTracking();
    }
}

void TKControl::setSelected(bool selected) {
    _selected = selected;
}

void TKControl::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
}

// The flags combine freely: a disabled, selected control gives 2 | 4 = 6.
TKControlState TKControl::state() const {
    TKControlState state = TKControlStateNormal;
    if (_highlighted) {
        state |= TKControlStateHighlighted;
    }
    if (!_enabled) {
        state |= TKControlStateDisabled;
    }
    if (_selected) {
        state |= TKControlStateSelected;
    }
    return state;
}

// --- Tracking

bool TKControl::beginTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>&,
                                                const std::shared_ptr<TKEvent>&) {
    return true;
}

bool TKControl::continueTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>&,
                                                   const std::shared_ptr<TKEvent>&) {
    return true;
}

void TKControl::endTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>&,
                                              const std::shared_ptr<TKEvent>&) {}

void TKControl::cancelTrackingWithEvent(const std::shared_ptr<TKEvent>&) {}

void TKControl::touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet others;
    for (const auto& touch : touches) {
        // The order of the tests matters: the begin hook is asked only when the control is enabled
        // and holds no touch. If it refuses one touch, the next in the set may still be taken.
        if (_takenTouch.expired() && _enabled && beginTrackingWithTouchWithEvent(touch, event)) {
            _takenTouch = touch;
            _tracking = true;
            _touchInside = true;
            setHighlighted(true);
            _sendActionsForControlEventsWithEvent(TKControlEventTouchDown, event);
            // The second tap sends touch down first and then touch down repeat.
            if (touch->tapCount() > 1) {
                _sendActionsForControlEventsWithEvent(TKControlEventTouchDownRepeat, event);
            }
        } else {
            others.push_back(touch);
        }
    }
    if (!others.empty()) {
        TKView::touchesBeganWithEvent(others, event);
    }
}

void TKControl::touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet others;
    const std::shared_ptr<TKTouch> touch = _takenTouchAmong(touches, others);
    if (touch && _tracking) {
        // Refusing ends the tracking but keeps _takenTouch, so later phases of this touch are
        // absorbed without events.
        if (!continueTrackingWithTouchWithEvent(touch, event)) {
            _stopTracking();
        } else {
            const bool wasInside = _touchInside;
            _touchInside = _isTouchInside(touch);
            setHighlighted(_touchInside);
            TKControlEvents sent =
                _touchInside ? TKControlEventTouchDragInside : TKControlEventTouchDragOutside;
            // A crossing replaces the plain drag event. Moving out sends drag exit alone, and the
            // next move outside sends drag outside.
            if (_touchInside != wasInside) {
                sent = _touchInside ? TKControlEventTouchDragEnter : TKControlEventTouchDragExit;
            }
            _sendActionsForControlEventsWithEvent(sent, event);
        }
    }
    if (!others.empty()) {
        TKView::touchesMovedWithEvent(others, event);
    }
}

void TKControl::touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet others;
    const std::shared_ptr<TKTouch> touch = _takenTouchAmong(touches, others);
    if (touch) {
        // Let go even when tracking had already stopped, otherwise the control could not take a
        // new touch while this one still exists.
        _takenTouch.reset();
        if (_tracking) {
            // Measured afresh at the release rather than read from _touchInside, which dates from
            // the last move, and before the end hook can change the control's geometry.
            const bool inside = _isTouchInside(touch);
            endTrackingWithTouchWithEvent(touch, event);
            // Comes before the send, so actions find the control neither tracking nor highlighted
            // by this touch.
            _stopTracking();
            _sendActionsForControlEventsWithEvent(
                inside ? TKControlEventTouchUpInside : TKControlEventTouchUpOutside, event);
        }
    }
    if (!others.empty()) {
        TKView::touchesEndedWithEvent(others, event);
    }
}

void TKControl::touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) {
    TKTouchSet others;
    const std::shared_ptr<TKTouch> touch = _takenTouchAmong(touches, others);
    if (touch) {
        _takenTouch.reset();
        // A touch whose tracking had already stopped is released without calling the hook or
        // sending touch cancel.
        if (_tracking) {
            cancelTrackingWithEvent(event);
            _stopTracking();
            _sendActionsForControlEventsWithEvent(TKControlEventTouchCancel, event);
        }
    }
    if (!others.empty()) {
        TKView::touchesCancelledWithEvent(others, event);
    }
}

std::shared_ptr<TKTouch> TKControl::_takenTouchAmong(const TKTouchSet& touches, TKTouchSet& others) const {
    // When no touch is held, or the held one no longer exists, every touch goes to `others`.
    const std::shared_ptr<TKTouch> taken = _takenTouch.lock();
    std::shared_ptr<TKTouch> found;
    for (const auto& touch : touches) {
        if (taken && touch == taken) {
            found = touch;
        } else {
            others.push_back(touch);
        }
    }
    return found;
}

bool TKControl::_isTouchInside(const std::shared_ptr<TKTouch>& touch) const {
    const auto self = std::const_pointer_cast<TKControl>(sharedFromThis<TKControl>());
    // Negative insets grow the rectangle: bounds 100 wide accept x from -70 to about 170.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).containsPoint(touch->locationInView(self));
}

void TKControl::_stopTracking() {
    _tracking = false;
    _touchInside = false;
    // Goes through the virtual setter, so a subclass that overrides it also learns that the
    // highlight ended.
    setHighlighted(false);
}

bool TKControl::pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    if (_charge >= 0) {
        return TKView::pointInsideWithEvent(point, event);
    }
    const Rect area = bounds();
    // With a charge of -0.5, a control of 20 by 30 gets a margin of 0.5 * 20 = 10 on every side,
    // an area of 40 by 50. The absolute values keep the margin positive for a rectangle of
    // negative size.
    const double margin = -_charge * std::min(std::abs(area.size.width), std::abs(area.size.height));
    return area.insetBy(-margin, -margin).containsPoint(point);
}
