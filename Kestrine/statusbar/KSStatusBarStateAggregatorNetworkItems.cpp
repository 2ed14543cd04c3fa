// The cellular and network items of the status bar, from the telephony
// manager and the Wi-Fi link.
#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "statusbar/KSStatusBarDataFields.h"
#include "statusbar/KSWiFiManager.h"

#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalOperatorDefaults.h"
#include "base/KSLog.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSTelephonyManager.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/NumberFormatter.h"
#include "telephony/RadlTelephonyServer.h"
#include "toolkit/TKStatusBar.h"
#include "welkin/WKProcessManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The record's data network types.
enum DataNetworkType : std::uint32_t { GPRS = 0, Edge = 1, UMTS = 2, FourG = 3, LTE = 4, WiFi = 5, Hotspot = 6, OneX = 7 };

// The record's service content types.
enum ServiceContentType : std::uint32_t { CarrierName = 0, StatusText = 1, RadioInactive = 2 };

// The record's type for each data connection type of the telephony manager;
// -1 for none. A
// Bluetooth link is a phone's hotspot; Wi-Fi depends on the network joined.
constexpr std::array<std::int64_t, 11> kRecordTypeForConnection = {-1, OneX, GPRS, Edge, UMTS, UMTS,
                                                                   FourG, LTE, Hotspot, WiFi, -1};

constexpr std::int32_t kRegistered = 2;
// This value and the two below are data connection types and so positions in the table above: 0
// and 10 give -1, and 9 gives WiFi. Moving a table entry means changing them as well.
constexpr std::int32_t kNoDataConnection = 0;
constexpr std::int32_t kDataConnectionWiFi = 9;
constexpr std::int32_t kDataConnectionUnavailable = 10;
constexpr std::int32_t kEmergencyCallsOnly = 4;
// While recording overrides are on, these two fixed bar counts replace whatever the radio and the
// Wi-Fi link report.
constexpr std::int32_t kRecordingSignalBars = 5;
constexpr std::int32_t kRecordingWiFiBars = 3;

// The record's connection flags written here.
constexpr std::uint8_t kDisplayRawGSMSignal = 1 << 1;
// Both raw-signal bits share _data.connectionFlags with the Bluetooth, location and quiet-mode
// bits, which take 0, 3 and 4.
constexpr std::uint8_t kDisplayRawWifiSignal = 1 << 2;

// The text is taken by value, so the caller's string is untouched. Only the space character goes;
// tabs and other white space stay.
std::string withoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts matter because std::tolower is undefined for negative values, which a
               // plain char can hold for bytes above 127.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The name the log gives a data network type of the record.
std::string dataNetworkTypeLogName(std::uint32_t type) {
    // The order must follow DataNetworkType: type 3 logs as 4G. A number past the end, such as 9,
    // logs as (9) instead of reading outside the array.
    constexpr std::array<std::string_view, 8> kNames = {"GPRS", "Edge", "UMTS", "4G", "LTE", "WiFi", "Hotspot", "1x"};
    return type < kNames.size() ? std::string(kNames[type]) : "(" + std::to_string(type) + ")";
}

// The result may be null, and the item updates in that case turn their items off.
std::shared_ptr<KSTelephonyManager> existingTelephonyManager() {
    return KSShellServices::current().telephony().telephonyManagerIfExists();
}

} // namespace

// Each call adds a full set of observers, so this is to be called once per aggregator. The tokens
// go into _notificationTokens, and the blocks run on the main queue.
void KSStatusBarStateAggregator::_registerForTelephonyNotifications() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSStatusBarStateAggregator> weakSelf = sharedFromThis<KSStatusBarStateAggregator>();
    const auto observe = [&](std::string_view name, std::function<void(const Notification&)> block) {
        _notificationTokens.push_back(
            center->addObserverForName(std::string(name), nullptr, DispatchQueue::main(), std::move(block)));
    };
    // This turns a list of item numbers into one observer block that updates them in the order
    // given. The captured this is used only while registering; the returned block works on the
    // aggregator passed to it as self.
    const auto items = [this](std::vector<int> numbers) {
        return _coalesced([numbers = std::move(numbers)](KSStatusBarStateAggregator& self) {
            for (const int item : numbers) {
                self.updateStatusBarItem(item);
            }
        });
    };
    // An airplane-mode switch changes many items: they are posted together.
    observe(KSTelephonyManagerWillProcessAirplaneModeChangeNotification, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->beginCoalescentBlock();
        }
    });
    observe(KSTelephonyManagerAirplaneModeDidChangeNotification, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->_noteAirplaneModeChanged();
        }
    });
    observe(KSTelephonyManagerDidProcessAirplaneModeChangeNotification, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            self->endCoalescentBlock();
        }
    });
    observe("KSLastKnownNetworkCountryCodeDidChangeNotification", items({4}));
    observe("KSSignalStrengthChangedNotification", items({3}));
    observe("KSTTYChangedNotification", items({13}));
    observe("KSVPNConnectionChangedNotification", items({24}));
    observe("KSCallForwardingChangedNotification", items({25}));
    // The VPN, data network and activity items all depend on the data connection type, so one
    // change must refresh the three.
    observe("KSDataConnectionTypeChangedNotification", items({24, 6, 26}));
    for (const std::string_view name : {"KSOperatorNameChangedNotification", "KSOperatorBundleChangedNotification"}) {
        observe(name, items({4, 3}));
    }
    for (const std::string_view name :
         {std::string_view("KSTelephonyManagerDidStartNotification"), KSTelephonyDaemonRestartNotification,
          std::string_view("KSServiceAvailabilityChangedNotification"),
          std::string_view("KSPostponementStatusChangedNotification"),
          std::string_view("KSSIMStatusChangedNotification")}) {
        observe(name, items({2, 25, 6, 4, 3}));
    }
    // Tethering has no item number of its own here: it drives a style override and a device count,
    // so the block calls its update directly.
    observe(KSNetworkTetheringStateChangedNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self._updateTetheringState(); }));
}

// A true result also guarantees that the telephony manager exists, and _updateVPNItem relies on
// that. Wi-Fi, type 9, counts as a data connection just as the cellular types do.
bool KSStatusBarStateAggregator::_telephonyHasDataConnection() {
    const auto telephony = existingTelephonyManager();
    if (!telephony) {
        return false;
    }
    const std::int32_t type = telephony->dataConnectionType();
    return type != kNoDataConnection && type != kDataConnectionUnavailable;
}

void KSStatusBarStateAggregator::_updateAirplaneMode() {
    const auto telephony = existingTelephonyManager();
    _setItemEnabled(2, telephony && telephony->isInAirplaneMode());
}

void KSStatusBarStateAggregator::_noteAirplaneModeChanged() {
    const auto telephony = existingTelephonyManager();
    // This return comes before the block is opened, so the begin and end calls below stay
    // balanced.
    if (!telephony) {
        return;
    }
    beginCoalescentBlock();
    const bool airplaneMode = telephony->isInAirplaneMode();
    _setItemEnabled(2, airplaneMode);
    _requestActions(kTKStatusBarActionAirplaneModeChanged);
    // The token goes up on every switch, on or off, so that a delayed block can tell whether it is
    // still the latest. Switching on, off and on again gives, say, 1, 2 and 3: the first timer
    // finds 3 where it kept 1 and does nothing, and only the third ends the suppression.
    ++_airplaneTransitionToken;
    if (airplaneMode) {
        // These items are turned off at once instead of each being worked out again while the
        // radio is still going down.
        for (const int item : {4, 3, 6, 25, 24, 26}) {
            _setItemEnabled(item, false);
        }
        // The service text stays off while the radio goes down; only the
        // latest switch may bring it back.
        _suppressCellServiceForAirplaneModeTransition = true;
        std::weak_ptr<KSStatusBarStateAggregator> weakSelf =
            std::static_pointer_cast<KSStatusBarStateAggregator>(weak_from_this().lock());
        DispatchQueue::main()->after(kAirplaneModeServiceSuppressionDelay,
                                     [weakSelf, token = _airplaneTransitionToken] {
                                         const auto self = weakSelf.lock();
                                         if (self && self->_airplaneTransitionToken == token) {
                                             self->_suppressCellServiceForAirplaneModeTransition = false;
                                             // The flag is cleared first, because
                                             // _updateServiceItem turns item 4 off while it is
                                             // set. Even then the text returns in airplane mode
                                             // only if the phone is registered without cellular.
                                             self->updateStatusBarItem(4);
                                         }
                                     });
    } else {
        // The suppression must end before the update below, which would otherwise turn item 4 off.
        // Leaving airplane mode does not wait for the timer.
        _suppressCellServiceForAirplaneModeTransition = false;
        _updateServiceItem();
    }
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_updateSignalStrengthItem() {
    // While recording, the bar shows five bars and no raw figure, whatever the telephony state.
    // The raw strength in the record is left alone.
    if (_showsRecordingOverrides > 0) {
        _setItemEnabled(3, true);
        if (_data.gsmSignalStrengthBars != kRecordingSignalBars) {
            _data.gsmSignalStrengthBars = kRecordingSignalBars;
            _notifyItemChanged(3);
        }
        if (KSSetStatusBarDataFlag(_data.connectionFlags, kDisplayRawGSMSignal, false)) {
            _notifyItemChanged(3);
        }
        return;
    }
    const auto telephony = existingTelephonyManager();
    bool enabled = false;
    if (telephony) {
        enabled = telephony->cellularRadioCapabilityIsActive() && telephony->cellRegistrationStatus() == kRegistered &&
                  !telephony->isInAirplaneMode();
        if (telephony->needsUserIdentificationModule()) {
            // A SIM status that has a text of its own, such as a missing or locked SIM, hides the
            // bars. This applies only where the phone needs an identification module.
            enabled = enabled && !_displayStringForSIMStatus(telephony->SIMStatus());
        }
    }
    _setItemEnabled(3, enabled);
    // Leaving here keeps the last strengths in the record. It also covers a missing manager, so
    // telephony can be dereferenced below.
    if (!enabled) {
        return;
    }
    const std::int32_t raw = telephony->signalStrength();
    const std::int32_t bars = telephony->signalStrengthBars();
    if (bars == 0) {
        KSLogCommon().log(
            "Status bar data manager: telephony manager reports 0 signal strength bars and raw signal strength of %d.",
            raw);
    }
    if (raw != _data.gsmSignalStrengthRaw) {
        _data.gsmSignalStrengthRaw = raw;
        // The raw figure is stored on every change, but it is worth a notification only while it
        // is the figure on show. With bars showing, a move within the same bar count stays quiet.
        if (_cachedShowGSMRSSI) {
            _notifyItemChanged(3);
        }
    }
    if (bars != _data.gsmSignalStrengthBars) {
        _data.gsmSignalStrengthBars = bars;
        _notifyItemChanged(3);
    }
    if (KSSetStatusBarDataFlag(_data.connectionFlags, kDisplayRawGSMSignal, _cachedShowGSMRSSI)) {
        _notifyItemChanged(3);
    }
}

// Three parts are worked out first, the main text, a second text to crossfade with and the content
// type, and then each is compared with what was last written. On the paths that turn item 4 off
// the old texts stay in place, so coming back with the same text causes no service action.
void KSStatusBarStateAggregator::_updateServiceItem() {
    const auto telephony = existingTelephonyManager();
    if (_showsRecordingOverrides > 0 || !telephony || _shouldShowPersonName() ||
        _suppressCellServiceForAirplaneModeTransition) {
        _setItemEnabled(4, false);
        return;
    }
    if (telephony->isInAirplaneMode()) {
        // In airplane mode the service text can still show, but only when the phone is registered
        // without cellular.
        const bool registeredWithoutCellular = telephony->registeredWithoutCellular();
        _setItemEnabled(4, registeredWithoutCellular);
        if (!registeredWithoutCellular) {
            return;
        }
    } else {
        _setItemEnabled(4, true);
    }

    std::optional<std::string> text;
    std::optional<std::string> crossfade;
    std::uint32_t contentType = StatusText;
    const std::optional<std::string> operatorName = telephony->operatorName();
    // With the cellular radio inactive the operator name is used as it is; neither the carrier
    // name table nor the SIM status is consulted.
    if (!telephony->cellularRadioCapabilityIsActive()) {
        text = operatorName;
        contentType = RadioInactive;
    } else if (telephony->registrationStatus() == kRegistered) {
        const auto carrierName = operatorName ? _ksCarrierNameForOperator(*operatorName) : std::nullopt;
        // A configured carrier name replaces the operator's own; with no match the operator name
        // is shown.
        text = carrierName ? carrierName : operatorName;
        contentType = CarrierName;
    } else {
        const std::optional<std::string> simStatus = telephony->SIMStatus();
        const auto simText = _displayStringForSIMStatus(simStatus);
        const bool needsIdentificationModule = telephony->needsUserIdentificationModule();
        // Emergency-only status outranks the SIM texts. A SIM text is not lost then: on a phone
        // that needs an identification module it becomes the crossfade text.
        if (_shouldShowEmergencyOnlyStatus()) {
            text = KSIconLocalizedString("SOS_ONLY");
            if (simText && needsIdentificationModule) {
                crossfade = simText;
            }
        } else if (simText && (_simStatusMeansLocked(simStatus) || needsIdentificationModule)) {
            text = simText;
        } else {
            text = _displayStringForRegistrationStatus(telephony->registrationStatus());
        }
    }

    if (contentType != _data.serviceContentType) {
        KSLogCommon().log("serviceContent changing from %i to %i", _data.serviceContentType, contentType);
        _data.serviceContentType = contentType;
        _notifyItemChanged(4);
    }
    // No text becomes an empty string, so a status without a text clears what was shown before.
    const std::string serviceText = text.value_or("");
    if (serviceText != _serviceString) {
        // The log needs the old text, so it comes before the assignment. The crossfade text below
        // follows the same order.
        KSLogCommon().log("service changing from '%{public}@' to '%{public}@'", _serviceString, serviceText);
        _serviceString = serviceText;
        KSCopyIntoStatusBarDataField(_serviceString, _data.serviceString);
        _notifyItemChanged(4);
        _requestActions(kTKStatusBarActionServiceChanged);
    }
    const std::string crossfadeText = crossfade.value_or("");
    if (crossfadeText != _serviceCrossfadeString) {
        KSLogCommon().log("serviceCrossfade changing from '%{public}@' to '%{public}@'", _serviceCrossfadeString,
                          crossfadeText);
        _serviceCrossfadeString = crossfadeText;
        KSCopyIntoStatusBarDataField(_serviceCrossfadeString, _data.serviceCrossfadeString);
        _notifyItemChanged(4);
        _requestActions(kTKStatusBarActionServiceCrossfadeChanged);
    }
}

// No value means the status has nothing to tell the user. The signal strength item uses that as
// its test, so giving another status a text here would also hide the bars for it.
std::optional<std::string>
KSStatusBarStateAggregator::_displayStringForSIMStatus(const std::optional<std::string>& status) {
    if (!status) {
        return std::nullopt;
    }
    if (*status == Radl::SIMStatusNotInserted) {
        return KSIconLocalizedString("NO_SIM");
    }
    if (*status == Radl::SIMStatusMemoryFailure || *status == Radl::SIMStatusPermanentlyLocked) {
        return KSIconLocalizedString("BAD_SIM");
    }
    if (_simStatusMeansLocked(status)) {
        return KSIconLocalizedString("LOCKED_SIM");
    }
    return std::nullopt;
}

// These are the locks shown as LOCKED_SIM. A permanently locked SIM is not among them: it is
// reported as BAD_SIM.
bool KSStatusBarStateAggregator::_simStatusMeansLocked(const std::optional<std::string>& status) {
    return status && (*status == Radl::SIMStatusPINLocked || *status == Radl::SIMStatusPUKLocked);
}

// Status 2, registered, does not reach this from _updateServiceItem, which handles it earlier.
// Status 4 arrives when the emergency-only text does not apply, for instance in a country not on
// the list, and then reads as no service.
std::optional<std::string> KSStatusBarStateAggregator::_displayStringForRegistrationStatus(std::int32_t status) {
    switch (status) {
    case 0:
    case 1:
        return KSIconLocalizedString("SEARCHING");
    case 3:
    case 4:
        return KSIconLocalizedString("NO_SERVICE");
    default:
        return std::nullopt;
    }
}

// The names are compared without spaces and without regard to case. No value means that the caller
// should keep the operator name.
std::optional<std::string> KSStatusBarStateAggregator::_ksCarrierNameForOperator(const std::string& operatorName) {
    const Value entries =
        KSShellServices::current().base().externalDefaults()->operatorDefaults()->statusBarImageDictionaries();
    if (!entries.isArray()) {
        return std::nullopt;
    }
    // Every entry is looked at: the last one that matches wins.
    std::optional<std::string> name;
    const std::string wanted = withoutSpaces(operatorName);
    for (const Value& entry : entries.arrayValue()) {
        const Value carrierName = entry["CarrierName"];
        if (!carrierName.isString()) {
            continue;
        }
        const std::string candidate = withoutSpaces(carrierName.stringValue());
        // With prefix matching, an entry "Abc" fits the operator "ABC 5G": the spaces go, and the
        // first three characters of "ABC5G" are equal but for case. Without it the lengths, 5 and
        // 3, already rule the pair out. The size test keeps a longer entry from matching a shorter
        // operator name.
        const bool matches = entry["AllowPrefixMatching"].boolValue()
                                 ? candidate.size() <= wanted.size() &&
                                       equalIgnoringCase(std::string_view(wanted).substr(0, candidate.size()), candidate)
                                 : equalIgnoringCase(wanted, candidate);
        if (matches) {
            const Value shown = entry["StatusBarCarrierName"];
            // A matching entry with no string to show resets the result, so it also cancels a name
            // found by an earlier entry.
            name = shown.isString() ? std::optional<std::string>(shown.stringValue()) : std::nullopt;
        }
    }
    return name;
}

bool KSStatusBarStateAggregator::_shouldShowEmergencyOnlyStatus() const {
    const auto telephony = existingTelephonyManager();
    // The phone must have cellular telephony and be limited to emergency calls. The last known
    // country must then be on the list; an unknown country counts as not listed.
    if (!telephony || !telephony->hasCellularTelephony() || telephony->registrationStatus() != kEmergencyCallsOnly) {
        return false;
    }
    const auto code = telephony->lastKnownNetworkCountryCode();
    return code && std::find(_countryCodesShowingEmergencyOnlyStatus.begin(),
                             _countryCodesShowingEmergencyOnlyStatus.end(),
                             *code) != _countryCodesShowingEmergencyOnlyStatus.end();
}

void KSStatusBarStateAggregator::_updateDataNetworkItem() {
    bool enabled = false;
    // The type starts from the one in the record, so losing the connection turns the item off
    // without counting as a type change. Bars and raw strength start at 0 and keep that value on
    // cellular links.
    std::uint32_t type = _data.dataNetworkType;
    std::int32_t bars = 0;
    std::int32_t raw = 0;
    bool showsRaw = _cachedShowRSSI;
    if (_showsRecordingOverrides > 0) {
        enabled = true;
        type = WiFi;
        bars = kRecordingWiFiBars;
        showsRaw = false;
    } else if (const auto telephony = existingTelephonyManager()) {
        const std::int32_t connection = telephony->dataConnectionType();
        // A negative type becomes a huge index in this cast, but the test for connection >= 0
        // below rejects it before the table is read. Unknown types give -1 and turn the item off.
        const auto index = static_cast<std::size_t>(connection);
        const std::int64_t connectionType =
            connection >= 0 && index < kRecordTypeForConnection.size() ? kRecordTypeForConnection[index] : -1;
        enabled = connectionType >= 0;
        if (connection == kDataConnectionWiFi) {
            const auto wifi = KSShellServices::current().statusBar().wiFiManager();
            // Joining a hotspot over Wi-Fi gives the same record type as the Bluetooth link in the
            // table, but here the bars and raw strength come from the Wi-Fi manager.
            type = wifi->isAssociatedToNorrixHotspot() ? Hotspot : WiFi;
            bars = wifi->signalStrengthBars();
            raw = wifi->signalStrengthRSSI();
        } else if (enabled) {
            type = static_cast<std::uint32_t>(connectionType);
        }
    }

    const bool flagChanged = _setItemEnabled(6, enabled);
    const bool typeChanged = type != _data.dataNetworkType;
    if (typeChanged) {
        _data.dataNetworkType = type;
    }
    // From here on the record is brought up to date even while the item is off, but item 6 is
    // notified only when it is on. Going from LTE to Wi-Fi changes the type from 4 to 5 with the
    // item on throughout, so the notification comes from these comparisons and not from
    // _setItemEnabled.
    if (bars != _data.wifiSignalStrengthBars) {
        _data.wifiSignalStrengthBars = bars;
        if (enabled) {
            _notifyItemChanged(6);
        }
    }
    if (raw != _data.wifiSignalStrengthRaw) {
        _data.wifiSignalStrengthRaw = raw;
        if (enabled && showsRaw) {
            _notifyItemChanged(6);
        }
    }
    // The setter stands first in the condition so that the flag is written even when the item is
    // off.
    if (KSSetStatusBarDataFlag(_data.connectionFlags, kDisplayRawWifiSignal, showsRaw) && enabled) {
        _notifyItemChanged(6);
    }
    if (typeChanged && enabled) {
        _notifyItemChanged(6);
    }
    if (enabled && (flagChanged || typeChanged)) {
        KSLogCommon().log("dataNetworkType changed to %{public}@", dataNetworkTypeLogName(type));
    }
}

void KSStatusBarStateAggregator::_updateTTYItem() {
    const auto telephony = existingTelephonyManager();
    _setItemEnabled(13, telephony && telephony->isTTYEnabled());
}

void KSStatusBarStateAggregator::_updateVPNItem() {
    const auto telephony = existingTelephonyManager();
    // The data connection test comes first and implies a manager, so telephony is not null when
    // the second half runs.
    _setItemEnabled(24, _telephonyHasDataConnection() && telephony->networkLinks().isUsingVPNConnection());
}

void KSStatusBarStateAggregator::_removeTetheringStatusBarStyleOverrideAssertion() {
    // The member is cleared before the assertion is invalidated, so the invalidation handler does
    // not find the same assertion there and invalidate it again.
    if (const auto assertion = std::exchange(_tetheringStatusBarStyleOverrideAssertion, nullptr)) {
        assertion->invalidate();
    }
}

void KSStatusBarStateAggregator::_updateCallForwardingItem() {
    const auto telephony = existingTelephonyManager();
    // Only an indicator of exactly 1 turns the item on; other values leave it off.
    _setItemEnabled(25, telephony && telephony->callForwardingIndicator() == 1);
}

// While the phone is tethering, the style override is held and its text follows the number of
// devices. When tethering ends, or there is no manager, the override is dropped and the count goes
// to 0.
void KSStatusBarStateAggregator::_updateTetheringState() {
    const auto telephony = existingTelephonyManager();
    std::uint32_t count = 0;
    std::string statusText;
    if (telephony && telephony->networkLinks().isNetworkTethering()) {
        // The count is clamped before the cast, since -1 would become 4294967295 as an unsigned
        // number.
        count = static_cast<std::uint32_t>(std::max(telephony->networkLinks().numberOfNetworkTetheredDevices(), 0));
        statusText = KSIconStringWithName(
            KSIconLocalizedString(count == 1 ? "INTERNET_TETHERING_SINGLE_HOST" : "INTERNET_TETHERING_MULTIPLE_HOSTS"),
            NumberFormatter().stringFromNumber(count));
        // An assertion already held is kept when the count changes, and only its text is replaced
        // below.
        if (!_tetheringStatusBarStyleOverrideAssertion) {
            _tetheringStatusBarStyleOverrideAssertion = std::make_shared<KSSStatusBarStyleOverridesAssertion>(
                TKStatusBar::kStyleOverrideTethering, WKProcessManager::kSystemApplicationPID, true, true);
            const std::weak_ptr<KSStatusBarStateAggregator> weakSelf = sharedFromThis<KSStatusBarStateAggregator>();
            _tetheringStatusBarStyleOverrideAssertion->acquireWithHandlerInvalidationHandler(
                [](bool acquired) {
                    if (!acquired) {
                        KSLogCommon().error("Failed to acquire tethering status bar style override");
                    }
                },
                [weakSelf] {
                    DispatchQueue::main()->async([weakSelf] {
                        if (const auto self = weakSelf.lock()) {
                            self->_removeTetheringStatusBarStyleOverrideAssertion();
                        }
                    });
                });
        }
    } else {
        _removeTetheringStatusBarStyleOverrideAssertion();
    }
    // This runs after either branch: a new or kept assertion gets the current text, and after a
    // removal the member is null and there is nothing to set.
    if (_tetheringStatusBarStyleOverrideAssertion) {
        _tetheringStatusBarStyleOverrideAssertion->setStatusString(statusText);
    }
    if (count != _data.tetheringConnectionCount) {
        _data.tetheringConnectionCount = count;
        // The count belongs to no single item, so the change is announced as non-item data instead
        // of under an item number.
        _notifyNonItemDataChanged();
    }
}
