#pragma once

#include "statusbar/KSStatusBarStateProvider.h"

#include <memory>
#include <optional>
#include <string>

class KSCorvidSessionConfiguring;

// Turns the shell-wide status-bar record into what the car's status bar
// shows: the car's own time text, the signal and data network (full, when
// the optimal-cell-data default is on), the phone's battery only on a
// wireless connection, the internal problem-report item on internal installs,
// and the car's electronic toll collection item. Every other item is off.
// Main thread only.
class KSCorvidStatusBarStateProvider final : public KSStatusBarStateProvider {
public:
    static constexpr int kTimeItem = 0;
    static constexpr int kSignalStrengthItem = 3;
    static constexpr int kDataNetworkItem = 6;
    static constexpr int kBatteryItem = 8;
    static constexpr int kProblemReportItem = 28;
    static constexpr int kElectronicTollCollectionItem = 29;
    static constexpr long kInCallStyle = 402;
    static constexpr std::uint32_t kOptimalDataNetworkType = 4;
    static constexpr std::int32_t kOptimalSignalBars = 5;

    // Joins the aggregator and reads the toll and call state once.
    static std::shared_ptr<KSCorvidStatusBarStateProvider>
    providerWithConfiguration(std::shared_ptr<KSCorvidSessionConfiguring> configuration);
    explicit KSCorvidStatusBarStateProvider(std::shared_ptr<KSCorvidSessionConfiguring> configuration);
    ~KSCorvidStatusBarStateProvider() override;

    // The abbreviated call text for the in-call style; none for other styles.
    std::optional<std::string> doubleHeightStatusStringForStyle(long style) const;

protected:
    bool _shouldPostForVisitedItemWithUpdatesToAggregatorData(int item, bool updates,
                                                              const TKStatusBarData& data) override;
    bool _shouldPostForUpdatesToNonItemData(const TKStatusBarData&) override { return false; }
    void _composePostDataFromAggregatorData(TKStatusBarData& data) const override;

private:
    void _start();
    void _readElectronicTollCollectionState();

    const std::shared_ptr<KSCorvidSessionConfiguring> _sessionConfiguration;
    char _oldAggregatorTimeCString[64] = {};
    char _timeCString[64] = {};
    bool _statusBarTimeRequiresUpdate = false;
    bool _showOptimalCellData = false;
    bool _showProblemReportItem = false;
    bool _disableBattery = false;
    bool _showElectronicTollCollection = false;
    bool _electronicTollCollectionAvailable = false;
    std::string _inCallDetail;
    std::shared_ptr<Object> _observer = std::make_shared<Object>();

    friend class KSCorvidStatusBarStateProviderTestApi;

    static bool _itemIsIgnored(int item);
    void _electronicTollCollectionChanged();
    void _resetStatusBarTime();
    void _callDurationChanged();
};
