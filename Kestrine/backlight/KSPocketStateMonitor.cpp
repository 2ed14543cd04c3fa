#include "backlight/KSPocketStateMonitor.h"

#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSPocketStateMonitor> KSPocketStateMonitor::create() {
    KS_ASSERT_MAIN_THREAD();
    return withCMPocketStateManagerCalloutQueue(std::make_shared<CMPocketStateManager>(),
                                                DispatchQueue::main());
}

std::shared_ptr<KSPocketStateMonitor> KSBacklightServices::pocketStateMonitor() {
    return _made(_pocketStateMonitor, &KSPocketStateMonitor::create);
}

std::shared_ptr<KSPocketStateMonitor>
KSPocketStateMonitor::withCMPocketStateManagerCalloutQueue(std::shared_ptr<CMPocketStateManager> manager,
                                                           std::shared_ptr<DispatchQueue> calloutQueue) {
    auto monitor = std::make_shared<KSPocketStateMonitor>(std::move(manager), std::move(calloutQueue));
    if (monitor->_pocketStateManager) {
        monitor->_pocketStateManager->setDelegate(monitor);
    }
    return monitor;
}

KSPocketStateMonitor::KSPocketStateMonitor() {
    RaiseInternalInconsistency("init not supported -- use initWithCMPocketStateManager:calloutQueue:");
}

KSPocketStateMonitor::KSPocketStateMonitor(std::shared_ptr<CMPocketStateManager> manager,
                                           std::shared_ptr<DispatchQueue> calloutQueue)
    : _calloutQueue(std::move(calloutQueue)) {
    KS_PARAMETER_ASSERT(_calloutQueue);
    // A device without pocket state has no source of updates.
    if (manager && CMPocketStateManager::isPocketStateAvailable()) {
        _pocketStateManager = std::move(manager);
    }
}

KSPocketStateMonitor::~KSPocketStateMonitor() {
    if (_pocketStateManager) {
        _pocketStateManager->setDelegate({});
    }
}

void KSPocketStateMonitor::addObserver(const std::shared_ptr<KSPocketStateMonitorObserver>& observer) {
    if (observer) {
        _observers.add(observer);
    }
}

void KSPocketStateMonitor::removeObserver(const std::shared_ptr<KSPocketStateMonitorObserver>& observer) {
    if (observer) {
        _observers.remove(observer);
    }
}

void KSPocketStateMonitor::pocketStateManagerDidUpdateState(CMPocketStateManager&, CMPocketState state) {
    std::weak_ptr<KSPocketStateMonitor> weakSelf = sharedFromThis<KSPocketStateMonitor>();
    _calloutQueue->async([weakSelf, state] {
        if (auto self = weakSelf.lock()) {
            self->_applyState(state);
        }
    });
}

void KSPocketStateMonitor::_applyState(std::int64_t state) {
    if (state == _pocketState) {
        return;
    }
    const std::int64_t oldState = _pocketState;
    _pocketState = state;
    _observers.enumerate([&](KSPocketStateMonitorObserver& observer) {
        observer.pocketStateMonitorPocketStateDidChangeFromTo(*this, oldState, state);
    });
}
