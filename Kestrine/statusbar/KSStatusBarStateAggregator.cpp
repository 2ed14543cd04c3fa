/*
 * Keeps one status bar record current and hands its changes to the posting observers in batches.
 * Notifications, preference changes, the minute timer and direct calls run an item's rule, which
 * writes `_data` and marks the item through `_setItemEnabled` or `_notifyItemChanged`. The marks
 * gather in `_itemPostState` while a coalescing block is open, and the end of the outermost block
 * delivers and clears them. An aggregator has to come from `create` to hear notifications, because
 * registration needs an object that is already shared. The first `addPostingObserver` call makes
 * the time formatter, and the time rule does nothing until then.
 */
#include "statusbar/KSStatusBarStateAggregator.h"

#include "applications/KSApplication.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "applications/KSPlatformController.h"
#include "base/KSDateTimeController.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "icons/KSModelsHost.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarDataFields.h"
#include "statusbar/KSWiFiManager.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "notifications/KSQuietModeStateAggregator.h"

#include "audio/AudioRoutes.h"
#include "bluetooth/BluetoothRadio.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "display/ExternalScreen.h"
#include "foundation/Clock.h"
#include "foundation/DateFormatter.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/NumberFormatter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKLayoutDirection.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSStatusBarDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

constexpr int kItemCount = TKStatusBarData::kItemCount;

// The items the aggregator knows, by number; empty for the numbers it has no rule for.
constexpr std::array<std::string_view, kItemCount> kItemLogNames = {
    "time", "quietMode", "airplaneMode", "signalStrength", "service", "personName", "dataNetwork", "",
    "battery", "batteryPercent", "notCharging", "bluetoothBattery", "bluetooth", "tty", "alarm", "",
    "silent", "location", "rotationLock", "", "screenMirroring", "assistant", "roadlink", "",
    "vpn", "callForwarding", "activity", "thermalColor", "", "", "", "lock", "", ""};

// The range test has to come before an item number is used as an index into the name table, the
// record's flags or the post states.
bool isItem(int item) {
    return item >= 0 && item < kItemCount;
}

// Items whose number is known but which the aggregator never turns on.
bool isIgnoredItem(int item) {
    return item == 15 || item == 19 || item == 28;
}

// Items without a rule of their own: asking to update them is a caller's mistake.
bool isUnknownItem(int item) {
    // Number 31 is refused here although it has a rule: the lock item is refreshed by direct calls
    // to `_updateLockItem` from the boot and authentication notifications.
    return !isItem(item) || item == 7 || item == 23 || item == 29 || item == 30 || item == 31;
}

constexpr std::string_view kBootCompleteNotification = "KSBootCompleteNotification";
constexpr std::string_view kCurrentLocaleDidChangeNotification = "KSCurrentLocaleDidChangeNotification";
constexpr std::string_view kBatterySaverModeDidChangeNotification = "KSBatterySaverModeDidChangeNotification";

constexpr std::string_view kNotChargingText = "Not Charging";
// The record's device flags of battery saver mode and of a right-to-left interface.
constexpr std::uint8_t kBatterySaverModeActive = 1;
constexpr std::uint8_t kDeviceIsRTL = 2;

// A value outside the three known states is still logged, as its number in brackets: 7 gives
// "(7)".
std::string batteryStateLogName(std::uint32_t state) {
    switch (state) {
    case KSStatusBarStateAggregator::Draining:
        return "draining";
    case KSStatusBarStateAggregator::Charging:
        return "charging";
    case KSStatusBarStateAggregator::Charged:
        return "charged";
    default:
        return "(" + std::to_string(state) + ")";
    }
}

// Seconds from now to the next whole minute of the clock (a whole minute when on one).
// At least a millisecond: on the very edge of a minute a timer armed for the
// edge would count as due at once, fire, and arm itself for the same edge
// again without the clock ever moving on.
TimeInterval timeUntilNextWholeMinute() {
    constexpr TimeInterval kShortestWait = 0.001;
    // `fmod` keeps the sign of its first argument, so a clock set before 1970 gives a negative
    // remainder, which the next line shifts into range. At 125 s the remainder is 5 and the wait
    // is 55 s; at -10 s it is -10, shifted to 50, and the wait is 10 s.
    const double intoMinute = std::fmod(Clock::current().now().timeIntervalSince1970(), 60.0);
    return std::max(kShortestWait, 60.0 - (intoMinute < 0 ? intoMinute + 60.0 : intoMinute));
}

} // namespace

// Registration is a second step because its blocks take weak pointers to the aggregator, and a
// constructor runs before any shared pointer owns the object.
std::shared_ptr<KSStatusBarStateAggregator> KSStatusBarStateAggregator::create() {
    KS_ASSERT_MAIN_THREAD();
    auto aggregator = std::make_shared<KSStatusBarStateAggregator>();
    aggregator->_registerForNotifications();
    return aggregator;
}

std::shared_ptr<KSStatusBarStateAggregator> KSStatusBarServices::statusBarStateAggregator() {
    // Passes `create` and not the bare constructor, so that the aggregator made here is also
    // registered for its notifications.
    return _made(_statusBarStateAggregator, &KSStatusBarStateAggregator::create);
}

KSStatusBarStateAggregator::KSStatusBarStateAggregator() {
    if (TKApplicationUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft) {
        _data.deviceFlags |= kDeviceIsRTL;
    }
    // The two signal preferences are copied into fields here; the observation made in
    // `_registerForNotifications` refreshes the copies when either preference changes.
    const auto defaults = KSShellServices::current().base().localDefaults()->statusBarDefaults();
    _cachedShowRSSI = defaults->showRSSI();
    _cachedShowGSMRSSI = defaults->showGSMRSSI();
    // Read once: a change of the list takes effect in the next process.
    if (const auto codes = defaults->countryCodesShowingEmergencyOnlyStatus()) {
        // The list from the preferences replaces the built-in "au" and is not added to it, so a
        // list without "au" drops that country.
        _countryCodesShowingEmergencyOnlyStatus = *codes;
        KSLogCommon().log("overriding _countryCodesShowingEmergencyOnlyStatus from prefs to be -> %{public}@",
                          fmt::format("{}", fmt::join(*codes, ", ")));
    } else {
        _countryCodesShowingEmergencyOnlyStatus = {"au"};
    }
}

KSStatusBarStateAggregator::~KSStatusBarStateAggregator() {
    // Teardown works with a controller that may be absent, and then there is nothing to unregister
    // from.
    if (const auto controller = KSShellServices::current().base().dateTimeControllerIfExists()) {
        controller->removeObserver(this);
    }
    for (const auto& token : _notificationTokens) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
    for (const auto& observation : {_batteryDefaultsObservation, _signalDefaultsObservation}) {
        // An aggregator made without `create` has no observations, so both pointers can be null
        // here.
        if (observation) {
            observation->invalidate();
        }
    }
    // The run loop keeps its own hold on an armed timer, so the timer has to be invalidated as
    // well as released.
    _stopTimeItemTimer();
}

std::function<void(const Notification&)>
KSStatusBarStateAggregator::_coalesced(std::function<void(KSStatusBarStateAggregator&)> updates) {
    // The block holds the aggregator weakly. A strong pointer would keep it alive for as long as
    // the block is registered, and it is the destructor that removes the registration.
    return [weakSelf = std::weak_ptr<KSStatusBarStateAggregator>(sharedFromThis<KSStatusBarStateAggregator>()),
            updates = std::move(updates)](const Notification&) {
        // The locked pointer lasts to the end of the block, so the aggregator cannot be destroyed
        // between the begin and the end of the coalescing block.
        if (const auto self = weakSelf.lock()) {
            self->beginCoalescentBlock();
            updates(*self);
            self->endCoalescentBlock();
        }
    };
}

void KSStatusBarStateAggregator::_registerForNotifications() {
    const auto center = NotificationCenter::defaultCenter();
    const auto observe = [&](std::string_view name, std::function<void(const Notification&)> block) {
        // The tokens are kept because the destructor needs each one to remove its observer.
        // Delivery goes to the main queue, as the coalescing calls assert the main thread.
        _notificationTokens.push_back(
            center->addObserverForName(std::string(name), nullptr, DispatchQueue::main(), std::move(block)));
    };
    observe(kBootCompleteNotification, _coalesced([](KSStatusBarStateAggregator& self) {
                self._buildLocationState();
                self._updatePersonNameItem();
                self._updateAllInternalBatteryItems();
                self._updateLockItem();
            }));
    observe(std::string(KSSignificantTimeChangedNotification),
            _coalesced([](KSStatusBarStateAggregator& self) { self._resetTimeItemFormatter(); }));
    observe(kCurrentLocaleDidChangeNotification, _coalesced([](KSStatusBarStateAggregator& self) {
                // A new locale can change both the time text and the percent text. The battery
                // numbers stay as they are, so the battery rule runs from the record without a
                // fresh reading.
                self._resetTimeItemFormatter();
                self._updateBatteryItems(nullptr);
            }));
    observe(kBatterySaverModeDidChangeNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self._updateBatteryItems(nullptr); }));
    // The internal battery is the device's power source.
    observe(PowerSource::kDidChangeNotification, _coalesced([](KSStatusBarStateAggregator& self) {
                self._updateAllInternalBatteryItems();
                // `_notChargingCondition` follows the power source at once, while
                // `_showingNotChargingItem` follows it after the delay. Comparing with the first
                // means that a switch is scheduled once per change and not once per power
                // notification.
                if (self._shouldShowNotChargingItem() != self._notChargingCondition) {
                    self._notChargingCondition = !self._notChargingCondition;
                    self._noteNotChargingStatusChanged();
                }
            }));
    _registerForTelephonyNotifications();
    // A Wi-Fi link change is one coalescing block, from its will-change to its
    // did-change; a did-change whose will-change came before we listened closes nothing.
    const auto openWiFiLinkBlocks = std::make_shared<int>(0);
    const auto weakAggregator = std::weak_ptr<KSStatusBarStateAggregator>(sharedFromThis<KSStatusBarStateAggregator>());
    observe(KSWifiManagerLinkWillChangeNotification, [weakSelf = weakAggregator, openWiFiLinkBlocks](const Notification&) {
        if (const auto self = weakSelf.lock()) {
            ++*openWiFiLinkBlocks;
            self->beginCoalescentBlock();
        }
    });
    observe(KSWifiManagerLinkDidChangeNotification, [weakSelf = weakAggregator, openWiFiLinkBlocks](const Notification&) {
        const auto self = weakSelf.lock();
        if (self && *openWiFiLinkBlocks > 0) {
            // The count goes down before the block ends, because ending the outermost block runs
            // observer code.
            --*openWiFiLinkBlocks;
            self->endCoalescentBlock();
        }
    });
    for (const auto name : {KSWifiSignalStrengthChangedNotification, KSWifiManagerLinkHotSpotnessDidChangeNotification}) {
        observe(name, _coalesced([](KSStatusBarStateAggregator& self) {
                    // A Wi-Fi change can affect both the data network item and the activity item,
                    // and the shared block delivers them in one batch.
                    self.updateStatusBarItem(6);
                    self.updateStatusBarItem(26);
                }));
    }
    observe(BluetoothRadio::kDidChangeNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(12); }));
    // The battery item follows the Bluetooth controller, which has taken in
    // the radio's change by the time it posts.
    for (const auto name : {KSBluetoothBatteryAvailabilityChangedNotification, KSBluetoothBatteryLevelChangedNotification}) {
        observe(name, _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(11); }));
    }
    observe(AudioRoutes::kDidChangeNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(33); }));
    observe(KSAssistantIsRunningDidChangeNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(21); }));
    observe(KSRoadlinkConnectedStatusChangedNotificationName,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(22); }));
    // The external screen's changes stand in for the media controller's.
    observe(ExternalScreen::kDidChangeNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(20); }));
    observe(KSQuietModeStateChangedNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(1); }));
    observe(KSOrientationLockChangedNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(18); }));
    observe(KSMediaController::kRingerChangedNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(16); }));
    observe(KSFUserAuthenticationStateDidChangeNotification,
            _coalesced([](KSStatusBarStateAggregator& self) { self._updateLockItem(); }));
    for (std::string_view activityChange : {KSFrontmostDisplayChangedNotification,
                                           KSApplicationShowsProgressChangedNotification,
                                           KSApplicationPlaceholdersNetworkUsageDidChangeNotification}) {
        observe(activityChange, _coalesced([](KSStatusBarStateAggregator& self) { self.updateStatusBarItem(26); }));
    }

    std::weak_ptr<KSStatusBarStateAggregator> weakSelf = sharedFromThis<KSStatusBarStateAggregator>();
    _batteryDefaultsObservation =
        KSShellServices::current().base().localDefaults()->statusBarDefaults()->observeDefaultsOnQueueWithBlock(
            {"showBatteryPercentage", "showBatteryLevel"}, DispatchQueue::main(), [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    // Items 8, 9 and 10 share one rule, so this also brings the battery and
                    // not-charging items up to date.
                    self->updateStatusBarItem(9);
                }
            });
    _signalDefaultsObservation =
        KSShellServices::current().base().localDefaults()->statusBarDefaults()->observeDefaultsOnQueueWithBlock(
            {"showRSSI", "showGSMRSSI"}, DispatchQueue::main(), [weakSelf] {
                if (const auto self = weakSelf.lock()) {
                    const auto defaults = KSShellServices::current().base().localDefaults()->statusBarDefaults();
                    // The cached preferences have to be renewed before the two rules run, or the
                    // rules could still work from the old values.
                    self->_cachedShowRSSI = defaults->showRSSI();
                    self->_cachedShowGSMRSSI = defaults->showGSMRSSI();
                    self->beginCoalescentBlock();
                    self->updateStatusBarItem(3);
                    self->updateStatusBarItem(6);
                    self->endCoalescentBlock();
                }
            });
    KSShellServices::current().base().dateTimeController()->addObserver(
        sharedFromThis<KSStatusBarStateAggregator>());
}

std::string KSStatusBarStateAggregator::itemLogName(int item) {
    // The table also holds empty names for some numbers that have a rule, so item 33 is logged as
    // "(33)", just as an out-of-range -1 is logged as "(-1)".
    if (isItem(item) && !kItemLogNames[static_cast<std::size_t>(item)].empty()) {
        return std::string(kItemLogNames[static_cast<std::size_t>(item)]);
    }
    return "(" + std::to_string(item) + ")";
}

// Guards the delivery in `endCoalescentBlock`. A mark made by an observer during delivery would be
// wiped when the post states are cleared afterwards, and so would be lost for observers that had
// already been told.
void KSStatusBarStateAggregator::_assertNotNotifying(const char* function) const {
    KS_ASSERT(!_notifyingPostObservers,
              std::string("calls to ") + function + " are not allowed from within observer notifications");
}

void KSStatusBarStateAggregator::beginCoalescentBlock() {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    // The depth is raised before the observers hear of the start, so a block that an observer
    // opens from its start callback counts as nested and does not announce a second start.
    if (_coalescentBlockDepth++ == 0) {
        _postObservers.enumerate(
            [this](KSStatusBarStateAggregatorPosting& observer) { observer.statusBarStateAggregatorDidStartPost(*this); });
    }
}

void KSStatusBarStateAggregator::endCoalescentBlock() {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    // Without this check the depth would fall to -1, and the next begin would no longer see 0 and
    // would skip the start message.
    if (_coalescentBlockDepth == 0) {
        KSLogCommon().error("Ending a status bar coalescing block that was never begun.");
        return;
    }
    // With two nested blocks the inner end takes the depth from 2 to 1 and returns; the outer end
    // takes it to 0 and delivers.
    if (--_coalescentBlockDepth > 0) {
        return;
    }
    _notifyingPostObservers = true;
    // Each observer gets a complete batch before the next one is called: touched items in rising
    // order, then the non-item data if it changed, then the finish. The finish is sent even when
    // nothing was touched, so it pairs with the start.
    _postObservers.enumerate([this](KSStatusBarStateAggregatorPosting& observer) {
        for (int item = 0; item < kItemCount; ++item) {
            const std::uint64_t state = _itemPostState[static_cast<std::size_t>(item)];
            // Untouched items are skipped. A visited item is reported with false, which says that
            // its rule ran without marking a change.
            if (state != Untouched) {
                observer.statusBarStateAggregatorDidVisitItemWithUpdatesToData(*this, item, state == Updated, _data);
            }
        }
        if (_nonItemDataChanged) {
            observer.statusBarStateAggregatorDidUpdateNonItemData(*this, _data);
        }
        observer.statusBarStateAggregatorDidFinishPostWithDataActions(*this, _data, _actions);
    });
    // The marks are cleared after the whole list has been told, since every observer reads the
    // same marks.
    _itemPostState.fill(Untouched);
    _nonItemDataChanged = false;
    _actions = 0;
    _notifyingPostObservers = false;
}

void KSStatusBarStateAggregator::addPostingObserver(const std::shared_ptr<KSStatusBarStateAggregatorPosting>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _assertNotNotifying(__func__);
    // A null observer or one already in the list is ignored, so adding twice does not bring a
    // second full post.
    if (!observer || _postObservers.contains(observer)) {
        return;
    }
    // The observer joins the list first, so that the block opened or closed later in this call, or
    // by the caller, reaches it too.
    _postObservers.add(observer);
    if (_hasPostedOnce) {
        // A late observer hears the whole record as one batch of its own.
        observer->statusBarStateAggregatorDidStartPost(*this);
        for (int item = 0; item < kItemCount; ++item) {
            observer->statusBarStateAggregatorDidVisitItemWithUpdatesToData(*this, item, true, _data);
        }
        observer->statusBarStateAggregatorDidUpdateNonItemData(*this, _data);
        // Inside an open block the finish is left to `endCoalescentBlock`, which will reach this
        // observer as well; sending it here would finish the batch twice.
        if (!isCoalescing()) {
            observer->statusBarStateAggregatorDidFinishPostWithDataActions(*this, _data, _actions);
        }
        return;
    }
    // The first full post: every item is delivered as updated.
    if (isCoalescing()) {
        observer->statusBarStateAggregatorDidStartPost(*this);
    }
    beginCoalescentBlock();
    // This has to precede the loop: it creates the time formatter, and without one the rule of
    // item 0 returns without a text.
    _resetTimeItemFormatter();
    for (int item = 0; item < kItemCount; ++item) {
        updateStatusBarItem(item);
        // Marks the item as updated even if its rule found no change or it has no rule, so that
        // the first batch covers every number.
        _notifyItemChanged(item);
    }
    _updateTetheringState();
    // Set before the block ends. If the caller has an outer block open, a second observer added
    // inside it already takes the late path above.
    _hasPostedOnce = true;
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::removePostingObserver(const KSStatusBarStateAggregatorPosting* observer) {
    KS_ASSERT_MAIN_THREAD();
    // Delivery is walking the observer list, so an observer may not be taken out of it from within
    // a delivery callback.
    _assertNotNotifying(__func__);
    _postObservers.remove(observer);
}

void KSStatusBarStateAggregator::updateStatusBarItem(int item) {
    KS_ASSERT_MAIN_THREAD();
    if (isUnknownItem(item)) {
        KSLogCommon().debug("*** [KSStatusBarStateAggregator] cannot update unknown status bar item (%i)", item);
        return;
    }
    if (isIgnoredItem(item)) {
        return;
    }
    // Each item's rule runs here, inside one block; rules keep the record
    // current through the primitives below.
    beginCoalescentBlock();
    switch (item) {
    case 0:
        _updateTimeItems();
        break;
    case 1:
        _updateQuietModeItem();
        break;
    case 2:
        _updateAirplaneMode();
        break;
    case 3:
        _updateSignalStrengthItem();
        break;
    case 4:
        _updateServiceItem();
        break;
    case 5:
        _updatePersonNameItem();
        break;
    case 6:
        _updateDataNetworkItem();
        break;
    case 8:
    case 9:
    case 10:
        // A null battery makes the rule work from the values already in the record. Fresh readings
        // come in through `_updateAllInternalBatteryItems`.
        _updateBatteryItems(nullptr);
        break;
    case 11:
        _updateBluetoothBatteryItem();
        break;
    case 12:
        _updateBluetoothItem();
        break;
    case 13:
        _updateTTYItem();
        break;
    case 14:
        _updateAlarmItem();
        break;
    case 16:
        _updateSilentItem();
        break;
    case 17:
        _updateLocationItem();
        break;
    case 18:
        _updateRotationLockItem();
        break;
    case 20:
        _updateScreenMirroringItem();
        break;
    case 21:
        _updateAssistantItem();
        break;
    case 22:
        _updateRoadlinkItem();
        break;
    case 24:
        _updateVPNItem();
        break;
    case 25:
        _updateCallForwardingItem();
        break;
    case 26:
        _updateActivityItem();
        break;
    case 27:
        _updateThermalColorItem();
        break;
    case 32:
        _updateLiquidDetectionItem();
        break;
    case 33:
        _updateBluetoothHeadphonesItem();
        break;
    default:
        break;
    }
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_tickRefCount(std::int64_t& count, bool up,
                                               const std::function<void(bool)>& transition) {
    if (up) {
        // The count changes before the transition runs, so a rule called from the transition
        // already sees the new value. The calls up, up, down, down run the transition twice, at
        // the first and at the last.
        if (count++ == 0) {
            transition(true);
        }
    } else if (count > 0) {
        // A down call at 0 is ignored, so a surplus release cannot make the count negative and
        // swallow a later request.
        if (count-- == 1) {
            transition(false);
        }
    }
}

void KSStatusBarStateAggregator::setShowsActivityIndicatorEverywhere(bool shows) {
    // The activity rule runs again when the first request arrives and when the last one goes;
    // requests in between change the count alone.
    _tickRefCount(_activityIndicatorEverywhereCount, shows, [this](bool) { updateStatusBarItem(26); });
}

void KSStatusBarStateAggregator::setShowsSyncActivityIndicator(bool shows) {
    _tickRefCount(_syncActivityIndicatorCount, shows, [this](bool) { updateStatusBarItem(26); });
}

void KSStatusBarStateAggregator::sendStatusBarActions(std::uint32_t actions) {
    _requestActions(actions);
}

void KSStatusBarStateAggregator::setShowsOverridesForRecording(bool shows) {
    _tickRefCount(_showsRecordingOverrides, shows, [this](bool) {
        // The block gathers the time, signal, service, network and battery changes, so observers
        // see the switch into or out of recording as one batch.
        beginCoalescentBlock();
        // The time zone changes with the overrides, so the formatter is made anew.
        _timeItemDateFormatter.reset();
        // With the old formatter still in place and the locale unchanged, this call would leave
        // its time zone alone while the overrides are on. Because the pointer is empty, a new
        // formatter is built with the right zone.
        _resetTimeItemFormatter();
        _updateSignalStrengthItem();
        _updateServiceItem();
        _updateDataNetworkItem();
        _updateBatteryItems(nullptr);
        endCoalescentBlock();
    });
}

void KSStatusBarStateAggregator::controllerDidChangeOverrideDateFromDate(KSDateTimeController& controller,
                                                                         std::optional<Date>) {
    // An override date stands still, so the minute timer is stopped and the text is brought up to
    // date once. Clearing the date goes through the restart, which refreshes the text itself.
    if (controller.overrideDate()) {
        _stopTimeItemTimer();
        beginCoalescentBlock();
        _updateTimeItems();
        endCoalescentBlock();
    } else {
        _restartTimeItemTimer();
    }
}

// --- Time

void KSStatusBarStateAggregator::_resetTimeItemFormatter() {
    const Locale locale = Locale::currentLocale();
    // A formatter that already has the current locale is kept and at most gets the system's
    // present time zone, which covers a move to another zone. During recording its zone stays UTC.
    if (_timeItemDateFormatter && _timeItemDateFormatter->locale() == locale) {
        if (_showsRecordingOverrides == 0) {
            _timeItemDateFormatter->setTimeZone(TimeZone::systemTimeZone());
        }
    } else {
        auto formatter = std::make_unique<DateFormatter>();
        // The fixed recording time counts seconds from the start of 1970 in UTC: 34860 is 9 × 3600
        // + 41 × 60, which reads 9:41 only in that zone.
        if (_showsRecordingOverrides > 0) {
            formatter->setTimeZone(TimeZone::UTC());
        }
        formatter->setLocale(locale);
        formatter->setDateStyle(DateFormatter::Style::None);
        formatter->setTimeStyle(DateFormatter::Style::Short);
        _timeItemDateFormatter = std::move(formatter);
    }
    // Restarting also redraws the time with the formatter chosen above and works out the wait for
    // the next minute again.
    _restartTimeItemTimer();
}

void KSStatusBarStateAggregator::_restartTimeItemTimer() {
    beginCoalescentBlock();
    _updateTimeItems();
    endCoalescentBlock();
    // The previous timer goes before a new one is armed, so at most one minute timer is running
    // however often this is called.
    _stopTimeItemTimer();
    // A fixed time does not move with the clock, so no timer is armed. The override's end or the
    // end of recording calls this method again.
    if (_showsRecordingOverrides > 0 || KSShellServices::current().base().dateTimeController()->overrideDate()) {
        return;
    }
    // Each firing shows the new minute and arms the timer for the next one.
    // An aggregator that is not shared has no timer that can reach it.
    std::weak_ptr<KSStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<KSStatusBarStateAggregator>(weak_from_this().lock());
    // The timer fires once and the callback arms the next, so each wait is measured from the clock
    // and a late firing does not add up. At 20 s past the minute the wait is 40 s.
    _timeItemTimer = RunLoopTimer::withTimeInterval(timeUntilNextWholeMinute(), false, [weakSelf](RunLoopTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_restartTimeItemTimer();
        }
    });
    RunLoop::main().addTimerForMode(_timeItemTimer, RunLoopMode::Common);
}

void KSStatusBarStateAggregator::_stopTimeItemTimer() {
    if (_timeItemTimer) {
        _timeItemTimer->invalidate();
        _timeItemTimer.reset();
    }
}

void KSStatusBarStateAggregator::_updateTimeItems() {
    if (!_timeItemDateFormatter) {
        // Made with the first full post, which shows the time.
        return;
    }
    const Date date = _showsRecordingOverrides > 0
                          ? Date::withTimeIntervalSince1970(kRecordingOverrideTime)
                          : KSShellServices::current().base().dateTimeController()->currentDate();
    std::string text = _timeItemDateFormatter->stringFromDate(date);
    // Comes before the text comparison, so the time item counts as visited even when the minute
    // has not changed.
    _setItemEnabled(0, true);
    if (text == _timeItemTimeString) {
        return;
    }
    // The text is remembered before the copy, so if the copy fails, a repeat run with the same
    // text stops at the comparison above.
    _timeItemTimeString = std::move(text);
    if (KSCopyIntoStatusBarDataField(_timeItemTimeString, _data.timeString)) {
        _notifyItemChanged(0);
    } else {
        // Half a time is no time: the field is left empty.
        std::fill(std::begin(_data.timeString), std::end(_data.timeString), '\0');
    }
}

// --- Battery

void KSStatusBarStateAggregator::_updateAllInternalBatteryItems() {
    // Feeds a live reading to the battery rule; the callers that pass null ask it to rework what
    // the record holds.
    _updateBatteryItems(&PowerSource::current()->state());
}

bool KSStatusBarStateAggregator::_shouldShowNotChargingItem() const {
    // Only tablets say so: on external power that cannot charge them, short of full.
    if (!KSDeviceIsTablet()) {
        return false;
    }
    const Value status = PowerSource::current()->status();
    return status["ExternalConnected"].boolValue() && !status["ExternalChargeCapable"].boolValue() &&
           !status["FullyCharged"].boolValue();
}

void KSStatusBarStateAggregator::_noteNotChargingStatusChanged() {
    // A newer change cancels the pending switch.
    const std::uint64_t token = ++_notChargingSwitchToken;
    std::weak_ptr<KSStatusBarStateAggregator> weakSelf =
        std::static_pointer_cast<KSStatusBarStateAggregator>(weak_from_this().lock());
    // Appearing waits 0.6 s and going away waits 0. If the condition comes and goes within 0.3 s,
    // the first block finds its token 1 replaced by 2 and does nothing, and the second finds
    // nothing to switch, so the text does not flash up.
    DispatchQueue::main()->after(_shouldShowNotChargingItem() ? kNotChargingItemDelay : 0, [weakSelf, token] {
        const auto self = weakSelf.lock();
        if (self && self->_notChargingSwitchToken == token) {
            self->_setShowingNotChargingItem();
        }
    });
}

void KSStatusBarStateAggregator::_setShowingNotChargingItem() {
    // The condition is read again when the delay is over, so the item follows the state of the
    // charger at that moment and not the one that started the wait.
    const bool shows = _shouldShowNotChargingItem();
    if (shows == _showingNotChargingItem) {
        return;
    }
    // The flag has to be set before the battery rule runs, because the rule takes the not-charging
    // state from it.
    _showingNotChargingItem = shows;
    beginCoalescentBlock();
    _updateBatteryItems(nullptr);
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_updateBatteryItems(const PowerState* battery) {
    // The device's one power source reports the charger at once; the bar
    // takes the not-charging state only once the delayed switch has.
    const bool notCharging = _showingNotChargingItem;
    const auto& models = KSShellServices::current().icons().modelsHost();
    // Battery saver counts as off while there is no models host.
    const bool batterySaver = models && models->isBatterySaverModeActive();

    std::int32_t capacity = 0;
    // Starts from the recorded state, so a run without a reading keeps the last known one unless
    // the not-charging text applies.
    std::uint32_t state = _data.batteryState;
    bool showsNotChargingText = notCharging;
    if (_showsRecordingOverrides > 0) {
        // While recording, the capacity is fixed at 100 and the not-charging text is held back, so
        // the detail is the percent text of a full battery.
        capacity = 100;
        showsNotChargingText = false;
    } else if (!battery) {
        capacity = std::max<std::int32_t>(_data.batteryCapacity, 1);
    } else {
        // The level is held at 1 or above: a reading of 0 is shown as 1 percent.
        capacity = std::max<std::int32_t>(battery->batteryLevel, 1);
        if (battery->charging) {
            state = Charging;
        } else {
            // External power that is not charging the battery is recorded as charged, whatever the
            // level, unless the not-charging item is showing.
            state = battery->externalPowerConnected && !notCharging ? Charged : Draining;
        }
    }

    std::string detail;
    bool showsPercentage = false;
    if (showsNotChargingText) {
        // The words take the place of the percentage in the same detail field. `showsPercentage`
        // stays false on this path, so items 9 and 10 are not enabled together.
        detail = std::string(kNotChargingText);
        state = Draining;
    } else {
        const auto defaults = KSShellServices::current().base().localDefaults()->statusBarDefaults();
        // `showBatteryLevel` is enough by itself. Battery saver mode or `showBatteryPercentage`
        // turns the percentage on only where the device has a gas gauge.
        showsPercentage =
            defaults->showBatteryLevel() || (KSShellServices::current().applications().platformController()->hasGasGauge() &&
                                             (batterySaver || defaults->showBatteryPercentage()));
        NumberFormatter formatter;
        formatter.setNumberStyle(NumberFormatter::Style::Percent);
        // The percent style expects a fraction, and dividing by 100.0 avoids integer division,
        // which would turn 57 into 0 instead of 0.57.
        detail = formatter.stringFromNumber(capacity / 100.0);
    }
    // The text is compared separately from the numbers because a new locale can change it while
    // capacity and state stay the same.
    const bool detailChanged = detail != _batteryDetailString;
    if (detailChanged) {
        _batteryDetailString = detail;
        KSCopyIntoStatusBarDataField(_batteryDetailString, _data.batteryDetailString);
    }

    _setItemEnabled(8, true);
    const bool savedSaver = (_data.deviceFlags & kBatterySaverModeActive) != 0;
    // Compared before the record is overwritten, since the result also decides below whether the
    // items are reported.
    const bool unchanged = capacity == _data.batteryCapacity && state == _data.batteryState && batterySaver == savedSaver;
    if (!unchanged) {
        _data.batteryCapacity = capacity;
        _data.batteryState = state;
        // Changes the battery saver bit alone, so the right-to-left bit set in the constructor
        // survives: flags of 3 become 2 when the saver goes off.
        _data.deviceFlags = batterySaver ? (_data.deviceFlags | kBatterySaverModeActive)
                                         : (_data.deviceFlags & ~kBatterySaverModeActive);
    }
    // The two flags are set before the early return because a preference can turn the percentage
    // on or off with the same numbers and text; `_setItemEnabled` then marks the item itself.
    _setItemEnabled(9, showsPercentage);
    _setItemEnabled(10, showsNotChargingText);
    if (unchanged && !detailChanged) {
        return;
    }
    KSLogCommon().log("battery info changed to (%{public}@ %i) with detail='%{public}@'", batteryStateLogName(state),
                      capacity, _batteryDetailString);
    // The three items are drawn from the same capacity, state and detail fields, so a change in
    // any of these marks them all.
    for (const int item : {8, 9, 10}) {
        _notifyItemChanged(item);
    }
}

bool KSStatusBarStateAggregator::_setItemEnabled(int item, bool enabled) {
    if (!isItem(item)) {
        return false;
    }
    std::uint8_t& flag = _data.itemIsEnabled[item];
    // Any non-zero flag counts as on, so a flag that is already set does not read as a change.
    const bool changed = (flag != 0) != enabled;
    flag = enabled ? 1 : 0;
    // A run that leaves the flag alone still marks the item as visited. If the item's content
    // changed, the rule has to add `_notifyItemChanged`.
    _postItemWithState(item, changed ? Updated : Visited);
    if (changed) {
        KSLogCommon().log("%@abling %{public}@", enabled ? "en" : "dis", itemLogName(item));
    }
    return changed;
}

// For content that changes while the item stays on, such as a new time text, which
// `_setItemEnabled` alone would report as a mere visit.
void KSStatusBarStateAggregator::_notifyItemChanged(int item) {
    _postItemWithState(item, Updated);
}

void KSStatusBarStateAggregator::_postItemWithState(int item, std::uint64_t state) {
    if (!isItem(item)) {
        return;
    }
    // Outside any block this pair delivers the single mark at once as its own batch; inside one it
    // only nests, and the mark waits for the outermost end.
    beginCoalescentBlock();
    // The states are combined by bits, so a later visit cannot undo an update: 3 | 1 stays 3, and
    // 1 | 3 becomes 3.
    _itemPostState[static_cast<std::size_t>(item)] |= state;
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_notifyNonItemDataChanged() {
    // The flag covers data that belongs to no single item; like the item marks, it is delivered
    // and cleared when the outermost block ends.
    beginCoalescentBlock();
    _nonItemDataChanged = true;
    endCoalescentBlock();
}

void KSStatusBarStateAggregator::_requestActions(std::uint32_t actions) {
    // Bits that are already pending, or a request for 0, open no block, so no empty batch goes
    // out. With 5 pending, a request for 4 stops here, while 6 adds the missing bit 2 and leaves
    // 7.
    if ((actions & ~_actions) == 0) {
        return;
    }
    beginCoalescentBlock();
    // The bits pile up until the batch is delivered and are then reset to 0, so each request
    // travels with one batch.
    _actions |= actions;
    endCoalescentBlock();
}
