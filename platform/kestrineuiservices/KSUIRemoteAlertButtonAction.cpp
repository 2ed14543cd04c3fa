#include "kestrineuiservices/KSUIRemoteAlertButtonAction.h"

#include "dispatch/DispatchQueue.h"

KSUIRemoteAlertButtonAction::KSUIRemoteAlertButtonAction(std::uint64_t events,
                                                         std::shared_ptr<DispatchQueue> targetQueue,
                                                         Handler handler)
    : _events(events), _targetQueue(targetQueue ? std::move(targetQueue) : DispatchQueue::main()),
      _handler(std::move(handler)) {}

KSUIRemoteAlertButtonAction::~KSUIRemoteAlertButtonAction() { _finish(std::nullopt); }

void KSUIRemoteAlertButtonAction::sendResponse(std::uint64_t unhandledEvents) { _finish(unhandledEvents); }

void KSUIRemoteAlertButtonAction::invalidate() { _finish(std::nullopt); }

void KSUIRemoteAlertButtonAction::_finish(std::optional<std::uint64_t> unhandledEvents) {
    if (!_valid)
        return;
    _valid = false;
    if (auto handler = std::move(_handler)) {
        _targetQueue->async([handler = std::move(handler), unhandledEvents] { handler(unhandledEvents); });
    }
    _handler = nullptr;
}
