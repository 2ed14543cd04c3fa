/*
 * Turns finger and button input into touches and presses, and offers each phase to gesture
 * recognizers before the view or responder. touchDown hit-tests the point, makes one tracked touch
 * per window that gets the finger, collects recognizers and sends Began; later calls find those
 * records through the touch it returned. While a recognizer is undecided, phases may wait in a
 * record's held list until _gestureStatesDidChange delivers or cancels them. Callbacks can change
 * the tracked lists, so the loops that send phases run over copies.
 */
#include "toolkit/TKEventDispatcher.h"

#include "toolkit/TKExclusiveTouch.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKExclusiveTouch.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

Logger& eventLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Event");
    return logger;
}

// Ended and Cancelled are the last phases of a touch; after either, _dispatchTouch finishes the
// record.
bool isFinished(TKTouchPhase phase) {
    return phase == TKTouchPhase::Ended || phase == TKTouchPhase::Cancelled;
}

bool isFinished(TKPressPhase phase) {
    return phase == TKPressPhase::Ended || phase == TKPressPhase::Cancelled;
}

// Whether a recognizer of the touch still deciding keeps this phase from the view.
bool holdsPhase(const std::shared_ptr<TKTouch>& touch, TKTouchPhase phase) {
    // Delaying Began holds back whatever phase comes, since a view must not see a move or an end
    // before its Began. Delaying Ended holds back just the Ended. A recognizer that has left
    // Possible holds nothing.
    const auto recognizers = touch->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [phase](const auto& recognizer) {
        return recognizer->state() == TKGestureRecognizerState::Possible &&
               (recognizer->delaysTouchesBegan() ||
                (phase == TKTouchPhase::Ended && recognizer->delaysTouchesEnded()));
    });
}

// Whether a recognizer has taken the input away from the view or responder.
template <class Input> bool isTakenByRecognizer(const std::shared_ptr<Input>& input) {
    // Both conditions are needed: a recognizer that recognizes but does not cancel touches leaves
    // the input with the view as well.
    const auto recognizers = input->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
        return recognizer->_hasRecognized() && recognizer->cancelsTouchesInView();
    });
}

} // namespace

// One finger as delivered to one window. A finger has several records when windows share its
// touches or a system gesture watches it, and they are tied together by the same finger pointer.
struct TKEventDispatcher::TrackedTouch {
    std::shared_ptr<TKTouch> touch;
    // The touch touchDown answered for the finger (this one, or the touch of
    // the context it was first delivered to), and where this touch is from it.
    std::shared_ptr<TKTouch> finger;
    // Added to each screen point of the finger to place this touch; zero unless the touch went to
    // a hosted window.
    Point offset;
    // The context it was delivered to, and its touch sequence's start.
    std::uint32_t contextId = 0;
    // When the first finger of the sequence went down, which may be earlier than this touch. The
    // delivery policies are asked with it.
    TimeInterval initialTimestamp = 0;
    // The finger's own screen point, without the offset, so that tap counting compares like with
    // like.
    Point downLocation;
    // The view got touchesBegan; it gets nothing more (it saw the end, or a
    // recognizer or its window took the touch).
    bool viewBegan = false;
    bool viewDone = false;
    // Phases kept from the view while a recognizer decides, oldest first.
    std::vector<TKTouchPhase> held;
    // Up or cancelled, and seen by everyone it was for.
    bool finished = false;
    // The finger's touch for the screen's system gestures: in the
    // system-gesture window, for no view.
    bool systemGesture = false;
    // How hard the finger presses (touchPress).
    double force = 0;
};

// One held button. There is no held list as for touches: the responder gets each phase as soon as
// the recognizers have had it.
struct TKEventDispatcher::TrackedPress {
    std::shared_ptr<TKPress> press;
    // Set once the responder has been sent the last phase, whether the button's own end or a
    // cancel made for a recognizer.
    bool responderDone = false;
};

std::shared_ptr<TKEventDispatcher> TKEventDispatcher::sharedInstance() {
    return SharedInstance<TKEventDispatcher>::get([] { return std::make_shared<TKEventDispatcher>(); });
}

std::shared_ptr<TKEventDispatcher> TKEventDispatcher::sharedInstanceIfExists() {
    return SharedInstance<TKEventDispatcher>::ifExists();
}

// The two events live as long as the dispatcher and are updated in place, so a receiver that keeps
// one sees its contents change.
TKEventDispatcher::TKEventDispatcher()
    : _touchesEvent(std::make_shared<TKEvent>(TKEventType::Touches)),
      _pressesEvent(std::make_shared<TKEvent>(TKEventType::Presses)) {}

TKEventDispatcher::~TKEventDispatcher() = default;

// --- Touches

std::shared_ptr<TKTouch> TKEventDispatcher::touchDown(const Point& screenPoint,
                                                      const std::shared_ptr<TKScreen>& screen,
                                                      TKTouchType type) {
    KS_ASSERT_MAIN_THREAD();
    const unsigned long tapCount = _tapCountForTouchAt(screenPoint);
    // A sequence starts with the first finger and lasts until the event lists no touch. If one
    // finger goes down at 10.0 and a second at 10.4, both carry 10.0, and so does a third that
    // lands after the first has lifted while the second stays down.
    if (_touchesEvent->allTouches().empty()) {
        _initialTouchTimestamp = Clock::current().mediaTime();
    }
    const TKWindowHit hit = TKWindowList::sharedInstance()->hitTestWithEvent(screenPoint, screen, _touchesEvent);
    if (!hit.view) {
        eventLog().debug("No window takes a touch at %@", screenPoint.description());
    }
    std::vector<Delivery> deliveries = _deliveriesOfHit(hit, screenPoint, screen);
    // Dropped before any touch is made, so neither the views nor the recognizers of such a window
    // hear of this finger. A delivery without a window has no context to ask about and stays.
    std::erase_if(deliveries, [this](const Delivery& delivery) {
        return delivery.hit.window &&
               _cancelsTouchesOfContextId(delivery.hit.window->_contextId(), _initialTouchTimestamp);
    });
    // A view that takes exclusive touch shares its window with no other touch.
    std::erase_if(deliveries, [this](const Delivery& delivery) {
        if (!delivery.hit.window || !delivery.hit.view) {
            return false;
        }
        // Exclusivity works both ways: an exclusive view refuses a finger while its window has
        // another touch, and a touched exclusive view keeps new fingers from the rest of its
        // window. Other windows are not affected.
        const bool exclusive = TKViewIsExclusiveTouch(*delivery.hit.view);
        return std::ranges::any_of(_touches, [&](const std::shared_ptr<TrackedTouch>& tracked) {
            const std::shared_ptr<TKView> view = tracked->touch->view();
            return !tracked->finished && !tracked->systemGesture && view &&
                   tracked->touch->window() == delivery.hit.window && (exclusive || TKViewIsExclusiveTouch(*view));
        });
    });
    // An empty delivery still makes a touch, with no window and no view. The caller then has a
    // finger to pass to touchMove and touchUp, and system gestures can follow it.
    if (deliveries.empty()) {
        deliveries.push_back({});
    }

    std::vector<std::shared_ptr<TrackedTouch>> added;
    std::shared_ptr<TKTouch> finger;
    // The system gestures see the finger first.
    const std::shared_ptr<TrackedTouch> systemTouch =
        _systemGestureTouch(screenPoint, screen, type, tapCount);
    // The system touch is not added to the event, so views do not find it among allTouches and it
    // does not keep a sequence open.
    if (systemTouch) {
        _touches.push_back(systemTouch);
        added.push_back(systemTouch);
    }
    for (const Delivery& delivery : deliveries) {
        const Point location{screenPoint.x + delivery.offset.x, screenPoint.y + delivery.offset.y};
        auto touch = std::make_shared<TKTouch>(location, type, tapCount);
        // The first delivery's touch stands for the finger. The other records point to it, and it
        // is what touchDown returns.
        if (!finger) {
            finger = touch;
        }
        _touchesEvent->_addTouch(touch);
        touch->_setWindowAndView(delivery.hit.window, delivery.hit.view);
        auto tracked = std::make_shared<TrackedTouch>();
        tracked->touch = touch;
        tracked->finger = finger;
        tracked->offset = delivery.offset;
        tracked->contextId = delivery.hit.window ? delivery.hit.window->_contextId() : 0;
        tracked->initialTimestamp = _initialTouchTimestamp;
        tracked->downLocation = screenPoint;
        _touches.push_back(tracked);
        added.push_back(tracked);
    }
    // Filled in late because the finger's touch does not exist when the system touch is made.
    // Without it, moves and the end would not reach the system gestures.
    if (systemTouch) {
        systemTouch->finger = finger;
    }

    const std::shared_ptr<TKGestureEnvironment> environment = TKGestureEnvironment::sharedInstance();
    // Recognizers are collected for all the new touches before Began goes out for the first one,
    // so a recognizer that delays touches is already known when the view's turn comes.
    for (const std::shared_ptr<TrackedTouch>& tracked : added) {
        const std::shared_ptr<TKTouch>& touch = tracked->touch;
        // Its recognizers were collected in _systemGestureTouch.
        if (tracked->systemGesture) {
            continue;
        }
        // Walks from the touched view up to the root, so a recognizer on a container also gets
        // touches that land on its subviews.
        for (std::shared_ptr<TKView> view = touch->view(); view; view = view->superview()) {
            for (const auto& recognizer : environment->gestureRecognizersOfView(view)) {
                if (recognizer->_shouldReceiveTouch(touch)) {
                    recognizer->_beginTrackingTouch(touch);
                }
            }
        }
    }
    for (const std::shared_ptr<TrackedTouch>& tracked : added) {
        // The Began of an earlier record can run code that cancels this one, for example when a
        // system gesture takes the finger at once.
        if (!tracked->finished) {
            _dispatchTouch(tracked, TKTouchPhase::Began);
        }
    }
    return finger;
}

std::vector<TKEventDispatcher::Delivery> TKEventDispatcher::_deliveriesOfHit(const TKWindowHit& hit,
                                                                             const Point& screenPoint,
                                                                             const std::shared_ptr<TKScreen>& screen) {
    // A view whose layer is a layer host shows another window's content. A touch on it goes to
    // that window instead, if it is visible and has a view at the point.
    const auto layerHost = hit.view ? std::dynamic_pointer_cast<TKLayerHost>(hit.view->layer()) : nullptr;
    const std::shared_ptr<TKWindow> hosted =
        layerHost ? TKWindowList::sharedInstance()->visibleWindowWithContextId(layerHost->contextId(), screen)
                  : nullptr;
    // A view that hosts its own window is treated as an ordinary view; the hit stands as it is.
    if (!hosted || hosted == hit.window) {
        return {{hit, {}}};
    }
    // The hosted window's origin sits at the hosting view's.
    const Point inHosted = TKTouch::_convertScreenPointToView(screenPoint, hit.window, hit.view);
    // Set just for the length of this hit test and cleared before anything else runs.
    _windowServerHitTestWindowReference = hosted;
    std::shared_ptr<TKView> hostedView = hosted->hitTestWithEvent(inHosted, _touchesEvent);
    _windowServerHitTestWindowReference.reset();
    // Nothing in the hosted window wants the point, so the hosting view keeps the touch.
    if (!hostedView) {
        return {{hit, {}}};
    }
    // The offset is the distance from the real screen point to the matching point in the hosted
    // window. If the finger is at (100, 200) and the hosted point is (20, 30), the offset is (-80,
    // -170), and a move to (110, 200) puts the touch at (30, 30).
    const Point hostedScreenPoint = hosted->convertPointToScreen(inHosted);
    std::vector<Delivery> deliveries{
        {{hosted, std::move(hostedView)}, {hostedScreenPoint.x - screenPoint.x, hostedScreenPoint.y - screenPoint.y}}};
    // The policies are held weakly. Once they are gone, the hosted window is the single receiver.
    const std::shared_ptr<TKTouchDeliveryPolicies> policies = _touchDeliveryPolicies.lock();
    if (!policies) {
        return deliveries;
    }
    for (const std::uint32_t contextId : policies->contextIdsSharingTouchesDeliveredToContextId(hosted->_contextId())) {
        const std::shared_ptr<TKWindow> sharing =
            TKWindowList::sharedInstance()->visibleWindowWithContextId(contextId, screen);
        // Skips contexts with no visible window, and the hosted window itself, which would
        // otherwise get the finger twice.
        if (!sharing || sharing == hosted) {
            continue;
        }
        // A sharing window is tested at the finger's real screen point, so its delivery needs no
        // offset.
        if (std::shared_ptr<TKView> view =
                sharing->hitTestWithEvent(sharing->convertPointFromScreen(screenPoint), _touchesEvent)) {
            deliveries.push_back({{sharing, std::move(view)}, {}});
        }
    }
    return deliveries;
}

std::shared_ptr<TKEventDispatcher::TrackedTouch>
TKEventDispatcher::_systemGestureTouch(const Point& screenPoint, const std::shared_ptr<TKScreen>& screen,
                                       TKTouchType type, unsigned long tapCount) {
    // No screen means the main screen.
    const std::shared_ptr<TKScreen> touchedScreen = screen ? screen : TKScreen::mainScreen();
    std::shared_ptr<TrackedTouch> tracked;
    // A copy: a delegate's answer may add or remove system gestures.
    const std::vector<SystemTouchGesture> gestures = _systemTouchGestures;
    for (const SystemTouchGesture& gesture : gestures) {
        // Passes over gestures of other screens, and recognizers attached to a view.
        if (gesture.window->screen() != touchedScreen || gesture.recognizer->view()) {
            continue;
        }
        // Made at the first gesture that fits the screen and shared by the ones after it, so all
        // system recognizers follow the same touch.
        if (!tracked) {
            tracked = std::make_shared<TrackedTouch>();
            tracked->touch = std::make_shared<TKTouch>(screenPoint, type, tapCount);
            tracked->touch->_setWindowAndView(gesture.window, nullptr);
            tracked->initialTimestamp = _initialTouchTimestamp;
            tracked->downLocation = screenPoint;
            tracked->systemGesture = true;
        }
        // One system-gesture window per screen.
        if (gesture.window != tracked->touch->window()) {
            continue;
        }
        if (gesture.recognizer->_shouldReceiveTouch(tracked->touch)) {
            gesture.recognizer->_beginTrackingTouch(tracked->touch);
        }
    }
    // A touch that no recognizer took up is thrown away. The finger then has no system record, and
    // nothing holds its phases back on that account.
    return tracked && !tracked->touch->gestureRecognizers().empty() ? tracked : nullptr;
}

std::shared_ptr<TKEventDispatcher::TrackedTouch>
TKEventDispatcher::_systemGestureTouchOfFinger(const std::shared_ptr<TKTouch>& finger) const {
    // Null when no system gesture follows this finger.
    auto found = std::find_if(_touches.begin(), _touches.end(), [&](const auto& tracked) {
        return tracked->systemGesture && tracked->finger == finger;
    });
    return found == _touches.end() ? nullptr : *found;
}

// A phase waits for the touch's own recognizers and also for the finger's system gestures. An
// undecided system gesture that delays Began therefore delays it in every window the finger was
// delivered to.
bool TKEventDispatcher::_holdsPhase(const TrackedTouch& tracked, TKTouchPhase phase) const {
    if (holdsPhase(tracked.touch, phase)) {
        return true;
    }
    const std::shared_ptr<TrackedTouch> systemTouch =
        tracked.systemGesture ? nullptr : _systemGestureTouchOfFinger(tracked.finger);
    return systemTouch && holdsPhase(systemTouch->touch, phase);
}

void TKEventDispatcher::addSystemTouchGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer, const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    if (!recognizer || !window) {
        return;
    }
    // Taking out the old entry first makes a second call move the recognizer to the new window
    // instead of listing it twice. The removal clears the recognizer's flag, so the flag has to be
    // set after it.
    removeSystemTouchGestureRecognizer(recognizer);
    _systemTouchGestures.push_back({recognizer, window});
    recognizer->_setSystemTouchGesture(true);
}

void TKEventDispatcher::removeSystemTouchGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    KS_ASSERT_MAIN_THREAD();
    // The flag is cleared just when an entry was really removed; an unknown recognizer is left
    // untouched.
    if (std::erase_if(_systemTouchGestures, [&](const SystemTouchGesture& gesture) {
            return gesture.recognizer == recognizer;
        }) > 0) {
        recognizer->_setSystemTouchGesture(false);
    }
}

// Context 0 stands for a touch without a window and is never put to the policies. With no
// policies, nothing is cancelled.
bool TKEventDispatcher::_cancelsTouchesOfContextId(std::uint32_t contextId, TimeInterval initialTimestamp) const {
    const std::shared_ptr<TKTouchDeliveryPolicies> policies = _touchDeliveryPolicies.lock();
    return policies && contextId != 0 &&
           policies->cancelsTouchesDeliveredToContextIdWithInitialTimestamp(contextId, initialTimestamp);
}

// Empty when no touch is down, so that the start of a past sequence is not taken for a current
// one.
std::optional<TimeInterval> TKEventDispatcher::currentTouchesInitialTimestamp() const {
    if (_touchesEvent->allTouches().empty()) {
        return std::nullopt;
    }
    return _initialTouchTimestamp;
}

void TKEventDispatcher::_setTouchDeliveryPolicies(const std::shared_ptr<TKTouchDeliveryPolicies>& policies) {
    KS_ASSERT_MAIN_THREAD();
    _touchDeliveryPolicies = policies;
}

void TKEventDispatcher::_touchDeliveryPoliciesDidChange() {
    KS_ASSERT_MAIN_THREAD();
    // A copy, because cancelling a touch takes its record out of _touches.
    const auto touches = _touches;
    for (const std::shared_ptr<TrackedTouch>& tracked : touches) {
        // Asks again with the context and start time kept from touchDown, so touches already under
        // way can be cancelled by a changed answer.
        if (!tracked->finished && _cancelsTouchesOfContextId(tracked->contextId, tracked->initialTimestamp)) {
            _dispatchTouch(tracked, TKTouchPhase::Cancelled);
        }
    }
}

void TKEventDispatcher::touchMove(const std::shared_ptr<TKTouch>& touch, const Point& screenPoint) {
    KS_ASSERT_MAIN_THREAD();
    const std::vector<std::shared_ptr<TrackedTouch>> moving = _trackedTouchesOfFinger(touch);
    // Each finger's move is an event of its own: the other fingers stand still
    // in it, so their last step is not counted again by whoever reads how far
    // the touches of the event moved.
    for (const std::shared_ptr<TrackedTouch>& other : _touches) {
        if (!other->finished && std::find(moving.begin(), moving.end(), other) == moving.end()) {
            other->touch->_moveTo(other->touch->_screenLocation());
        }
    }
    for (const std::shared_ptr<TrackedTouch>& tracked : moving) {
        if (!tracked->finished) {
            // The same finger point gives each record its own location through its offset.
            tracked->touch->_moveTo({screenPoint.x + tracked->offset.x, screenPoint.y + tracked->offset.y});
            _dispatchTouch(tracked, TKTouchPhase::Moved);
        }
    }
}

// A change of force goes out as a Moved phase without moving the touch. Each record of the finger
// stores the force before its receivers are called, so forceOfTouch already answers the new value
// inside their callbacks.
void TKEventDispatcher::touchPress(const std::shared_ptr<TKTouch>& touch, double force) {
    KS_ASSERT_MAIN_THREAD();
    for (const std::shared_ptr<TrackedTouch>& tracked : _trackedTouchesOfFinger(touch)) {
        if (!tracked->finished) {
            tracked->force = force;
            _dispatchTouch(tracked, TKTouchPhase::Moved);
        }
    }
}

double TKEventDispatcher::forceOfTouch(const std::shared_ptr<TKTouch>& touch) const {
    for (const std::shared_ptr<TrackedTouch>& tracked : _touches) {
        // Compares the touch itself and not the finger, so a view in a sharing window can ask with
        // the touch it was given. An unknown or finished touch has force 0.
        if (tracked->touch == touch && !tracked->finished) {
            return tracked->force;
        }
    }
    return 0;
}

void TKEventDispatcher::touchUp(const std::shared_ptr<TKTouch>& touch) {
    KS_ASSERT_MAIN_THREAD();
    // Works on the list _trackedTouchesOfFinger returns, so records may leave _touches during the
    // loop. A second touchUp for the same finger finds no unfinished record and does nothing.
    for (const std::shared_ptr<TrackedTouch>& tracked : _trackedTouchesOfFinger(touch)) {
        if (!tracked->finished) {
            _dispatchTouch(tracked, TKTouchPhase::Ended);
        }
    }
}

void TKEventDispatcher::touchCancel(const std::shared_ptr<TKTouch>& touch) {
    KS_ASSERT_MAIN_THREAD();
    for (const std::shared_ptr<TrackedTouch>& tracked : _trackedTouchesOfFinger(touch)) {
        if (!tracked->finished) {
            _dispatchTouch(tracked, TKTouchPhase::Cancelled);
        }
    }
}

void TKEventDispatcher::cancelAllTouches() {
    KS_ASSERT_MAIN_THREAD();
    // A copy, since each cancel can shrink _touches.
    const auto touches = _touches;
    for (const std::shared_ptr<TrackedTouch>& tracked : touches) {
        if (!tracked->finished) {
            _dispatchTouch(tracked, TKTouchPhase::Cancelled);
        }
    }
}

// The order is fixed: update the touch and the event, let go of views that left their window, tell
// the recognizers, then the view, and clean up last. The view comes after the recognizers so that
// one which takes the touch or delays it can act before the view hears of the phase.
void TKEventDispatcher::_dispatchTouch(const std::shared_ptr<TrackedTouch>& tracked, TKTouchPhase phase) {
    const std::shared_ptr<TKTouch>& touch = tracked->touch;
    touch->_setPhase(phase);
    _touchesEvent->_setTimestamp(touch->timestamp());
    // Done before delivery so that a view or recognizer that has left the touch's window since the
    // last phase does not get this one.
    _viewHierarchyDidChange();
    {
        // Every recognizer sees the phase before any of them is settled.
        TKGestureEnvironment::Batch batch;
        for (const auto& recognizer : touch->gestureRecognizers()) {
            if (recognizer->_receivesTouch(touch)) {
                recognizer->_deliverTouches(phase, {touch}, _touchesEvent);
            }
        }
    }
    if (!tracked->systemGesture) {
        _sendTouchToView(*tracked, phase);
    }
    // Comes after the view's turn, so the event still lists the touch while the view handles its
    // end.
    if (isFinished(phase)) {
        _finishTouch(*tracked);
    }
}

void TKEventDispatcher::_sendTouchToView(TrackedTouch& tracked, TKTouchPhase phase) {
    // The view has seen its end or cancel, perhaps while the finger is still down. Recognizers go
    // on getting phases.
    if (tracked.viewDone) {
        return;
    }
    // A cancel does not wait in the queue; it replaces what is held.
    if (phase == TKTouchPhase::Cancelled) {
        _cancelTouchForView(tracked);
        return;
    }
    // Once one phase is held, later ones must queue behind it, even if nothing would delay them on
    // their own, or the view would get them out of order. Began, Moved, Moved, Ended is held as
    // Began, Moved, Ended.
    if (!tracked.held.empty() || _holdsPhase(tracked, phase)) {
        // Moves in a row are one move: the view reads where the touch is now.
        if (phase != TKTouchPhase::Moved || tracked.held.empty() ||
            tracked.held.back() != TKTouchPhase::Moved) {
            tracked.held.push_back(phase);
        }
        return;
    }
    _deliverTouchToView(tracked, phase);
}

void TKEventDispatcher::_deliverTouchToView(TrackedTouch& tracked, TKTouchPhase phase) {
    // Own references keep the touch and its view alive while the view's code runs.
    const std::shared_ptr<TKTouch> touch = tracked.touch;
    const std::shared_ptr<TKView> view = touch->view();
    // The flags change before the view is called, so code that comes back here from the callback
    // sees the new state and does not send a second end. They change even when there is no view.
    const bool sawBegan = tracked.viewBegan;
    if (phase == TKTouchPhase::Began) {
        tracked.viewBegan = true;
    } else if (isFinished(phase)) {
        tracked.viewDone = true;
    }
    if (!view) {
        return;
    }
    switch (phase) {
    case TKTouchPhase::Began:
        view->touchesBeganWithEvent({touch}, _touchesEvent);
        break;
    case TKTouchPhase::Moved:
    case TKTouchPhase::Stationary:
        // A view that never got Began gets no later phase either. If its touch is cancelled while
        // Began is still held, it hears nothing at all.
        if (sawBegan) {
            view->touchesMovedWithEvent({touch}, _touchesEvent);
        }
        break;
    case TKTouchPhase::Ended:
        if (sawBegan) {
            view->touchesEndedWithEvent({touch}, _touchesEvent);
        }
        break;
    case TKTouchPhase::Cancelled:
        if (sawBegan) {
            view->touchesCancelledWithEvent({touch}, _touchesEvent);
        }
        break;
    }
}

void TKEventDispatcher::_cancelTouchForView(TrackedTouch& tracked) {
    if (tracked.viewDone) {
        return;
    }
    // Drops the waiting phases first. A view that got Began and has an Ended waiting is told of a
    // cancel instead of the end.
    tracked.held.clear();
    _deliverTouchToView(tracked, TKTouchPhase::Cancelled);
}

void TKEventDispatcher::_finishTouch(TrackedTouch& tracked) {
    const std::shared_ptr<TKTouch> touch = tracked.touch;
    // Recognizers are told while the event still lists the touch.
    for (const auto& recognizer : touch->gestureRecognizers()) {
        recognizer->_touchDidFinish(touch);
    }
    _touchesEvent->_removeTouch(touch);
    // A cancelled touch is no tap and leaves the last tap as it was. System touches are passed
    // over because the finger's ordinary touch records the tap.
    if (touch->phase() == TKTouchPhase::Ended && !tracked.systemGesture) {
        _lastTap = {tracked.downLocation, touch->timestamp(), touch->tapCount()};
    }
    tracked.finished = true;
    // Last, because this may take the record out of _touches; the caller's pointer keeps it alive
    // until the call returns.
    _dropFinishedTouches();
}

void TKEventDispatcher::_dropFinishedTouches() {
    // A touch that is up but has phases waiting must stay, or the view would never get them once
    // the recognizers decide.
    std::erase_if(_touches, [](const auto& tracked) { return tracked->finished && tracked->held.empty(); });
}

unsigned long TKEventDispatcher::_tapCountForTouchAt(const Point& screenPoint) const {
    const TimeInterval now = Clock::current().mediaTime();
    // Distance is measured between the points where the two fingers went down, time from the end
    // of the last tap to now. After a double tap at (100, 100), a finger at (103, 104) is 5 points
    // away; if that and the time are within the limits, its count is 3, otherwise 1.
    const double distance =
        std::hypot(screenPoint.x - _lastTap.location.x, screenPoint.y - _lastTap.location.y);
    if (_lastTap.count > 0 && now - _lastTap.time <= TKTouchMultipleTapInterval &&
        distance <= TKTouchMultipleTapDistance) {
        return _lastTap.count + 1;
    }
    return 1;
}

std::vector<std::shared_ptr<TKEventDispatcher::TrackedTouch>>
TKEventDispatcher::_trackedTouchesOfFinger(const std::shared_ptr<TKTouch>& finger) {
    std::vector<std::shared_ptr<TrackedTouch>> tracked;
    // Returns a list of its own, so callers may dispatch while they loop. Expects the touch that
    // touchDown returned; another delivery's touch matches nothing.
    std::copy_if(_touches.begin(), _touches.end(), std::back_inserter(tracked),
                 [&](const auto& entry) { return entry->finger == finger && !entry->finished; });
    return tracked;
}

void TKEventDispatcher::_viewHierarchyDidChange() {
    // Copied because a cancel runs view code, which may start or end touches.
    const auto touches = _touches;
    TKGestureEnvironment::Batch batch;
    for (const auto& tracked : touches) {
        const std::shared_ptr<TKTouch>& touch = tracked->touch;
        const std::shared_ptr<TKWindow> window = touch->window();
        // The system gestures' touch has no view and its recognizers none either.
        if (tracked->finished || tracked->systemGesture || !window) {
            continue;
        }
        // The view and the recognizers are checked separately. If a touched subview is removed
        // while its container stays, the subview gets a cancel, but the container's recognizers
        // keep the touch.
        if (const std::shared_ptr<TKView> view = touch->view(); view && view->window() != window) {
            _cancelTouchForView(*tracked);
        }
        for (const auto& recognizer : touch->gestureRecognizers()) {
            const std::shared_ptr<TKView> recognizerView = recognizer->view();
            if (!recognizerView || recognizerView->window() != window) {
                recognizer->_dropTouch(touch, _touchesEvent);
            }
        }
    }
}

// Settles what waited on the recognizers. A touch taken by one is cancelled for its view;
// otherwise the held phases are delivered as far as nothing delays them any more.
void TKEventDispatcher::_gestureStatesDidChange() {
    const auto touches = _touches;
    for (const auto& tracked : touches) {
        if (tracked->systemGesture) {
            continue;
        }
        if (!tracked->finished) {
            // A system gesture that took the finger takes it from the windows whole.
            const std::shared_ptr<TrackedTouch> systemTouch = _systemGestureTouchOfFinger(tracked->finger);
            if (systemTouch && isTakenByRecognizer(systemTouch->touch)) {
                // A full Cancelled dispatch, so the window's own recognizers lose the touch too
                // and the record is finished. When one of the touch's own recognizers takes it,
                // further down, just the view is cancelled and the recognizers carry on.
                _dispatchTouch(tracked, TKTouchPhase::Cancelled);
                continue;
            }
        }
        if (tracked->viewDone) {
            continue;
        }
        // Finished touches reach this point too: a quick tap may be up before its recognizer
        // decides, with its phases still held.
        if (isTakenByRecognizer(tracked->touch)) {
            _cancelTouchForView(*tracked);
            continue;
        }
        // Asks again before each phase, since a delivery can change recognizer states. With Began,
        // Moved, Ended held and just a delay of Ended left, the view gets Began and Moved, and
        // Ended stays.
        while (!tracked->held.empty() && !_holdsPhase(*tracked, tracked->held.front())) {
            const TKTouchPhase phase = tracked->held.front();
            // Removed before delivery, so a nested call does not deliver the same phase again.
            tracked->held.erase(tracked->held.begin());
            _deliverTouchToView(*tracked, phase);
        }
    }
    const auto presses = _presses;
    for (const auto& tracked : presses) {
        // The responder loses the press, but the press stays tracked until the button is released
        // or cancelled.
        if (isTakenByRecognizer(tracked->press)) {
            _cancelPressForResponder(*tracked);
        }
    }
    // Touches that were up and waiting have now had their held phases emptied and can go.
    _dropFinishedTouches();
}

// --- Presses

std::shared_ptr<TKPress> TKEventDispatcher::pressDown(TKPressType type) {
    KS_ASSERT_MAIN_THREAD();
    auto press = std::make_shared<TKPress>(type);
    std::shared_ptr<TKResponder> responder;
    // The press goes to the key window's first responder, or to the window itself if it has none.
    // Without a key window there is no responder, but the press is still tracked and offered to
    // the system recognizers.
    if (std::shared_ptr<TKWindow> keyWindow = TKWindowList::sharedInstance()->keyWindow()) {
        responder = keyWindow->firstResponder();
        if (!responder) {
            responder = keyWindow;
        }
    }
    press->_setResponder(responder);
    _pressesEvent->_addPress(press);
    auto tracked = std::make_shared<TrackedPress>();
    tracked->press = press;
    _presses.push_back(tracked);

    const std::shared_ptr<TKGestureEnvironment> environment = TKGestureEnvironment::sharedInstance();
    const auto offer = [&press](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
        if (recognizer->_shouldReceivePress(press)) {
            recognizer->_beginTrackingPress(press);
        }
    };
    // A copy: a delegate's answer may add or remove system recognizers.
    const std::vector<std::shared_ptr<TKGestureRecognizer>> systemRecognizers = _systemPressGestureRecognizers;
    // System recognizers are offered the press ahead of those in the responder chain.
    std::for_each(systemRecognizers.begin(), systemRecognizers.end(), offer);
    // The responder chain can contain objects that are not views; they are passed over, as
    // recognizers are looked up by view.
    for (std::shared_ptr<TKResponder> next = responder; next; next = next->nextResponder()) {
        if (auto view = std::dynamic_pointer_cast<TKView>(next)) {
            for (const auto& recognizer : environment->gestureRecognizersOfView(view)) {
                offer(recognizer);
            }
        }
    }
    _dispatchPress(tracked);
    return press;
}

void TKEventDispatcher::addSystemPressGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    KS_ASSERT_MAIN_THREAD();
    // Adding a recognizer twice keeps one entry, so it is not offered the same press twice.
    if (recognizer && std::find(_systemPressGestureRecognizers.begin(), _systemPressGestureRecognizers.end(),
                                  recognizer) == _systemPressGestureRecognizers.end()) {
        _systemPressGestureRecognizers.push_back(recognizer);
    }
}

void TKEventDispatcher::removeSystemPressGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    KS_ASSERT_MAIN_THREAD();
    std::erase(_systemPressGestureRecognizers, recognizer);
}

void TKEventDispatcher::pressUp(const std::shared_ptr<TKPress>& press) {
    KS_ASSERT_MAIN_THREAD();
    // A press that has already ended or is unknown has no record, and the call does nothing. The
    // phase is set here because _dispatchPress reads it from the press.
    if (std::shared_ptr<TrackedPress> tracked = _trackedPress(press)) {
        press->_setPhase(TKPressPhase::Ended);
        _dispatchPress(tracked);
    }
}

void TKEventDispatcher::pressCancel(const std::shared_ptr<TKPress>& press) {
    KS_ASSERT_MAIN_THREAD();
    if (std::shared_ptr<TrackedPress> tracked = _trackedPress(press)) {
        press->_setPhase(TKPressPhase::Cancelled);
        _dispatchPress(tracked);
    }
}

void TKEventDispatcher::_dispatchPress(const std::shared_ptr<TrackedPress>& tracked) {
    const std::shared_ptr<TKPress>& press = tracked->press;
    // Read once, so every receiver in this pass is handled with the same phase even if a callback
    // changes the press.
    const TKPressPhase phase = press->phase();
    // Observers hear of every phase, ahead of the recognizers and whether or not a recognizer
    // takes the press.
    _pressObservers.enumerate([&press](TKPressObserver& observer) { observer.pressDidChangePhase(*press); });
    _pressesEvent->_setTimestamp(press->timestamp());
    {
        TKGestureEnvironment::Batch batch;
        for (const auto& recognizer : press->gestureRecognizers()) {
            if (recognizer->_receivesPress(press)) {
                recognizer->_deliverPresses(phase, {press}, _pressesEvent);
            }
        }
    }
    if (!tracked->responderDone) {
        // Set before the responder is called, so a cancel triggered from its callback is not sent
        // on top of the end.
        tracked->responderDone = isFinished(phase);
        if (std::shared_ptr<TKResponder> responder = press->responder()) {
            switch (phase) {
            case TKPressPhase::Began:
                responder->pressesBeganWithEvent({press}, _pressesEvent);
                break;
            case TKPressPhase::Changed:
            case TKPressPhase::Stationary:
                responder->pressesChangedWithEvent({press}, _pressesEvent);
                break;
            case TKPressPhase::Ended:
                responder->pressesEndedWithEvent({press}, _pressesEvent);
                break;
            case TKPressPhase::Cancelled:
                responder->pressesCancelledWithEvent({press}, _pressesEvent);
                break;
            }
        }
    }
    // Cleans up after the responder's turn, so the event still lists the press while its end is
    // handled.
    if (isFinished(phase)) {
        for (const auto& recognizer : press->gestureRecognizers()) {
            recognizer->_pressDidFinish(press);
        }
        _pressesEvent->_removePress(press);
        std::erase(_presses, tracked);
    }
}

void TKEventDispatcher::_cancelPressForResponder(TrackedPress& tracked) {
    if (tracked.responderDone) {
        return;
    }
    // From here on the responder gets nothing more of this press; the later release reaches just
    // observers and recognizers.
    tracked.responderDone = true;
    if (std::shared_ptr<TKResponder> responder = tracked.press->responder()) {
        responder->pressesCancelledWithEvent({tracked.press}, _pressesEvent);
    }
}

std::shared_ptr<TKEventDispatcher::TrackedPress>
TKEventDispatcher::_trackedPress(const std::shared_ptr<TKPress>& press) {
    // Null for a press that has finished, as _dispatchPress removes its record.
    auto found = std::find_if(_presses.begin(), _presses.end(),
                              [&](const auto& tracked) { return tracked->press == press; });
    return found == _presses.end() ? nullptr : *found;
}
