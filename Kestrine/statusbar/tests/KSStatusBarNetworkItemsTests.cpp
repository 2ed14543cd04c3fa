#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/tests/KSStatusBarBatchObserver.h"

#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "simulator/SimulatedCellularModem.h"
#include "simulator/SimulatedWiFiLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class KSStatusBarNetworkItemsTests : public ::testing::Test {
protected:
    // A phone registered with its carrier, on LTE with four bars.
    static SimulatedCellularState registered() {
        SimulatedCellularState state;
        state.operatorName = "Halden";
        state.lastKnownNetworkCountryCode = "nz";
        state.signalStrengthRaw = -90;
        state.signalStrengthBars = 4;
        state.dataConnectionType = SimulatedDataConnectionType::LTE;
        return state;
    }

    void startAggregator(const SimulatedCellularState& state = registered()) {
        SimulatedCellularModem::sharedInstance()->setState(state);
        aggregator = KSStatusBarStateAggregator::sharedInstance();
        aggregator->addPostingObserver(observer);
        observer->clear();
    }
    void change(const std::function<void(SimulatedCellularState&)>& edit) {
        SimulatedCellularState state = SimulatedCellularModem::sharedInstance()->state();
        edit(state);
        SimulatedCellularModem::sharedInstance()->setState(state);
        RunLoop::runUntilIdle();
    }
    const TKStatusBarData& data() const { return aggregator->_statusBarData(); }
    bool enabled(int item) const { return data().itemIsEnabled[item] != 0; }
    std::string service() const { return data().serviceString; }
    std::string crossfade() const { return data().serviceCrossfadeString; }

    std::shared_ptr<KSStatusBarBatchObserver> observer = std::make_shared<KSStatusBarBatchObserver>();
    std::shared_ptr<KSStatusBarStateAggregator> aggregator;
};

} // namespace

TEST_F(KSStatusBarNetworkItemsTests, ARegisteredPhoneShowsItsCarrierSignalAndData) {
    startAggregator();
    EXPECT_FALSE(enabled(2));
    EXPECT_TRUE(enabled(3));
    EXPECT_EQ(data().gsmSignalStrengthBars, 4);
    EXPECT_EQ(data().gsmSignalStrengthRaw, -90);
    EXPECT_TRUE(enabled(4));
    EXPECT_EQ(service(), "Halden");
    EXPECT_EQ(data().serviceContentType, 0U);
    EXPECT_TRUE(enabled(6));
    EXPECT_EQ(data().dataNetworkType, 4U);

    change([](SimulatedCellularState& state) { state.signalStrengthBars = 2; });
    ASSERT_EQ(observer->batches.size(), 1U);
    EXPECT_EQ(observer->batches.front(), std::vector<int>{3}) << "only the signal's rule reports a change";
    EXPECT_EQ(data().gsmSignalStrengthBars, 2);
}

TEST_F(KSStatusBarNetworkItemsTests, WithoutAModemTheCellularItemsAreOff) {
    aggregator = KSStatusBarStateAggregator::sharedInstance();
    aggregator->addPostingObserver(observer);
    for (const int item : {2, 3, 4, 6, 13, 24, 25}) {
        EXPECT_FALSE(enabled(item)) << item;
    }
}

TEST_F(KSStatusBarNetworkItemsTests, AirplaneModeSilencesTheServiceTextForFiveSeconds) {
    startAggregator();
    change([](SimulatedCellularState& state) {
        state.callForwardingActive = true;
        state.usingVPNConnection = true;
        state.registeredWithoutCellular = true;
    });
    ASSERT_TRUE(enabled(24));
    ASSERT_TRUE(enabled(25));
    observer->clear();

    change([](SimulatedCellularState& state) { state.airplaneMode = true; });
    EXPECT_TRUE(enabled(2));
    for (const int item : {4, 3, 6, 25, 24, 26}) {
        EXPECT_FALSE(enabled(item)) << item;
    }
    EXPECT_TRUE(observer->actions & kTKStatusBarActionAirplaneModeChanged);

    RunLoop::advance(4.9);
    EXPECT_FALSE(enabled(4));
    RunLoop::advance(0.1);
    EXPECT_TRUE(enabled(4)) << "registered without the radio, the carrier comes back";
    EXPECT_EQ(service(), "Halden");
}

TEST_F(KSStatusBarNetworkItemsTests, OnlyTheLastAirplaneSwitchEndsTheSilence) {
    SimulatedCellularState start = registered();
    start.registeredWithoutCellular = true;
    startAggregator(start);
    change([](SimulatedCellularState& state) { state.airplaneMode = true; });
    RunLoop::advance(2);
    change([](SimulatedCellularState& state) { state.airplaneMode = false; });
    EXPECT_TRUE(enabled(4)) << "switching airplane mode off ends the silence at once";
    RunLoop::advance(1);
    change([](SimulatedCellularState& state) { state.airplaneMode = true; });
    EXPECT_FALSE(enabled(4));

    RunLoop::advance(2);
    EXPECT_FALSE(enabled(4)) << "the first switch's timer changes nothing";
    RunLoop::advance(3);
    EXPECT_TRUE(enabled(4));
}

TEST_F(KSStatusBarNetworkItemsTests, TheServiceTextFollowsRegistrationAndTheSIM) {
    const struct {
        const char* name;
        std::string country;
        bool needsIdentificationModule;
        SimulatedSIMStatus sim;
        std::int32_t registration;
        std::string text;
        std::string crossfade;
    } cases[] = {
        {"emergency only in a listed country", "au", true, SimulatedSIMStatus::PINLocked, 4, "SOS_ONLY",
         "LOCKED_SIM"},
        {"emergency only elsewhere", "nz", true, SimulatedSIMStatus::PINLocked, 4, "LOCKED_SIM", ""},
        {"a locked SIM the network does not need", "nz", false, SimulatedSIMStatus::PUKLocked, 3, "LOCKED_SIM", ""},
        {"no SIM on a network without one", "nz", false, SimulatedSIMStatus::NotInserted, 3, "NO_SERVICE", ""},
        {"no SIM on a network that needs one", "nz", true, SimulatedSIMStatus::NotInserted, 3, "NO_SIM", ""},
        {"searching", "nz", true, SimulatedSIMStatus::Ready, 1, "SEARCHING", ""},
    };
    startAggregator();
    for (const auto& c : cases) {
        change([&](SimulatedCellularState& state) {
            state.lastKnownNetworkCountryCode = c.country;
            state.needsIdentificationModule = c.needsIdentificationModule;
            state.simStatus = c.sim;
            state.registrationStatus = c.registration;
        });
        EXPECT_EQ(service(), c.text) << c.name;
        EXPECT_EQ(crossfade(), c.crossfade) << c.name;
        EXPECT_EQ(data().serviceContentType, 1U) << c.name;
    }
}

TEST_F(KSStatusBarNetworkItemsTests, ServiceChangesAskForTheirActions) {
    startAggregator();
    change([](SimulatedCellularState& state) {
        state.lastKnownNetworkCountryCode = "au";
        state.simStatus = SimulatedSIMStatus::PINLocked;
        state.registrationStatus = 4;
    });
    EXPECT_EQ(observer->actions, kTKStatusBarActionServiceChanged | kTKStatusBarActionServiceCrossfadeChanged);
    EXPECT_FALSE(enabled(3)) << "a locked SIM the network needs shows no signal";

    observer->clear();
    change([](SimulatedCellularState& state) { state.signalStrengthRaw = -100; });
    EXPECT_EQ(observer->actions, 0U) << "an unchanged text asks for nothing";
}

TEST_F(KSStatusBarNetworkItemsTests, AnInactiveRadioShowsTheOperatorName) {
    SimulatedCellularState state = registered();
    state.radioActive = false;
    state.registrationStatus = 0;
    startAggregator(state);
    EXPECT_EQ(service(), "Halden");
    EXPECT_EQ(data().serviceContentType, 2U);
    EXPECT_FALSE(enabled(3));
}

TEST_F(KSStatusBarNetworkItemsTests, TheLastMatchingCarrierEntryNamesTheCarrier) {
    UserDefaults::forDomain("com.orvane.operator")
        ->setObjectForKey(Value(Value::Array{
                              Value{{"CarrierName", "HALDEN"}, {"StatusBarCarrierName", "Halden Mobile"}},
                              Value{{"CarrierName", "Hal"}, {"StatusBarCarrierName", "Never"}},
                              Value{{"CarrierName", "hal den"},
                                    {"AllowPrefixMatching", true},
                                    {"StatusBarCarrierName", "Halden One"}},
                          }),
                          "StatusBarImages");
    startAggregator();
    EXPECT_EQ(service(), "Halden One");
}

TEST_F(KSStatusBarNetworkItemsTests, TheDataNetworkComesFromTheConnection) {
    SimulatedWiFiLink::sharedInstance()->setState(
        {.associated = true, .personalHotspot = true, .signalStrengthBars = 2, .signalStrengthRSSI = -60});
    const struct {
        SimulatedDataConnectionType connection;
        bool enabled;
        std::uint32_t type;
        std::int32_t bars;
    } cases[] = {
        {SimulatedDataConnectionType::HSDPA, true, 2, 0},
        {SimulatedDataConnectionType::LTEShownAs4G, true, 3, 0},
        {SimulatedDataConnectionType::WiFi, true, 6, 2},
        {SimulatedDataConnectionType::Bluetooth, true, 6, 0},
        {SimulatedDataConnectionType::OneX, true, 7, 0},
        {SimulatedDataConnectionType::None, false, 7, 0},
    };
    startAggregator();
    for (const auto& c : cases) {
        change([&](SimulatedCellularState& state) { state.dataConnectionType = c.connection; });
        EXPECT_EQ(enabled(6), c.enabled) << static_cast<int>(c.connection);
        EXPECT_EQ(data().dataNetworkType, c.type) << static_cast<int>(c.connection);
        EXPECT_EQ(data().wifiSignalStrengthBars, c.bars) << static_cast<int>(c.connection);
    }
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Default, "dataNetworkType changed to Hotspot"));
}

TEST_F(KSStatusBarNetworkItemsTests, TheRawWiFiValueIsAnnouncedOnlyWhenShown) {
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .signalStrengthBars = 3, .signalStrengthRSSI = -50});
    SimulatedCellularState state = registered();
    state.dataConnectionType = SimulatedDataConnectionType::WiFi;
    startAggregator(state);
    EXPECT_EQ(data().dataNetworkType, 5U);

    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .signalStrengthBars = 3, .signalStrengthRSSI = -55});
    RunLoop::runUntilIdle();
    EXPECT_EQ(data().wifiSignalStrengthRaw, -55) << "stored";
    EXPECT_FALSE(observer->updated(6)) << "but not announced";

    UserDefaults::forDomain(KSDefaultsDomain)->setObjectForKey(true, "showRSSI");
    RunLoop::runUntilIdle();
    EXPECT_TRUE(observer->updated(6)) << "the raw value is now shown";
    observer->clear();
    SimulatedWiFiLink::sharedInstance()->setState({.associated = true, .signalStrengthBars = 3, .signalStrengthRSSI = -58});
    RunLoop::runUntilIdle();
    EXPECT_TRUE(observer->updated(6));
}

TEST_F(KSStatusBarNetworkItemsTests, RecordingShowsFullSignalAndWiFi) {
    startAggregator();
    aggregator->setShowsOverridesForRecording(true);
    EXPECT_EQ(data().gsmSignalStrengthBars, 5);
    EXPECT_FALSE(enabled(4));
    EXPECT_EQ(data().dataNetworkType, 5U);
    EXPECT_EQ(data().wifiSignalStrengthBars, 3);

    aggregator->setShowsOverridesForRecording(false);
    EXPECT_EQ(data().gsmSignalStrengthBars, 4);
    EXPECT_EQ(service(), "Halden");
    EXPECT_EQ(data().dataNetworkType, 4U);
}

TEST_F(KSStatusBarNetworkItemsTests, TetheredDevicesTravelAsNonItemData) {
    startAggregator();
    change([](SimulatedCellularState& state) {
        state.networkTethering = true;
        state.networkTetheredDevices = 2;
    });
    EXPECT_EQ(data().tetheringConnectionCount, 2U);
    EXPECT_EQ(observer->nonItemPosts, 1);

    change([](SimulatedCellularState& state) { state.networkTethering = false; });
    EXPECT_EQ(data().tetheringConnectionCount, 0U);
    EXPECT_EQ(observer->nonItemPosts, 2);
}

TEST_F(KSStatusBarNetworkItemsTests, TheSmallCellularItemsFollowTheModem) {
    startAggregator();
    change([](SimulatedCellularState& state) {
        state.ttyEnabled = true;
        state.callForwardingActive = true;
        state.usingVPNConnection = true;
    });
    EXPECT_TRUE(enabled(13));
    EXPECT_TRUE(enabled(24));
    EXPECT_TRUE(enabled(25));

    change([](SimulatedCellularState& state) { state.dataConnectionType = SimulatedDataConnectionType::None; });
    EXPECT_FALSE(enabled(24)) << "no VPN without a data connection";
}
