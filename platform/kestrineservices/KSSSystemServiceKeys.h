#pragma once

#include <string_view>

// The shell's system-service facility, through which other processes take
// home-button presses, set the home button's haptic type and suppress its
// hint, and entitled processes fetch the unlock credential set: its name,
// its message keys and the entitlements it checks. The
// message types are KSSSystemServiceMessageType.

inline constexpr std::string_view KSSSystemServiceIdentifier = "com.orvane.kestrine.system-service";

enum class KSSSystemServiceMessageType : long long {
    FetchUnlockCredentialSet = 0,
    AcquireHardwareButtonAssertion = 1,
    SetHardwareButtonEventMask = 2,
    SetHardwareButtonHapticType = 3,
    GetHardwareButtonHapticType = 4,
};

// Every request that awaits a reply gets one; a refused, malformed or unknown
// request's reply says why under this key (a string), beside the empty value.
inline constexpr std::string_view kKSSSystemServiceMessageKeyError = "error";

inline constexpr std::string_view kKSSSystemBiometricsServiceMessageKeyCredentialSet = "credentialSet";
inline constexpr std::string_view kKSSSystemHardwareButtonServiceClientMessageKeyAssertionType =
    "assertionType";
inline constexpr std::string_view kKSSSystemHardwareButtonServiceClientMessageKeyAssertionReason =
    "assertionReason";
inline constexpr std::string_view kKSSSystemHardwareButtonServiceServerMessageKeyAction = "action";

inline constexpr std::string_view kKSSHardwareButtonServiceMessageKeyEventMask = "eventMask";
inline constexpr std::string_view kKSSHardwareButtonServiceMessageKeyPriority = "priority";
inline constexpr std::string_view kKSSHardwareButtonServiceMessageKeyButtonKind = "buttonKind";
inline constexpr std::string_view kKSSHardwareButtonServiceMessageKeyHapticType = "hapticType";
inline constexpr std::string_view kKSSHardwareButtonServiceMessageKeyEventType = "eventType";
// The message type of an event the shell sends a consumer.
inline constexpr long long kKSSHardwareButtonServiceEventMessageType = 0;

inline constexpr std::string_view KSSBiometricsServiceUnlockCredentialEntitlement =
    "com.orvane.kestrine.tessel.unlockCredential";
// Lets a process hold fingerprint unlocking off for as long as its port lives.
inline constexpr std::string_view KSSBiometricsServiceUnlockSuppressionAssertionEntitlement =
    "com.orvane.kestrine.tessel.unlockSuppressionAssertion";

inline constexpr std::string_view KSSHardwareButtonServiceEventConsumerEntitlement =
    "com.orvane.kestrine.hardware-button-service.event-consumer";
inline constexpr std::string_view KSSHardwareButtonServiceHomeHardwareButtonHintSuppressionEntitlement =
    "com.orvane.kestrine.hardware-button-service.home-hint-suppression";
