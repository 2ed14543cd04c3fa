#include "toolkit/TKEventDispatcher.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"

#include <algorithm>
#include <cmath>

namespace {

Logger& eventLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Event");
    return logger;
}

bool isFinished(TKTouchPhase phase) {
    return phase == TKTouchPhase::Ended || phase == TKTouchPhase::Cancelled;
}

bool isFinished(TKPressPhase phase) {
    return phase == TKPressPhase::Ended || phase == TKPressPhase::Cancelled;
}

// Whether a recognizer still deciding keeps this phase from the touch's view.
bool holdsPhase(const std::shared_ptr<TKTouch>& touch, TKTouchPhase phase) {
    const auto recognizers = touch->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [phase](const auto& recognizer) {
        return recognizer->state() == TKGestureRecognizerState::Possible &&
               (recognizer->delaysTouchesBegan() ||
                (phase == TKTouchPhase::Ended && recognizer->delaysTouchesEnded()));
    });
}

// Whether a recognizer has taken the input away from the view or responder.
template <class Input> bool isTakenByRecognizer(const std::shared_ptr<Input>& input) {
    const auto recognizers = input->gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
        return recognizer->_hasRecognized() && recognizer->cancelsTouchesInView();
    });
}

} // namespace

struct TKEventDispatcher::TrackedTouch {
    std::shared_ptr<TKTouch> touch;
    Point downLocation;
    // The view got touchesBegan; it gets nothing more (it saw the end, or a
    // recognizer or its window took the touch).
    bool viewBegan = false;
    bool viewDone = false;
    // Phases kept from the view while a recognizer decides, oldest first.
    std::vector<TKTouchPhase> held;
    // Up or cancelled, and seen by everyone it was for.
    bool finished = false;
};

struct TKEventDispatcher::TrackedPress {
    std::shared_ptr<TKPress> press;
    bool responderDone = false;
};

std::shared_ptr<TKEventDispatcher> TKEventDispatcher::sharedInstance() {
    return SharedInstance<TKEventDispatcher>::get([] { return std::make_shared<TKEventDispatcher>(); });
}

std::shared_ptr<TKEventDispatcher> TKEventDispatcher::sharedInstanceIfExists() {
    return SharedInstance<TKEventDispatcher>::ifExists();
}

TKEventDispatcher::TKEventDispatcher()
    : _touchesEvent(std::make_shared<TKEvent>(TKEventType::Touches)),
      _pressesEvent(std::make_shared<TKEvent>(TKEventType::Presses)) {}

TKEventDispatcher::~TKEventDispatcher() = default;

// --- Touches

std::shared_ptr<TKTouch> TKEventDispatcher::touchDown(const Point& screenPoint,
                                                      const std::shared_ptr<TKScreen>& screen,
                                                      TKTouchType type) {
    KS_ASSERT_MAIN_THREAD();
    auto touch = std::make_shared<TKTouch>(screenPoint, type, _tapCountForTouchAt(screenPoint));
    _touchesEvent->_addTouch(touch);
    const TKWindowHit hit =
        TKWindowList::sharedInstance()->hitTestWithEvent(screenPoint, screen, _touchesEvent);
    if (!hit.view) {
        eventLog().debug("No window takes a touch at %@", screenPoint.description());
    }
    touch->_setWindowAndView(hit.window, hit.view);
    auto tracked = std::make_shared<TrackedTouch>();
    tracked->touch = touch;
    tracked->downLocation = screenPoint;
    _touches.push_back(tracked);

    const std::shared_ptr<TKGestureEnvironment> environment = TKGestureEnvironment::sharedInstance();
    for (std::shared_ptr<TKView> view = hit.view; view; view = view->superview()) {
        for (const auto& recognizer : environment->gestureRecognizersOfView(view)) {
            if (recognizer->_shouldReceiveTouch(touch)) {
                recognizer->_beginTrackingTouch(touch);
            }
        }
    }
    _dispatchTouch(tracked, TKTouchPhase::Began);
    return touch;
}

void TKEventDispatcher::touchMove(const std::shared_ptr<TKTouch>& touch, const Point& screenPoint) {
    KS_ASSERT_MAIN_THREAD();
    if (std::shared_ptr<TrackedTouch> tracked = _trackedTouch(touch)) {
        touch->_moveTo(screenPoint);
        _dispatchTouch(tracked, TKTouchPhase::Moved);
    }
}

void TKEventDispatcher::touchUp(const std::shared_ptr<TKTouch>& touch) {
    KS_ASSERT_MAIN_THREAD();
    if (std::shared_ptr<TrackedTouch> tracked = _trackedTouch(touch)) {
        _dispatchTouch(tracked, TKTouchPhase::Ended);
    }
}

void TKEventDispatcher::touchCancel(const std::shared_ptr<TKTouch>& touch) {
    KS_ASSERT_MAIN_THREAD();
    if (std::shared_ptr<TrackedTouch> tracked = _trackedTouch(touch)) {
        _dispatchTouch(tracked, TKTouchPhase::Cancelled);
    }
}

void TKEventDispatcher::_dispatchTouch(const std::shared_ptr<TrackedTouch>& tracked, TKTouchPhase phase) {
    const std::shared_ptr<TKTouch>& touch = tracked->touch;
    touch->_setPhase(phase);
    _touchesEvent->_setTimestamp(touch->timestamp());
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
    _sendTouchToView(*tracked, phase);
    if (isFinished(phase)) {
        _finishTouch(*tracked);
    }
}

void TKEventDispatcher::_sendTouchToView(TrackedTouch& tracked, TKTouchPhase phase) {
    if (tracked.viewDone) {
        return;
    }
    if (phase == TKTouchPhase::Cancelled) {
        _cancelTouchForView(tracked);
        return;
    }
    if (!tracked.held.empty() || holdsPhase(tracked.touch, phase)) {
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
    const std::shared_ptr<TKTouch> touch = tracked.touch;
    const std::shared_ptr<TKView> view = touch->view();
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
    tracked.held.clear();
    _deliverTouchToView(tracked, TKTouchPhase::Cancelled);
}

void TKEventDispatcher::_finishTouch(TrackedTouch& tracked) {
    const std::shared_ptr<TKTouch> touch = tracked.touch;
    for (const auto& recognizer : touch->gestureRecognizers()) {
        recognizer->_touchDidFinish(touch);
    }
    _touchesEvent->_removeTouch(touch);
    if (touch->phase() == TKTouchPhase::Ended) {
        _lastTap = {tracked.downLocation, touch->timestamp(), touch->tapCount()};
    }
    tracked.finished = true;
    _dropFinishedTouches();
}

void TKEventDispatcher::_dropFinishedTouches() {
    std::erase_if(_touches, [](const auto& tracked) { return tracked->finished && tracked->held.empty(); });
}

unsigned long TKEventDispatcher::_tapCountForTouchAt(const Point& screenPoint) const {
    const TimeInterval now = Clock::current().mediaTime();
    const double distance =
        std::hypot(screenPoint.x - _lastTap.location.x, screenPoint.y - _lastTap.location.y);
    if (_lastTap.count > 0 && now - _lastTap.time <= TKTouchMultipleTapInterval &&
        distance <= TKTouchMultipleTapDistance) {
        return _lastTap.count + 1;
    }
    return 1;
}

std::shared_ptr<TKEventDispatcher::TrackedTouch>
TKEventDispatcher::_trackedTouch(const std::shared_ptr<TKTouch>& touch) {
    auto found = std::find_if(_touches.begin(), _touches.end(), [&](const auto& tracked) {
        return tracked->touch == touch && !tracked->finished;
    });
    return found == _touches.end() ? nullptr : *found;
}

void TKEventDispatcher::_viewHierarchyDidChange() {
    const auto touches = _touches;
    TKGestureEnvironment::Batch batch;
    for (const auto& tracked : touches) {
        const std::shared_ptr<TKTouch>& touch = tracked->touch;
        const std::shared_ptr<TKWindow> window = touch->window();
        if (tracked->finished || !window) {
            continue;
        }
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

void TKEventDispatcher::_gestureStatesDidChange() {
    const auto touches = _touches;
    for (const auto& tracked : touches) {
        if (tracked->viewDone) {
            continue;
        }
        if (isTakenByRecognizer(tracked->touch)) {
            _cancelTouchForView(*tracked);
            continue;
        }
        while (!tracked->held.empty() && !holdsPhase(tracked->touch, tracked->held.front())) {
            const TKTouchPhase phase = tracked->held.front();
            tracked->held.erase(tracked->held.begin());
            _deliverTouchToView(*tracked, phase);
        }
    }
    const auto presses = _presses;
    for (const auto& tracked : presses) {
        if (isTakenByRecognizer(tracked->press)) {
            _cancelPressForResponder(*tracked);
        }
    }
    _dropFinishedTouches();
}

// --- Presses

std::shared_ptr<TKPress> TKEventDispatcher::pressDown(TKPressType type) {
    KS_ASSERT_MAIN_THREAD();
    auto press = std::make_shared<TKPress>(type);
    std::shared_ptr<TKResponder> responder;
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
    std::for_each(systemRecognizers.begin(), systemRecognizers.end(), offer);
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
    const TKPressPhase phase = press->phase();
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
    tracked.responderDone = true;
    if (std::shared_ptr<TKResponder> responder = tracked.press->responder()) {
        responder->pressesCancelledWithEvent({tracked.press}, _pressesEvent);
    }
}

std::shared_ptr<TKEventDispatcher::TrackedPress>
TKEventDispatcher::_trackedPress(const std::shared_ptr<TKPress>& press) {
    auto found = std::find_if(_presses.begin(), _presses.end(),
                              [&](const auto& tracked) { return tracked->press == press; });
    return found == _presses.end() ? nullptr : *found;
}
