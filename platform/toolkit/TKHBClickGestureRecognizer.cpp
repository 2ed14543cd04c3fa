/*
 * Numbers home-button presses within their sequence and recognizes clicks and long presses from
 * those numbers. The recognizers share one TKHBClickSequence: they ask it for a press's index when
 * the press goes down and report to it when the press comes up, and the time between the two
 * decides whether the next press continues the sequence. A press must be numbered before its end
 * is reported, or the report is ignored. Each recognizer also runs a timer of its own, which reset
 * stops.
 */
#include "toolkit/TKHBClickGestureRecognizer.h"

#include "dispatch/RunLoopTimer.h"
#include "foundation/Clock.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKPress.h"

#include <utility>

std::shared_ptr<TKHBClickSequence> TKHBClickSequence::sharedInstance() {
    return SharedInstance<TKHBClickSequence>::get([] { return std::make_shared<TKHBClickSequence>(); });
}

// Touches on the button and its clicks are counted apart, so one kind never advances the other's
// index.
TKHBClickSequence::Track& TKHBClickSequence::_trackForType(TKPressType type) {
    return type == TKPressType::HomeButtonTouch ? _taps : _clicks;
}

long TKHBClickSequence::maximumCountForPress(const TKPress& press) const {
    return press.type() == TKPressType::HomeButtonTouch ? _timing.maximumTapCount : _timing.maximumPressCount;
}

// The first recognizer to ask numbers the press; later ones get the stored index, because the
// track remembers the press. With the default timing, a press that comes up at 10.0 and a next one
// down at 10.2 are 1 and 2; a third at 10.4 is 1 again, as the sequence already has its maximum of
// 2.
long TKHBClickSequence::clickIndexOfPress(const std::shared_ptr<TKPress>& press) {
    KS_PARAMETER_ASSERT(press != nullptr);
    Track& track = _trackForType(press->type());
    if (track.press.lock() == press) {
        return track.index;
    }
    const TimeInterval now = Clock::current().mediaTime();
    const bool continues = track.index > 0 && track.lastUpTime >= 0 &&
                           now - track.lastUpTime <= _timing.maximumMultiplePressInterval &&
                           track.index < maximumCountForPress(*press);
    track.index = continues ? track.index + 1 : 1;
    track.press = press;
    // -1 means not yet up: until the end is reported, another press cannot continue this sequence.
    track.lastUpTime = -1;
    std::vector<std::weak_ptr<TKHBClickGestureRecognizer>> awaiting;
    // The list is emptied before anyone is told, so a recognizer added meanwhile cannot disturb
    // the loop. When a new sequence starts, the old entries are dropped untold.
    awaiting.swap(_awaitingRecognition);
    if (continues) {
        for (const auto& entry : awaiting) {
            if (const auto recognizer = entry.lock()) {
                recognizer->_sequenceDidContinueToIndex(track.index);
            }
        }
    }
    return track.index;
}

void TKHBClickSequence::noteAwaitingRecognition(const std::shared_ptr<TKHBClickGestureRecognizer>& recognizer) {
    _awaitingRecognition.push_back(recognizer);
}

// Each recognizer that sees the press reports it, which just writes the time again. A press that
// is no longer the latest of its kind is ignored.
void TKHBClickSequence::notePressEnded(const std::shared_ptr<TKPress>& press) {
    Track& track = _trackForType(press->type());
    if (track.press.lock() == press) {
        track.lastUpTime = Clock::current().mediaTime();
    }
}

namespace {

// Home-button recognizers take no touches and leave their view's touches alone.
void takeHomeButtonPressesOnly(TKGestureRecognizer& recognizer) {
    recognizer.setAllowedTouchTypes({});
    recognizer.setAllowedPressTypes({TKPressType::HomeButton});
    recognizer.setCancelsTouchesInView(false);
}

} // namespace

TKHBClickGestureRecognizer::TKHBClickGestureRecognizer() {
    takeHomeButtonPressesOnly(*this);
}

TKHBClickGestureRecognizer::TKHBClickGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)) {
    takeHomeButtonPressesOnly(*this);
}

// Only the lower bound is checked here; the maximum depends on the kind of press and on the
// current timing, so it is checked when a press begins.
void TKHBClickGestureRecognizer::setClickCount(long count) {
    KS_PARAMETER_ASSERT(count >= 1);
    _clickCount = count;
}

void TKHBClickGestureRecognizer::pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>&) {
    // The next press has come, so the wait for it must not fail the recognizer.
    stopTimer(_timer);
    const auto sequence = TKHBClickSequence::sharedInstance();
    for (const auto& press : presses) {
        const long index = sequence->clickIndexOfPress(press);
        // The first press seen must be number 1 and each later one must follow directly. A
        // recognizer that first sees press 2 fails, even if its count is 2.
        const bool missedStart = _lastIndex == 0 ? index != 1 : index != _lastIndex + 1;
        _lastIndex = index;
        if (missedStart || index > _clickCount || _clickCount > sequence->maximumCountForPress(*press)) {
            setState(TKGestureRecognizerState::Failed);
            return;
        }
        if (index == _clickCount && _recognizesOnPressPhaseBegan) {
            // Noted before the state is set, because recognition may have to wait for other
            // recognizers to fail, and a further press must be able to find this one meanwhile.
            sequence->noteAwaitingRecognition(sharedFromThis<TKHBClickGestureRecognizer>());
            setState(TKGestureRecognizerState::Ended);
            return;
        }
    }
}

void TKHBClickGestureRecognizer::pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>&) {
    const auto sequence = TKHBClickSequence::sharedInstance();
    for (const auto& press : presses) {
        sequence->notePressEnded(press);
    }
    // With a count of 2, the first release finds index 1 and goes on to the timer; the second
    // finds 2 and recognizes.
    if (_lastIndex == _clickCount) {
        sequence->noteAwaitingRecognition(sharedFromThis<TKHBClickGestureRecognizer>());
        setState(TKGestureRecognizerState::Ended);
        return;
    }
    // The sequence ends unless the next press comes in time.
    stopTimer(_timer);
    _timer = scheduleTimer(sequence->timing().maximumMultiplePressInterval,
                           [this] { setState(TKGestureRecognizerState::Failed); });
}

// For a single click that waits for a double click to fail, press 2 arrives as index 2 > 1 and
// fails it. A recognizer that has already recognized, or has no state on hold, is left alone.
void TKHBClickGestureRecognizer::_sequenceDidContinueToIndex(long index) {
    // Still waiting for the recognizers it requires to fail: the press it
    // would have ended is no longer the last of the sequence.
    if (index > _clickCount && state() == TKGestureRecognizerState::Possible && _requestedState()) {
        setState(TKGestureRecognizerState::Failed);
    }
}

// The press's end is not reported from here, so unless another recognizer does so the next press
// starts again at 1.
void TKHBClickGestureRecognizer::pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    setState(TKGestureRecognizerState::Failed);
}

// A timer left running would fail the next attempt, and an old index would make its first press
// look like a missed start.
void TKHBClickGestureRecognizer::reset() {
    stopTimer(_timer);
    _lastIndex = 0;
}

TKHBLongClickGestureRecognizer::TKHBLongClickGestureRecognizer() {
    takeHomeButtonPressesOnly(*this);
}

TKHBLongClickGestureRecognizer::TKHBLongClickGestureRecognizer(std::shared_ptr<const void> target, Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)) {
    takeHomeButtonPressesOnly(*this);
}

void TKHBLongClickGestureRecognizer::pressesBeganWithEvent(const TKPressSet& presses,
                                                           const std::shared_ptr<TKEvent>&) {
    // Once the long press has begun, a further press neither restarts the timer nor gets numbered
    // from here.
    if (isInProgress()) {
        return;
    }
    for (const auto& press : presses) {
        // The index itself is not needed, but the press must be numbered for its end to count in
        // the sequence.
        TKHBClickSequence::sharedInstance()->clickIndexOfPress(press);
    }
    stopTimer(_timer);
    _timer = scheduleTimer(TKHBClickSequence::sharedInstance()->timing().maximumLongPressInterval, [this] {
        if (state() == TKGestureRecognizerState::Possible) {
            setState(TKGestureRecognizerState::Began);
        }
    });
}

void TKHBLongClickGestureRecognizer::pressesEndedWithEvent(const TKPressSet& presses,
                                                           const std::shared_ptr<TKEvent>&) {
    const auto sequence = TKHBClickSequence::sharedInstance();
    for (const auto& press : presses) {
        sequence->notePressEnded(press);
    }
    // With the default of 0.5 seconds, a release after 0.3 fails and one after 0.8 ends the
    // gesture.
    setState(isInProgress() ? TKGestureRecognizerState::Ended : TKGestureRecognizerState::Failed);
}

void TKHBLongClickGestureRecognizer::pressesCancelledWithEvent(const TKPressSet&, const std::shared_ptr<TKEvent>&) {
    setState(isInProgress() ? TKGestureRecognizerState::Cancelled : TKGestureRecognizerState::Failed);
}

// Keeps the timer of a short press from beginning a later one.
void TKHBLongClickGestureRecognizer::reset() {
    stopTimer(_timer);
}
