#pragma once

#include "statusbar/KSStatusBarStateProvider.h"

#include "foundation/Object.h"

#include <array>
#include <map>
#include <memory>

// The provider of the system status bar, one per process: parts of the shell
// hide single items by requestor or cloak groups of items; it controls the
// time item, forces the battery percentage on a tablet charging at the lock
// screen and hides network activity while the device is locked. Every record
// it posts goes to the system-wide status-bar server. Main thread only.
class KSMainStatusBarStateProvider final : public KSStatusBarStateProvider, public KSStatusBarStateObserver {
public:
    static std::shared_ptr<KSMainStatusBarStateProvider> create();

    // An item (0 to 33) stays hidden while any requestor has it disabled;
    // each disable of a requestor is undone by one enable. The provider keeps
    // a requestor while it has an item disabled.
    void disableStatusBarItemRequestor(int item, const std::shared_ptr<Object>& requestor);
    void enableStatusBarItemRequestor(int item, const std::shared_ptr<Object>& requestor);
    void setTimeCloaked(bool cloaked);
    void setAllItemsExceptBatteryCloaked(bool cloaked);
    void setTelephonyAndBluetoothItemsCloaked(bool cloaked);

    bool isTimeEnabled() const { return _timeEnabled; }
    void enableTime(bool enabled) { enableTimeCrossfadeCrossfadeDuration(enabled, false, 0); }
    void enableTimeCrossfadeCrossfadeDuration(bool enabled, bool crossfade, double duration);
    // The time shows unless the lock screen is on top and hides it.
    void updateTimeEnabled();

    // Gives the composed record to the shell's own status bar at once.
    void forceUpdateLocalStatusBarData();

    void statusBarStateProviderDidPostStatusBarDataWithActions(KSStatusBarStateProvider& provider,
                                                               const TKStatusBarData& data,
                                                               std::uint32_t actions) override;

protected:
    bool _shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates,
                                                              const TKStatusBarData& data) override;
    void _composePostDataFromAggregatorData(TKStatusBarData& data) const override;

private:
    static constexpr int kItemCount = TKStatusBarData::kItemCount;

    void _updateDisabledItems();

    std::array<std::map<std::shared_ptr<Object>, int>, kItemCount> _itemDisabledRequests;
    std::array<bool, kItemCount> _itemIsDisabled{};
    std::array<bool, kItemCount> _itemWasDisabled{};
    bool _timeEnabled = true;
    bool _statusBarTimeRequiresUpdate = false;
    bool _timeCloaked = false;
    bool _allButBatteryCloaked = false;
    bool _telephonyAndBluetoothCloaked = false;
    bool _overridePercent = false;
    bool _killActivity = false;
};
