/*
 * Holds what one process asked for when it wanted an application opened: options that are
 * normalised on construction, and a request that ties them to the requester. Neither type has a
 * setter, so what the constructors establish holds for the object's life.
 */
#include "welkin/WKSOpenApplicationRequest.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <utility>

WKSOpenApplicationOptions::WKSOpenApplicationOptions(std::optional<std::string> url, Value dictionary)
    : _url(std::move(url)), _dictionary(dictionary.isDictionary() ? std::move(dictionary) : Value::Dictionary()) {}

std::string WKSOpenApplicationOptions::description() const {
    SWDescriptionBuilder builder(this);
    if (_url) {
        builder.appendStringWithName(*_url, "url");
    }
    builder.appendObjectWithName(_dictionary, "dictionary");
    return builder.build();
}

WKSOpenApplicationRequest::WKSOpenApplicationRequest(std::optional<std::string> bundleIdentifier,
                                                     std::shared_ptr<const WKSOpenApplicationOptions> options,
                                                     std::shared_ptr<WKSProcessHandle> clientProcess, bool trusted)
    : _bundleIdentifier(std::move(bundleIdentifier)), _options(std::move(options)),
      _clientProcess(std::move(clientProcess)), _trusted(trusted) {
    // The members are tested, not the parameters, because those were moved from in the initialiser
    // list and are null by now.
    KS_PARAMETER_ASSERT(_options != nullptr);
    KS_PARAMETER_ASSERT(_clientProcess != nullptr);
}

std::string WKSOpenApplicationRequest::description() const {
    SWDescriptionBuilder builder(this);
    // A request without an application shows as "(null)", so the entry is present either way.
    builder.appendStringWithName(_bundleIdentifier.value_or("(null)"), "bundleIdentifier");
    builder.appendBoolWithName(_trusted, "trusted");
    builder.appendObjectWithName(_clientProcess, "clientProcess");
    builder.appendObjectWithName(_options, "options");
    return builder.build();
}
