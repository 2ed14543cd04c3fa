#pragma once

#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>

// The answer to an action: an error code whose meaning belongs to the kind
// of action (0: done). Responses are values; kinds of action that answer
// more derive their responses from this class.
class WKSActionResponse : public Object {
public:
    explicit WKSActionResponse(std::int64_t errorCode = 0) : _errorCode(errorCode) {}

    std::int64_t errorCode() const { return _errorCode; }

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<WKSActionResponse: 0x...; errorCode = 0>"
    std::string description() const override;

private:
    std::int64_t _errorCode;
};
