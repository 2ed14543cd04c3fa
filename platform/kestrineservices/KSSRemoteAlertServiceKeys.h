#pragma once

#include <cstdint>
#include <string_view>

// The remote-alert facility's protocol (registered as
// KSSRemoteAlertServiceIdentifier): its message types, the keys of their
// payloads and the entitlements it asks of clients.

// Client to shell.
enum class KSSRemoteAlertServiceClientMessageType : std::int64_t {
    Lookup = 0,
    Create = 1,
    Activate = 2,
    Invalidate = 3,
};

// Shell to client.
enum class KSSRemoteAlertServiceServerMessageType : std::int64_t {
    ActivationState = 0,
    Invalidation = 1,
};

// Why the shell ended a remote alert.
enum class KSSRemoteAlertInvalidationReason : std::int64_t {
    CreateRefused = 1,
    ClientInvalidated = 2,
    ServiceRequestedDismissal = 3,
    RemoteViewUnavailable = 4,
    ServiceTerminated = 5,
};

// A KSSRemoteAlertConfiguration (an encoded object).
inline constexpr std::string_view kKSSRemoteAlertServiceClientMessageKeyConfiguration = "configuration";
// The receive right of a new alert's handle token (an encoded right).
inline constexpr std::string_view kKSSRemoteAlertServiceClientMessageKeyRemoteAlertToken = "remoteAlertToken";
// A boolean.
inline constexpr std::string_view kKSSRemoteAlertServiceClientMessageKeyCreateIfNone = "createIfNone";
// A KSSRemoteAlertActivationContext (an encoded object).
inline constexpr std::string_view kKSSRemoteAlertServiceClientMessageKeyActivationOptions =
    "activationOptions";
// A send right to an alert's handle token (an encoded right).
inline constexpr std::string_view kKSSRemoteAlertServiceMessageKeyHandleToken = "handleToken";
// A boolean: the alert is active.
inline constexpr std::string_view kKSSRemoteAlertServiceServerMessageKeyActive = "active";
// An integer, a KSSRemoteAlertInvalidationReason.
inline constexpr std::string_view kKSSRemoteAlertServiceServerMessageKeyInvalidationReason =
    "invalidationReason";
// Data: the encoded underlying error; absent when there is none.
inline constexpr std::string_view kKSSRemoteAlertServiceServerMessageKeyInvalidationUnderlyingError =
    "invalidationUnderlyingError";
// An array of dictionaries, each with a handle token and its active flag.
inline constexpr std::string_view kKSSRemoteAlertServiceServerMessageKeyHandleInfos = "handleInfos";

inline constexpr std::string_view KSSRemoteAlertEntitlement = "com.orvane.kestrine.remote-alert";
inline constexpr std::string_view KSSRemoteCarAlertEntitlement = "com.orvane.kestrine.remote-car-alert";
