/*
 * Holds one passphrase in memory and zeroes its bytes when it is replaced, uncached or destroyed
 * with the client.
 */
#include "escrow/ESCClient.h"

#include "foundation/Logger.h"

namespace {
Logger& escrowLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.escrow", "Client");
    return logger;
}
} // namespace

ESCClient::~ESCClient() { _wipe(); }

bool ESCClient::cachePassphraseWithOptions(const Value::Dictionary& options) {
    const auto found = options.find(kPassphraseKey);
    // The type is checked before the string is read. A refusal leaves an earlier passphrase
    // cached.
    if (found == options.end() || !found->second.isString() || found->second.stringValue().empty()) {
        escrowLog().error("Refusing to cache a passphrase: none given");
        return false;
    }
    // Assigning over the old string could free its buffer with the bytes still in it.
    _wipe();
    _passphrase = found->second.stringValue();
    escrowLog().log("Passphrase cached");
    return true;
}

void ESCClient::uncachePassphraseWithOptions(const Value::Dictionary&) {
    if (!_passphrase) return;
    _wipe();
    escrowLog().log("Passphrase uncached");
}

// Overwrites the passphrase before it goes, so no copy stays in freed memory.
void ESCClient::_wipe() {
    if (!_passphrase) return;
    // Volatile keeps the compiler from dropping these writes as dead stores before the reset.
    volatile char* bytes = _passphrase->data();
    for (std::size_t index = 0; index < _passphrase->size(); ++index) bytes[index] = 0;
    _passphrase.reset();
}
