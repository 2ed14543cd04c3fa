/*
 * Waits for one application to be activated, ending through a milestone or a failure. Beginning
 * reads the current state first; only if that settles nothing are sources of later events set up:
 * the notification, unless the listener is manual, and a watchdog for a positive time-out. The
 * first reading, notifications and forwarded changes all pass through one state handler. Both
 * sources are torn down on completion or destruction.
 */
#include "animations/KSWaitForAppActivationTransaction.h"

#include "applications/KSApplication.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWWatchdog.h"

KSWaitForAppActivationTransaction::KSWaitForAppActivationTransaction(std::shared_ptr<KSApplication> application,
                                                                     bool manualListener, TimeInterval timeout)
    : _application(std::move(application)), _manualListener(manualListener), _timeout(timeout) {
    KS_PARAMETER_ASSERT(_application != nullptr);
}

KSWaitForAppActivationTransaction::~KSWaitForAppActivationTransaction() { _stopWatching(); }

void KSWaitForAppActivationTransaction::noteActivationStateChanged(KSApplicationActivationState state) {
    if (_manualListener && !isComplete()) {
        _handleActivationState(state);
    }
}

// Returns true when the state settled the wait, either way. Other states, such as one between
// launch and activation, return false and leave it pending.
bool KSWaitForAppActivationTransaction::_handleActivationState(KSApplicationActivationState state) {
    switch (state) {
    case KSApplicationActivationState::NotRunning:
        failWithReason("Activation failed - app exited");
        return true;
    case KSApplicationActivationState::Activated:
        evaluateMilestoneWithEvaluator(kMilestone, [] { return true; });
        return true;
    default:
        return false;
    }
}

void KSWaitForAppActivationTransaction::_begin() {
    // The milestone must exist before the state is read, because an application that is already
    // activated satisfies it on the next line.
    addMilestone(kMilestone);
    const bool handled = _handleActivationState(_application->lifecycle().activationState());
    if (!handled && !isComplete()) {
        if (!_manualListener) {
            _observing = true;
            // Held weakly, so that the registered block does not keep the transaction alive.
            std::weak_ptr<KSWaitForAppActivationTransaction> weakSelf =
                sharedFromThis<KSWaitForAppActivationTransaction>();
            NotificationCenter::defaultCenter()->addObserver(
                weak_from_this(), std::string(KSApplicationActivationStateDidChangeNotification), _application,
                [weakSelf](const Notification&) {
                    if (const auto self = weakSelf.lock(); self && !self->isComplete()) {
                        // The state is read afresh from the application; the notification serves
                        // only as a signal.
                        self->_handleActivationState(self->_application->lifecycle().activationState());
                    }
                });
        }
        // With the default of 10.0 a watchdog starts; with 0 or -1 none is made.
        if (_timeout > 0) {
            _watchdog = std::make_shared<SWWatchdog>(_timeout, DispatchQueue::main());
            _watchdog->setDelegate(std::dynamic_pointer_cast<SWWatchdogDelegate>(
                sharedFromThis<KSWaitForAppActivationTransaction>()));
            _watchdog->start();
        }
    }
    KSTransaction::_begin();
}

void KSWaitForAppActivationTransaction::watchdogFired(const std::shared_ptr<SWWatchdog>& watchdog) {
    if (watchdog == _watchdog && !isComplete()) {
        failWithReason("Timeout hit");
    }
}

void KSWaitForAppActivationTransaction::_willComplete() {
    _stopWatching();
    KSTransaction::_willComplete();
}

void KSWaitForAppActivationTransaction::_stopWatching() {
    if (_watchdog) {
        _watchdog->invalidate();
        _watchdog = nullptr;
    }
    if (_observing) {
        _observing = false;
        NotificationCenter::defaultCenter()->removeObserver(this);
    }
}
