#pragma once

#include "toolkit/TKView.h"

#include <functional>
#include <memory>
#include <vector>

class TKEvent;
class TKTouch;

// What happened to a control, as bits of a mask: the touch events the control
// reports as it tracks a touch, and the events its subclasses report (value
// changed, primary action triggered), which the base control never sends itself.
using TKControlEvents = unsigned long;
constexpr TKControlEvents TKControlEventTouchDown = 1 << 0;
constexpr TKControlEvents TKControlEventTouchDownRepeat = 1 << 1;
constexpr TKControlEvents TKControlEventTouchDragInside = 1 << 2;
constexpr TKControlEvents TKControlEventTouchDragOutside = 1 << 3;
constexpr TKControlEvents TKControlEventTouchDragEnter = 1 << 4;
constexpr TKControlEvents TKControlEventTouchDragExit = 1 << 5;
constexpr TKControlEvents TKControlEventTouchUpInside = 1 << 6;
constexpr TKControlEvents TKControlEventTouchUpOutside = 1 << 7;
constexpr TKControlEvents TKControlEventTouchCancel = 1 << 8;
constexpr TKControlEvents TKControlEventValueChanged = 1 << 12;
constexpr TKControlEvents TKControlEventPrimaryActionTriggered = 1 << 13;
constexpr TKControlEvents TKControlEventAllTouchEvents = 0x0FFF;

// The state a control shows, as bits of a mask (normal is none of them).
using TKControlState = unsigned long;
constexpr TKControlState TKControlStateNormal = 0;
constexpr TKControlState TKControlStateHighlighted = 1 << 0;
constexpr TKControlState TKControlStateDisabled = 1 << 1;
constexpr TKControlState TKControlStateSelected = 1 << 2;

// A view that turns the touch it tracks into control events and sends them to
// the actions registered for them (target-action).
//
// The first touch that goes down in an enabled control is tracked until it
// goes up or is cancelled (a second finger is not). Down sends touch down
// (and touch down repeat for the second tap of a quick series); each move
// sends drag inside or outside, or drag enter or exit when it crosses the
// edge; up sends touch up inside or outside; a cancel (a recognizer took the
// touch, the control left its window) sends touch cancel. "Inside" is the
// bounds grown by kTouchSlop on every side, so a finger that strays a little
// off a small control still counts as on it. The control is highlighted while
// the tracked touch is inside.
//
// Touches the control does not take (every touch of a disabled control, a
// second finger, one beginTracking refused) go on up the responder chain.
// Disabling a control while it tracks stops the tracking without a further
// event; the rest of that touch goes nowhere. Main-thread only.
class TKControl : public TKView {
public:
    using Action = std::function<void(TKControl& control, TKEvent* event)>;

    // How far outside its bounds a tracked touch still counts as inside.
    static constexpr double kTouchSlop = 70;

    using TKView::TKView;

    // Runs `action` for each of `events` the control sends. The target is
    // held weakly: once it has gone, its actions no longer run. A nullptr
    // target makes an action that runs until it is removed. `events` must not
    // be empty and `action` must be callable.
    void addTargetActionForControlEvents(const std::shared_ptr<const Object>& target, Action action,
                                         TKControlEvents events);
    // Stops the actions of `target` (nullptr: of every target) for `events`;
    // an action left with no event is removed. Actions are told apart by
    // their target only, as functions do not compare.
    void removeTargetForControlEvents(const std::shared_ptr<const Object>& target, TKControlEvents events);

    // Runs every action registered for any of `events`, each once, in the order
    // they were added, with no event. Also for a disabled control: the caller
    // decided to send them.
    void sendActionsForControlEvents(TKControlEvents events);

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted);
    // The three as a mask.
    TKControlState state() const;

    // How strongly the control draws touches around it: a negative charge
    // widens the area where it takes touches by -charge times its smaller
    // side on every side; 0 (the default) or a positive charge keeps it to
    // its bounds. For small controls such as an information button.
    double charge() const { return _charge; }
    void setCharge(double charge) { _charge = charge; }
    bool pointInsideWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;

    // Whether the control tracks a touch now, and whether that touch was
    // inside at its last phase.
    bool isTracking() const { return _tracking; }
    bool isTouchInside() const { return _touchInside; }

    // The control's responder methods, which call the tracking hooks below and
    // send the events.
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event) override;

protected:
    // Subclasses follow the tracked touch here. NO from begin keeps the control
    // from tracking the touch (no event is sent); NO from continue stops the
    // tracking there (no further event). Both answer YES by default.
    virtual bool beginTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>& touch,
                                                 const std::shared_ptr<TKEvent>& event);
    virtual bool continueTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>& touch,
                                                    const std::shared_ptr<TKEvent>& event);
    // The tracked touch went up. The default does nothing.
    virtual void endTrackingWithTouchWithEvent(const std::shared_ptr<TKTouch>& touch,
                                               const std::shared_ptr<TKEvent>& event);
    // The tracked touch was cancelled. The default does nothing.
    virtual void cancelTrackingWithEvent(const std::shared_ptr<TKEvent>& event);

private:
    struct TargetAction {
        std::weak_ptr<const Object> target;
        bool hasTarget;
        Action action;
        TKControlEvents events;
    };

    // Splits `touches` into the one this control took (nullptr when it is not
    // among them) and the others.
    std::shared_ptr<TKTouch> _takenTouchAmong(const TKTouchSet& touches, TKTouchSet& others) const;
    bool _isTouchInside(const std::shared_ptr<TKTouch>& touch) const;
    void _stopTracking();
    void _sendActionsForControlEventsWithEvent(TKControlEvents events, const std::shared_ptr<TKEvent>& event);

    std::vector<TargetAction> _targetActions;
    bool _enabled = true;
    bool _selected = false;
    double _charge = 0;
    bool _highlighted = false;
    bool _tracking = false;
    bool _touchInside = false;
    // The touch the control took at touch-down, until it is up: its phases
    // stay with the control even once the tracking stopped.
    std::weak_ptr<TKTouch> _takenTouch;
};
