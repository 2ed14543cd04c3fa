#pragma once

#include "foundation/LogFormat.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The answers to a request to open an application. 0 is success and has no
// error; 1 is also the answer of an activation that failed or was declined.
enum class WKSOpenApplicationErrorCode : std::int64_t {
    None = 0,
    URLNotHandled = 1,
    InvalidRequest = 2,
    NotPermitted = 3,
    UnknownApplication = 4,
    UnsupportedOrRestricted = 5,
    NotPossibleNow = 6,
    DeviceLockedOrInSetup = 7,
};

// "none", "URL not handled", "invalid request", "not permitted", "unknown
// application", "unsupported or restricted", "not possible now", "device
// locked or in setup"; "unknown (n)" for any other value.
std::string WKSOpenApplicationErrorCodeToString(WKSOpenApplicationErrorCode code);

// Why a request to open an application was refused: the code and the text
// for its caller. Errors travel back to other processes as a dictionary.
class WKSOpenApplicationError final : public Object {
public:
    static constexpr std::string_view kDomain = "WKSOpenApplicationErrorDomain";

    WKSOpenApplicationError(WKSOpenApplicationErrorCode code, std::string localizedFailureReason);

    WKSOpenApplicationErrorCode code() const { return _code; }
    const std::string& localizedFailureReason() const { return _localizedFailureReason; }

    // { "Code": integer, "FailureReason": string }.
    Value dictionaryRepresentation() const;
    // The error a dictionary representation stands for: nullptr for success
    // (no dictionary, or code 0); a code that is not an integer reads as a
    // failure (1), so that a damaged answer never passes for success.
    static std::shared_ptr<const WKSOpenApplicationError> withDictionaryRepresentation(const Value& representation);

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    // "<WKSOpenApplicationError: 0x...; code = 4 (unknown application); reason = ...>"
    std::string description() const override;

private:
    WKSOpenApplicationErrorCode _code;
    std::string _localizedFailureReason;
};

// The error for `code` with `reason` as its failure reason; nullptr for code
// 0, which is success.
std::shared_ptr<const WKSOpenApplicationError> WKSOpenApplicationErrorCreateWithReason(WKSOpenApplicationErrorCode code,
                                                                                      std::string reason);
// The same with the reason formatted from `format` and `arguments` (the
// system's format language: "Unknown application display identifier %@.").
template <class... Arguments>
std::shared_ptr<const WKSOpenApplicationError>
WKSOpenApplicationErrorCreate(WKSOpenApplicationErrorCode code, std::string_view format, const Arguments&... arguments) {
    const std::array<LogArgument, sizeof...(Arguments)> list{arguments...};
    return WKSOpenApplicationErrorCreateWithReason(code, LogFormat::format(format, list));
}

// Keys of a request's option dictionary, with the kind of value each holds.
inline constexpr std::string_view WKSOpenApplicationOptionKeyActivateSuspended = "ActivateSuspended";   // bool
inline constexpr std::string_view WKSOpenApplicationOptionKeyActivateForEvent = "ActivateForEvent";     // dictionary
inline constexpr std::string_view WKSOpenApplicationOptionKeyPayloadURL = "PayloadURL";                 // URL string
inline constexpr std::string_view WKSOpenApplicationOptionKeyPayloadOptions = "PayloadOptions";         // dictionary
inline constexpr std::string_view WKSOpenApplicationOptionKeyPayloadAnnotation = "PayloadAnnotation";   // dictionary
inline constexpr std::string_view WKSOpenApplicationOptionKeyDebuggingOptions = "DebuggingOptions";     // dictionary
inline constexpr std::string_view WKSOpenApplicationOptionKeyUnlockDevice = "UnlockDevice";             // bool
inline constexpr std::string_view WKSOpenApplicationOptionKeyPromptUnlockDevice = "PromptUnlockDevice"; // bool
inline constexpr std::string_view WKSOpenApplicationOptionKeyLaunchOrigin = "LaunchOrigin";             // string
inline constexpr std::string_view WKSOpenApplicationOptionKeyIsSensitiveURL = "IsSensitiveURL";         // bool
inline constexpr std::string_view WKSOpenApplicationOptionKeyActivateAsClassic = "ActivateAsClassic";   // integer
inline constexpr std::string_view WKSOpenApplicationOptionKeyActions = "Actions";                       // array
inline constexpr std::string_view WKSOpenApplicationOptionKeyLaunchImageName = "LaunchImageName";       // string
inline constexpr std::string_view WKSOpenApplicationOptionKeyAppLink = "AppLink";                       // application link
inline constexpr std::string_view WKSOpenApplicationOptionKeyBrowserAppLinkState = "BrowserAppLinkState"; // dictionary

// Inside WKSOpenApplicationOptionKeyActivateForEvent: the activation is a
// background content fetch.
inline constexpr std::string_view WKSActivateForEventOptionTypeBackgroundContentFetching = "BackgroundContentFetching";

// Inside WKSOpenApplicationOptionKeyDebuggingOptions: the extension to launch
// (strings).
inline constexpr std::string_view WKSDebugOptionKeyExtensionBundleID = "ExtensionBundleID";
inline constexpr std::string_view WKSDebugOptionKeyExtensionPointID = "ExtensionPointID";
