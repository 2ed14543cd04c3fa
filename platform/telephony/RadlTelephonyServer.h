#pragma once

#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"
#include "foundation/Value.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The answer of every synchronous telephony server call: a domain and a code;
// the call failed when the code is not zero.
struct RadlResult {
    std::int32_t domain = 0;
    std::int32_t code = 0;
    bool failed() const { return code != 0; }
};

// --- Notifications of the telephony server (posted on its notification centre)
namespace Radl {
inline constexpr std::string_view ServiceProvisioningStarted = "RadlServiceProvisioningStarted";
inline constexpr std::string_view ServiceProvisioningSuccessful = "RadlServiceProvisioningSuccessful";
inline constexpr std::string_view ServiceProvisioningFailed = "RadlServiceProvisioningFailed";
inline constexpr std::string_view CallForwarded = "RadlCallForwarded";
inline constexpr std::string_view CallForwardingActive = "RadlCallForwardingActive";
inline constexpr std::string_view UnconditionalCallForwardingIndicator =
    "RadlUnconditionalCallForwardingIndicator";
inline constexpr std::string_view EmergencyCallbackModeStatus = "RadlEmergencyCallbackModeStatus";
inline constexpr std::string_view SIMStatusChange = "RadlSIMStatusChange";
inline constexpr std::string_view RegistrationCellChanged = "RadlRegistrationCellChanged";
inline constexpr std::string_view NewServingNetwork = "RadlNewServingNetwork";
inline constexpr std::string_view RegistrationDisplayStatusChanged = "RadlRegistrationDisplayStatusChanged";
inline constexpr std::string_view SignalStrength = "RadlSignalStrength";
inline constexpr std::string_view OperatorNameChanged = "RadlOperatorNameChanged";
inline constexpr std::string_view ServiceProviderNameChanged = "RadlServiceProviderNameChanged";
inline constexpr std::string_view RadioModuleDead = "RadlRadioModuleDead";
inline constexpr std::string_view RegistrationDataStatusChanged = "RadlRegistrationDataStatusChanged";
inline constexpr std::string_view DataPlanActivateFailed = "RadlDataPlanActivateFailed";
inline constexpr std::string_view DataPlanStatus = "RadlDataPlanStatus";
inline constexpr std::string_view DataPlanHideIndicator = "RadlDataPlanHideIndicator";
inline constexpr std::string_view RadioModuleReset = "RadlRadioModuleReset";
inline constexpr std::string_view PostponementStatusChange = "RadlPostponementStatusChange";
inline constexpr std::string_view CarrierSettingsNewOperator = "RadlCarrierSettingsNewOperator";
inline constexpr std::string_view CarrierSettingsNewCarrier = "RadlCarrierSettingsNewCarrier";
inline constexpr std::string_view NetworkReselect = "RadlNetworkReselect";
inline constexpr std::string_view RegistrationCauseCode = "RadlRegistrationCauseCode";
inline constexpr std::string_view SIMNewlyInserted = "RadlSIMNewlyInserted";
inline constexpr std::string_view PINEntryError = "RadlPINEntryError";
inline constexpr std::string_view PUKEntryError = "RadlPUKEntryError";
inline constexpr std::string_view NetworkPersonalizationError = "RadlNetworkPersonalizationError";
inline constexpr std::string_view USSDSessionBegin = "RadlUSSDSessionBegin";
inline constexpr std::string_view USSDStringReceived = "RadlUSSDStringReceived";
inline constexpr std::string_view USSDSessionEnd = "RadlUSSDSessionEnd";
inline constexpr std::string_view USSDSessionError = "RadlUSSDSessionError";
inline constexpr std::string_view USSDSessionTerminated = "RadlUSSDSessionTerminated";
inline constexpr std::string_view SSRequestSuccess = "RadlSSRequestSuccess";
inline constexpr std::string_view SSRequestError = "RadlSSRequestError";
inline constexpr std::string_view SSSaveSuccess = "RadlSSSaveSuccess";
inline constexpr std::string_view SSSaveError = "RadlSSSaveError";
inline constexpr std::string_view Class0Message = "RadlClass0Message";
// Settings and network services beside the server.
inline constexpr std::string_view TTYSettingsChanged = "RadlTTYSettingsChanged";
inline constexpr std::string_view VPNActiveChanged = "RadlVPNActiveChanged";
inline constexpr std::string_view CellularFallbackChanged = "RadlCellularFallbackChanged";
inline constexpr std::string_view WirelessModemSharingChanged = "RadlWirelessModemSharingChanged";
inline constexpr std::string_view AirplaneModeChanged = "RadlAirplaneModeChanged";

// --- User-info keys
inline constexpr std::string_view KeyRegistrationStatus = "RadlRegistrationStatus";
inline constexpr std::string_view KeyDisplayStatus = "RadlDisplayStatus";
inline constexpr std::string_view KeyForcedHome = "RadlForcedHome";
inline constexpr std::string_view KeyChangeDueToSIMRemoval = "RadlChangeDueToSIMRemoval";
inline constexpr std::string_view KeySIMStatus = "RadlSIMStatus";
inline constexpr std::string_view KeyRawSignalStrength = "RadlRawSignalStrength";
inline constexpr std::string_view KeyGradedSignalStrength = "RadlGradedSignalStrength";
inline constexpr std::string_view KeyOperatorName = "RadlOperatorName";
inline constexpr std::string_view KeyDataIndicator = "RadlDataIndicator";
inline constexpr std::string_view KeyDataIndicatorOverride = "RadlDataIndicatorOverride";
inline constexpr std::string_view KeyRadioAccessTechnology = "RadlRadioAccessTechnology";
inline constexpr std::string_view KeySuppressRATIndicator = "RadlSuppressRATIndicator";
inline constexpr std::string_view KeyDataHideIndicator = "RadlDataHideIndicator";
inline constexpr std::string_view KeyEmergencyCallbackMode = "RadlEmergencyCallbackMode";
inline constexpr std::string_view KeyCauseCode = "RadlCauseCode";
inline constexpr std::string_view KeyAccountURL = "RadlAccountURL";
inline constexpr std::string_view KeyNewAccount = "RadlNewAccount";
inline constexpr std::string_view KeyStatusType = "RadlStatusType";
inline constexpr std::string_view KeyActivationSuccess = "RadlActivationSuccess";
inline constexpr std::string_view KeyUsage = "RadlUsage";
inline constexpr std::string_view KeyBucketPlanSize = "RadlBucketPlanSize";
inline constexpr std::string_view KeyTimedPlanUsageCap = "RadlTimedPlanUsageCap";
inline constexpr std::string_view KeyAutorenew = "RadlAutorenew";
inline constexpr std::string_view KeyPeriodEndDate = "RadlPeriodEndDate";
inline constexpr std::string_view KeyUSSDString = "RadlUSSDString";
inline constexpr std::string_view KeyUSSDResponseRequested = "RadlUSSDResponseRequested";
inline constexpr std::string_view KeyUSSDStringIsOutgoing = "RadlUSSDStringIsOutgoing";
inline constexpr std::string_view KeyUSSDErrorString = "RadlUSSDErrorString";
inline constexpr std::string_view KeyMessageText = "RadlMessageText";
inline constexpr std::string_view KeyMessageAddress = "RadlMessageAddress";

// Data-plan status types.
inline constexpr std::string_view StatusTypeActivation = "Activation";
inline constexpr std::string_view StatusTypeUsage = "Usage";

// --- Registration statuses
inline constexpr std::string_view RegistrationStatusUndetermined = "Undetermined";
inline constexpr std::string_view RegistrationStatusSearching = "Searching";
inline constexpr std::string_view RegistrationStatusDenied = "Denied";
inline constexpr std::string_view RegistrationStatusNotRegistered = "NotRegistered";
inline constexpr std::string_view RegistrationStatusEmergencyOnly = "EmergencyOnly";
inline constexpr std::string_view RegistrationStatusHome = "RegisteredHome";
inline constexpr std::string_view RegistrationStatusRoaming = "RegisteredRoaming";

// --- SIM statuses
inline constexpr std::string_view SIMStatusNotInserted = "NotInserted";
inline constexpr std::string_view SIMStatusPINLocked = "PINLocked";
inline constexpr std::string_view SIMStatusMemoryFailure = "MemoryFailure";
inline constexpr std::string_view SIMStatusPUKLocked = "PUKLocked";
inline constexpr std::string_view SIMStatusPermanentlyLocked = "PermanentlyLocked";
inline constexpr std::string_view SIMStatusCorporateLocked = "CorporateLocked";
inline constexpr std::string_view SIMStatusNetworkLocked = "NetworkLocked";
inline constexpr std::string_view SIMStatusOperatorSubsetLocked = "OperatorSubsetLocked";
inline constexpr std::string_view SIMStatusServiceProviderLocked = "ServiceProviderLocked";
inline constexpr std::string_view SIMStatusReady = "Ready";
inline constexpr std::string_view SIMStatusFixedDialingLocked = "FixedDialingLocked";
inline constexpr std::string_view SIMStatusNotReady = "NotReady";

// --- Data indicators and radio access technologies
inline constexpr std::string_view DataIndicator2G = "2G";
inline constexpr std::string_view DataIndicator25G = "2.5G";
inline constexpr std::string_view DataIndicator3G = "3G";
inline constexpr std::string_view DataIndicator35G = "3.5G";
inline constexpr std::string_view DataIndicator375G = "3.75G";
inline constexpr std::string_view DataIndicator4G = "4G";
inline constexpr std::string_view RATCDMA1x = "CDMA1x";
inline constexpr std::string_view RATCDMAEVDO = "CDMAEVDO";
inline constexpr std::string_view RATCDMAHybrid = "CDMAHybrid";
inline constexpr std::string_view RATeHRPD = "eHRPD";
inline constexpr std::string_view RATGSM = "GSM";
} // namespace Radl

class RadlServerConnection;

// The simulated telephony server and the services beside it (hearing-support
// TTY settings, the network path monitor's VPN state, the cellular-fallback
// watcher, internet sharing, the phone-number library's country codes). Its
// state changes only by simulation: tests (or the control channel) set it and
// post the server's notifications with `post`. The shell reads it through
// RadlServerConnection, also from its background queues: every connection
// call holds the server's lock. A registry singleton; simulation on the main
// thread only.
class RadlTelephonyServer final : public Object {
public:
    static std::shared_ptr<RadlTelephonyServer> sharedInstance();

    // The centre every telephony observer registers with; posts are
    // delivered synchronously on the main thread.
    const std::shared_ptr<NotificationCenter>& center() const { return _center; }
    // Posts `name` with `userInfo` (and `object`) on the centre.
    void post(std::string_view name, Value userInfo = Value(), std::shared_ptr<Object> object = nullptr);

    // --- Simulation: failures
    // No new connection can be made while set.
    bool connectionsFail = false;
    // The next `count` server calls fail with (domain, code).
    void failNextCalls(int count, std::int32_t domain = 1, std::int32_t code = 1);
    int callsMade() const { return _callsMade; }

    // --- Simulation: what the server reports
    Value registrationInfo; // null: the server has none
    std::string simStatus = std::string(Radl::SIMStatusReady);
    bool requiresUIM = true;
    std::int32_t rawSignalStrength = 0;
    std::int32_t signalStrengthBars = 0;
    std::optional<std::string> operatorName;
    Value dataStatus;
    Value carrierSettings; // carrier setting name -> value
    bool hideRATIndicator = false;
    bool hideDataIndicator = false;
    bool emergencyCallbackMode = false;
    bool unconditionalCallForwarding = false;
    std::int32_t registrationCauseCode = 0;
    bool networkReselectionNeeded = false;
    std::string subscriberCountryCode; // mobile country code of the SIM
    std::string networkCountryCode;
    std::string lastKnownNetworkCountryCode;
    std::int32_t pinAttemptsRemaining = 3;
    std::int32_t pukAttemptsRemaining = 10;
    bool traceLoggingEnabled = false; // "CSILog" / "enabled"
    Value mobileEquipmentInfo;
    Value systemCapabilities; // null: not reported as valid

    // The video-call service's availability for the shell's listener.
    bool videoCallServiceAvailable = false;
    // Hearing-support settings.
    bool softwareTTY = false;
    bool hardwareTTY = false;
    // Network path monitor, cellular-fallback watcher.
    bool vpnActive = false;
    bool fallingBackToCellular = false;
    // Internet sharing: the key it publishes under (none: the service is
    // unavailable) and the interfaces and hosts it publishes.
    std::optional<std::string> sharingStoreKey = "State:/Network/Sharing";
    Value sharingState;

    // --- What the shell did (read by tests)
    bool registrationEnabled = true;
    std::optional<bool> transmitPowerLimitPerBand;
    int dormancySuspendAssertions = 0;
    std::vector<std::string> basebandDumpReasons;
    std::vector<std::string> pinUnlockAttempts;
    std::vector<std::pair<std::string, std::string>> pukUnlockAttempts;
    std::vector<std::string> ussdResponses;
    int ussdCancels = 0;
    int provisioningStarts = 0;
    // The phone-number library's country codes (ISO, lower case).
    std::string activeCountryCode;
    std::string homeCountryCode;
    std::string networkCountryCodeISO;

    // --- Calls of the SIM support, USSD and provisioning libraries (recorded above)
    void unlockPIN(std::string pin) { pinUnlockAttempts.push_back(std::move(pin)); }
    void unlockPUK(std::string puk, std::string newPIN) {
        pukUnlockAttempts.emplace_back(std::move(puk), std::move(newPIN));
    }
    void sendUSSDResponse(std::string text) { ussdResponses.push_back(std::move(text)); }
    void cancelUSSDSession() { ++ussdCancels; }
    void startServiceProvisioning() { ++provisioningStarts; }

    // The ISO country code of a mobile country code ("505" -> "au"); empty when unknown.
    static std::string isoCountryCodeForMobileCountryCode(std::string_view mcc);

    // Used by the connections, with `_lock` held: counts the call and answers a pending failure.
    RadlResult _call();
    std::mutex _lock;

private:
    std::shared_ptr<NotificationCenter> _center = std::make_shared<NotificationCenter>();
    int _failuresLeft = 0;
    RadlResult _failure;
    int _callsMade = 0;
};

// A connection to the telephony server. Every call answers a RadlResult and
// fills its out argument only on success.
class RadlServerConnection final : public Object {
public:
    // A new connection named `identifier`, or nullptr when none can be made.
    static std::shared_ptr<RadlServerConnection> create(std::string identifier);

    explicit RadlServerConnection(std::string identifier) : _identifier(std::move(identifier)) {}
    const std::string& identifier() const { return _identifier; }

    RadlResult copyRegistrationInfo(Value& info);
    RadlResult copySIMStatus(std::string& status);
    RadlResult requiresUserIdentityModule(bool& required);
    RadlResult getSignalStrength(std::int32_t& raw, std::int32_t& bars);
    RadlResult copyOperatorName(std::optional<std::string>& name);
    RadlResult copyDataStatus(Value& status);
    RadlResult copyCarrierSetting(std::string_view key, Value& value);
    RadlResult shouldHideRATIndicator(bool& hide);
    RadlResult shouldHideDataIndicator(bool& hide);
    RadlResult getEmergencyCallbackMode(bool& enabled);
    RadlResult isUnconditionalCallForwardingEnabled(bool& enabled);
    RadlResult copyRegistrationCauseCode(std::int32_t& code);
    RadlResult copyMobileSubscriberCountryCode(std::string& mcc);
    RadlResult copyNetworkCountryCode(std::string& mcc);
    RadlResult copyLastKnownNetworkCountryCode(std::string& mcc);
    RadlResult setRegistrationEnabled(bool enabled);
    RadlResult setTransmitPowerLimitPerBandEnabled(bool enabled);
    RadlResult acquireDormancySuspendAssertion(std::string name, std::shared_ptr<Object>& assertion);
    RadlResult dumpBasebandState(std::string reason);
    RadlResult getTraceProperty(std::string_view trace, std::string_view property, Value& value);
    RadlResult copyMobileEquipmentInfo(Value& info);
    RadlResult copySystemCapabilities(Value& capabilities, bool& valid);

private:
    std::string _identifier;
};
