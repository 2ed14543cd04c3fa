/*
 * Turns the refusal of a request to open an application into an error object, and that object into
 * a dictionary and back. Both the factory and the dictionary reader end in
 * WKSOpenApplicationErrorCreateWithReason, where code 0 becomes a null pointer, so callers test
 * the pointer to learn of success. The two file-local keys serve both directions and so keep
 * writer and reader in step.
 */
#include "welkin/WKSOpenApplication.h"

#include "sillwork/SWHashBuilder.h"

#include <utility>

namespace {

constexpr std::string_view kCodeKey = "Code";
constexpr std::string_view kFailureReasonKey = "FailureReason";

} // namespace

std::string WKSOpenApplicationErrorCodeToString(WKSOpenApplicationErrorCode code) {
    switch (code) {
    case WKSOpenApplicationErrorCode::None:
        return "none";
    case WKSOpenApplicationErrorCode::URLNotHandled:
        return "URL not handled";
    case WKSOpenApplicationErrorCode::InvalidRequest:
        return "invalid request";
    case WKSOpenApplicationErrorCode::NotPermitted:
        return "not permitted";
    case WKSOpenApplicationErrorCode::UnknownApplication:
        return "unknown application";
    case WKSOpenApplicationErrorCode::UnsupportedOrRestricted:
        return "unsupported or restricted";
    case WKSOpenApplicationErrorCode::NotPossibleNow:
        return "not possible now";
    case WKSOpenApplicationErrorCode::DeviceLockedOrInSetup:
        return "device locked or in setup";
    }
    // Reached by a value that has no enumerator, which a dictionary can bring in through the cast
    // in withDictionaryRepresentation: 12 gives "unknown (12)". The switch has no default, so a
    // compiler can point out a new enumerator left without a text.
    return "unknown (" + std::to_string(static_cast<std::int64_t>(code)) + ")";
}

WKSOpenApplicationError::WKSOpenApplicationError(WKSOpenApplicationErrorCode code, std::string localizedFailureReason)
    : _code(code), _localizedFailureReason(std::move(localizedFailureReason)) {}

Value WKSOpenApplicationError::dictionaryRepresentation() const {
    return Value{{std::string(kCodeKey), static_cast<std::int64_t>(_code)},
                 {std::string(kFailureReasonKey), _localizedFailureReason}};
}

std::shared_ptr<const WKSOpenApplicationError>
WKSOpenApplicationError::withDictionaryRepresentation(const Value& representation) {
    if (!representation.isDictionary()) {
        return nullptr;
    }
    const Value& code = representation[kCodeKey];
    // An integer is taken as it stands, so 0 comes back as nullptr and 12 as an error that still
    // carries code 12.
    return WKSOpenApplicationErrorCreateWithReason(
        code.isInteger() ? static_cast<WKSOpenApplicationErrorCode>(code.integerValue())
                         : WKSOpenApplicationErrorCode::URLNotHandled,
        representation[kFailureReasonKey].stringValue(""));
}

bool WKSOpenApplicationError::isEqual(const Object& other) const {
    const auto* error = dynamic_cast<const WKSOpenApplicationError*>(&other);
    return error && error->_code == _code && error->_localizedFailureReason == _localizedFailureReason;
}

std::size_t WKSOpenApplicationError::hash() const {
    SWHashBuilder builder;
    // Uses the same two fields as isEqual, so equal errors hash alike.
    builder.appendInteger(static_cast<std::int64_t>(_code));
    builder.appendString(_localizedFailureReason);
    return builder.hash();
}

std::string WKSOpenApplicationError::description() const {
    return LogFormat::format("<WKSOpenApplicationError: %p; code = %lld (%@); reason = %@>",
                             {static_cast<const void*>(this), static_cast<std::int64_t>(_code),
                              WKSOpenApplicationErrorCodeToString(_code), _localizedFailureReason});
}

std::shared_ptr<const WKSOpenApplicationError> WKSOpenApplicationErrorCreateWithReason(WKSOpenApplicationErrorCode code,
                                                                                      std::string reason) {
    // The constructor takes any code, so this check is what keeps a success from becoming an error
    // object; the reason given with it is dropped.
    if (code == WKSOpenApplicationErrorCode::None) {
        return nullptr;
    }
    return std::make_shared<const WKSOpenApplicationError>(code, std::move(reason));
}
