#include "alerts/KSRemoteAlertController.h"

#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSRemoteAlertControllerDelegate.h"
#include "alerts/KSRemoteAlertHostViewController.h"
#include "base/KSCorvidScreenAttachment.h"
#include "base/KSLog.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertConfiguration.h"
#include "kestrineservices/KSSRemoteAlertServiceKeys.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "viewservices/TKViewServiceError.h"

#include <unistd.h>

bool KSRemoteAlertController::isConfigurationAllowedForAuditToken(
    const std::shared_ptr<const KSSRemoteAlertConfiguration>& configuration,
    const std::shared_ptr<const SWAuditToken>& auditToken) {
    if (!configuration) {
        KSLogCommon().error(
            "KSSRemoteAlertConfiguration required to create remoteAlert : configuration=%{public}@",
            std::string("(null)"));
        return false;
    }
    const bool fromShell = auditToken && auditToken->pid() == getpid();
    const std::string_view entitlement =
        configuration->isForRoadlink() ? KSSRemoteCarAlertEntitlement : KSSRemoteAlertEntitlement;
    if (!fromShell && !(auditToken && auditToken->hasEntitlement(entitlement))) {
        KSLogCommon().error(
            "Entitlement %{public}@ required to create remoteAlert with configuration=%{public}@",
            std::string(entitlement), configuration->description());
        return false;
    }
    // A car alert is of no use without a car display to show it on.
    return !configuration->isForRoadlink() || KSCorvidScreenIsAttachedAnyThread();
}

std::shared_ptr<KSRemoteAlertController> KSRemoteAlertController::withConfigurationTokenPortQueueDelegate(
    std::shared_ptr<const KSSRemoteAlertConfiguration> configuration, SWMachPortName tokenPort,
    std::shared_ptr<DispatchQueue> queue, const std::shared_ptr<KSRemoteAlertControllerDelegate>& delegate) {
    auto controller = std::make_shared<KSRemoteAlertController>(std::move(configuration), tokenPort,
                                                                std::move(queue), delegate);
    controller->_requestRemoteView();
    return controller;
}

KSRemoteAlertController::KSRemoteAlertController(
    std::shared_ptr<const KSSRemoteAlertConfiguration> configuration, SWMachPortName tokenPort,
    std::shared_ptr<DispatchQueue> queue, const std::shared_ptr<KSRemoteAlertControllerDelegate>& delegate)
    : _configuration(std::move(configuration)), _tokenPort(tokenPort), _queue(std::move(queue)),
      _delegate(delegate) {
    KS_PARAMETER_ASSERT(_configuration);
    KS_PARAMETER_ASSERT(SWMachPortNameIsValid(tokenPort));
    KS_PARAMETER_ASSERT(_queue);
    KS_PARAMETER_ASSERT(delegate);
}

KSRemoteAlertController::~KSRemoteAlertController() {
    // A destructor cannot raise: the broken rule is logged instead.
    if (!_queue_isInvalidated())
        KSLogCommon().fault("the controller must be invalidated before it goes away");
}

void KSRemoteAlertController::_requestRemoteView() {
    const auto self = sharedFromThis<KSRemoteAlertController>();
    DispatchQueue::main()->async([self] {
        KSRemoteAlertAdapter::requestWithConfigurationCompletion(
            *self->_configuration, [self](const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
                                          const std::shared_ptr<const TKViewServiceError>& error) {
                self->_queue->sync([&] { self->_queue_adapterArrived(adapter, error); });
            });
    });
}

void KSRemoteAlertController::_queue_adapterArrived(const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
                                                    const std::shared_ptr<const TKViewServiceError>& error) {
    _alert = adapter;
    if (adapter)
        adapter->setRemoteAlertAdapterDelegate(sharedFromThis<KSRemoteAlertController>());
    if (_queue_isInvalidated()) {
        // Ended while the view was on its way: it is never shown.
        queue_invalidate();
        return;
    }
    if (!adapter) {
        _queue_invalidateWithReasonUnderlyingError(
            static_cast<std::int64_t>(KSSRemoteAlertInvalidationReason::RemoteViewUnavailable), error);
        return;
    }
    const auto activations = std::move(_pendedActivations);
    _pendedActivations.clear();
    for (const auto& activation : activations)
        activation();
}

bool KSRemoteAlertController::queue_matchesConfiguration(
    const KSSRemoteAlertConfiguration& configuration) const {
    return _configuration->serviceName() == configuration.serviceName() &&
           _configuration->viewControllerClassName() == configuration.viewControllerClassName() &&
           _configuration->impersonatedRoadlinkAppIdentifier() ==
               configuration.impersonatedRoadlinkAppIdentifier() &&
           _configuration->isForRoadlink() == configuration.isForRoadlink();
}

void KSRemoteAlertController::queue_activateWithContext(
    std::shared_ptr<const KSSRemoteAlertActivationContext> context) {
    if (_queue_isInvalidated())
        return;
    const long workspaceType =
        _configuration->isForRoadlink() ? KSWorkspaceTypeCorvidDisplay : KSWorkspaceTypeMainDisplay;
    const std::weak_ptr<KSRemoteAlertController> weakSelf = sharedFromThis<KSRemoteAlertController>();
    auto activation = [weakSelf, workspaceType, context = std::move(context)] {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        DispatchQueue::main()->async([alert = self->_alert, workspaceType, context] {
            KSWorkspaceActivateAlertForWorkspaceType(workspaceType, alert, context);
        });
    };
    if (_alert) {
        activation();
    } else {
        _pendedActivations.push_back(std::move(activation));
    }
}

void KSRemoteAlertController::queue_invalidate() {
    _delegate.reset();
    _pendedActivations.clear();
    if (const auto alert = std::exchange(_alert, nullptr)) {
        DispatchQueue::main()->async([alert] {
            alert->setRemoteAlertAdapterDelegate(nullptr);
            alert->_terminate();
        });
    }
}

void KSRemoteAlertController::_queue_setActive(bool active) {
    if (active == _active)
        return;
    _active = active;
    if (const auto delegate = _delegate.lock())
        delegate->queue_remoteAlertControllerDidChangeActivationState(
            sharedFromThis<KSRemoteAlertController>());
}

void KSRemoteAlertController::_queue_invalidateWithReasonUnderlyingError(
    std::int64_t reason, const std::shared_ptr<const TKViewServiceError>& error) {
    if (const auto delegate = _delegate.lock()) {
        delegate->queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
            sharedFromThis<KSRemoteAlertController>(), reason, error);
    }
    queue_invalidate();
}

void KSRemoteAlertController::_onQueueForAdapter(const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
                                                 std::function<void()> work) {
    const auto self = sharedFromThis<KSRemoteAlertController>();
    _queue->async([self, adapter, work = std::move(work)] {
        // A terminated or replaced adapter's late news changes nothing.
        if (adapter && adapter == self->_alert)
            work();
    });
}

void KSRemoteAlertController::remoteAlertAdapterDidActivate(
    const std::shared_ptr<KSRemoteAlertAdapter>& adapter) {
    _onQueueForAdapter(adapter, [this] { _queue_setActive(true); });
}

void KSRemoteAlertController::remoteAlertAdapterDidDeactivate(
    const std::shared_ptr<KSRemoteAlertAdapter>& adapter) {
    _onQueueForAdapter(adapter, [this] { _queue_setActive(false); });
}

void KSRemoteAlertController::remoteAlertAdapterDidRequestDismissal(
    const std::shared_ptr<KSRemoteAlertAdapter>& adapter) {
    _onQueueForAdapter(adapter, [this] {
        _queue_invalidateWithReasonUnderlyingError(
            static_cast<std::int64_t>(KSSRemoteAlertInvalidationReason::ServiceRequestedDismissal), nullptr);
    });
}

void KSRemoteAlertController::remoteAlertAdapterDidTerminateWithError(
    const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
    const std::shared_ptr<const TKViewServiceError>& error) {
    _onQueueForAdapter(adapter, [this, error] {
        _queue_invalidateWithReasonUnderlyingError(
            static_cast<std::int64_t>(KSSRemoteAlertInvalidationReason::ServiceTerminated), error);
    });
}

std::string KSRemoteAlertController::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_configuration->serviceName(), "serviceName");
    builder.appendStringWithName(_configuration->viewControllerClassName(), "viewControllerClassName");
    builder.appendIntegerWithName(_tokenPort, "tokenPort");
    builder.appendBoolWithName(_active, "active");
    return builder.build();
}
