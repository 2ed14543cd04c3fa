// The device, activity and presence items of the status bar.
#include "base/KSShellServices.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "applications/KSPlatformController.h"
#include "base/KSLoginSessionState.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarDataFields.h"
#include "statusbar/KSStatusBarHost.h"

#include "applications/KSApplication.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "notifications/KSQuietModeStateAggregator.h"
#include "scenes/KSSheetController.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include "audio/AudioRoutes.h"
#include "bluetooth/BluetoothRadio.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "location/LocationService.h"
#include "rearward/RWSDisplayState.h"
#include "toolkit/TKStatusBar.h"
#include "welkin/WKProcessManager.h"

#include <array>
#include <utility>

namespace {

// Quiet-mode states: 1 switched on but not in force now, 2 in force.
constexpr std::uint64_t kQuietModeActive = 2;
// The record's flags written here.
constexpr std::uint8_t kBluetoothConnected = 1 << 0;
// This bit and kQuietModeInactive go into _data.connectionFlags beside kBluetoothConnected. Bits 1
// and 2 of the same field are written with the network items, so a new connection flag must start
// above bit 4.
constexpr std::uint8_t kLocationIconType = 1 << 3;
constexpr std::uint8_t kQuietModeInactive = 1 << 4;
// This bit and the next go into _data.activityFlags, a different field, which is why
// kThermalSunlightMode and kBluetoothConnected can both be bit 0.
constexpr std::uint8_t kSlowActivity = 1 << 1;
constexpr std::uint8_t kThermalSunlightMode = 1 << 0;
// The Bluetooth device types that count as headphones.
constexpr std::int32_t kHeadphonesType = 16;
constexpr std::int32_t kHeadsetType = 20;

// What the status bar asks of the shell above it (none before the shell starts).
const std::shared_ptr<KSStatusBarHost>& statusBarHost() {
    return KSShellServices::current().statusBar().statusBarHost();
}

// The screen sharing and the ringer are the media controller's.
std::shared_ptr<KSMediaController> mediaController() {
    return KSShellServices::current().statusBar().mediaController();
}

// Callers ask this before they touch the radio state or the Bluetooth controller, so a device
// without the capability reads as having no battery level, no connection and no headphones.
bool hasBluetooth() {
    return DeviceInfo::capabilityAnswer(KSPlatformController::kBluetoothCapability).boolValue();
}

// The colour the bar shows for a thermal level (-2 to 4): 0 for normal and
// for levels it does not know.
std::int32_t thermalColorForLevel(std::int64_t level) {
    // The index is the level plus 2: level -2 gives 6, -1 gives 5, 0 gives 0, and 1 to 4 give
    // themselves.
    constexpr std::array<std::int32_t, 7> kColors = {6, 5, 0, 1, 2, 3, 4};
    // The range is tested before the cast, since a level of -3 would otherwise turn into a huge
    // unsigned index. Level 5 gives 0.
    return level >= -2 && level <= 4 ? kColors[static_cast<std::size_t>(level + 2)] : 0;
}

} // namespace

// The value matters to _updateActivityItem only in its last case, when no application is consulted
// for progress, so storing it may leave item 26 as it was.
void KSStatusBarStateAggregator::setShowsActivityIndicatorOnHomeScreen(bool shows) {
    _showsActivityIndicatorOnHomeScreen = shows;
    updateStatusBarItem(26);
}

void KSStatusBarStateAggregator::setAlarmEnabled(bool enabled) {
    _alarmEnabled = enabled;
    updateStatusBarItem(14);
}

// Passing nullopt gives the choice back to the host's signed-in name. An override that is present
// but empty still counts as one: _shouldShowPersonName() answers true, so the service text stays
// off although item 5 has nothing to show.
void KSStatusBarStateAggregator::setUserNameOverride(std::optional<std::string> name) {
    _overridePersonName = std::move(name);
    updateStatusBarItem(5);
}

// Two outputs come from one state. Item 1 is on for states 1 and 2, and the inactive bit is set
// for everything but 2. Going from 1 to 2 therefore leaves the item on, clears the bit and still
// requests the action. With no aggregator the state is 0: item off, bit set.
void KSStatusBarStateAggregator::_updateQuietModeItem() {
    const std::uint64_t state = _quietModeStateAggregator ? _quietModeStateAggregator->quietModeState() : 0;
    const bool enabled = state == 1 || state == kQuietModeActive;
    const bool inactive = state != kQuietModeActive;
    const bool bitChanged = KSSetStatusBarDataFlag(_data.connectionFlags, kQuietModeInactive, inactive);
    // The bit travels with the action; the item is updated only when it turns on or off.
    const bool flagChanged = _setItemEnabled(1, enabled);
    // Both setters have already run by this point. Folding the calls into this condition would let
    // the first change skip the second setter.
    if (bitChanged || flagChanged) {
        if (enabled) {
            // The number logged is the inactive bit, so 0 means in force and 1 means switched on
            // but not in force.
            KSLogCommon().log("quietMode changed to %i", inactive ? 1 : 0);
        }
        _requestActions(kTKStatusBarActionQuietModeChanged);
    }
}

// _updateServiceItem asks this too, so the answer decides both whether a name may show and whether
// item 4 must give way. The host's name counts only outside a login session; a missing session
// object is treated as not being one.
bool KSStatusBarStateAggregator::_shouldShowPersonName() const {
    if (_overridePersonName) {
        return true;
    }
    const auto& host = statusBarHost();
    const auto& session = KSShellServices::current().base().loginSessionState();
    return host && host->signedInUserDisplayName() && !(session && session->isLoginSession());
}

void KSStatusBarStateAggregator::_updatePersonNameItem() {
    std::optional<std::string> name = _overridePersonName;
    if (!name && _shouldShowPersonName()) {
        // With no override, a true answer above already implies a host with a name, so the host is
        // dereferenced without another test.
        name = statusBarHost()->signedInUserDisplayName();
    }
    // The comparison is between optionals, so going from no name to an empty override passes as a
    // change. The record's text stays empty, but the service item has to be worked out again.
    if (name == _personName) {
        return;
    }
    KSLogCommon().log("personName changing from '%{public}@' to '%{public}@'", _personName.value_or(""),
                      name.value_or(""));
    // The log line above needs both the old and the new name, so the move comes after it; name
    // must not be read below.
    _personName = std::move(name);
    // The name and the service text swap places, and the block lets both changes go out together.
    // Nothing may return between here and endCoalescentBlock().
    beginCoalescentBlock();
    _setItemEnabled(5, _personName && !_personName->empty());
    // The field is written even when item 5 is off, so a removed name does not linger in the
    // record.
    KSCopyIntoStatusBarDataField(_personName.value_or(""), _data.personName);
    _notifyItemChanged(5);
    // A name shows in place of the service text.
    _updateServiceItem();
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_updateBluetoothBatteryItem() {
    const auto controller = KSShellServices::current().statusBar().bluetoothController();
    // The capability is tested first, so the controller is not asked anything on a device without
    // Bluetooth.
    const bool reports = hasBluetooth() && controller->canReportBatteryLevel();
    _setItemEnabled(11, reports);
    // The level is compared and copied only while one is reported. When reporting stops, item 11
    // goes off and the last capacity stays in the record.
    if (reports && controller->batteryLevel() != _data.bluetoothBatteryCapacity) {
        _data.bluetoothBatteryCapacity = controller->batteryLevel();
        _notifyItemChanged(11);
    }
}

// Item 12 shows for a connection or for mere activity (connectable, scanning or advertising), and
// the connected bit tells the two apart. If a connectable radio gains a connection, the item is
// already on, so it is the bit change that sends the notification, the action and the log line.
// Losing the connection while still connectable notifies without the action.
void KSStatusBarStateAggregator::_updateBluetoothItem() {
    bool active = false;
    bool connected = false;
    if (hasBluetooth()) {
        const BluetoothRadioState& state = BluetoothRadio::current()->state();
        active = state.connectable || state.anyoneScanning || state.anyoneAdvertising;
        connected = state.connected;
    }
    if (!connected && !active) {
        _setItemEnabled(12, false);
        // The bit is cleared here so that the next connection counts as a change again and
        // requests its action. The item going off is the visible change, so nothing more is
        // notified.
        KSSetStatusBarDataFlag(_data.connectionFlags, kBluetoothConnected, false);
        return;
    }
    const bool flagChanged = _setItemEnabled(12, true);
    const bool bitChanged = KSSetStatusBarDataFlag(_data.connectionFlags, kBluetoothConnected, connected);
    if (bitChanged) {
        _notifyItemChanged(12);
        if (connected) {
            _requestActions(kTKStatusBarActionBluetoothConnected);
        }
    }
    if (flagChanged || bitChanged) {
        KSLogCommon().log("bluetoothConnected changed to %i", connected ? 1 : 0);
    }
}

// Headphones show while a wireless route to a paired pair of headphones
// is picked, here or on the paired device.
void KSStatusBarStateAggregator::_updateBluetoothHeadphonesItem() {
    bool headphones = false;
    if (hasBluetooth()) {
        const auto controller = KSShellServices::current().statusBar().bluetoothController();
        for (const AudioRoute& route : AudioRoutes::current()->state().pickableRoutes) {
            // A route picked on the paired device counts as much as one picked here, but a wired
            // route is passed over even when picked.
            if (!route.wireless || !(route.picked || route.pickedOnPairedDevice)) {
                continue;
            }
            // The device found is one whose address begins the route's identifier.
            const BluetoothDevice* device = controller->deviceForAudioRoute(route);
            // The lookup may find no device for a route; the loop then goes on to the next one.
            // One match is enough to settle the item.
            if (device && (device->type == kHeadphonesType || device->type == kHeadsetType)) {
                headphones = true;
                break;
            }
        }
    }
    _setItemEnabled(33, headphones);
}

// This can be called again: the token keeps the observer from being added twice, while the state
// is read afresh on each call. Reading after registering means a change made before the observer
// existed is still picked up.
void KSStatusBarStateAggregator::_buildLocationState() {
    if (!_locationObservationToken) {
        // The observer holds the aggregator weakly, so the registration does not keep it alive,
        // and a notification that arrives after it is gone does nothing.
        std::weak_ptr<KSStatusBarStateAggregator> weakSelf =
            std::static_pointer_cast<KSStatusBarStateAggregator>(weak_from_this().lock());
        _locationObservationToken = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(LocationService::kDidChangeNotification), nullptr, DispatchQueue::main(),
            [weakSelf](const Notification&) {
                if (const auto self = weakSelf.lock()) {
                    self->_updateLocationState();
                }
            });
        _notificationTokens.push_back(_locationObservationToken);
    }
    _updateLocationState();
}

void KSStatusBarStateAggregator::_updateLocationState() {
    const std::int32_t iconType = LocationService::current()->state().statusBarIconState;
    // The last icon state is cached so that notifications which leave it unchanged do not touch
    // item 17. _updateLocationItem works from this cached value, not from the service.
    if (iconType != _locationStatusBarIconType) {
        _locationStatusBarIconType = iconType;
        updateStatusBarItem(17);
    }
}

void KSStatusBarStateAggregator::_updateLocationItem() {
    const bool enabled = _locationStatusBarIconType != 0;
    const bool flagChanged = _setItemEnabled(17, enabled);
    // While the item is off the type bit keeps its last value; it is worked out again when the
    // item next comes on.
    if (!enabled) {
        return;
    }
    // Only the lowest bit of the icon state picks the type. State 1 sets the flag and state 2
    // clears it, so going from 1 to 2 keeps item 17 on and notifies through the bit.
    const bool type = (_locationStatusBarIconType & 1) != 0;
    const bool bitChanged = KSSetStatusBarDataFlag(_data.connectionFlags, kLocationIconType, type);
    if (bitChanged) {
        _notifyItemChanged(17);
    }
    if (flagChanged || bitChanged) {
        KSLogCommon().log("locationType changed to %i", type ? 1 : 0);
    }
}

void KSStatusBarStateAggregator::_updateScreenMirroringItem() {
    // The media controller is used without a null test here and in _updateSilentItem, so it must
    // exist by the time items 20 and 16 are updated.
    _setItemEnabled(20, mediaController()->isScreenSharing());
}

void KSStatusBarStateAggregator::_updateRoadlinkItem() {
    const auto& host = statusBarHost();
    // With no host yet, the item is simply off; the rotation lock and liquid detection items
    // follow the same rule.
    _setItemEnabled(22, host && host->shouldShowRoadlinkStatusBarItem());
}

void KSStatusBarStateAggregator::_updateAlarmItem() {
    _setItemEnabled(14, _alarmEnabled);
}

void KSStatusBarStateAggregator::_updateRotationLockItem() {
    const auto& host = statusBarHost();
    _setItemEnabled(18, host && host->isOrientationUserLocked());
}

void KSStatusBarStateAggregator::_updateSilentItem() {
    _setItemEnabled(16, mediaController()->isRingerMuted());
}

// The item follows the host on each update, but the style override is handled only when the hidden
// state flips. _applyingAssistantStyle remembers the last state, so repeated updates neither take
// nor drop the assertion again.
void KSStatusBarStateAggregator::_updateAssistantItem() {
    const auto& host = statusBarHost();
    const bool hidden = host && host->isAssistantRunningHidden();
    _setItemEnabled(21, hidden);
    if (hidden == _applyingAssistantStyle) {
        return;
    }
    _applyingAssistantStyle = hidden;
    if (!hidden) {
        _removeAssistantEyesFreeStatusBarStyleOverride();
        return;
    }
    KSLogCommon().info("apply assistant style override");
    // An assertion that is still held is kept rather than replaced, so there is one at a time.
    if (_veskaEyesFreeStatusBarStyleOverrideAssertion) {
        return;
    }
    _veskaEyesFreeStatusBarStyleOverrideAssertion = std::make_shared<KSSStatusBarStyleOverridesAssertion>(
        TKStatusBar::kStyleOverrideAssistantEyesFree, WKProcessManager::kSystemApplicationPID, true, true);
    const std::weak_ptr<KSStatusBarStateAggregator> weakSelf = sharedFromThis<KSStatusBarStateAggregator>();
    // A failed acquisition is only logged, and the object stays in the member until it is removed.
    // Invalidation hops to the main queue before touching the member, and holds the aggregator
    // weakly because the assertion is itself owned by it; a strong capture would form a cycle.
    _veskaEyesFreeStatusBarStyleOverrideAssertion->acquireWithHandlerInvalidationHandler(
        [](bool acquired) {
            if (!acquired) {
                KSLogCommon().error("Failed to acquire Assistant Eyes Free status bar style override");
            }
        },
        [weakSelf] {
            DispatchQueue::main()->async([weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    self->_removeAssistantEyesFreeStatusBarStyleOverride();
                }
            });
        });
}

void KSStatusBarStateAggregator::_removeAssistantEyesFreeStatusBarStyleOverride() {
    // The member is emptied before invalidate() runs, so a second call for the same assertion,
    // such as one from its invalidation handler, finds null and stops.
    if (const auto assertion = std::exchange(_veskaEyesFreeStatusBarStyleOverrideAssertion, nullptr)) {
        KSLogCommon().info("removing assistant style override");
        assertion->invalidate();
    }
}

// The sources are tried in order: a running sync wins outright; otherwise some data connection,
// tethered display or login session is required; then come the everywhere count or a sheet, the
// foreground application, and last the home screen.
void KSStatusBarStateAggregator::_updateActivityItem() {
    const bool sync = _syncActivityIndicatorCount > 0;
    bool enabled = sync;
    // This stays empty unless a foreground application decides the item, and the empty value
    // clears the identifier left in the record by an earlier application.
    std::string identifier;
    if (!sync) {
        const auto& session = KSShellServices::current().base().loginSessionState();
        const auto display = RWSDisplayState::sharedInstanceIfExists();
        const bool hasDataConnection = _telephonyHasDataConnection() ||
                                       (display && display->isDisplayTethered()) ||
                                       (session && session->isLoginSession());
        if (hasDataConnection) {
            const auto application = KSWorkspaceForegroundPrimaryApplication();
            const auto sheets = KSShellServices::current().scenes().sheetControllerIfExists();
            if (_activityIndicatorEverywhereCount > 0 || (sheets && sheets->sheetWantsProgress())) {
                enabled = true;
            } else if (application && !KSWorkspaceActiveAlert()) {
                enabled = application->showsProgress();
                // The identifier is taken even if the application shows no progress, so switching
                // between two idle applications still rewrites the record and notifies item 26.
                identifier = application->bundleIdentifier();
            } else {
                // Downloads of placeholders use the network too.
                const auto& host = statusBarHost();
                enabled = _showsActivityIndicatorOnHomeScreen ||
                          (host && host->areApplicationDownloadsUsingNetwork());
            }
        }
    }
    _setItemEnabled(26, enabled);
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    // Sync hides slowness: with both true, the record says sync and not slow.
    const bool slow = telephony && telephony->isUsingSlowDataConnection() && !sync;
    const bool slowChanged = KSSetStatusBarDataFlag(_data.activityFlags, kSlowActivity, slow);
    const bool syncChanged = KSSetStatusBarDataFlag(_data.activityFlags, TKStatusBarData::kSyncActivity, sync);
    // Turning the item on or off is left to _setItemEnabled above. This test covers the details
    // alone, and both flags have been written before it, so neither can be skipped.
    if (!slowChanged && !syncChanged && identifier == _activityDisplayIdentifier) {
        return;
    }
    _activityDisplayIdentifier = identifier;
    KSCopyIntoStatusBarDataField(_activityDisplayIdentifier, _data.activityDisplayId);
    _notifyItemChanged(26);
    if (enabled) {
        KSLogCommon().log("activity info changed to slow=%i sync=%i identifier=%{public}@", slow ? 1 : 0, sync ? 1 : 0,
                          _activityDisplayIdentifier);
    }
}

void KSStatusBarStateAggregator::noteThermalConditionsDidChange() {
    updateStatusBarItem(27);
}

void KSStatusBarStateAggregator::_updateThermalColorItem() {
    const auto& host = statusBarHost();
    const std::int32_t color = thermalColorForLevel(host ? host->thermalLevel() : 0);
    // A colour other than 0 implies a host, because a missing host is read as level 0, which gives
    // colour 0. That is why host is dereferenced here without its own test.
    const bool sunlight = color != 0 && host->isThermalInSunlight();
    _setItemEnabled(27, color != 0);
    const bool sunlightChanged = KSSetStatusBarDataFlag(_data.activityFlags, kThermalSunlightMode, sunlight);
    // A change of colour while the item stays on, say level 1 to level 2, is not seen by
    // _setItemEnabled, so it is notified here.
    if (color != _data.thermalColor || sunlightChanged) {
        _data.thermalColor = color;
        _notifyItemChanged(27);
    }
}

void KSStatusBarStateAggregator::_updateLockItem() {
    const auto& host = KSShellServices::current().workspace().deviceAccessHost();
    // The item needs the Foyer default, a host and an authentication controller that says the user
    // is not authenticated. If the host or the controller is absent the item stays off rather than
    // claiming a lock.
    const bool locked = KSShellServices::current().base().localDefaults()->lockScreenDefaults()->useFoyer() &&
                        host && host->authenticationController() &&
                        !host->authenticationController()->isAuthenticated();
    _setItemEnabled(31, locked);
}

void KSStatusBarStateAggregator::_updateLiquidDetectionItem() {
    const auto& host = statusBarHost();
    _setItemEnabled(32, host && host->showsLiquidDetectionIcon());
}
