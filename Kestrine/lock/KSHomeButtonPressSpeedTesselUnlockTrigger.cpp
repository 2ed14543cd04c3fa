#include "lock/KSHomeButtonPressSpeedTesselUnlockTrigger.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/DispatchQueue.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWTimer.h"

KSHomeButtonPressSpeedTesselUnlockTrigger::KSHomeButtonPressSpeedTesselUnlockTrigger()
    : _slowPressDuration(KSShellServices::current()
                             .settings().prototypeController()
                             ->rootSettings()
                             ->lockScreenSettings()
                             ->tesselSettings()
                             ->slowPressDuration()) {}

KSHomeButtonPressSpeedTesselUnlockTrigger::~KSHomeButtonPressSpeedTesselUnlockTrigger() {
    _cancelTimer();
}

void KSHomeButtonPressSpeedTesselUnlockTrigger::menuButtonDown() {
    KSLogLockScreenTesselUnlockBehaviors().debug(
        "[KSHomeButtonPressSpeedTesselUnlockTrigger] menu button down - starting timer for unlock and priming");
    _cancelTimer();
    _slowPressTimer = std::make_shared<SWTimer>("KSHomeButtonPressSpeedTesselUnlockTrigger");
    // The trigger owns the timer: the handler holds it weakly, so a trigger
    // dropped with its timer running goes (and its timer with it).
    const std::weak_ptr<KSHomeButtonPressSpeedTesselUnlockTrigger> weakSelf =
        sharedFromThis<KSHomeButtonPressSpeedTesselUnlockTrigger>();
    _slowPressTimer->scheduleWithFireIntervalQueueHandler(_slowPressDuration, DispatchQueue::main(),
                                                          [weakSelf](SWTimer&) {
                                                              if (const auto self = weakSelf.lock()) {
                                                                  self->_timerFired();
                                                              }
                                                          });
    _primed = true;
}

void KSHomeButtonPressSpeedTesselUnlockTrigger::fingerOff() {
    KSLogLockScreenTesselUnlockBehaviors().debug(
        "[KSHomeButtonPressSpeedTesselUnlockTrigger] finger off - no longer primed");
    _primed = false;
}

void KSHomeButtonPressSpeedTesselUnlockTrigger::screenOff() {
    KSLogLockScreenTesselUnlockBehaviors().debug("[KSHomeButtonPressSpeedTesselUnlockTrigger] screen off - resetting state");
    _bioUnlockOccurredWhileTimerWasRunning = false;
    _primed = false;
    _cancelTimer();
}

bool KSHomeButtonPressSpeedTesselUnlockTrigger::bioUnlock() {
    if (_isTimerRunning()) {
        KSLogLockScreenTesselUnlockBehaviors().info(
            "[KSHomeButtonPressSpeedTesselUnlockTrigger] not unlocking because the timer is running");
        _bioUnlockOccurredWhileTimerWasRunning = true;
        return false;
    }
    KSLogLockScreenTesselUnlockBehaviors().info(
        "[KSHomeButtonPressSpeedTesselUnlockTrigger] timer isn't running, unlocking: %d", _primed);
    return _primed;
}

void KSHomeButtonPressSpeedTesselUnlockTrigger::_timerFired() {
    const bool fire = _bioUnlockOccurredWhileTimerWasRunning && _primed;
    _cancelTimer();
    if (fire) {
        KSLogLockScreenTesselUnlockBehaviors().info("[KSHomeButtonPressSpeedTesselUnlockTrigger] unlocking because "
                                                    "match occurred while timer was running and finger is still on");
        _fire();
    } else {
        KSLogLockScreenTesselUnlockBehaviors().info(
            "[KSHomeButtonPressSpeedTesselUnlockTrigger] not unlocking because match occurred while timer was "
            "running: %d finger is still on: %d",
            _bioUnlockOccurredWhileTimerWasRunning, _primed);
    }
}

void KSHomeButtonPressSpeedTesselUnlockTrigger::_cancelTimer() {
    if (_slowPressTimer) {
        _slowPressTimer->cancel();
        _slowPressTimer = nullptr;
    }
}

SWDescriptionBuilder KSHomeButtonPressSpeedTesselUnlockTrigger::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder = KSTesselUnlockTrigger::succinctDescriptionBuilder();
    builder.appendDoubleWithName(_slowPressDuration, "slowPressDuration");
    builder.appendBoolWithName(_primed, "primed");
    builder.appendBoolWithName(_isTimerRunning(), "isTimerRunning");
    return builder;
}
