/*
 * Ties an assertion's life to a client's port by watching for the port's death on the main queue.
 * The factory makes the watch first, hands it to the new assertion and only then resumes it. A
 * death ends the watch and tells the delegate; destruction ends a watch still in place and gives
 * up the send right.
 */
#include "alerts/KSAssertion.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"

#include <fmt/format.h>

std::shared_ptr<KSAssertion> KSAssertion::withClientPortReason(std::uint32_t clientPort, std::string reason) {
    if (clientPort == SendRights::kNull) {
        return nullptr;
    }
    auto source = DeadNameSource::withSendRight(clientPort, DispatchQueue::main());
    if (!source) {
        return nullptr;
    }
    auto assertion = std::make_shared<KSAssertion>(clientPort, std::move(reason));
    // The assertion owns the source and the source its handler, so a strong capture would form a
    // cycle and the destructor would not run.
    source->setEventHandler([weakAssertion = std::weak_ptr(assertion)] {
        if (const auto assertion = weakAssertion.lock()) {
            assertion->_portDied();
        }
    });
    assertion->_source = std::move(source);
    assertion->_source->resume();
    return assertion;
}

KSAssertion::KSAssertion(std::uint32_t clientPort, std::string reason)
    : _reason(std::move(reason)), _clientPort(clientPort) {}

KSAssertion::~KSAssertion() {
    if (_source) {
        _source->cancel();
    }
    if (_clientPort != SendRights::kNull && _clientPort != SendRights::kDeadName) {
        SendRights::release(_clientPort);
        _clientPort = SendRights::kNull;
    }
}

void KSAssertion::_portDied() {
    // Clearing the source keeps the destructor from cancelling it again.
    if (_source) {
        _source->cancel();
        _source = nullptr;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->assertionExpired(std::static_pointer_cast<KSAssertion>(shared_from_this()));
    }
}

std::string KSAssertion::description() const {
    return fmt::format("<{} {}: port={} reason={}>", className(), static_cast<const void*>(this), _clientPort,
                       _reason);
}
