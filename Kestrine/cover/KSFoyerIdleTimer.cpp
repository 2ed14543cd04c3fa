/*
 * Ties the root controller's event routing to the idle timer's publisher: events reach the
 * controller through a pair of callbacks, while disable reasons and resets are forwarded to the
 * publisher.
 */
#include "cover/KSFoyerIdleTimer.h"

#include "cover/KSFoyerBlockEventHandler.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerViewController.h"

#include "workspace/KSWorkspaceAlertFunctions.h"

KSFoyerIdleTimer::KSFoyerIdleTimer(const std::shared_ptr<KSFoyerViewController>& foyer) : _foyer(*foyer) {
    // The controller owns this object, so a strong capture here would form a cycle; once the
    // controller is gone, both callbacks answer false.
    const std::weak_ptr<KSFoyerViewController> weakFoyer = foyer;
    _redirectHandler = std::make_shared<KSFoyerBlockEventHandler>(
        [weakFoyer](const std::shared_ptr<const KSFoyerEvent>& event) {
            const auto strong = weakFoyer.lock();
            return strong && strong->wouldHandleButtonEvent(event);
        },
        [weakFoyer](const std::shared_ptr<const KSFoyerEvent>& event) {
            const auto strong = weakFoyer.lock();
            return strong && strong->handleEvent(event);
        });
    // The publisher keeps only a weak reference to the handler, so the _redirectHandler member is
    // what keeps it alive.
    _eventPublisher = KSFoyerIdleTimerEventPublisher::withEventHandler(_redirectHandler);
}

void KSFoyerIdleTimer::addDisabledAssertionReason(const std::string& reason) {
    _eventPublisher->addDisabledAssertionReason(reason);
}

void KSFoyerIdleTimer::removeDisabledAssertionReason(const std::string& reason) {
    _eventPublisher->removeDisabledAssertionReason(reason);
}

bool KSFoyerIdleTimer::isDisabledForReason(const std::string& reason) const {
    return _eventPublisher->isDisabledAssertionActiveForReason(reason);
}

bool KSFoyerIdleTimer::isDisabled() const {
    return !_eventPublisher->isEnabled();
}

void KSFoyerIdleTimer::resetIfTopMost() {
    if (KSWorkspaceActiveAlert().get() == &_foyer) {
        _eventPublisher->reset();
    }
}
