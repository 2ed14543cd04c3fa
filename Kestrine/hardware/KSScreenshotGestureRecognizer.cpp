#include "hardware/KSScreenshotGestureRecognizer.h"

#include "sillwork/SWTimer.h"
#include "toolkit/TKPress.h"

#include "dispatch/DispatchQueue.h"

KSScreenshotGestureRecognizer::KSScreenshotGestureRecognizer() {
    _configure();
}

KSScreenshotGestureRecognizer::KSScreenshotGestureRecognizer(std::shared_ptr<const void> target,
                                                             Action action)
    : TKGestureRecognizer(std::move(target), std::move(action)) {
    _configure();
}

void KSScreenshotGestureRecognizer::_configure() {
    setAllowedTouchTypes({});
    setAllowedPressTypes({TKPressType::LockButton, TKPressType::HomeButton});
    setCancelsTouchesInView(false);
}

KSScreenshotGestureRecognizer::~KSScreenshotGestureRecognizer() {
    _cancelDownTimer();
}

void KSScreenshotGestureRecognizer::_cancelDownTimer() {
    if (_downTimer) {
        _downTimer->cancel();
        _downTimer = nullptr;
    }
}

void KSScreenshotGestureRecognizer::pressesBeganWithEvent(const TKPressSet& presses,
                                                          const std::shared_ptr<TKEvent>&) {
    if (!_downTimer) {
        _downTimer = std::make_shared<SWTimer>("KSScreenshotGestureRecognizer.down");
        const std::weak_ptr<KSScreenshotGestureRecognizer> weakSelf =
            sharedFromThis<KSScreenshotGestureRecognizer>();
        _downTimer->scheduleWithFireIntervalQueueHandler(_maximumIntervalBetweenPresses,
                                                         DispatchQueue::main(), [weakSelf](SWTimer&) {
                                                             if (const auto self = weakSelf.lock()) {
                                                                 self->_fail();
                                                             }
                                                         });
    }
    _processPresses(presses);
}

void KSScreenshotGestureRecognizer::pressesEndedWithEvent(const TKPressSet& presses,
                                                          const std::shared_ptr<TKEvent>&) {
    _processPresses(presses);
}

void KSScreenshotGestureRecognizer::pressesCancelledWithEvent(const TKPressSet&,
                                                              const std::shared_ptr<TKEvent>&) {
    setState(state() == TKGestureRecognizerState::Possible ? TKGestureRecognizerState::Failed
                                                           : TKGestureRecognizerState::Cancelled);
}

void KSScreenshotGestureRecognizer::reset() {
    TKGestureRecognizer::reset();
    _resetDelayState();
    _currentlyPressedTypes.clear();
}

void KSScreenshotGestureRecognizer::_processPresses(const TKPressSet& presses) {
    for (const auto& press : presses) {
        const auto type = static_cast<long>(press->type());
        if (press->phase() == TKPressPhase::Began) {
            _currentlyPressedTypes.insert(type);
        } else if (press->phase() == TKPressPhase::Ended) {
            _currentlyPressedTypes.erase(type);
            if (_didGetRequiredSimultaneousDowns) {
                _succeed();
            } else {
                _fail();
            }
        }
    }
    if (state() == TKGestureRecognizerState::Possible && _allRequiredButtonsDown()) {
        _didGetRequiredSimultaneousDowns = true;
        _cancelDownTimer();
    }
}

bool KSScreenshotGestureRecognizer::_allRequiredButtonsDown() const {
    return _currentlyPressedTypes.contains(static_cast<long>(TKPressType::LockButton)) &&
           _currentlyPressedTypes.contains(static_cast<long>(TKPressType::HomeButton));
}

void KSScreenshotGestureRecognizer::_succeed() {
    _resetDelayState();
    setState(TKGestureRecognizerState::Ended);
}

void KSScreenshotGestureRecognizer::_fail() {
    if (state() != TKGestureRecognizerState::Possible) {
        return;
    }
    _resetDelayState();
    setState(TKGestureRecognizerState::Failed);
}

void KSScreenshotGestureRecognizer::_resetDelayState() {
    _cancelDownTimer();
    _didGetRequiredSimultaneousDowns = false;
}
