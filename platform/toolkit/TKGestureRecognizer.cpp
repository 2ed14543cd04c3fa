/*
 * Runs the state machine of a gesture recognizer and keeps track of the touches and presses it
 * follows. Input is offered through _shouldReceiveTouch or _shouldReceivePress, linked by the
 * _beginTracking methods and handed to the subclass hooks by the _deliver methods; subclasses
 * answer with setState. From Possible, a begin or an end is only stored as a request, which
 * TKGestureEnvironment grants or fails after asking _requiresFailureOf, _prevents and
 * _shouldBegin. Changes after that apply at once and send the actions. When the gesture has
 * finished and its input is up, _resetForNextGesture unlinks everything and returns to Possible.
 */
#include "toolkit/TKGestureRecognizer.h"

#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "toolkit/TKGestureEnvironment.h"
#include "toolkit/TKGestureRecognizerDelegate.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

Logger& gestureLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "Gesture");
    return logger;
}

template <class Item> bool contains(const std::vector<Item>& items, const Item& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

bool isDown(TKTouchPhase phase) {
    return phase != TKTouchPhase::Ended && phase != TKTouchPhase::Cancelled;
}

bool isDown(TKPressPhase phase) {
    return phase != TKPressPhase::Ended && phase != TKPressPhase::Cancelled;
}

} // namespace

const char* TKGestureRecognizerStateName(TKGestureRecognizerState state) {
    switch (state) {
    case TKGestureRecognizerState::Possible:
        return "possible";
    case TKGestureRecognizerState::Began:
        return "began";
    case TKGestureRecognizerState::Changed:
        return "changed";
    case TKGestureRecognizerState::Ended:
        return "ended";
    case TKGestureRecognizerState::Cancelled:
        return "cancelled";
    case TKGestureRecognizerState::Failed:
        return "failed";
    }
    // Reached only by a value that is none of the enumerators.
    return "unknown";
}

TKGestureRecognizer::TKGestureRecognizer()
    : _allowedTouchTypes{TKTouchType::Direct, TKTouchType::Indirect, TKTouchType::Stylus} {}

TKGestureRecognizer::TKGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKGestureRecognizer() {
    addTargetAction(std::move(target), std::move(action));
}

TKGestureRecognizer::~TKGestureRecognizer() = default;

// --- Targets and configuration

void TKGestureRecognizer::addTargetAction(std::shared_ptr<const void> target, Action action) {
    KS_PARAMETER_ASSERT(action != nullptr);
    // Noted apart from the weak pointer, because an expired target and no target both lock to
    // null: an action without a target still runs, one whose target has died is skipped. Read
    // here, before target is moved from.
    const bool hasTarget = target != nullptr;
    _targets.push_back({std::move(target), hasTarget, std::move(action)});
}

void TKGestureRecognizer::removeTarget(const std::shared_ptr<const void>& target) {
    // Null stands for removing every action, including those added without a target.
    if (!target) {
        _targets.clear();
        return;
    }
    // Compares owners rather than addresses, so an entry matches when it shares ownership with
    // `target`, even through a pointer to another part of the same object. Entries without a
    // target are kept.
    std::erase_if(_targets, [&](const TargetAction& entry) {
        return entry.hasTarget && !entry.target.owner_before(target) && !target.owner_before(entry.target);
    });
}

void TKGestureRecognizer::setEnabled(bool enabled) {
    if (enabled == _enabled) {
        return;
    }
    // Set before the gesture is abandoned, since that can run actions and settle the arena, and
    // both should find the recognizer disabled.
    _enabled = enabled;
    if (!enabled) {
        _abandonGesture();
    }
}

void TKGestureRecognizer::requireGestureRecognizerToFail(
    const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    KS_PARAMETER_ASSERT(otherRecognizer != nullptr && otherRecognizer.get() != this);
    // Requirements are held weakly, so two recognizers that refer to each other do not keep each
    // other alive. Dead entries are cleared whenever one is added or removed.
    std::erase_if(_failureRequirements, [](const auto& entry) { return entry.expired(); });
    _failureRequirements.push_back(otherRecognizer);
}

void TKGestureRecognizer::removeFailureRequirement(const std::shared_ptr<TKGestureRecognizer>& otherRecognizer) {
    std::erase_if(_failureRequirements, [&](const auto& entry) {
        const auto required = entry.lock();
        // Drops every entry for the recognizer, so one call undoes a requirement that was added
        // twice.
        return !required || required == otherRecognizer;
    });
}

// --- Locations

Point TKGestureRecognizer::locationInView(const std::shared_ptr<TKView>& view) const {
    return TKTouch::_convertScreenPointToView(centroidOnScreen(), referenceWindow(), view);
}

Point TKGestureRecognizer::locationOfTouchInView(std::size_t index,
                                                 const std::shared_ptr<TKView>& view) const {
    KS_PARAMETER_ASSERT(index < _touches.size());
    return TKTouch::_convertScreenPointToView(_touches[index]->_screenLocation(), referenceWindow(), view);
}

Point TKGestureRecognizer::centroidOnScreen() const {
    // With no touch left, the place remembered before the last one was dropped still answers, so a
    // location can be asked for after the fingers are up.
    return _touches.empty() ? _lastCentroid : centroidOnScreenOfTouches(_touches);
}

// The mean of the touches' screen locations: (10, 20) and (30, 60) give (20, 40). The set must not
// be empty, as the sum is divided by its size.
Point TKGestureRecognizer::centroidOnScreenOfTouches(const TKTouchSet& touches) {
    KS_PARAMETER_ASSERT(!touches.empty());
    Point sum;
    for (const auto& touch : touches) {
        sum.x += touch->_screenLocation().x;
        sum.y += touch->_screenLocation().y;
    }
    const auto count = static_cast<double>(touches.size());
    return {sum.x / count, sum.y / count};
}

std::shared_ptr<TKWindow> TKGestureRecognizer::referenceWindow() const {
    if (std::shared_ptr<TKView> view = this->view()) {
        if (std::shared_ptr<TKWindow> window = view->window()) {
            return window;
        }
    }
    // A recognizer whose view is missing or in no window falls back on the first linked touch.
    // Linked touches are kept until the reset, so this still works after that touch has ended.
    return _linkedTouches.empty() ? nullptr : _linkedTouches.front()->window();
}

// --- Questions between recognizers

bool TKGestureRecognizer::canPreventGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) const {
    return true;
}

// Together with the default above, a recognized gesture shuts out the others of its kind unless a
// subclass or a delegate says otherwise.
bool TKGestureRecognizer::canBePreventedByGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&) const {
    return true;
}

bool TKGestureRecognizer::shouldRequireFailureOfGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&) const {
    return false;
}

bool TKGestureRecognizer::shouldBeRequiredToFailByGestureRecognizer(
    const std::shared_ptr<TKGestureRecognizer>&) const {
    return false;
}

// One yes is enough, from the system gesture setting, the explicit list, the hooks of either
// recognizer or the delegate of either. Delegates come last and are not asked once something
// earlier has answered yes. The recognizer must be owned by a shared_ptr, as sharedFromThis is
// used.
bool TKGestureRecognizer::_requiresFailureOf(const std::shared_ptr<TKGestureRecognizer>& other) {
    if (_waitsForSystemGestures && other->_isSystemTouchGesture()) {
        return true;
    }
    const auto self = sharedFromThis<TKGestureRecognizer>();
    // An expired requirement locks to null and matches no live recognizer, so a recognizer that is
    // gone holds nobody up.
    if (std::any_of(_failureRequirements.begin(), _failureRequirements.end(),
                    [&](const auto& entry) { return entry.lock() == other; })) {
        return true;
    }
    if (shouldRequireFailureOfGestureRecognizer(other) ||
        other->shouldBeRequiredToFailByGestureRecognizer(self)) {
        return true;
    }
    return MessageOr(
               delegate(),
               [&](TKGestureRecognizerDelegate& d) {
                   return d.gestureRecognizerShouldRequireFailureOfGestureRecognizer(self, other);
               },
               false) ||
           MessageOr(
               other->delegate(),
               [&](TKGestureRecognizerDelegate& d) {
                   return d.gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(other, self);
               },
               false);
}

// Asks whether this recognizer, having recognized, shuts out `other`. The two sides weigh
// differently: a yes from either delegate lets both gestures go on together, while prevention
// needs both recognizers to agree. If one delegate says no to recognizing together and the other
// says yes, nothing is prevented.
bool TKGestureRecognizer::_prevents(const std::shared_ptr<TKGestureRecognizer>& other) {
    // A system gesture takes the finger from the windows by cancelling their touches.
    if (_isSystemTouchGesture() != other->_isSystemTouchGesture()) {
        return false;
    }
    const auto self = sharedFromThis<TKGestureRecognizer>();
    const bool simultaneous =
        MessageOr(
            delegate(),
            [&](TKGestureRecognizerDelegate& d) {
                return d.gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(self, other);
            },
            false) ||
        MessageOr(
            other->delegate(),
            [&](TKGestureRecognizerDelegate& d) {
                return d.gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(other, self);
            },
            false);
    return !simultaneous && canPreventGestureRecognizer(other) &&
           other->canBePreventedByGestureRecognizer(self);
}

bool TKGestureRecognizer::_shouldBegin() {
    const auto self = sharedFromThis<TKGestureRecognizer>();
    return MessageOr(
        delegate(), [&](TKGestureRecognizerDelegate& d) { return d.gestureRecognizerShouldBegin(self); },
        true);
}

// --- The state machine

void TKGestureRecognizer::setState(TKGestureRecognizerState state) {
    using State = TKGestureRecognizerState;
    // A transition that is accepted returns from its case; one that breaks out reaches the log
    // line at the end and leaves the state as it was.
    switch (_state) {
    case State::Possible:
        if (state == State::Began || state == State::Ended) {
            // A later began does not take back an end already asked for.
            _request = (state == State::Began && _request == State::Ended) ? State::Ended : state;
            // Remembers that a begin was asked for, even when an end replaces it in _request.
            // Began followed by Ended while waiting leaves Ended with this flag set; Ended alone
            // leaves it clear, and _grantRequestedState tells the two apart by it.
            _requestBegan = _requestBegan || state == State::Began;
            // The environment looks for requests only among active recognizers, and a request can
            // come from a timer while no input has brought this one into the arena.
            TKGestureEnvironment::sharedInstance()->_activate(sharedFromThis<TKGestureRecognizer>());
            _setNeedsProcessing();
            return;
        }
        if (state == State::Changed && _request) {
            // The pending began reports the gesture as it is when granted.
            return;
        }
        if (state == State::Failed || state == State::Cancelled) {
            // Cancelled before it began counts as failed.
            _fail();
            _setNeedsProcessing();
            return;
        }
        if (state == State::Possible) {
            return;
        }
        break;
    case State::Began:
    case State::Changed:
        // A gesture that has begun needs no permission to go on or stop. The state is applied
        // before the environment is called, so the arena is settled with the new one. Asking for
        // Began again is refused.
        if (state == State::Changed || state == State::Ended || state == State::Cancelled) {
            _applyState(state);
            _setNeedsProcessing();
            return;
        }
        break;
    // Only _resetForNextGesture leads out of a finished state, so a late request, say from a
    // timer, is logged and dropped.
    case State::Ended:
    case State::Cancelled:
    case State::Failed:
        break;
    }
    gestureLog().error("%@: ignoring a change of state from %s to %s", description(),
                       TKGestureRecognizerStateName(_state), TKGestureRecognizerStateName(state));
}

void TKGestureRecognizer::_grantRequestedState() {
    KS_CONDITION_ASSERT(_request.has_value() && _state == TKGestureRecognizerState::Possible);
    const TKGestureRecognizerState request = *_request;
    const bool began = _requestBegan;
    // Cleared before any action runs, so that an action calling setState or disabling the
    // recognizer finds nothing pending.
    _request.reset();
    _requestBegan = false;
    // A gesture that both began and ended while it waited reports the two states in order, so its
    // targets see a Began before the Ended.
    if (request == TKGestureRecognizerState::Ended && began) {
        _applyState(TKGestureRecognizerState::Began);
        // An action may have ended the gesture already.
        if (_state != TKGestureRecognizerState::Began) {
            return;
        }
    }
    _applyState(request);
}

// Dropping the request along with the state change keeps a later gesture from inheriting it.
void TKGestureRecognizer::_fail() {
    _request.reset();
    _requestBegan = false;
    _applyState(TKGestureRecognizerState::Failed);
}

// The state is stored first, so actions read the new one. A failure is silent: targets hear of it
// from no action.
void TKGestureRecognizer::_applyState(TKGestureRecognizerState state) {
    _state = state;
    if (state != TKGestureRecognizerState::Failed) {
        _sendActions();
    }
}

void TKGestureRecognizer::_sendActions() {
    // Actions may add or remove actions, or let go of the recognizer.
    const auto self = sharedFromThis<TKGestureRecognizer>();
    // Because of the copy, an action removed by an earlier one still runs in this round, and one
    // added now first runs at the next change of state.
    const std::vector<TargetAction> targets = _targets;
    for (const TargetAction& entry : targets) {
        // The locked pointer keeps the target alive while its action runs.
        std::shared_ptr<const void> target = entry.target.lock();
        if (!entry.hasTarget || target) {
            entry.action(*this);
        }
    }
}

bool TKGestureRecognizer::isInProgress() const {
    return _state == TKGestureRecognizerState::Began || _state == TKGestureRecognizerState::Changed;
}

// Unlike isInProgress(), this includes Ended: a gesture that is over still counts against its
// rivals for as long as it stays in the arena.
bool TKGestureRecognizer::_hasRecognized() const {
    return _state == TKGestureRecognizerState::Began || _state == TKGestureRecognizerState::Changed ||
           _state == TKGestureRecognizerState::Ended;
}

bool TKGestureRecognizer::_hasFinished() const {
    return _state == TKGestureRecognizerState::Ended || _state == TKGestureRecognizerState::Cancelled ||
           _state == TKGestureRecognizerState::Failed;
}

// Goes by the current phase as well as by the lists, so a touch that has ended but is still in
// _touches does not hold up the reset.
bool TKGestureRecognizer::_hasInputDown() const {
    return !touchesDown().empty() || std::any_of(_presses.begin(), _presses.end(),
                                                 [](const auto& press) { return isDown(press->phase()); });
}

TKTouchSet TKGestureRecognizer::touchesDown() const {
    TKTouchSet down;
    std::copy_if(_touches.begin(), _touches.end(), std::back_inserter(down),
                 [](const auto& touch) { return isDown(touch->phase()); });
    return down;
}

// Disabled or taken off its view: the gesture ends here, and the recognizer
// resets as soon as the environment has settled what that means for the others.
void TKGestureRecognizer::_abandonGesture() {
    // A gesture under way is cancelled and its targets are told. One still possible fails if it
    // has a request or linked input, which frees the recognizers waiting for it. An idle
    // recognizer keeps its state, as when it is attached to its first view.
    if (isInProgress()) {
        _applyState(TKGestureRecognizerState::Cancelled);
    } else if (_state == TKGestureRecognizerState::Possible &&
               (_request || !_linkedTouches.empty() || !_linkedPresses.empty())) {
        _fail();
    }
    _rememberLocation();
    // Emptied even if fingers are still down, so that _hasInputDown() turns false and the reset
    // need not wait for them. The linked lists stay, because the reset needs them to undo the
    // links.
    _touches.clear();
    _presses.clear();
    _setNeedsProcessing();
}

void TKGestureRecognizer::_resetForNextGesture() {
    // Goes through the linked lists, since finished or abandoned input has already left _touches
    // and _presses but may still refer to this recognizer.
    for (const auto& touch : _linkedTouches) {
        touch->_removeGestureRecognizer(this);
    }
    for (const auto& press : _linkedPresses) {
        press->_removeGestureRecognizer(this);
    }
    _rememberLocation();
    _touches.clear();
    _presses.clear();
    _linkedTouches.clear();
    _linkedPresses.clear();
    // Set directly rather than through _applyState, so returning to Possible sends no actions.
    _state = TKGestureRecognizerState::Possible;
    _request.reset();
    _requestBegan = false;
    // Called last, so the subclass hook finds the recognizer ready for a new gesture, with nothing
    // linked or pending.
    reset();
}

void TKGestureRecognizer::_setNeedsProcessing() {
    TKGestureEnvironment::sharedInstance()->_setNeedsProcessing();
}

// --- Touches and presses

void TKGestureRecognizer::_setView(const std::shared_ptr<TKView>& view) {
    if (view == _view.lock()) {
        return;
    }
    // Done while _view is still the old view, so the actions of a cancelled gesture see the view
    // it took place in.
    _abandonGesture();
    _view = view;
}

bool TKGestureRecognizer::_shouldReceiveTouch(const std::shared_ptr<TKTouch>& touch) {
    // The recognizer's own conditions come first; the delegate is asked only about touches that
    // could be accepted.
    if (!_isReading() || !contains(_allowedTouchTypes, touch->type())) {
        return false;
    }
    const auto self = sharedFromThis<TKGestureRecognizer>();
    return MessageOr(
        delegate(),
        [&](TKGestureRecognizerDelegate& d) { return d.gestureRecognizerShouldReceiveTouch(self, touch); },
        true);
}

bool TKGestureRecognizer::_shouldReceivePress(const std::shared_ptr<TKPress>& press) {
    if (!_isReading() || !contains(_allowedPressTypes, press->type())) {
        return false;
    }
    const auto self = sharedFromThis<TKGestureRecognizer>();
    return MessageOr(
        delegate(),
        [&](TKGestureRecognizerDelegate& d) { return d.gestureRecognizerShouldReceivePress(self, press); },
        true);
}

void TKGestureRecognizer::_beginTrackingTouch(const std::shared_ptr<TKTouch>& touch) {
    const auto self = sharedFromThis<TKGestureRecognizer>();
    _touches.push_back(touch);
    // Two lists with different lives: _touches loses a touch when it finishes, _linkedTouches
    // keeps it until the reset or until it is ignored.
    _linkedTouches.push_back(touch);
    touch->_addGestureRecognizer(self);
    // Joining with the first input, before any request, lets the others see this recognizer as
    // still possible and wait for it.
    TKGestureEnvironment::sharedInstance()->_activate(self);
}

void TKGestureRecognizer::_beginTrackingPress(const std::shared_ptr<TKPress>& press) {
    const auto self = sharedFromThis<TKGestureRecognizer>();
    _presses.push_back(press);
    _linkedPresses.push_back(press);
    press->_addGestureRecognizer(self);
    TKGestureEnvironment::sharedInstance()->_activate(self);
}

bool TKGestureRecognizer::_receivesTouch(const std::shared_ptr<TKTouch>& touch) const {
    return _isReading() && contains(_touches, touch);
}

bool TKGestureRecognizer::_receivesPress(const std::shared_ptr<TKPress>& press) const {
    return _isReading() && contains(_presses, press);
}

// A gesture that has recognized, or only waits to, has read all it needs; a
// continuous one waiting to begin goes on reading, so that it still ends.
bool TKGestureRecognizer::_isReading() const {
    // An empty _request compares unequal to Ended, so a recognizer that has asked for nothing goes
    // on reading.
    return _enabled && !_hasFinished() && _request != TKGestureRecognizerState::Ended;
}

// One hook gets the whole set, chosen by `phase` and not by the phase of the single touches.
// Stationary shares the moved hook.
void TKGestureRecognizer::_deliverTouches(TKTouchPhase phase, const TKTouchSet& touches,
                                          const std::shared_ptr<TKEvent>& event) {
    switch (phase) {
    case TKTouchPhase::Began:
        touchesBeganWithEvent(touches, event);
        break;
    case TKTouchPhase::Moved:
    case TKTouchPhase::Stationary:
        touchesMovedWithEvent(touches, event);
        break;
    case TKTouchPhase::Ended:
        touchesEndedWithEvent(touches, event);
        break;
    case TKTouchPhase::Cancelled:
        touchesCancelledWithEvent(touches, event);
        break;
    }
}

void TKGestureRecognizer::_deliverPresses(TKPressPhase phase, const TKPressSet& presses,
                                          const std::shared_ptr<TKEvent>& event) {
    switch (phase) {
    case TKPressPhase::Began:
        pressesBeganWithEvent(presses, event);
        break;
    case TKPressPhase::Changed:
    case TKPressPhase::Stationary:
        pressesChangedWithEvent(presses, event);
        break;
    case TKPressPhase::Ended:
        pressesEndedWithEvent(presses, event);
        break;
    case TKPressPhase::Cancelled:
        pressesCancelledWithEvent(presses, event);
        break;
    }
}

// The link is left in place, so referenceWindow() can still use the touch's window until the
// reset.
void TKGestureRecognizer::_touchDidFinish(const std::shared_ptr<TKTouch>& touch) {
    _forgetTouch(touch);
}

void TKGestureRecognizer::_pressDidFinish(const std::shared_ptr<TKPress>& press) {
    std::erase(_presses, press);
}

void TKGestureRecognizer::_dropTouch(const std::shared_ptr<TKTouch>& touch,
                                     const std::shared_ptr<TKEvent>& event) {
    // The subclass hears of the cancellation while the touch is still tracked, so its location can
    // be read in the hook. A recognizer that has stopped reading is not told.
    if (_receivesTouch(touch)) {
        touchesCancelledWithEvent({touch}, event);
    }
    ignoreTouchForEvent(touch, event);
}

// Undoes _beginTrackingTouch except for the place in the arena: unlike a finished touch, an
// ignored one also loses its link at once.
void TKGestureRecognizer::ignoreTouchForEvent(const std::shared_ptr<TKTouch>& touch,
                                              const std::shared_ptr<TKEvent>&) {
    _forgetTouch(touch);
    std::erase(_linkedTouches, touch);
    touch->_removeGestureRecognizer(this);
}

void TKGestureRecognizer::ignorePressForEvent(const std::shared_ptr<TKPress>& press,
                                              const std::shared_ptr<TKEvent>&) {
    std::erase(_presses, press);
    std::erase(_linkedPresses, press);
    press->_removeGestureRecognizer(this);
}

void TKGestureRecognizer::_forgetTouch(const std::shared_ptr<TKTouch>& touch) {
    // Must come before the erase, or the location of the last finger would be lost. With touches
    // at x 10 and 30, dropping the first remembers 20; dropping the second remembers 30, which
    // centroidOnScreen() then answers.
    _rememberLocation();
    std::erase(_touches, touch);
}

void TKGestureRecognizer::_rememberLocation() {
    // With no touches this stores the remembered value again, so repeated calls do no harm.
    _lastCentroid = centroidOnScreen();
}

// Fires once, in the common modes, unless stopTimer is called on the returned timer first.
std::shared_ptr<RunLoopTimer> TKGestureRecognizer::scheduleTimer(TimeInterval delay,
                                                                 std::function<void()> fired) {
    KS_PARAMETER_ASSERT(fired != nullptr);
    auto timer = RunLoopTimer::withTimeInterval(
        delay, false, [weakSelf = weak_from_this(), fired = std::move(fired)](RunLoopTimer&) {
            // If the recognizer is gone, `fired` is not called, so it may use the recognizer
            // without holding it. The lock also keeps the recognizer alive until `fired` returns.
            if (std::shared_ptr<Object> self = weakSelf.lock()) {
                fired();
            }
        });
    RunLoop::main().addTimerForMode(timer, RunLoopMode::Common);
    return timer;
}

void TKGestureRecognizer::VelocitySamples::add(TimeInterval time, double value) {
    _samples.push_back({time, value});
    // Measured back from the newest sample; one exactly kWindow old is kept. Samples are expected
    // in order of time, as perSecond() takes the first and last for the oldest and newest.
    std::erase_if(_samples, [time](const Sample& sample) { return sample.time < time - kWindow; });
}

// Moves all values alike, so the velocity stays the same: 10 and 30 shifted by 5 become 15 and 35,
// still 20 apart.
void TKGestureRecognizer::VelocitySamples::shift(double offset) {
    for (Sample& sample : _samples) {
        sample.value += offset;
    }
}

// The average slope from the oldest to the newest sample kept: 100 at 1.00 s and 130 at 1.05 s
// give 30 / 0.05 = 600 per second. With fewer than two samples, or no time between them, the
// answer is 0, which also avoids a division by zero.
double TKGestureRecognizer::VelocitySamples::perSecond() const {
    if (_samples.size() < 2) {
        return 0;
    }
    const Sample& oldest = _samples.front();
    const Sample& newest = _samples.back();
    const TimeInterval elapsed = newest.time - oldest.time;
    return elapsed > 0 ? (newest.value - oldest.value) / elapsed : 0;
}

// Clears the caller's own pointer, so a second call, or one before a timer was made, does nothing.
void TKGestureRecognizer::stopTimer(std::shared_ptr<RunLoopTimer>& timer) {
    if (timer) {
        timer->invalidate();
        timer.reset();
    }
}

// --- Subclass hooks

void TKGestureRecognizer::touchesBeganWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {}
// The hooks are empty, so a subclass overrides those it reads. None touches the state: without a
// setState from the subclass, no gesture is recognized.
void TKGestureRecognizer::touchesMovedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::touchesEndedWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::touchesCancelledWithEvent(const TKTouchSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::pressesBeganWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::pressesChangedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::pressesEndedWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {}
void TKGestureRecognizer::reset() {}

std::string TKGestureRecognizer::description() const {
    const std::shared_ptr<TKView> view = this->view();
    // A disabled recognizer without a view ends in "state = possible; view = (null); disabled>";
    // an enabled one has no last part.
    return fmt::format("<{}: {}; state = {}; view = {}{}>", className(), static_cast<const void*>(this),
                       TKGestureRecognizerStateName(_state), view ? view->description() : "(null)",
                       _enabled ? "" : "; disabled");
}
