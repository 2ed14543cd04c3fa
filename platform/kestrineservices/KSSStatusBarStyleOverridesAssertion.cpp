/*
 * Holds the record of one style override and passes its changes on to the client that acquired it.
 * The link to that client is weak and set by the client itself, so without one, changes stay local
 * and invalidating does nothing. Copies keep the unique identifier, by which both sides match
 * answers to records.
 */
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include "kestrineservices/KSSStatusBarStyleOverridesClient.h"

#include "foundation/UUID.h"
#include "welkin/WKProcessManager.h"


KSSStatusBarStyleOverridesAssertion::KSSStatusBarStyleOverridesAssertion(
    std::uint32_t statusBarStyleOverrides, std::int32_t pid, bool exclusive, bool showsWhenForeground)
    : _uniqueIdentifier(UUID().UUIDString()), _statusBarStyleOverrides(statusBarStyleOverrides), _pid(pid),
      _exclusive(exclusive), _showsWhenForeground(showsWhenForeground) {}

void KSSStatusBarStyleOverridesAssertion::setStatusString(std::optional<std::string> statusString) {
    // Stored first, because the client reads the text back from this object. Before acquisition it
    // just stays here and travels with the copy that is sent.
    _statusString = std::move(statusString);
    if (const auto client = _client.lock()) {
        client->assertionDidChangeStatusString(*this);
    }
}

void KSSStatusBarStyleOverridesAssertion::acquireWithHandlerInvalidationHandler(
    AcquisitionHandler handler, InvalidationHandler invalidationHandler) {
    // The client is the system application's, whatever `_pid` says. The assertion must already be
    // owned by a shared_ptr for sharedFromThis.
    KSSStatusBarStyleOverridesClient::clientForProcess(WKProcessManager::kSystemApplicationPID)
        ->acquireAssertionWithHandlerInvalidationHandler(sharedFromThis<KSSStatusBarStyleOverridesAssertion>(),
                                                         std::move(handler), std::move(invalidationHandler));
}

void KSSStatusBarStyleOverridesAssertion::invalidate() {
    if (const auto client = _client.lock()) {
        client->invalidateAssertion(*this);
    }
}

std::shared_ptr<KSSStatusBarStyleOverridesAssertion> KSSStatusBarStyleOverridesAssertion::copyForTransfer() const {
    auto copy = std::make_shared<KSSStatusBarStyleOverridesAssertion>(*this);
    // The copied link would let a change to the copy reach the client as if it came from the
    // acquired assertion.
    copy->_client.reset();
    return copy;
}

std::shared_ptr<KSSStatusBarStyleOverridesAssertion>
KSSStatusBarStyleOverridesAssertion::copyForProcess(std::int32_t pid) const {
    auto copy = copyForTransfer();
    copy->_pid = pid;
    return copy;
}

std::string KSSStatusBarStyleOverridesAssertion::description() const {
    return "<KSSStatusBarStyleOverridesAssertion: " + _uniqueIdentifier + " overrides " +
           std::to_string(_statusBarStyleOverrides) + " pid " + std::to_string(_pid) +
           (_exclusive ? " exclusive" : "") + (_showsWhenForeground ? " showsWhenForeground" : "") + ">";
}
