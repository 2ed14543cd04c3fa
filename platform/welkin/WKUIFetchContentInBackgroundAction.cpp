/*
 * Compares, hashes and describes a background fetch response by its result number.
 */
#include "welkin/WKUIFetchContentInBackgroundAction.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <functional>

bool WKUIFetchContentInBackgroundActionResponse::isEqual(const Object& other) const {
    const auto* response = dynamic_cast<const WKUIFetchContentInBackgroundActionResponse*>(&other);
    // The cast gives null for another type, which makes the two unequal before _result is read.
    return response != nullptr && response->_result == _result && WKSActionResponse::isEqual(other);
}

std::size_t WKUIFetchContentInBackgroundActionResponse::hash() const {
    // Equal responses share _result, so they hash alike.
    return std::hash<std::uint64_t>()(_result);
}

std::string WKUIFetchContentInBackgroundActionResponse::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_result, "result");
    return builder.build();
}
