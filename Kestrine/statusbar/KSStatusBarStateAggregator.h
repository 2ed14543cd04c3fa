#pragma once

#include "base/KSDateTimeOverrideObserver.h"
#include "statusbar/KSStatusBarStateAggregatorPosting.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "power/PowerSource.h"
#include "toolkit/TKStatusBarData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DateFormatter;
class KSSStatusBarStyleOverridesAssertion;
class KSQuietModeStateAggregator;
class Notification;
class RunLoopTimer;
class UserDefaultsObservation;

// Gathers the content of the status bar: one status-bar data record, kept
// current by the items' rules, whose changes reach the posting observers (the
// status-bar state providers) in batches. Changes made inside a coalescing
// block reach them together when the outermost block ends; nothing is
// delivered before the first observer is added, which gets every item. A
// registry singleton; main thread only.
class KSStatusBarStateAggregator final : public Object, public KSDateTimeOverrideObserver {
public:
    // The battery states of the record and the names the log gives them.
    enum BatteryState : std::uint32_t { Draining = 0, Charging = 1, Charged = 2 };
    // The time shown while recordings are made: 9:41 in the morning, GMT.
    static constexpr double kRecordingOverrideTime = 34860;
    // How long a charger that cannot charge must stay before the bar says so.
    static constexpr double kNotChargingItemDelay = 0.6;

    static std::shared_ptr<KSStatusBarStateAggregator> create();

    KSStatusBarStateAggregator();
    ~KSStatusBarStateAggregator() override;

    // Blocks nest; ending a block that was never begun is logged and ignored.
    // Neither may be called while the observers are being told of a batch.
    void beginCoalescentBlock();
    void endCoalescentBlock();
    bool isCoalescing() const { return _coalescentBlockDepth > 0; }

    // An observer added after the first batch hears the whole record at once.
    void addPostingObserver(const std::shared_ptr<KSStatusBarStateAggregatorPosting>& observer);
    void removePostingObserver(const KSStatusBarStateAggregatorPosting* observer);

    // Runs the rule of one item again.
    void updateStatusBarItem(int item);
    // Counted requests that feed the activity item (26).
    void setShowsActivityIndicatorEverywhere(bool shows);
    void setShowsSyncActivityIndicator(bool shows);
    // The home screen asks for the activity item while it is in front.
    void setShowsActivityIndicatorOnHomeScreen(bool shows);
    // An alarm of the clock is set (item 14).
    void setAlarmEnabled(bool enabled);
    // The name the person-name item shows in place of the session's user.
    void setUserNameOverride(std::optional<std::string> name);
    // The device's thermal state changed (item 27).
    void noteThermalConditionsDidChange();
    // Asks the next batch to carry these action bits (1 service changed, 2
    // Bluetooth connected, 4 airplane mode, 8 service cross-fade, 16 quiet mode).
    void sendStatusBarActions(std::uint32_t actions);
    // Counted request for what recordings show: a fixed time and a full battery.
    void setShowsOverridesForRecording(bool shows);

    // The override date stops the minute timer and shows; clearing it restarts the timer.
    void controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                 std::optional<Date> previousOverrideDate) override;

    const TKStatusBarData& _statusBarData() const { return _data; }

    // Kept for the quiet-mode status item.
    const std::shared_ptr<KSQuietModeStateAggregator>& quietModeStateAggregator() const {
        return _quietModeStateAggregator;
    }
    void setQuietModeStateAggregator(std::shared_ptr<KSQuietModeStateAggregator> aggregator) {
        _quietModeStateAggregator = std::move(aggregator);
    }

    // The name the log gives an item.
    static std::string itemLogName(int item);

    // How long the service text stays off after airplane mode is switched on.
    static constexpr double kAirplaneModeServiceSuppressionDelay = 5;

private:
    enum PostState : std::uint64_t { Untouched = 0, Visited = 1, Updated = 3 };

    // Watches the device services; made once the aggregator is shared.
    void _registerForNotifications();
    // A notification block that runs `updates` inside one block while the aggregator lives.
    std::function<void(const Notification&)> _coalesced(std::function<void(KSStatusBarStateAggregator&)> updates);

    // The time item (0).
    void _resetTimeItemFormatter();
    void _restartTimeItemTimer();
    void _stopTimeItemTimer();
    void _updateTimeItems();
    // The battery items (8 battery, 9 percentage, 10 not charging), from the
    // internal battery's state, or from the record's when there is none.
    void _updateAllInternalBatteryItems();
    void _updateBatteryItems(const PowerState* battery);
    bool _shouldShowNotChargingItem() const;
    // The not-charging condition changed: the item follows after a delay
    // when it comes, at the next turn of the run loop when it goes.
    void _noteNotChargingStatusChanged();
    void _setShowingNotChargingItem();

    // The cellular and network items (2 airplane mode, 3 signal, 4 service,
    // 6 data network, 13 TTY, 24 VPN, 25 call forwarding) and the tethering
    // count, from the telephony manager and the Wi-Fi link.
    void _registerForTelephonyNotifications();
    // The telephony manager exists and reports a data connection.
    static bool _telephonyHasDataConnection();
    void _updateAirplaneMode();
    void _noteAirplaneModeChanged();
    void _updateSignalStrengthItem();
    void _updateServiceItem();
    void _updateDataNetworkItem();
    void _updateTTYItem();
    void _updateVPNItem();
    void _updateCallForwardingItem();
    void _updateTetheringState();
    void _removeTetheringStatusBarStyleOverrideAssertion();
    // SIM statuses are the telephony server's texts; none is no status.
    static std::optional<std::string> _displayStringForSIMStatus(const std::optional<std::string>& status);
    static bool _simStatusMeansLocked(const std::optional<std::string>& status);
    static std::optional<std::string> _displayStringForRegistrationStatus(std::int32_t status);
    static std::optional<std::string> _ksCarrierNameForOperator(const std::string& operatorName);
    bool _shouldShowEmergencyOnlyStatus() const;

    // The device and presence items (1 quiet mode, 5 person name, 11
    // headset battery, 12 Bluetooth, 14 alarm, 17 location, 18 rotation
    // lock, 20 screen mirroring, 26 activity, 27 thermal colour, 31 lock,
    // 32 liquid detected, 33 Bluetooth headphones).
    void _updateQuietModeItem();
    void _updateBluetoothBatteryItem();
    void _updateBluetoothItem();
    void _updateBluetoothHeadphonesItem();
    // Starts following the location service (at the end of start-up).
    void _buildLocationState();
    void _updateLocationState();
    void _updateLocationItem();
    bool _shouldShowPersonName() const;
    void _updatePersonNameItem();
    void _updateAlarmItem();
    void _updateRotationLockItem();
    // Item 16: the ringer is muted.
    void _updateSilentItem();
    // Item 21, and the eyes-free band while the assistant runs without a view.
    void _updateAssistantItem();
    void _removeAssistantEyesFreeStatusBarStyleOverride();
    void _updateScreenMirroringItem();
    // Item 22: a car is connected or connecting.
    void _updateRoadlinkItem();
    void _updateActivityItem();
    void _updateThermalColorItem();
    void _updateLockItem();
    void _updateLiquidDetectionItem();

    void _postItemWithState(int item, std::uint64_t state);
    void _assertNotNotifying(const char* function) const;
    // Up adds one and runs the block with true from 0; down, above 0 only,
    // subtracts one and runs it with false at 1.
    static void _tickRefCount(std::int64_t& count, bool up, const std::function<void(bool)>& transition);

    TKStatusBarData _data{};
    std::array<std::uint64_t, TKStatusBarData::kItemCount> _itemPostState{};
    bool _nonItemDataChanged = false;
    std::uint32_t _actions = 0;
    ObserverList<KSStatusBarStateAggregatorPosting> _postObservers;
    bool _notifyingPostObservers = false;
    int _coalescentBlockDepth = 0;
    bool _hasPostedOnce = false;
    std::int64_t _activityIndicatorEverywhereCount = 0;
    std::int64_t _syncActivityIndicatorCount = 0;
    std::int64_t _showsRecordingOverrides = 0;
    std::shared_ptr<KSQuietModeStateAggregator> _quietModeStateAggregator;

    std::unique_ptr<DateFormatter> _timeItemDateFormatter;
    std::shared_ptr<RunLoopTimer> _timeItemTimer;
    std::string _timeItemTimeString;
    std::string _batteryDetailString;
    bool _notChargingCondition = false;
    bool _showingNotChargingItem = false;
    std::uint64_t _notChargingSwitchToken = 0;

    std::vector<std::shared_ptr<Object>> _notificationTokens;
    std::shared_ptr<UserDefaultsObservation> _batteryDefaultsObservation;

    bool _cachedShowRSSI = false;
    bool _cachedShowGSMRSSI = false;
    std::shared_ptr<UserDefaultsObservation> _signalDefaultsObservation;
    std::string _serviceString;
    std::string _serviceCrossfadeString;
    std::vector<std::string> _countryCodesShowingEmergencyOnlyStatus;
    std::uint64_t _airplaneTransitionToken = 0;
    bool _suppressCellServiceForAirplaneModeTransition = false;
    // The tethering band, held while other devices use the connection.
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _tetheringStatusBarStyleOverrideAssertion;
    bool _applyingAssistantStyle = false;
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _veskaEyesFreeStatusBarStyleOverrideAssertion;

    std::optional<std::string> _personName;
    std::optional<std::string> _overridePersonName;
    bool _alarmEnabled = false;
    bool _showsActivityIndicatorOnHomeScreen = false;
    std::string _activityDisplayIdentifier;
    std::int32_t _locationStatusBarIconType = 0;
    std::shared_ptr<Object> _locationObservationToken;

    friend class KSStatusBarStateAggregatorTestApi;

    // The primitives of the item rules. `_setItemEnabled` answers whether
    // the flag changed and marks the item visited or updated.
    bool _setItemEnabled(int item, bool enabled);
    void _notifyItemChanged(int item);
    void _notifyNonItemDataChanged();
    void _requestActions(std::uint32_t actions);
};
