/*
 * Carries one authentication attempt from its maker to whoever judges it, then passes the result
 * back through a handler that is given up on first use. The passcode is held in the request's own
 * string and overwritten at the latest on destruction.
 */
#include "kestrinefoundation/KSFAuthenticationRequest.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <openssl/crypto.h>

std::shared_ptr<KSFAuthenticationRequest> KSFAuthenticationRequest::forPasscode(std::string passcode, Source source,
                                                                                Handler handler) {
    return std::make_shared<KSFAuthenticationRequest>(Type::Passcode, std::move(passcode), source,
                                                      std::move(handler));
}

std::shared_ptr<KSFAuthenticationRequest> KSFAuthenticationRequest::forTesselWithSource(Source source,
                                                                                        Handler handler) {
    return std::make_shared<KSFAuthenticationRequest>(Type::Tessel, std::string(), source, std::move(handler));
}

KSFAuthenticationRequest::KSFAuthenticationRequest(Type type, std::string passcode, Source source, Handler handler)
    : _type(type), _passcode(std::move(passcode)), _source(source), _handler(std::move(handler)) {}

KSFAuthenticationRequest::~KSFAuthenticationRequest() {
    wipePasscode();
}

void KSFAuthenticationRequest::wipePasscode() {
    if (!_passcode.empty()) {
        // Clearing a string only resets its length and leaves the bytes in memory. OPENSSL_cleanse
        // overwrites them in a way the compiler may not optimise out, and must run first, while
        // the size is still known.
        OPENSSL_cleanse(_passcode.data(), _passcode.size());
    }
    _passcode.clear();
}

void KSFAuthenticationRequest::finish(bool success) {
    // The handler is taken out before it runs, so a nested finish finds none. The explicit null is
    // needed because a moved-from std::function has an unspecified state.
    Handler handler = std::move(_handler);
    _handler = nullptr;
    if (handler) {
        handler(success);
    }
}

std::string KSFAuthenticationRequest::description() const {
    SWDescriptionBuilder builder(this);
    // Shows the kind of request, not the passcode itself.
    builder.appendStringWithName(_type == Type::Passcode ? "passcode" : "tessel", "type");
    builder.appendIntegerWithName(_source, "source");
    return builder.build();
}
