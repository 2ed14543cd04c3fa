/*
 * Lays known live data under a KSFakeStatusBarView, applies one override or another, and checks
 * what currentData() then returns. Two kinds of override are tried, the snapshot look and the
 * breadcrumb titles, and setting one replaces the other until clearLocalDataOverrides() uncovers
 * the live data again. The snapshot look also depends on the cellular radio, so the tests that use
 * it set up the telephony side before they make the bar. The last test leaves the data aside and
 * follows the foreground colour through tint, style request and style.
 */
#include "base/KSShellServices.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/tests/KSStatusBarTelephony.h"

#include "graphics/TKColor.h"
#include "toolkit/TKStatusBarData.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using Bar = KSFakeStatusBarView;

// What the live status bar shows: the time, a weak signal with its carrier,
// 4G, and a low battery that is charging.
TKStatusBarData liveData() {
    // The braces zero the whole struct, so an item not named in the loop below reads as off.
    TKStatusBarData data{};
    for (int item : {Bar::kTimeItem, Bar::kSignalStrengthItem, Bar::kServiceItem, Bar::kDataNetworkItem,
                     Bar::kBatteryItem, Bar::kBatteryPercentItem}) {
        data.itemIsEnabled[item] = 1;
    }
    std::strcpy(data.timeString, "12:00");
    std::strcpy(data.serviceString, "Halden");
    // These numbers differ from the snapshot's 5, 3, 0 and 100, so an override that fails to apply
    // shows up as a wrong value and not as a lucky match.
    data.gsmSignalStrengthBars = 1;
    data.wifiSignalStrengthBars = 1;
    data.dataNetworkType = 3;
    data.batteryCapacity = 20;
    data.batteryState = 1;
    return data;
}

// Makes a fresh bar per call, so no override carries over from one test to the next. The source is
// handed over as a function, not as a finished copy of the data.
std::shared_ptr<Bar> barOverLiveData() {
    auto bar = std::make_shared<Bar>(Rect::make(0, 0, 320, 20), true);
    bar->setDataSource(liveData);
    return bar;
}

bool on(const TKStatusBarData& data, int item) { return data.itemIsEnabled[item] != 0; }

// A device with no cellular radio at all, its telephony manager made.
void startDeviceWithoutCellularRadio() {
    const auto device = SimulatedDevice::sharedInstance();
    // The profile has to be loaded before it is dereferenced below; the copy is then changed and
    // set back whole.
    device->loadEmbeddedProfile("phone");
    DeviceProfile profile = *device->profile();
    profile.capabilities.set("CellularTelephonyCapability", Value(false));
    profile.capabilities.set("contains-cellular-radio", Value(false));
    device->setProfile(profile);
    // The telephony manager is asked for after the profile is set, so that it meets a device
    // without a radio, and the run loop then drains what that queued before a bar is read.
    KSShellServices::current().telephony().telephonyManager();
    RunLoop::runUntilIdle();
}

// The snapshot look over the live data, on a phone whose cellular radio is
// active or on a device with none: with it the service item is off, without
// it the service follows the live data.
void expectSnapshotLook(bool cellularRadio) {
    if (cellularRadio) {
        KSStatusBarTelephony::startRegisteredPhone();
    } else {
        startDeviceWithoutCellularRadio();
    }
    const auto bar = barOverLiveData();
    bar->setSnapshotOverridesWithTimeEnabled(true);
    const TKStatusBarData data = bar->currentData();

    EXPECT_TRUE(on(data, Bar::kTimeItem));
    // The character before AM is U+202F, a narrow no-break space; an ordinary space would fail the
    // comparison.
    EXPECT_EQ(TKStatusBarDataFieldText(data.timeString), "9:41\u202F" "AM");
    EXPECT_EQ(Bar::snapshotTimeString(), "9:41\u202F" "AM");
    EXPECT_TRUE(on(data, Bar::kBatteryItem));
    EXPECT_FALSE(on(data, Bar::kBatteryPercentItem));
    EXPECT_EQ(data.batteryCapacity, 100);
    EXPECT_EQ(data.batteryState, 0U);
    // The live data has one bar for both, so the strengths are overridden even though the signal
    // item's on or off state is not.
    EXPECT_EQ(data.gsmSignalStrengthBars, 5);
    EXPECT_EQ(data.wifiSignalStrengthBars, 3);
    EXPECT_TRUE(on(data, Bar::kSignalStrengthItem)) << "the signal follows the live data";
    EXPECT_TRUE(on(data, Bar::kDataNetworkItem)) << "the data network follows the live data";
    EXPECT_EQ(on(data, Bar::kServiceItem), !cellularRadio);
    // The text survives in both cases: with a radio the item is switched off, but its string is
    // not emptied.
    EXPECT_EQ(TKStatusBarDataFieldText(data.serviceString), "Halden");
    // Of the items left over, the live data turns on just the battery percentage, so that is the
    // one the snapshot look must actively switch off.
    for (int item = 0; item < TKStatusBarData::kItemCount; ++item) {
        if (item != Bar::kTimeItem && item != Bar::kBatteryItem && item != Bar::kSignalStrengthItem &&
            item != Bar::kDataNetworkItem && item != Bar::kServiceItem) {
            EXPECT_FALSE(on(data, item)) << "item " << item;
        }
    }
}

} // namespace

TEST(KSFakeStatusBarViewTests, MadeWithAFrameAloneItDrawsItsItems) {
    // Leaving out the second argument must act like passing true.
    EXPECT_TRUE(Bar(Rect::make(0, 0, 320, 20)).showsForegroundView());
    EXPECT_FALSE(Bar(Rect::make(0, 0, 320, 20), false).showsForegroundView());
}

TEST(KSFakeStatusBarViewTests, TheSnapshotLookShowsNineFortyOneFullBarsAndAFullBatteryWithTheServiceOff) {
    expectSnapshotLook(true);
}

TEST(KSFakeStatusBarViewTests, WithoutACellularRadioTheSnapshotServiceFollowsTheLiveData) {
    expectSnapshotLook(false);
}

// Passing false affects the time alone: its item goes off while "12:00" stays in the field, and
// the battery still reads 100 in place of the live 20.
TEST(KSFakeStatusBarViewTests, WithoutTheTimeTheTimeItemIsOffAndItsTextIsLeftAlone) {
    KSStatusBarTelephony::startRegisteredPhone();
    const auto bar = barOverLiveData();
    bar->setSnapshotOverridesWithTimeEnabled(false);
    const TKStatusBarData data = bar->currentData();
    EXPECT_FALSE(on(data, Bar::kTimeItem));
    EXPECT_EQ(TKStatusBarDataFieldText(data.timeString), "12:00");
    EXPECT_TRUE(on(data, Bar::kBatteryItem));
    EXPECT_EQ(data.batteryCapacity, 100);
}

TEST(KSFakeStatusBarViewTests, BreadcrumbsReplaceTheSnapshotLookAndLongTitlesAreCutToTheirField) {
    KSStatusBarTelephony::startRegisteredPhone();
    const auto bar = barOverLiveData();
    bar->setSnapshotOverridesWithTimeEnabled(true);
    // One non-empty title is enough to install the breadcrumbs. The 300 characters come back as
    // 255 from the getter as well as from the data, so the cut is not confined to the status bar
    // field.
    bar->setOverrideBreadcrumbTitleSecondaryTitle(std::string(300, 'n'), "");

    const TKStatusBarData data = bar->currentData();
    EXPECT_EQ(bar->overrideBreadcrumbTitle(), std::string(255, 'n'));
    EXPECT_EQ(TKStatusBarDataFieldText(data.breadcrumbTitle), std::string(255, 'n'));
    EXPECT_EQ(bar->overrideBreadcrumbSecondaryTitle(), "");
    EXPECT_EQ(TKStatusBarDataFieldText(data.timeString), "12:00") << "the snapshot look is gone";
    EXPECT_EQ(data.batteryCapacity, 20);
    EXPECT_TRUE(on(data, Bar::kBatteryPercentItem));

    // The replacement works in the other direction too, so the two kinds of override never add up
    // here.
    bar->setSnapshotOverridesWithTimeEnabled(true);
    EXPECT_EQ(bar->overrideBreadcrumbTitle(), "") << "and the snapshot look drops the breadcrumbs";
}

TEST(KSFakeStatusBarViewTests, TwoMissingBreadcrumbsLeaveTheEarlierOverridesInPlace) {
    KSStatusBarTelephony::startRegisteredPhone();
    const auto bar = barOverLiveData();
    bar->setOverrideBreadcrumbTitleSecondaryTitle("Notes", "Mail");
    // Two empty titles count as no request at all and not as a way to clear: "Notes" and "Mail"
    // remain.
    bar->setOverrideBreadcrumbTitleSecondaryTitle("", "");
    EXPECT_EQ(bar->overrideBreadcrumbTitle(), "Notes");
    EXPECT_EQ(bar->overrideBreadcrumbSecondaryTitle(), "Mail");

    // The same empty pair must also spare a snapshot look, so 9:41 is still there afterwards.
    bar->setSnapshotOverridesWithTimeEnabled(true);
    bar->setOverrideBreadcrumbTitleSecondaryTitle("", "");
    EXPECT_EQ(TKStatusBarDataFieldText(bar->currentData().timeString), "9:41\u202F" "AM");

    // Dropping the overrides takes an explicit call, after which the live 12:00 shows through.
    bar->clearLocalDataOverrides();
    EXPECT_EQ(TKStatusBarDataFieldText(bar->currentData().timeString), "12:00");
}

TEST(KSFakeStatusBarViewTests, ItsItemsTakeTheTintElseTheStyleRequestsColourElseTheStyles) {
    const auto red = TKColor::withRedGreenBlueAlpha(1, 0, 0, 1);
    const auto bar = barOverLiveData();
    EXPECT_EQ(*bar->foregroundColor(), *TKColor::blackColor()) << "the default style's";

    // The first argument is the style: with no colour in the request, style 1 gives white, where
    // the default gave black.
    bar->setStyleRequest(std::make_shared<const TKStatusBarStyleRequest>(1, false, 0, nullptr));
    EXPECT_EQ(*bar->foregroundColor(), *TKColor::whiteColor()) << "a request without a colour: its style's";

    bar->setStyleRequest(std::make_shared<const TKStatusBarStyleRequest>(1, false, 0, red));
    EXPECT_EQ(*bar->foregroundColor(), *red);

    // The tint is black while the request says red and its style says white, so the black can come
    // from nowhere but the tint.
    bar->setTintColor(TKColor::blackColor());
    EXPECT_EQ(*bar->foregroundColor(), *TKColor::blackColor()) << "the tint wins";
    bar->setStyleRequest(std::make_shared<const TKStatusBarStyleRequest>(0, false, 0, red));
    EXPECT_EQ(*bar->foregroundColor(), *TKColor::blackColor()) << "a new request keeps the tint";

    // A null tint removes it. The red that appears belongs to the request set while the tint was
    // hiding it, so requests are kept even when they have no visible effect.
    bar->setTintColor(nullptr);
    EXPECT_EQ(*bar->foregroundColor(), *red);
    bar->setStyleRequest(nullptr);
    EXPECT_EQ(*bar->foregroundColor(), *TKColor::blackColor());
}
