#pragma once

#include "base/KSShellServices.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "telephony/KSTelephonyNetworkLinks.h"
#include "telephony/RadlCallCenter.h"
#include "telephony/RadlRadioPreferences.h"
#include "update/KSCallsAndRadio.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DispatchQueue;
class KSAlertItem;
class KSApplication;
class RadlServerConnection;
class RunLoopTimer;
class UserDefaultsObservation;
struct RadlResult;

// Posted (object: a KSActiveCallState) when the answer to whether a call or a
// video call is in progress was evaluated again.
inline constexpr std::string_view KSActiveCallStateChangedNotification =
    "KSActiveCallStateChangedNotification";
// Posted (no object) whenever the number of telephone calls changes.
inline constexpr std::string_view KSCallCountChangedNotification = "KSCallCountChangedNotification";
// Posted (no object) when the emergency call-back mode starts or ends.
inline constexpr std::string_view KSEmergencyCallbackModeChangedNotification =
    "KSEmergencyCallbackModeChangedNotification";
// Posted (object: the ringing call) when a new incoming call rings.
inline constexpr std::string_view KSIncomingCallPendingNotification = "KSIncomingCallPendingNotification";
// Posted (no object) at the end of every restart of the telephony connection.
inline constexpr std::string_view KSTelephonyDaemonRestartNotification =
    "KSTelephonyDaemonRestartNotification";
// Posted (no object) around an airplane-mode change.
inline constexpr std::string_view KSTelephonyManagerWillProcessAirplaneModeChangeNotification =
    "KSTelephonyManagerWillProcessAirplaneModeChangeNotification";
inline constexpr std::string_view KSTelephonyManagerAirplaneModeDidChangeNotification =
    "KSTelephonyManagerAirplaneModeDidChangeNotification";
inline constexpr std::string_view KSTelephonyManagerDidProcessAirplaneModeChangeNotification =
    "KSTelephonyManagerDidProcessAirplaneModeChangeNotification";
// Posted (no object) when the personal-hotspot state or its device count changed.
inline constexpr std::string_view KSNetworkTetheringStateChangedNotification =
    "KSNetworkTetheringStateChangedNotification";

// System-wide: the telephony daemon's international data-roaming setting changed.
inline constexpr std::string_view kKSDataRoamingChangedNotification = "com.orvane.radl.dataRoamingChanged";
// System-wide: the call-audio logging tool changed its settings.
inline constexpr std::string_view kKSCallAudioLoggingChangedNotification =
    "com.orvane.callaudiologging.changed";

// The object of KSActiveCallStateChangedNotification: whether a call or video call is in progress.
class KSActiveCallState final : public Object {
public:
    explicit KSActiveCallState(bool active) : _active(active) {}
    bool boolValue() const { return _active; }

private:
    bool _active;
};

// Registration statuses of the service and the cell.
enum : std::int32_t {
    KSRegistrationStatusUnknown = 0,
    KSRegistrationStatusRegistering = 1,
    KSRegistrationStatusRegistered = 2,
    KSRegistrationStatusNotRegistered = 3,
    KSRegistrationStatusEmergencyOnly = 4,
};

// Data connection types shown by the status bar.
enum : std::int32_t {
    KSDataConnectionTypeNone = 0,
    KSDataConnectionType1x = 1,
    KSDataConnectionTypeGPRS = 2,
    KSDataConnectionTypeEDGE = 3,
    KSDataConnectionTypeUMTS = 4,
    KSDataConnectionTypeHSDPA = 5,
    KSDataConnectionType4GOverride = 6,
    KSDataConnectionTypeLTE = 7,
    KSDataConnectionTypeBluetooth = 8,
    KSDataConnectionTypeWiFi = 9,
    KSDataConnectionTypeOther = 10,
};

// Answers cached from the telephony server: -1 not asked yet, 0 no, 1 yes,
// -2 the last query failed (reads as no, asked again at the next read).
using KSTriState = std::int32_t;
inline constexpr KSTriState KSTriStateNotSet = -1;
inline constexpr KSTriState KSTriStateError = -2;
std::string KSStringFromTriState(KSTriState state);
std::string KSStringFromRegistrationStatus(std::int32_t status);
std::string KSStringFromDataConnectionType(std::int32_t type);
// The registration status of a status string of the telephony server (none: not registered).
std::int32_t KSRegistrationStatusFromRadlStatus(const std::optional<std::string>& status);

// The shell's single view of the cellular modem and of telephone calls. It
// mirrors what the telephony server, the call centre, the radio preferences
// and the network services report, caches it, answers the rest of the shell
// from the cache and posts an in-process notification whenever a mirrored
// value changes. Every telephony notification arrives on the main thread. A
// registry singleton, never destroyed while the program runs; main thread only.
class KSTelephonyManager final : public Object, public RadlRadioPreferencesDelegate, public KSCallsAndRadio {
public:
    // The telephony server's notification centre, delivering on the main thread.
    static std::shared_ptr<NotificationCenter> defaultTelephonyCenter();
    // false: only an existing manager, else nullptr (so every question answers false).

    // Made and set up in one call. `place` is handed the manager before its
    // set-up, so that the handlers and routines the set-up reaches find it
    // where they ask for it.
    static std::shared_ptr<KSTelephonyManager>
    create(const std::function<void(const std::shared_ptr<KSTelephonyManager>&)>& place);
    // Use create().
    KSTelephonyManager();
    ~KSTelephonyManager() override;

    // --- Capabilities (fixed at construction)
    bool containsCellularRadio() const { return _containsCellularRadio; }
    bool hasCellularTelephony() const { return _hasCellularTelephony; }
    bool hasCellularData() const { return _hasCellularData; }

    // --- Registration, service and airplane mode
    std::int32_t registrationStatus() const { return _registrationStatus; }
    std::int32_t cellRegistrationStatus() const { return _cellRegistrationStatus; }
    bool registeredWithoutCellular();
    // 0 unknown, 1 active, 2 inactive.
    int callForwardingIndicator() const { return _callForwardingIndicator; }
    bool isInAirplaneMode() override;
    void setIsInAirplaneMode(bool enabled) override;
    void setCallForwardingIndicator(int indicator);
    void updateCallForwardingIndicator();
    void updateAirplaneMode();
    void airplaneModeChanged() override;
    bool _pretendingToSearch() const { return _pretendingToSearchFlag; }

    // --- Calls
    const std::shared_ptr<RadlCall>& incomingCall() const { return _incomingCall; }
    const std::shared_ptr<RadlCall>& activeCall() const { return _activeCall; }
    const std::shared_ptr<RadlCall>& heldCall() const { return _heldCall; }
    const std::shared_ptr<RadlCall>& outgoingCall() const { return _outgoingCall; }
    std::uint32_t callCount() const override;
    std::shared_ptr<RadlCall> displayedCall() const;
    bool activeCallExists() const { return _activeCall != nullptr; }
    bool heldCallExists() const { return _heldCall != nullptr; }
    bool incomingCallExists() const { return _incomingCall != nullptr; }
    bool multipleCallsExist() const;
    // false with no call, true with two or more; with one, true unless it is the ringing one.
    bool inCall() const;
    std::uint32_t telephonyCallCount() const { return _callCountForService(1); }
    std::uint32_t vidlinkAudioCallCount() const { return _callCountForService(2); }
    bool isEmergencyCallActive() const;
    bool emergencyCallSupported() const;
    bool inCallUsingSpeakerOrReceiver() const;
    void disconnectIncomingCall();
    void swapCalls();
    void disconnectAllCalls() override;
    void disconnectCallAndActivateHeld();
    void callEventHandler(const std::shared_ptr<RadlCall>& call);
    void handleCallControlFailure();
    void updateKestrine();
    void telephonyAudioChangeHandler();
    void updateCalls();
    // Posts KSActiveCallStateChangedNotification: a video call or
    // `callState`, the last call state announced (the manager's own, false
    // without one). The conference manager announces the same way.
    static void announceActiveCallState(bool callState);
    bool lastAnnouncedCallState() const { return _activeCallState; }

    // --- Data connection type and network indicators
    std::int32_t dataConnectionType();
    bool isUsingSlowDataConnection();
    // Wi-Fi, VPN, the cellular fallback and the personal hotspot.
    const KSTelephonyNetworkLinks& networkLinks() const { return *_networkLinks; }

    void setFastDormancySuspended(bool suspended);
    void
    queue_setFastDormancySuspendedWithConnection(bool suspended,
                                                 const std::shared_ptr<RadlServerConnection>& connection);
    void setLimitTransmitPowerPerBandEnabled(bool enabled);
    bool isNetworkRegistrationEnabled() const;
    void setNetworkRegistrationEnabled(bool enabled) override;
    void dumpBasebandState(const std::string& reason);
    bool MALoggingEnabled();
    Value copyMobileEquipmentInfo();
    bool isLoggingCallAudio() const { return _loggingCallAudio; }
    void _setIsLoggingCallAudio(bool logging) { _loggingCallAudio = logging; }
    // The file whose presence means that the shell disabled network registration.
    static std::string networkRegistrationCookiePath();
    // The call-audio logging tool's settings file.
    static std::string callAudioLoggingSettingsPath();

    // --- Operator name, SIM, signal and country codes
    bool cellularRadioCapabilityIsActive();
    std::optional<std::string> operatorName();
    std::optional<std::string> SIMStatus();
    bool needsUserIdentificationModule();
    std::int32_t signalStrength();
    std::int32_t signalStrengthBars();
    std::optional<std::string> lastKnownNetworkCountryCode();
    bool isInEmergencyCallbackMode();
    // The dialer's name for isInEmergencyCallbackMode.
    bool isEmergencyCallbackModeEnabled() { return isInEmergencyCallbackMode(); }
    bool isTTYEnabled() const;
    std::int32_t registrationCauseCode();
    void setOperatorName(const std::optional<std::string>& name);
    // Hands the country codes to the phone-number library; always false.
    bool updateLocale();
    void postponementStatusChanged();

    // --- Connection
    // The main connection, made on first use; nullptr when it can't be made.
    std::shared_ptr<RadlServerConnection> serverConnection();
    void serverConnectionDidError(const RadlResult& error);
    void KSTelephonyDaemonRestartHandler();

    // --- Simulation: whoever simulates calls drives the call centre through these.
    // true places a call and connects it; false ends every call.
    void setInCall(bool inCall);
    // true rings a new incoming call; false ends the ringing one.
    void setIncomingCallExists(bool exists);
    // true places an emergency call and connects it; false ends the emergency calls.
    void setEmergencyCallActive(bool active);
    // The server reports the emergency call-back mode.
    void setEmergencyCallbackModeEnabled(bool enabled);

private:
    void _init();
    void _observeServer(std::string_view name, void (KSTelephonyManager::*handler)(const Notification&),
                        bool assertsMainThread = true);
    void _observeShell(std::string_view name, std::function<void(const Notification&)> handler);
    void _observeSystemWide(std::string_view name, std::function<void()> handler);
    std::uint32_t _callCountForService(std::int32_t service) const;
    void _callStatusChanged(const Notification& notification);

    // Registration (handlers of the server's notifications).
    void _updateState();
    void _RegistrationStatusChangedHandler(const Notification& notification);
    void _registrationReport(const Value* userInfo);
    void _setCachedRadlRegistrationCellStatusDisplayStatusForcedHome(
        const std::optional<std::string>& cell, const std::optional<std::string>& display, bool forcedHome);
    void _setCellRegistrationStatus(std::int32_t status);
    void _setRegistrationStatus(std::int32_t status);
    void _updateRegistrationNow();
    void _startFakeServiceIfNecessary();
    void _stopFakeService();
    void _cancelFakeServiceTimer();
    void _stopFakeCellService();
    void _cancelFakeCellServiceTimer();
    void _CallForwardingSettingChanged(const Notification& notification);

    // Data connection.
    void _DataStatusChanged(const Notification& notification);
    void _DataRoamingChanged();
    void _HideDataIndicatorChanged(const Notification& notification);

    // Modem alerts.
    void _CallForwardedHandler(const Notification& notification);
    void _CallForwardingActiveHandler(const Notification& notification);
    void _RadioModuleDead(const Notification& notification);
    void _DataPlanActivateFailed(const Notification& notification);
    void _DataPlanStatusHandler(const Notification& notification);
    void _BasebandReset(const Notification& notification);
    void _proximityChanged(const Notification& notification);
    void _readCallAudioLoggingState();
    void _activateDismissOnlyAlert(const std::string& title, const std::optional<std::string>& body);

    // Operator, SIM and signal.
    void _SIMChangedHandler(const Notification& notification);
    void _simChanged(const Value* userInfo);
    void _CellChangedHandler(const Notification& notification);
    void _SignalStrengthChanged(const Notification& notification);
    void _signalStrengthChanged(const Value* userInfo);
    void _OperatorNameChanged(const Notification& notification);
    void _ProviderNameChanged(const Notification& notification);
    void _OperatorBundleChanged(const Notification& notification);
    void _CarrierBundleChanged(const Notification& notification);
    void _PostponementStatusChanged(const Notification& notification);
    void _emergencyCallbackModeChanged(const Notification& notification);
    using CountryCodeCopy = RadlResult (RadlServerConnection::*)(std::string&);
    void _queryCountryCode(CountryCodeCopy copy, const char* routine,
                           std::function<void(const std::optional<std::string>&)> handler,
                           std::function<void()> completion);
    bool _simIsNotInsertedAndRequired();

    std::shared_ptr<RadlServerConnection> _connection;
    bool _containsCellularRadio = false;
    bool _hasCellularTelephony = false;
    bool _hasCellularData = false;
    std::optional<std::string> _cachedCellStatus;
    std::optional<std::string> _cachedDisplayStatus;
    KSTriState _cachedRadlRegistrationIsForcedHome = KSTriStateNotSet;
    std::int32_t _cellRegistrationStatus = KSRegistrationStatusUnknown;
    std::int32_t _registrationStatus = KSRegistrationStatusUnknown;
    std::shared_ptr<RunLoopTimer> _fakeServiceTimer;
    std::shared_ptr<RunLoopTimer> _fakeCellServiceTimer;
    bool _signalStrengthHasBeenSet = false;
    std::int32_t _signalStrength = 0;
    std::int32_t _signalStrengthBars = 0;
    std::optional<std::string> _operatorName;
    std::optional<std::string> _lastKnownNetworkCountryCode;
    bool _pretendingToSearchFlag = false;
    int _callForwardingIndicator = 0;
    std::shared_ptr<KSTelephonyNetworkLinks> _networkLinks = std::make_shared<KSTelephonyNetworkLinks>();
    bool _hasShownWaitingAlert = false;
    std::shared_ptr<KSAlertItem> _activationAlertItem;
    std::int32_t _numActivationFailures = 0;
    KSTriState _inEmergencyCallbackMode = KSTriStateNotSet;
    bool _loggingCallAudio = false;
    std::shared_ptr<RadlRadioPreferences> _radioPrefs;
    KSTriState _needsUserIdentificationModule = KSTriStateNotSet;
    std::optional<std::string> _simStatus;
    KSTriState _suppressesCellDataIndicatorState = KSTriStateNotSet;
    KSTriState _suppressesCellIndicators = KSTriStateNotSet;
    KSTriState _lteConnectionShows4GState = KSTriStateNotSet;
    std::int32_t _modemDataConnectionType = KSDataConnectionTypeNone;
    bool _modemDataConnectionTypeIsKnown = false;
    std::shared_ptr<Object> _queue_fastDormancySuspendAssertion;
    std::shared_ptr<RadlCall> _incomingCall;
    std::shared_ptr<RadlCall> _activeCall;
    std::shared_ptr<RadlCall> _heldCall;
    std::shared_ptr<RadlCall> _outgoingCall;
    // The active-call state last announced (without the video-call term) and
    // the call count seen at the end of the last event.
    bool _activeCallState = false;
    std::uint32_t _lastCallCount = 0;
    std::optional<std::string> _lastOperatorDefaults;
    bool _playSoundOnBasebandReset = false;
    std::optional<std::uint32_t> _basebandResetSound;
    std::shared_ptr<UserDefaultsObservation> _basebandSoundPreferenceObservation;
    std::vector<std::shared_ptr<Object>> _observations;
    // The telephony server's centre the observations above were added to.
    std::weak_ptr<NotificationCenter> _telephonyCenter;
    std::vector<int> _systemWideTokens;
    // Made on the first background query; the connection is the queries' own.
    std::shared_ptr<DispatchQueue> _backgroundQueryQueue;
    std::shared_ptr<RadlServerConnection> _backgroundQueryConnection;

    friend class KSTelephonyManagerTestApi;

    std::optional<std::string> _cachedRadlRegistrationCellStatus();
    std::optional<std::string> _cachedRadlRegistrationDisplayStatus();
    std::optional<RadlAudioRoute> _fastPickedRouteForCall() const;
    std::shared_ptr<KSApplication> _phoneApp() const;
    std::int32_t _updateModemDataConnectionTypeWithRadlInfo(const Value& dataStatus);
    void _resetModemConnectionType();
    void _postDataConnectionTypeChanged();
    bool _lteConnectionShows4G();
    bool _suppressesCellDataIndicator();
    void _setSuppressesCellDataIndicator(KSTriState state);
    // --- Modem alerts and radio controls
    // 0 started, 1 successful, 2 failed.
    void _provisioningUpdateWithStatus(std::int32_t status);
    void _setCurrentActivationAlertItem(std::shared_ptr<KSAlertItem> item);
    void _setSuppressesCellIndicators(KSTriState state);
    void _fetchOperatorNameWithCompletion(std::function<void(const std::optional<std::string>&)> completion);
    void _reallySetOperatorName(const std::optional<std::string>& name);
    void _operatorBundleChanged();
    void _carrierBundleChanged();
    void _setSIMStatus(const std::string& status);
    void _setSignalStrengthAndBars(std::int32_t raw, std::int32_t bars);
    void _setIsInEmergencyCallbackMode(bool enabled);
    void _updateNetworkLocale();
    void _updateLastKnownNetworkCountryCode();
    // The operator defaults file, symbolic links resolved.
    static std::string _operatorDefaultsPath();
    // Runs `query` with the background connection on the background query
    // queue, then `result` on the main queue; both optional, one at a time, in order.
    void _performQueryInBackgroundWithMainQueueResultHandler(
        std::function<void(const std::shared_ptr<RadlServerConnection>&)> query,
        std::function<void()> result);
    void _postStartupNotification();
};
