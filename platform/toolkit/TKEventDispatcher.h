#pragma once

#include "foundation/Date.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "toolkit/TKWindowList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class TKEvent;
class TKGestureRecognizer;
class TKPress;
class TKResponder;
class TKScreen;
class TKTouch;
class TKView;
class TKWindow;
enum class TKPressType : long;
enum class TKTouchPhase;
enum class TKTouchType;

// What the event server says about touch delivery beyond hit testing, for
// the render contexts of windows (TKWindow::_contextId). The event server
// installs it in the dispatcher.
class TKTouchDeliveryPolicies {
public:
    virtual ~TKTouchDeliveryPolicies() = default;
    // The contexts that also get the touches delivered to `contextId`.
    virtual std::vector<std::uint32_t> contextIdsSharingTouchesDeliveredToContextId(std::uint32_t contextId) const = 0;
    // Whether the touches delivered to `contextId` of the touch sequence that
    // began at `initialTimestamp` (currentTouchesInitialTimestamp) are cancelled.
    virtual bool cancelsTouchesDeliveredToContextIdWithInitialTimestamp(std::uint32_t contextId,
                                                                        TimeInterval initialTimestamp) const = 0;
};

// Hears of every press of the device's buttons, whoever it goes to: as it
// goes down and as it ends or is cancelled, before the press is delivered.
class TKPressObserver {
public:
    virtual ~TKPressObserver() = default;
    virtual void pressDidChangePhase(const TKPress& press) = 0;
};

// Delivers the application's touches and presses.
//
// A touch goes to the topmost visible window of its screen that answers hit
// testing (TKWindowList); the window and the view it hit stay its own until it
// is up. Each phase goes first to the gesture recognizers attached to that
// view and to the views above it (those that take it at touch-down, deepest
// first), then to the view, whose responder chain passes on what it does not
// handle. A recognizer that begins or recognizes and cancels touches in its
// view turns the view's side of its touches into touchesCancelled; one that
// delays touches holds the view's phases back until it has failed. A touch
// whose view leaves the touch's window is cancelled for that view and for the
// recognizers of views that left with it.
//
// A view whose layer is a layer host (TKLayerHost) shows the window of the
// hosted context in its place, the window's origin at the view's: a touch
// that lands on it goes into that window, when it is visible on the screen
// and answers hit testing there (while it is asked, it is the window server's
// hit-test window); otherwise it stays with the view. A touch delivered to a
// context also goes to every context the touch-delivery policies share that
// context's touches with, hit-tested in that context's window where the
// finger is; a touch the policies cancel is not delivered, or is cancelled
// there when it is already down. Each context gets a touch of its own, at
// the finger's place in its window; the dispatcher moves, ends and cancels
// them all with the finger's touch (the one touchDown answers).
//
// A screen's system gestures (the scene host's, WKSystemGestureManager) see
// every touch that goes down on the screen, before the windows do: each
// finger gets one touch more for them, at the finger's place in the screen's
// system-gesture window (a hidden window filling the screen, in its fixed
// coordinates), with no view and outside the application's touches event. They take the finger from the
// windows by the usual rules: one that begins or recognizes and cancels touches in view cancels the finger's
// other touches, for their recognizers and their views; one that delays touches holds the views' phases back
// until it fails. In the arena, they and the windows' recognizers never fail one another for taking the same
// gesture (only that cancelling does); failure requirements between them still hold. A system gesture
// attached to a view gets its touches through that view alone.
//
// A press goes to the first responder of the key window (the key window
// itself when it has none) and to the recognizers, along that responder's
// chain, that take presses of its type.
//
// The input comes from TKEventInjector. A singleton of the registry;
// main-thread only.
class TKEventDispatcher {
public:
    static std::shared_ptr<TKEventDispatcher> sharedInstance();
    static std::shared_ptr<TKEventDispatcher> sharedInstanceIfExists();

    TKEventDispatcher();
    ~TKEventDispatcher();
    TKEventDispatcher(const TKEventDispatcher&) = delete;
    TKEventDispatcher& operator=(const TKEventDispatcher&) = delete;

    // A touch goes down at `screenPoint` on `screen` (nullptr: the main screen).
    std::shared_ptr<TKTouch> touchDown(const Point& screenPoint, const std::shared_ptr<TKScreen>& screen,
                                       TKTouchType type);
    // These do nothing for a touch that is already up.
    void touchMove(const std::shared_ptr<TKTouch>& touch, const Point& screenPoint);
    void touchUp(const std::shared_ptr<TKTouch>& touch);
    void touchCancel(const std::shared_ptr<TKTouch>& touch);
    // Every touch down is cancelled; its finger then delivers nothing more.
    void cancelAllTouches();
    // The finger presses with `force`, from 0 (resting on the glass) to 1 (as
    // hard as the screen reads): its touches move in place, so recognizers
    // read the new force. Nothing for a touch that is already up.
    void touchPress(const std::shared_ptr<TKTouch>& touch, double force);
    // How hard the finger of `touch` presses now; 0 for a touch not down.
    double forceOfTouch(const std::shared_ptr<TKTouch>& touch) const;

    std::shared_ptr<TKPress> pressDown(TKPressType type);
    // These do nothing for a press that is already up.
    void pressUp(const std::shared_ptr<TKPress>& press);
    void pressCancel(const std::shared_ptr<TKPress>& press);

    // Observers of every press, held weakly; adding one twice does nothing.
    void addPressObserver(const std::shared_ptr<TKPressObserver>& observer) { _pressObservers.add(observer); }
    void removePressObserver(const std::shared_ptr<TKPressObserver>& observer) { _pressObservers.remove(observer); }

    // Recognizers offered every press, whichever responder it goes to (the
    // system gestures of the main display, which own the device's buttons).
    // Adding one twice, or removing one not added, does nothing.
    void addSystemPressGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    void removeSystemPressGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);
    // The system gestures of the screen of `window`, its system-gesture
    // window (see above). Adding one again moves it to that window; removing
    // one not added does nothing. A gesture removed while it tracks touches
    // keeps them until they are up.
    void addSystemTouchGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                         const std::shared_ptr<TKWindow>& window);
    void removeSystemTouchGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer);

    // When a touch is down: when the first of the touches down went down
    // (the touch sequence's initial timestamp, media time).
    std::optional<TimeInterval> currentTouchesInitialTimestamp() const;

    // The application's touches event (every touch down) and presses event.
    const std::shared_ptr<TKEvent>& touchesEvent() const { return _touchesEvent; }
    const std::shared_ptr<TKEvent>& pressesEvent() const { return _pressesEvent; }

    // For TKView, after a view moved to another window or out of every
    // window: cancels the touches of views no longer in their touch's window.
    void _viewHierarchyDidChange();
    // For the event server: its touch-delivery policies (held weakly), and
    // the word that they changed, which cancels the touches down they cancel now.
    void _setTouchDeliveryPolicies(const std::shared_ptr<TKTouchDeliveryPolicies>& policies);
    void _touchDeliveryPoliciesDidChange();
    // The window a hosting view's touch is being hit-tested in, while it is;
    // nullptr otherwise.
    std::shared_ptr<TKWindow> _windowServerHitTestWindow() const { return _windowServerHitTestWindowReference.lock(); }
    // For TKGestureEnvironment, after recognizers changed state: cancels the
    // view's side of the touches and presses a recognizer took, and hands the
    // views the phases no recognizer holds back any more.
    void _gestureStatesDidChange();

private:
    struct TrackedTouch;
    struct TrackedPress;

    // Where a touch at `screenPoint` that hit testing gave `hit` goes: each
    // context's window and view, with the finger's offset in that window.
    struct Delivery {
        TKWindowHit hit;
        Point offset;
    };
    std::vector<Delivery> _deliveriesOfHit(const TKWindowHit& hit, const Point& screenPoint,
                                           const std::shared_ptr<TKScreen>& screen);
    bool _cancelsTouchesOfContextId(std::uint32_t contextId, TimeInterval initialTimestamp) const;
    void _dispatchTouch(const std::shared_ptr<TrackedTouch>& tracked, TKTouchPhase phase);
    void _sendTouchToView(TrackedTouch& tracked, TKTouchPhase phase);
    void _deliverTouchToView(TrackedTouch& tracked, TKTouchPhase phase);
    void _cancelTouchForView(TrackedTouch& tracked);
    void _finishTouch(TrackedTouch& tracked);
    void _dropFinishedTouches();
    unsigned long _tapCountForTouchAt(const Point& screenPoint) const;
    // The touches of the finger that are not finished.
    std::vector<std::shared_ptr<TrackedTouch>> _trackedTouchesOfFinger(const std::shared_ptr<TKTouch>& finger);
    // The touch for the system gestures of `screen` of a finger going down
    // there; nullptr when none of them takes it.
    std::shared_ptr<TrackedTouch> _systemGestureTouch(const Point& screenPoint,
                                                      const std::shared_ptr<TKScreen>& screen,
                                                      TKTouchType type, unsigned long tapCount);
    // The finger's touch for the system gestures; nullptr when it has none.
    std::shared_ptr<TrackedTouch> _systemGestureTouchOfFinger(const std::shared_ptr<TKTouch>& finger) const;
    // Whether a recognizer of the touch, or a system gesture of its finger,
    // keeps the phase from the touch's view.
    bool _holdsPhase(const TrackedTouch& tracked, TKTouchPhase phase) const;
    void _dispatchPress(const std::shared_ptr<TrackedPress>& tracked);
    void _cancelPressForResponder(TrackedPress& tracked);
    std::shared_ptr<TrackedPress> _trackedPress(const std::shared_ptr<TKPress>& press);

    std::shared_ptr<TKEvent> _touchesEvent;
    std::shared_ptr<TKEvent> _pressesEvent;
    // Touches down, and touches up whose view still waits for held phases.
    // Shared: delivery runs application code that may add or finish others.
    std::vector<std::shared_ptr<TrackedTouch>> _touches;
    std::vector<std::shared_ptr<TrackedPress>> _presses;
    std::vector<std::shared_ptr<TKGestureRecognizer>> _systemPressGestureRecognizers;
    ObserverList<TKPressObserver> _pressObservers;
    struct SystemTouchGesture {
        std::shared_ptr<TKGestureRecognizer> recognizer;
        std::shared_ptr<TKWindow> window;
    };
    std::vector<SystemTouchGesture> _systemTouchGestures;
    std::weak_ptr<TKTouchDeliveryPolicies> _touchDeliveryPolicies;
    std::weak_ptr<TKWindow> _windowServerHitTestWindowReference;
    TimeInterval _initialTouchTimestamp = 0;
    // The last touch that went up, for tap counts.
    struct LastTap {
        Point location;
        TimeInterval time = 0;
        unsigned long count = 0;
    };
    LastTap _lastTap;
};
