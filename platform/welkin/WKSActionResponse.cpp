/*
 * Compares, hashes and prints a response by its error code alone, so two responses with the same
 * code are equal and hash alike.
 */
#include "welkin/WKSActionResponse.h"

#include "sillwork/SWDescriptionBuilder.h"

#include <functional>

bool WKSActionResponse::isEqual(const Object& other) const {
    // Derived responses pass this cast too; their extra fields are not compared here.
    const auto* response = dynamic_cast<const WKSActionResponse*>(&other);
    return response != nullptr && response->_errorCode == _errorCode;
}

std::size_t WKSActionResponse::hash() const {
    return std::hash<std::int64_t>()(_errorCode);
}

std::string WKSActionResponse::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(_errorCode, "errorCode");
    return builder.build();
}
