#include "hardware/KSPressSequenceRecognizer.h"

#include "hardware/KSPressSequenceValidator.h"

#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"

namespace {

// An attempt fails when its next event is this many times later than allowed.
constexpr double kWatchdogFactor = 10;

} // namespace

std::shared_ptr<KSPressSequenceRecognizer>
KSPressSequenceRecognizer::recognizerWithValidator(std::shared_ptr<KSPressSequenceValidator> validator,
                                                   std::size_t numberOfPresses) {
    return std::make_shared<KSPressSequenceRecognizer>(std::move(validator), numberOfPresses);
}

KSPressSequenceRecognizer::KSPressSequenceRecognizer(std::shared_ptr<KSPressSequenceValidator> validator,
                                                     std::size_t numberOfPresses)
    : _validator(std::move(validator)), _numberOfPresses(numberOfPresses) {
    KS_ASSERT(_validator != nullptr, "KSPressSequenceRecognizer must be given non nil validator");
}

KSPressSequenceRecognizer::~KSPressSequenceRecognizer() {
    if (_watchdogTimer) {
        _watchdogTimer->cancel();
    }
}

void KSPressSequenceRecognizer::registerPressDownWithTimestamp(double timestamp) {
    KS_ASSERT_MAIN_THREAD();
    if (_currentPressTuple) {
        _handlePressDownWithTimestamp(timestamp);
    }
    _lastPressDownEvent = timestamp;
}

void KSPressSequenceRecognizer::registerPressUpWithTimestamp(double timestamp) {
    KS_ASSERT_MAIN_THREAD();
    if (!_currentPressTuple && _lastPressDownEvent != 0) {
        _handlePressUpWithTimestamp(timestamp);
    }
    _lastPressUpEvent = timestamp;
}

void KSPressSequenceRecognizer::resetWithNewValidator(std::shared_ptr<KSPressSequenceValidator> validator,
                                                      std::size_t numberOfPresses) {
    KS_ASSERT(validator != nullptr, "KSPressSequenceRecognizer must be given non nil validator");
    _validator = std::move(validator);
    _numberOfPresses = numberOfPresses;
    _resetAndNotify();
}

void KSPressSequenceRecognizer::_handlePressUpWithTimestamp(double timestamp) {
    if (_watchdogTimer) {
        _watchdogTimer->cancel();
    }
    const double hold = timestamp - _lastPressDownEvent;
    const KSPressSequence sequence = _currentSequence;
    if (!_validator->pressEventIsValidInSequence(sequence, true, hold)) {
        // A first press out of bounds leaves nothing pending; a later one
        // ends the attempt.
        if (sequence.empty()) {
            _reset();
        } else {
            _resetAndNotify();
        }
        return;
    }
    _currentPressTuple = std::make_shared<KSPressTuple>(hold, 0);
    _currentSequence.push_back(_currentPressTuple);
    if (_currentSequence.size() >= _numberOfPresses) {
        _complete();
        return;
    }
    _resetAfterDelay(_validator->timeUntilNextPressEventIsInvalidInSequence(_currentSequence, true));
}

void KSPressSequenceRecognizer::_handlePressDownWithTimestamp(double timestamp) {
    if (_watchdogTimer) {
        _watchdogTimer->cancel();
    }
    const double gap = timestamp - _lastPressUpEvent;
    const KSPressSequence sequence = _currentSequence;
    if (!_validator->pressEventIsValidInSequence(sequence, false, gap)) {
        _reset();
        return;
    }
    const std::size_t beginningIndex = _currentSequence.size();
    const auto openPress = _currentPressTuple;
    if (const auto delegate = _delegate.lock()) {
        delegate->pressSequenceRecognizerDidBeginPressDownAtIndex(*this, beginningIndex);
    }
    openPress->setDurationUp(gap);
    _currentPressTuple = nullptr;
    _resetAfterDelay(_validator->timeUntilNextPressEventIsInvalidInSequence(_currentSequence, false));
}

void KSPressSequenceRecognizer::_resetAfterDelay(double bound) {
    if (bound <= 0) {
        _reset();
        return;
    }
    if (!_watchdogTimer) {
        _watchdogTimer = std::make_shared<SWTimer>("KSPressSequenceRecognizer.watchdog");
    }
    const std::weak_ptr<KSPressSequenceRecognizer> weakSelf = sharedFromThis<KSPressSequenceRecognizer>();
    _watchdogTimer->scheduleWithFireIntervalQueueHandler(kWatchdogFactor * bound, DispatchQueue::main(),
                                                         [weakSelf](SWTimer&) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 self->_resetAndNotify();
                                                             }
                                                         });
}

void KSPressSequenceRecognizer::_complete() {
    if (const auto delegate = _delegate.lock()) {
        delegate->pressSequenceRecognizerDidCompleteSequence(*this);
    }
    _reset();
}

void KSPressSequenceRecognizer::_reset() {
    if (_watchdogTimer) {
        _watchdogTimer->cancel();
    }
    _currentPressTuple = nullptr;
    _currentSequence.clear();
    _lastPressDownEvent = 0;
    _lastPressUpEvent = 0;
}

void KSPressSequenceRecognizer::_resetAndNotify() {
    _reset();
    if (const auto delegate = _delegate.lock()) {
        delegate->pressSequenceRecognizerDidFail(*this);
    }
}
