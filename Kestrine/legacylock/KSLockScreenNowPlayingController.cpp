#include "legacylock/KSLockScreenNowPlayingController.h"

#include "base/KSShellServices.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWTimer.h"

namespace {

constexpr const char* kMediaNotices[] = {
    "KSMediaNowPlayingChangedNotification",
    "KSMediaNowPlayingAppChangedNotification",
    "KSMediaApplicationActivityDidBeginNotification",
    "KSMediaApplicationActivityDidEndNotification",
};

} // namespace

KSLockScreenNowPlayingController::KSLockScreenNowPlayingController(std::shared_ptr<KSMediaController> mediaController)
    : _mediaController(std::move(mediaController)) {
    const auto prototypes = KSShellServices::current().settings().prototypeController();
    _testSettings = prototypes->rootSettings()->lockScreenSettings();
    _observingTestSettings = prototypes->isPrototypingEnabled();
}

KSLockScreenNowPlayingController::~KSLockScreenNowPlayingController() {
    if (_settingsObserverAdded)
        _testSettings->removeKeyObserver(this);
    NotificationCenter::defaultCenter()->removeObserver(this);
    _stopDisableTimer();
}

void KSLockScreenNowPlayingController::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    const auto center = NotificationCenter::defaultCenter();
    if (!enabled) {
        center->removeObserver(this);
        _stopDisableTimer();
        _updateToState(kStateNone);
        return;
    }
    // The settings observer can only be added once the controller is shared.
    if (_observingTestSettings && !_settingsObserverAdded) {
        _settingsObserverAdded = true;
        _testSettings->addKeyObserver(sharedFromThis<KSLockScreenNowPlayingController>());
    }
    const std::weak_ptr<KSLockScreenNowPlayingController> weakSelf = sharedFromThis<KSLockScreenNowPlayingController>();
    for (const char* name : kMediaNotices) {
        center->addObserver(weakSelf, name, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock())
                self->_updateNowPlayingPlugin();
        });
    }
    _updateNowPlayingPlugin();
}

void KSLockScreenNowPlayingController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                                  const std::string&) {
    _updateNowPlayingPlugin();
}

bool KSLockScreenNowPlayingController::_isMediaRecentlyActive() const {
    const auto& last = _mediaController->lastActivityDate();
    return last && Date::now().timeIntervalSinceDate(*last) <= kPausedStateDuration;
}

void KSLockScreenNowPlayingController::_updateNowPlayingPlugin() {
    if (_mediaController->isPlaying() || _mediaController->isApplicationActivityActive() ||
        _testSettings->showNowPlaying())
        _updateToState(kStatePlaying);
    else if (_mediaController->isPaused() && _isMediaRecentlyActive())
        _updateToState(kStatePaused);
    else
        _updateToState(kStateNone);
}

void KSLockScreenNowPlayingController::_updateToState(std::int64_t state) {
    if (state == _currentState)
        return;
    _currentState = state;
    if (state == kStatePaused)
        _startDisableTimer();
    else
        _stopDisableTimer();
    if (const auto delegate = _delegate.lock())
        delegate->nowPlayingControllerDidChangeToState(*this, state);
}

void KSLockScreenNowPlayingController::_startDisableTimer() {
    _stopDisableTimer();
    _disableTimer = std::make_shared<SWTimer>(kDisableTimerIdentifier);
    const std::weak_ptr<KSLockScreenNowPlayingController> weakSelf = sharedFromThis<KSLockScreenNowPlayingController>();
    _disableTimer->scheduleWithFireIntervalQueueHandler(kPausedStateDuration, DispatchQueue::main(), [weakSelf](SWTimer&) {
        if (const auto self = weakSelf.lock())
            self->_disableTimerFired();
    });
}

void KSLockScreenNowPlayingController::_stopDisableTimer() {
    if (_disableTimer)
        _disableTimer->cancel();
    _disableTimer = nullptr;
}

void KSLockScreenNowPlayingController::_disableTimerFired() { _updateToState(kStateNone); }
