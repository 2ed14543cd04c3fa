#include "assistant/KSDaemonRequest.h"

#include "dispatch/DispatchQueue.h"

std::shared_ptr<KSDaemonRequest> KSDaemonRequest::requestWithEnablerDisabler(Block enabler, Block disabler) {
    return std::make_shared<KSDaemonRequest>(std::move(enabler), std::move(disabler));
}

void KSDaemonRequest::dispatchEnablerOnQueue(const std::shared_ptr<DispatchQueue>& queue) const {
    if (_enabler && queue) {
        queue->async(_enabler);
    }
}

void KSDaemonRequest::dispatchDisablerOnQueue(const std::shared_ptr<DispatchQueue>& queue) const {
    if (_disabler && queue) {
        queue->async(_disabler);
    }
}
