/*
 * Checks what the car's status bar shows, where it stands, when it hides and how it treats touches
 * and the knob. The local activeCar sets up the phone's status bar first and connects the car
 * afterwards, so the data of the car's provider can be compared with that of the phone's
 * aggregator. Tests then reach the provider, the views and the window through the screen
 * controller it returns. Tests that go through several cars unplug and run the loop at the end of
 * each pass, so that the next pass gets a controller of its own.
 */
#include "base/KSShellServices.h"
#include "car/KSCorvidStatusBarStateProviderTestApi.h"
#include "car/tests/KSCorvidTesting.h"

#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidStatusBarStateProvider.h"
#include "car/KSCorvidStatusBarViewController.h"
#include "car/KSCorvidStatusBarWindow.h"
#include "statusbar/KSStatusBarStateAggregator.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSAbstractDefaults.h"
#include "statusbar/KSStatusBarStateAggregatorTestApi.h"
#include "telephony/RadlCallStatusManager.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKStatusBarView.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;
using Provider = KSCorvidStatusBarStateProvider;

// The order counts: the phone is booted before its defaults and items are set, and both are in
// place before the car is plugged in. The controller stays in its connecting state until the
// connect setup is noted as completed; the final run of the loop lets the bar settle before a test
// reads it.
std::shared_ptr<KSCorvidScreenController> activeCar(RLCarDevice::Description car = {},
                                                    bool optimalCellData = false) {
    bootPhone();
    UserDefaults::forDomain(KSDefaultsDomain)
        ->setObjectForKey(optimalCellData, "showOptimalCellDataForRoadlink");
    // The phone reports every item, a weak signal and a slow network.
    const auto aggregator = KSShellServices::current().statusBar().statusBarStateAggregator();
    // The begin and end calls must stay paired around the loop. It switches on items 1 to
    // kItemCount - 1 and leaves item 0 as it is.
    aggregator->beginCoalescentBlock();
    for (int item = 1; item < TKStatusBarData::kItemCount; ++item) {
        KSStatusBarStateAggregatorTestApi::setItemEnabled(*aggregator, item, true);
    }
    aggregator->endCoalescentBlock();
    const auto controller = plugInCar(std::move(car));
    controller->_noteConnectSetupCompleted();
    RunLoop::runUntilIdle();
    return controller;
}

const KSCorvidStatusBarViewController& statusBarOf(const KSCorvidScreenController& controller) {
    return *controller.statusBarViewController();
}

class PostCounter final : public KSStatusBarStateObserver {
public:
    void statusBarStateProviderDidPostStatusBarDataWithActions(KSStatusBarStateProvider&,
                                                               const TKStatusBarData& data,
                                                               std::uint32_t) override {
        ++posts;
        last = data;
    }
    int posts = 0;
    TKStatusBarData last{};
};

TEST(KSCorvidStatusBarTests, TheCarShowsTimeSignalNetworkAndOnlyAWirelessCarShowsThePhonesBattery) {
    struct Case {
        RLCarTransportType transport;
        std::int64_t tollState;
        bool optimalCellData;
        bool battery;
        bool toll;
        bool tollAvailable;
    };
    // The battery follows the transport alone and is on just for Wireless. The toll item follows
    // the toll state: off at 1, on at 0, 2 and 3, with the available flag set only at 2. The
    // optimal cell data setting touches neither, as the last row shows: Wireless with state 3 has
    // battery and toll on, but no available flag.
    const Case cases[] = {
        {RLCarTransportType::USB, 1, false, false, false, false},
        {RLCarTransportType::Wireless, 2, false, true, true, true},
        {RLCarTransportType::Bluetooth, 0, true, false, true, false},
        {RLCarTransportType::Wireless, 3, true, true, true, false},
    };
    for (const auto& testCase : cases) {
        // Packs the case into one number for a failure message: a transport of value 2 with toll
        // state 3 would read 23.
        SCOPED_TRACE(static_cast<int>(testCase.transport) * 10 + testCase.tollState);
        RLCarDevice::Description car;
        car.transportType = testCase.transport;
        const auto controller = activeCar(car, testCase.optimalCellData);
        // The toll state is changed on a car that is already connected, so the loop must run
        // before the provider's data is read.
        controller->sessionConfiguration()->device()->setElectronicTollCollectionState(testCase.tollState);
        RunLoop::runUntilIdle();
        const auto& provider = *statusBarOf(*controller).statusBarStateProvider();
        const TKStatusBarData data = provider.statusBarData();
        const auto& phone = KSShellServices::current().statusBar().statusBarStateAggregator()->_statusBarData();

        EXPECT_EQ(data.itemIsEnabled[Provider::kBatteryItem] != 0, testCase.battery);
        EXPECT_EQ(data.itemIsEnabled[Provider::kElectronicTollCollectionItem] != 0, testCase.toll);
        // The lowest link flag carries the toll availability, apart from whether the toll item is
        // shown.
        EXPECT_EQ((data.linkFlags & 1) != 0, testCase.tollAvailable);
        EXPECT_EQ(data.itemIsEnabled[Provider::kSignalStrengthItem],
                  phone.itemIsEnabled[Provider::kSignalStrengthItem]);
        // With optimal cell data the network item is on whatever the phone says; without it the
        // phone's value comes through. The signal item above mirrors the phone in both settings,
        // and only its bar count is replaced.
        EXPECT_EQ(data.itemIsEnabled[Provider::kDataNetworkItem] != 0,
                  testCase.optimalCellData || phone.itemIsEnabled[Provider::kDataNetworkItem] != 0);
        EXPECT_EQ(data.gsmSignalStrengthBars,
                  testCase.optimalCellData ? Provider::kOptimalSignalBars : phone.gsmSignalStrengthBars);
        EXPECT_EQ(data.dataNetworkType,
                  testCase.optimalCellData ? Provider::kOptimalDataNetworkType : phone.dataNetworkType);
        // Nothing the car does not draw is on.
        for (const int item : {1, 2, 4, 5, 7, 9, 12, 27, 30, 33}) {
            // The phone had its items switched on by activeCar, so an item that is off here was
            // filtered out on its way to the car.
            EXPECT_FALSE(data.itemIsEnabled[item]) << item;
        }
        EXPECT_FALSE(data.itemIsEnabled[Provider::kProblemReportItem]) << "not an internal install";
        RLSimulatedCar::unplug();
        RunLoop::runUntilIdle();
    }
}

TEST(KSCorvidStatusBarTests, OnlyTheCarsItemsCount) {
    for (int item = 0; item < 40; ++item) {
        // The ids are written as plain numbers, so this check does not move along when one of the
        // provider's constants does. Ids up to 39 are tried, and any outside these six must be
        // ignored.
        const bool shown = item == 0 || item == 3 || item == 6 || item == 8 || item == 28 || item == 29;
        EXPECT_EQ(KSCorvidStatusBarStateProviderTestApi::itemIsIgnored(item), !shown) << item;
    }
}

TEST(KSCorvidStatusBarTests, TheCarTimeHasNoAMPMMarkerAndIsRemadeOnATimeOrLocaleChange) {
    const auto controller = activeCar();
    const auto& provider = statusBarOf(*controller).statusBarStateProvider();
    // Reads the provider afresh at each call and returns a copy, so a text saved earlier does not
    // change under the comparison.
    const auto carTime = [&] { return std::string(provider->statusBarData().timeString); };
    EXPECT_FALSE(carTime().empty());
    EXPECT_EQ(carTime().find("AM"), std::string::npos);
    EXPECT_EQ(carTime().find("PM"), std::string::npos);
    // The wall clock jumps while the phone's own time text stays: only a reset
    // remakes the car's text.
    TestEnvironment::clock().jumpWallClock(3600);
    // The jump is a full hour, which changes the hour in the text whatever the minute, so a remade
    // text cannot match this one by chance.
    const std::string stale = carTime();
    // Updating the time item alone passes the kept text on again; it does not read the clock anew.
    provider->updateStatusBarItem(KSCorvidStatusBarStateProvider::kTimeItem);
    EXPECT_EQ(carTime(), stale);
    KSCorvidStatusBarStateProviderTestApi::resetStatusBarTime(*provider);
    EXPECT_NE(carTime(), stale);
    for (const char* name :
         {"KSSignificantTimeChangedNotification", "KSCurrentLocaleDidChangeNotification"}) {
        const std::string before = carTime();
        // Two minutes pass after the old text is saved, so a text made after the notification must
        // show another minute.
        RunLoop::advance(120);
        NotificationCenter::defaultCenter()->post(name);
        RunLoop::runUntilIdle();
        EXPECT_NE(carTime(), before) << name;
        EXPECT_FALSE(carTime().empty());
    }
}

TEST(KSCorvidStatusBarTests, TheInCallStyleCarriesTheAbbreviatedCallText) {
    const auto controller = activeCar();
    const auto& provider = statusBarOf(*controller).statusBarStateProvider();
    // Empty text and no text are different answers: style 402 has a call text even while it is
    // empty, whereas style 400 has none and gives nullopt.
    EXPECT_EQ(provider->doubleHeightStatusStringForStyle(402), std::string());
    RadlCallStatusManager::sharedInstance()->setAbbreviatedStatusBarText("0:42");
    EXPECT_EQ(provider->doubleHeightStatusStringForStyle(402), std::string("0:42"));
    EXPECT_EQ(provider->doubleHeightStatusStringForStyle(400), std::nullopt);
}

TEST(KSCorvidStatusBarTests, TheBarAndItsSeparatorStandOnTheDriversSide) {
    for (const bool rightHandDrive : {false, true}) {
        SCOPED_TRACE(rightHandDrive);
        RLCarDevice::Description car;
        car.rightHandDrive = rightHandDrive;
        const auto controller = activeCar(car);
        const auto& statusBar = statusBarOf(*controller);
        ASSERT_TRUE(statusBar.isViewLoaded());
        const double width = statusBar.statusBarWidth();
        // A bar of no width would let the position checks below pass without telling the two sides
        // apart.
        ASSERT_GT(width, 0);
        const Rect bounds = controller->statusBarViewController()->view()->bounds();
        const Rect bar = statusBar.statusBarView()->frame();
        const Rect separator = statusBar.separatorView()->frame();
        EXPECT_EQ(bar.size.width, width);
        EXPECT_EQ(bar.size.height, bounds.size.height);
        EXPECT_EQ(separator.size.width, 1);
        // The separator is one point wide and lies just outside the bar, towards the middle of the
        // screen. In a view 800 wide with a bar of 60, right-hand drive puts the bar at 740 and
        // the separator at 739; left-hand drive puts them at 0 and 60.
        if (rightHandDrive) {
            EXPECT_EQ(bar.origin.x, bounds.size.width - width);
            EXPECT_EQ(separator.origin.x, bar.origin.x - 1);
        } else {
            EXPECT_EQ(bar.origin.x, 0);
            EXPECT_EQ(separator.origin.x, width);
        }
        RLSimulatedCar::unplug();
        RunLoop::runUntilIdle();
    }
}

TEST(KSCorvidStatusBarTests, TwoHideReasonsKeepTheBarHiddenUntilBothAreLifted) {
    const auto controller = activeCar();
    // The launcher hides the bar for a reason of its own while its icons arrive. Without this wait
    // the bar could still be hidden before the test adds its reasons.
    RunLoop::advance(3);
    const auto& statusBar = controller->statusBarViewController();
    ASSERT_FALSE(statusBar->isStatusBarHidden());
    // Reasons are kept by name, and the bar shows again only when none is left. No animation
    // factory is passed, so the alpha can be read straight after a call without running the loop.
    statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, "first", nullptr);
    statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, "second", nullptr);
    // A style asked for while the bar is hidden does not reach the view now; it is applied when
    // the last reason goes, which the check for 401 further down relies on.
    statusBar->updateStatusBarWithRequestedStyleAnimationFactory(401, nullptr);
    EXPECT_NE(statusBar->statusBarView()->requestedStyle(), 401) << "a hidden bar keeps the style for later";
    statusBar->setStatusBarHiddenForReasonWithAnimationFactory(false, "first", nullptr);
    EXPECT_TRUE(statusBar->isStatusBarHidden());
    EXPECT_EQ(statusBar->statusBarView()->alpha(), 0);
    statusBar->setStatusBarHiddenForReasonWithAnimationFactory(false, "second", nullptr);
    EXPECT_FALSE(statusBar->isStatusBarHidden());
    EXPECT_EQ(statusBar->statusBarView()->alpha(), 1);
    EXPECT_EQ(statusBar->statusBarView()->requestedStyle(), 401);
    // A reason needs a name, since it is by name that it is lifted again; an empty one throws.
    EXPECT_THROW(statusBar->setStatusBarHiddenForReasonWithAnimationFactory(true, "", nullptr),
                 InternalInconsistencyException);
}

TEST(KSCorvidStatusBarTests, FakeBarsTakeTheStyleAfterOverridesAndOnlyTheBarTakesTouches) {
    const auto controller = activeCar();
    const auto& statusBar = controller->statusBarViewController();
    // A fake is a separate view, so the live bar must not be handed out in its place.
    const auto fake = statusBar->newFakeStatusBarWithStyle(KSCorvidStatusBarViewController::kStartupStyle);
    EXPECT_NE(fake, statusBar->statusBarView());
    // The startup style is expected to come out just as a request for 404 does with no override
    // active.
    EXPECT_EQ(fake->requestedStyle(), statusBar->styleForRequestedStyleOverrides(404, 0));
    EXPECT_EQ(fake->frame(), statusBar->statusBarView()->frame());

    const auto& window = controller->statusBarWindow();
    const Rect bar = statusBar->statusBarView()->frame();
    // A point 20 beyond the bar's right edge hits nothing, so the window does not take touches
    // meant for what lies beside the bar.
    EXPECT_EQ(window->hitTestWithEvent(Point{bar.maxX() + 20, bar.midY()}, nullptr), nullptr);
    const std::vector<TKPressType> backOnly{TKPressType::Back};
    EXPECT_EQ(statusBar->backPressRecognizer()->allowedPressTypes(), backOnly);
    EXPECT_FALSE(statusBar->statusBarView()->homeButtonFrame().isEmpty()) << "the live bar has its home button";
    EXPECT_EQ(fake->homeButtonFrame(), statusBar->statusBarView()->homeButtonFrame()) << "a fake looks the same";
    const Rect home = statusBar->statusBarView()->homeButtonFrame();
    // The hit test works in window coordinates, so the centre of the home button is converted from
    // the bar's own first. The bar view itself is the answer, not a separate view for the button.
    EXPECT_EQ(window->hitTestWithEvent(statusBar->statusBarView()->convertPointToView(
                                           Point{home.midX(), home.midY()}, window),
                                       nullptr),
              statusBar->statusBarView());
}

// The knob turns through the bar's buttons against their reading order on a
// left-hand-drive car, and with it on a right-hand-drive one; a window laid
// out right to left turns each the other way.
TEST(KSCorvidStatusBarTests, TheKnobRunsThroughTheBarAgainstItsReadingOrderOnALeftHandDriveCar) {
    // The knob reverses exactly when the two flags are equal. Left-hand drive laid out left to
    // right reverses, and so does right-hand drive laid out right to left; changing just one flag
    // turns the result round.
    const struct {
        bool rightHandDrive;
        bool rightToLeft;
        bool reverses;
    } cases[] = {
        {false, false, true},
        {false, true, false},
        {true, false, false},
        {true, true, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(::testing::Message() << "right-hand drive " << each.rightHandDrive << ", right to left "
                                          << each.rightToLeft);
        RLCarDevice::Description car;
        car.rightHandDrive = each.rightHandDrive;
        const auto controller = activeCar(car);
        const auto& window = controller->statusBarWindow();
        // The direction is forced in both cases, so the result does not hang on the language the
        // tests run in.
        window->setSemanticContentAttribute(each.rightToLeft ? TKSemanticContentAttribute::ForceRightToLeft
                                                             : TKSemanticContentAttribute::ForceLeftToRight);
        EXPECT_EQ(static_cast<const TKLinearFocusOrdering&>(*window)._reversesLinearFocusWrapping(), each.reverses);
        RLSimulatedCar::unplug();
        RunLoop::runUntilIdle();
    }
}

} // namespace
