#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "graphics/Geometry.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKResponder.h"
#include "toolkit/TKTouch.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RunLoopTimer;
class TKGestureRecognizerDelegate;
class TKView;
class TKWindow;

// Possible until the gesture is told apart; a discrete gesture (a tap) then
// goes straight to Ended (= Recognized) or Failed, a continuous one (a pan) to
// Began, Changed as it goes on, and Ended or Cancelled.
enum class TKGestureRecognizerState {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

const char* TKGestureRecognizerStateName(TKGestureRecognizerState state);

// Turns the touches and presses of a view (and of the views below it) into one
// gesture. A recognizer sees every touch before its view does; the subclasses
// read the touches and move the state, and every change out of possible but to
// failed, and every change after it, sends the actions.
//
// The recognizers given the touches of one gesture share an arena
// (TKGestureEnvironment): one that is about to begin or recognize first waits
// for the recognizers it requires to fail, fails when one of them recognizes
// instead, fails when another recognizer already took the gesture, and asks
// its delegate whether it should begin; once it begins or recognizes, every
// other recognizer of the gesture still possible fails, unless the two are
// allowed together. A recognizer is reset to possible once it has finished and
// its touches and presses are up.
//
// Main-thread only.
class TKGestureRecognizer : public Object {
public:
    using Action = std::function<void(TKGestureRecognizer& recognizer)>;

    TKGestureRecognizer();
    // With one target and action (see addTargetAction).
    TKGestureRecognizer(std::shared_ptr<const void> target, Action action);
    ~TKGestureRecognizer() override;
    TKGestureRecognizer(const TKGestureRecognizer&) = delete;
    TKGestureRecognizer& operator=(const TKGestureRecognizer&) = delete;

    // Adds an action, run with the recognizer on every reported change of
    // state. The target is held weakly: once it has gone, its actions no
    // longer run. A nullptr target makes an action that runs for as long as
    // it is not removed.
    void addTargetAction(std::shared_ptr<const void> target, Action action);
    // Removes the actions added with `target`; nullptr removes every action.
    void removeTarget(const std::shared_ptr<const void>& target);

    TKGestureRecognizerState state() const { return _state; }

    std::shared_ptr<TKGestureRecognizerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<TKGestureRecognizerDelegate>& delegate) { _delegate = delegate; }

    // A disabled recognizer receives nothing; disabling one during its gesture
    // cancels it (fails it while it is still possible).
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    // The view it is attached to (TKGestureEnvironment::addGestureRecognizerToView).
    std::shared_ptr<TKView> view() const { return _view.lock(); }

    // Whether recognizing sends touchesCancelled to the view for the touches
    // of the gesture (and keeps their later phases from it). YES by default.
    bool cancelsTouchesInView() const { return _cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { _cancelsTouchesInView = cancels; }
    // Whether the view gets its touches only once this recognizer has failed
    // (NO by default), and whether a touch's end waits for that (YES).
    bool delaysTouchesBegan() const { return _delaysTouchesBegan; }
    void setDelaysTouchesBegan(bool delays) { _delaysTouchesBegan = delays; }
    bool delaysTouchesEnded() const { return _delaysTouchesEnded; }
    void setDelaysTouchesEnded(bool delays) { _delaysTouchesEnded = delays; }

    // The kinds of touches it is given (every kind by default) and the buttons
    // whose presses it is given (none by default).
    const std::vector<TKTouchType>& allowedTouchTypes() const { return _allowedTouchTypes; }
    void setAllowedTouchTypes(std::vector<TKTouchType> types) { _allowedTouchTypes = std::move(types); }
    const std::vector<TKPressType>& allowedPressTypes() const { return _allowedPressTypes; }
    void setAllowedPressTypes(std::vector<TKPressType> types) { _allowedPressTypes = std::move(types); }

    // This recognizer may begin or recognize only once `otherRecognizer` has
    // failed; when the other recognizes, this one fails. Held weakly.
    void requireGestureRecognizerToFail(const std::shared_ptr<TKGestureRecognizer>& otherRecognizer);
    // Drops that requirement; nothing when there is none.
    void removeFailureRequirement(const std::shared_ptr<TKGestureRecognizer>& otherRecognizer);

    // The centre of the touches being tracked, in `view`'s bounds space
    // (nullptr: the window); once they are up, where they were last.
    Point locationInView(const std::shared_ptr<TKView>& view) const;
    // The touches tracked now; one that goes up counts until its end has been delivered.
    std::size_t numberOfTouches() const { return _touches.size(); }
    // One of them; `index` must be below numberOfTouches().
    Point locationOfTouchInView(std::size_t index, const std::shared_ptr<TKView>& view) const;

    // Subclasses refine which recognizers they keep from recognizing, and
    // which keep them; both default to YES. A recognizer that prevents another
    // fails it when it recognizes first.
    virtual bool
    canPreventGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& preventedRecognizer) const;
    virtual bool
    canBePreventedByGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& preventingRecognizer) const;
    // Failure requirements a subclass sets up per gesture (NO by default), as
    // the delegate's questions of the same names do.
    virtual bool
    shouldRequireFailureOfGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& other) const;
    virtual bool
    shouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& other) const;

    // "<TKTapGestureRecognizer: 0x...; state = possible; view = <TKView: ...>>" ("; disabled" when disabled)
    std::string description() const override;

    // --- For TKGestureEnvironment and TKEventDispatcher
    void _setView(const std::shared_ptr<TKView>& view);
    // Whether the recognizer should be given a touch or press that starts
    // now: it is enabled, has not finished a gesture it is still in, allows
    // the type, and its delegate agrees.
    bool _shouldReceiveTouch(const std::shared_ptr<TKTouch>& touch);
    bool _shouldReceivePress(const std::shared_ptr<TKPress>& press);
    void _beginTrackingTouch(const std::shared_ptr<TKTouch>& touch);
    void _beginTrackingPress(const std::shared_ptr<TKPress>& press);
    // Whether the next phase of a tracked touch or press is for this
    // recognizer: not once it has finished, nor while it waits to recognize.
    bool _receivesTouch(const std::shared_ptr<TKTouch>& touch) const;
    bool _receivesPress(const std::shared_ptr<TKPress>& press) const;
    void _deliverTouches(TKTouchPhase phase, const TKTouchSet& touches,
                         const std::shared_ptr<TKEvent>& event);
    void _deliverPresses(TKPressPhase phase, const TKPressSet& presses,
                         const std::shared_ptr<TKEvent>& event);
    // A tracked touch or press that ended or was cancelled, after every part
    // of the application saw it: no longer counted, but still linked to this
    // recognizer until it resets (so that cancelling and delaying still reach it).
    void _touchDidFinish(const std::shared_ptr<TKTouch>& touch);
    void _pressDidFinish(const std::shared_ptr<TKPress>& press);
    // The touch's view left the window this recognizer's view is in: the
    // recognizer gets touchesCancelled for it and forgets it.
    void _dropTouch(const std::shared_ptr<TKTouch>& touch, const std::shared_ptr<TKEvent>& event);
    const TKTouchSet& _trackedTouches() const { return _touches; }

    // The environment's side of the state machine.
    std::optional<TKGestureRecognizerState> _requestedState() const { return _request; }
    void _grantRequestedState();
    void _fail();
    // Began, changed or ended: it has taken the gesture.
    bool _hasRecognized() const;
    // Ended, cancelled or failed.
    bool _hasFinished() const;
    // Whether a touch or press it tracks is still down.
    bool _hasInputDown() const;
    // Whether this recognizer waits for `other` to fail, for any of the
    // reasons that make it: its own list, either class, either delegate.
    bool _requiresFailureOf(const std::shared_ptr<TKGestureRecognizer>& other);
    // Whether this recognizer, recognizing, fails `other`: the two are not
    // allowed together, neither class objects, and both are system gestures
    // of a screen or neither is (TKEventDispatcher).
    bool _prevents(const std::shared_ptr<TKGestureRecognizer>& other);
    // The delegate's answer (YES without one).
    bool _shouldBegin();
    // Back to possible, linked to no touch or press, ready for the next gesture.
    void _resetForNextGesture();
    // For TKEventDispatcher: one of a screen's system gestures. It counts as
    // one while it is attached to no view.
    void _setSystemTouchGesture(bool systemTouchGesture) { _systemTouchGesture = systemTouchGesture; }
    bool _isSystemTouchGesture() const { return _systemTouchGesture && !view(); }
    // Whether the recognizer waits for the screen's other system gestures that
    // share its touches to fail before it recognizes (NO by default).
    bool _requiresSystemGesturesToFail() const { return _waitsForSystemGestures; }
    void _setRequiresSystemGesturesToFail(bool waits) { _waitsForSystemGestures = waits; }

protected:
    // Moves the state machine. From possible, began and ended (recognized) are
    // requests the environment grants or turns into failed: the state reads
    // possible until then, and further requests refine the one pending. An
    // impossible change is logged and ignored; cancelled before beginning
    // counts as failed.
    void setState(TKGestureRecognizerState state);

    // What subclasses read the gesture from. The defaults do nothing.
    virtual void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>& event);
    virtual void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    virtual void pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    virtual void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    virtual void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event);
    // Called when the recognizer goes back to possible: subclasses clear what
    // they kept of the gesture.
    virtual void reset();

    // Stops tracking a touch or press for the rest of its life; its phases no
    // longer reach this recognizer (the view still gets them).
    void ignoreTouchForEvent(const std::shared_ptr<TKTouch>& touch, const std::shared_ptr<TKEvent>& event);
    void ignorePressForEvent(const std::shared_ptr<TKPress>& press, const std::shared_ptr<TKEvent>& event);

    // The tracked touches still down: while touchesEnded runs, the touches
    // it is given are tracked but no longer down.
    TKTouchSet touchesDown() const;
    // Began or changed: a continuous gesture under way.
    bool isInProgress() const;
    // The centre of the tracked touches in the screen's coordinates; where
    // they were last once they are up.
    Point centroidOnScreen() const;
    // The centre of `touches` (which must not be empty) in the screen's coordinates.
    static Point centroidOnScreenOfTouches(const TKTouchSet& touches);
    // The window the recognizer's locations are measured through: its view's,
    // else the window of a tracked touch.
    std::shared_ptr<TKWindow> referenceWindow() const;

    // How fast one quantity of a gesture (a coordinate, a scale) changes:
    // from the oldest to the newest of the samples of the last kWindow
    // seconds. 0 with fewer than two samples in that time, so a finger that
    // rests before it lifts ends slow.
    class VelocitySamples {
    public:
        static constexpr TimeInterval kWindow = 0.1;

        void add(TimeInterval time, double value);
        // Moves every sample by `offset` (the quantity jumped, its speed did not).
        void shift(double offset);
        void clear() { _samples.clear(); }
        double perSecond() const;

    private:
        struct Sample {
            TimeInterval time;
            double value;
        };
        std::vector<Sample> _samples;
    };

    // A one-shot timer on the main run loop, firing in every mode (a gesture's
    // timeouts run while a scroller tracks). `fired` does not run once the
    // recognizer is gone. Subclasses keep the timer and invalidate it on reset.
    std::shared_ptr<RunLoopTimer> scheduleTimer(TimeInterval delay, std::function<void()> fired);
    // Invalidates and lets go of `timer`, when there is one.
    static void stopTimer(std::shared_ptr<RunLoopTimer>& timer);

private:
    struct TargetAction {
        std::weak_ptr<const void> target;
        bool hasTarget;
        Action action;
    };

    bool _isReading() const;
    void _applyState(TKGestureRecognizerState state);
    void _sendActions();
    void _abandonGesture();
    void _forgetTouch(const std::shared_ptr<TKTouch>& touch);
    void _rememberLocation();
    void _setNeedsProcessing();

    TKGestureRecognizerState _state = TKGestureRecognizerState::Possible;
    // A change out of possible that waits for the environment.
    std::optional<TKGestureRecognizerState> _request;
    // A continuous gesture that ended before it was allowed to begin still
    // reports began first.
    bool _requestBegan = false;
    std::vector<TargetAction> _targets;
    std::weak_ptr<TKGestureRecognizerDelegate> _delegate;
    std::weak_ptr<TKView> _view;
    bool _enabled = true;
    bool _systemTouchGesture = false;
    bool _waitsForSystemGestures = false;
    bool _cancelsTouchesInView = true;
    bool _delaysTouchesBegan = false;
    bool _delaysTouchesEnded = true;
    std::vector<TKTouchType> _allowedTouchTypes;
    std::vector<TKPressType> _allowedPressTypes;
    std::vector<std::weak_ptr<TKGestureRecognizer>> _failureRequirements;

    // Down and tracked now.
    TKTouchSet _touches;
    TKPressSet _presses;
    // Every touch and press linked during this gesture, up or not.
    TKTouchSet _linkedTouches;
    TKPressSet _linkedPresses;
    Point _lastCentroid;
};
