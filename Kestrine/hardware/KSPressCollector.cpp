#include "hardware/KSPressCollector.h"

#include "sillwork/SWTimer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"

KSPressCollector::~KSPressCollector() {
    _cancelEndTimer();
}

double KSPressCollector::currentTimeStamp() {
    return Clock::current().mediaTime();
}

void KSPressCollector::registerPressDownWithTimeStamp(double timestamp) {
    KS_ASSERT_MAIN_THREAD();
    _cancelEndTimer();
    _handlePressDownWithTimeStamp(timestamp);
}

void KSPressCollector::registerPressUpWithTimeStamp(double timestamp) {
    KS_ASSERT_MAIN_THREAD();
    _cancelEndTimer();
    _handlePressUpWithTimeStamp(timestamp);
}

void KSPressCollector::_handlePressDownWithTimeStamp(double timestamp) {
    const double gap = timestamp - _lastHandledUpEvent;
    if (_currentTuple) {
        if (gap <= _maxPressUpDuration) {
            _currentTuple->setDurationUp(gap);
            _currentTuple = nullptr;
        } else {
            _end();
        }
    } else if (!_currentSequence.empty() && gap > _maxPressUpDuration) {
        _end();
    }
    _lastHandledDownEvent = timestamp;
    _armEndTimer(_maxPressDownDuration);
}

void KSPressCollector::_handlePressUpWithTimeStamp(double timestamp) {
    const double hold = timestamp - _lastHandledDownEvent;
    if (!_currentTuple && hold <= _maxPressDownDuration) {
        _currentTuple = std::make_shared<KSPressTuple>(hold, 0);
        _currentSequence.push_back(_currentTuple);
    }
    _lastHandledUpEvent = timestamp;
    _armEndTimer(_maxPressUpDuration);
}

void KSPressCollector::endCurrentSequence() {
    KS_ASSERT_MAIN_THREAD();
    if (_currentTuple) {
        _currentTuple->setDurationUp(currentTimeStamp() - _lastHandledUpEvent);
        _currentTuple = nullptr;
    }
    _end();
}

void KSPressCollector::_armEndTimer(double delay) {
    if (!_hardEndTimer) {
        _hardEndTimer = std::make_shared<SWTimer>("KSPressCollector.hardEnd");
    }
    const std::weak_ptr<KSPressCollector> weakSelf = sharedFromThis<KSPressCollector>();
    _hardEndTimer->scheduleWithFireIntervalQueueHandler(delay, DispatchQueue::main(), [weakSelf](SWTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_end();
        }
    });
}

void KSPressCollector::_cancelEndTimer() {
    if (_hardEndTimer) {
        _hardEndTimer->cancel();
    }
}

void KSPressCollector::_end() {
    if (_currentTuple) {
        _currentTuple->setDurationUp(_maxPressUpDuration);
    }
    const KSPressSequence collected = _currentSequence;
    _currentTuple = nullptr;
    _currentSequence.clear();
    _cancelEndTimer();
    if (const auto delegate = _delegate.lock()) {
        delegate->pressCollectorDidCollectSequence(*this, collected);
    }
}
