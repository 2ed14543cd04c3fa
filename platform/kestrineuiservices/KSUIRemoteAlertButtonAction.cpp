#include "kestrineuiservices/KSUIRemoteAlertButtonAction.h"

#include "dispatch/DispatchQueue.h"

KSUIRemoteAlertButtonAction::KSUIRemoteAlertButtonAction(std::uint64_t events,
                                                         std::shared_ptr<DispatchQueue> targetQueue,
                                                         Handler handler)
    : _events(events), _targetQueue(targetQueue ? std::move(targetQueue) : DispatchQueue::main()),
      _handler(std::move(handler)) {}

void KSUIRemoteAlertButtonAction::sendResponse() {
    if (!_valid)
        return;
    _valid = false;
    if (auto handler = std::move(_handler)) {
        _targetQueue->async(std::move(handler));
    }
    _handler = nullptr;
}

void KSUIRemoteAlertButtonAction::invalidate() {
    _valid = false;
    _handler = nullptr;
}
