#include "legacylock/KSLockScreenNowPlayingController.h"

#include "statusbar/KSMediaController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWTimer.h"

namespace {

constexpr std::int64_t kStateNone = 0;
constexpr std::int64_t kStatePaused = 1;
constexpr std::int64_t kStatePlaying = 2;

} // namespace

KSLockScreenNowPlayingController::KSLockScreenNowPlayingController(std::shared_ptr<KSMediaController> mediaController)
    : _mediaController(std::move(mediaController)) {}

KSLockScreenNowPlayingController::~KSLockScreenNowPlayingController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_pauseTimer) _pauseTimer->cancel();
}

void KSLockScreenNowPlayingController::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (enabled) {
        const std::weak_ptr<KSLockScreenNowPlayingController> weakSelf = sharedFromThis<KSLockScreenNowPlayingController>();
        NotificationCenter::defaultCenter()->addObserver(
            weakSelf, "KSMediaControllerNowPlayingInfoDidChangeNotification", nullptr, [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) self->_evaluateState();
            });
        _evaluateState();
        return;
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_pauseTimer) _pauseTimer->cancel();
    _pauseTimer = nullptr;
    _setState(kStateNone);
}

void KSLockScreenNowPlayingController::_evaluateState() {
    if (_mediaController->isPlaying()) {
        if (_pauseTimer) _pauseTimer->cancel();
        _pauseTimer = nullptr;
        _setState(kStatePlaying);
    } else if (_state == kStatePlaying) {
        _pauseTimer = std::make_shared<SWTimer>("KSLockScreenNowPlayingPause");
        const std::weak_ptr<KSLockScreenNowPlayingController> weakSelf = sharedFromThis<KSLockScreenNowPlayingController>();
        _pauseTimer->scheduleWithFireIntervalQueueHandler(kPausedStateDuration, DispatchQueue::main(), [weakSelf](SWTimer&) {
            if (const auto self = weakSelf.lock()) {
                self->_pauseTimer = nullptr;
                self->_setState(kStateNone);
            }
        });
        _setState(kStatePaused);
    } else if (!_pauseTimer) {
        _setState(kStateNone);
    }
}

void KSLockScreenNowPlayingController::_setState(std::int64_t state) {
    if (state == _state) return;
    _state = state;
    if (const auto delegate = _delegate.lock()) delegate->nowPlayingControllerDidChangeToState(*this, state);
}
