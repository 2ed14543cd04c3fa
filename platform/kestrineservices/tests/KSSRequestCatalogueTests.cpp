/*
 * Checks the request catalogue against itself and against a table of sizes. The first test walks
 * the entries once, in their stored order, and looks each one up again by name and by message ID;
 * both lookups must lead back to the very entry the walk stands on. The second compares each
 * layout's fixed size with a row written out by hand and found by the request's name. A new
 * request therefore needs a row in the table and, when its ID falls in the counted range, a new
 * count in the first test.
 */
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

TEST(KSSRequestCatalogueTests, IdsAreOrderedAndUniqueAndEveryPortHasItsRequests) {
    std::set<std::string_view> names;
    // The first entry is compared with this, so IDs must be above 0.
    std::int32_t previous = 0;
    std::size_t services = 0;
    for (const KSSRequestCatalogue::Entry& entry : KSSRequestCatalogue::entries()) {
        // A strict rise proves order and uniqueness together: a repeated ID fails just as a
        // smaller one does.
        EXPECT_GT(entry.layout.messageID(), previous) << entry.name;
        previous = entry.layout.messageID();
        // insert answers false in second for a name already in the set. The set holds views, so
        // the names must outlive it.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        // Addresses are compared, not contents: a lookup that answered an equal copy would fail.
        EXPECT_EQ(KSSRequestCatalogue::entryForName(entry.name), &entry);
        EXPECT_EQ(KSSRequestCatalogue::entryForMessageID(entry.layout.messageID()), &entry);
        // previous already holds this entry's ID here. The comparison adds 1 inside the range and
        // 0 outside it. 2000000 to 2000108 spans 109 IDs, less the unassigned one 108. As the IDs
        // are unique, that count and the null lookup below together mean that no other ID in the
        // range is missing.
        services += previous >= 2000000 && previous <= 2000108;
    }
    // 2000007 was never assigned.
    EXPECT_EQ(services, 108u);
    EXPECT_EQ(KSSRequestCatalogue::entryForMessageID(2000007), nullptr);
    EXPECT_EQ(KSSRequestCatalogue::entryForName("_KSXXNoSuchRequest"), nullptr);
}

// The request size each request of every port must have, less the counts of
// its strings (a string's count rounded up to a word is added to these).
TEST(KSSRequestCatalogueTests, LayoutsGiveTheRequestSizesOfThePorts) {
    // A bare header is 24 bytes. Without descriptors, arguments start at 32, so one 32-bit number
    // gives 36. A string takes 8 bytes there, the last four of them its count, which gives 40, and
    // a string followed by a number gives 44; the characters come on top. Of two rows with the
    // same name the map silently keeps one, so look for the name before adding a row.
    const std::map<std::string_view, std::size_t> sizes{
        {"_KSXXDisplayIdentifierForPID", 36},
        {"_KSXXApplicationDisplayIdentifiers", 40},
        {"_KSXXFrontmostApplicationDisplayIdentifier", 24},
        {"_KSXXBundlePathForDisplayIdentifier", 40},
        {"_KSXXDataReset", 36},
        {"_KSXXSuspend", 36},
        {"_KSXXSuspendFrontmostApp", 24},
        {"_KSXXWorkspaceCarStatusBarChange", 64},
        {"_KSXXHandleCarBackButton", 24},
        {"_KSXXSetDeactivationSetting", 40},
        {"_KSXXShowSystemVolumeHUD", 40},
        {"_KSXXSetSystemVolumeHUDEnabled", 44},
        {"_KSXXGetInterfaceOrientation", 24},
        {"_KSXXOverrideDefaultInterfaceOrientation", 36},
        {"_KSXXRemoveDefaultInterfaceOrientationOverride", 24},
        {"_KSXXGetActiveInterfaceOrientation", 24},
        {"_KSXXGetRingerSwitchState", 24},
        {"_KSXXReboot", 24},
        {"_KSXXShutDown", 24},
        {"_KSXXSetApplicationBadgeNumber", 44},
        {"_KSXXSetApplicationBadgeString", 48},
        {"_KSXXSetShowsProgress", 36},
        {"_KSXXSetApplicationShowsProgress", 44},
        {"_KSXXSetAllApplicationsShowProgress", 36},
        {"_KSXXSetAllApplicationsShowSyncIndicator", 36},
        {"_KSXXSetShowsOverridesForRecording", 36},
        {"_KSXXSetWantsVolumeButtonEvents", 36},
        {"_KSXXSetWantsLockButtonEvents", 36},
        {"_KSXXEnableLockScreenBundle", 68},
        {"_KSXXNoOperation", 44},
        {"_KSXXIncrementModalAlertCount", 24},
        {"_KSXXDecrementModalAlertCount", 24},
        {"_KSXXSynchronizeDrawing", 40},
        {"_KSXXIsDeviceLockedOrLockedOut", 24},
        {"_KSXXApplicationRequestedDeviceUnlock", 36},
        {"_KSXXLockDevice", 36},
        {"_KSXXCheckNetworkForLaunch", 36},
        {"_KSXXSetUsesBackgroundNetwork", 36},
        {"_KSXXGetNetworkUsage", 24},
        {"_KSXXGetBacklightFactor", 24},
        {"_KSXXDimScreen", 36},
        {"_KSXXGetBatteryAwakeTime", 24},
        {"_KSXXGetRecentSleepsWakes", 24},
        {"_KSXXGetScheduledPowerEvents", 24},
        {"_KSXXGetBatteryUsageTimesInSeconds", 24},
        {"_KSXXCanAddIcon", 24},
        {"_KSXXAddWebClip", 40},
        {"_KSXXRemoveWebClip", 40},
        {"_KSXXReloadIconForIdentifier", 40},
        {"_KSXXRetiredRoutineB", 48},
        {"_KSXXRetiredRoutineA", 56},
        {"_KSXXCancelDownloadingIconForDisplayIdentifier", 40},
        {"_KSXXRetiredRoutineC", 44},
        {"_KSXXGetNowPlayingAppBundleIdentifier", 24},
        {"_KSXXRetiredRoutineD", 56},
        {"_KSXXSetNetworkUsage", 40},
        {"_KSXXGetNetworkUsageForDisplayIdentifier", 24},
        {"_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier", 40},
        {"_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols", 40},
        {"_KSXXRegisterRemoteView", 56},
        {"_KSXXUnregisterRemoteView", 40},
        {"_KSXXPresentSheetView", 48},
        {"_KSXXDismissSheetView", 44},
        {"_KSXXSetNowPlayingHUDDisabled", 36},
        {"_KSXXIsShowingLockScreenMediaControls", 24},
        {"_KSXXIsControlCenterVisible", 24},
        {"_KSXXAppSwitcherServiceRegister", 64},
        {"_KSXXSetVoiceControlEnabled", 36},
        {"_KSXXSetMenuButtonInterceptApp", 40},
        {"_KSXXGetMediaVolume", 24},
        {"_KSXXSetMediaVolume", 36},
        {"_KSXXGetHomeScreenIconMetrics", 24},
        {"_KSXXGetIconState", 36},
        {"_KSXXGetPendingIconState", 36},
        {"_KSXXGetFlattenedIconState", 36},
        {"_KSXXSetIconState", 56},
        {"_KSXXFlashScreen", 44},
        {"_KSXXSwitchToPreviousApp", 24},
        {"_KSXXSwitchToNextApp", 24},
        {"_KSXXSetVoiceRecognitionAudioInputPaths", 56},
        {"_KSXXSetAssistantRecognitionStrings", 56},
        {"_KSXXSetAlertSuppressionContexts", 56},
        {"_KSXXSetAlertSuppressionContextsBySection", 56},
        {"_KSXXSetAppIsConnectedToEA", 40},
        {"_KSXXRetiredRoutineE", 40},
        {"_KSXXGetCurrentHomeScreenImage", 40},
        {"_KSXXGetCurrentLockScreenImage", 40},
        {"_KSXXHasAlerts", 24},
        {"_KSXXLockDeviceAndFeatures", 40},
        {"_KSXXAddThermalWarningSuppressionAssertion", 56},
        {"_KSXXActivateAssistantWithContext", 60},
        {"_KSXXDeactivateAssistant", 60},
        {"_KSXXPresentRemoteAlert", 80},
        {"_KSXXIsNamedRemoteAlertCurrentlyActive", 48},
        {"_KSXXSetProceduralWallpaper", 68},
        {"_KSXXSetWallpaperImageForLocations", 112},
        {"_KSXXSetWallpaperImageSurfaceForLocations", 104},
        {"_KSXXSetWallpaperAsset", 60},
        {"_KSXXClearWallpaperAsset", 24},
        {"_KSXXGetWallpaperOptions", 36},
        {"_KSXXSetWallpaperVariant", 36},
        {"_KSXXGetWallpaperLegibilitySettings", 36},
        {"_KSXXAddAlertItemsSuppressionAssertion", 56},
        {"_KSXXAddBiometricAssertion", 60},
        {"_KSXXSetReachabilitySupported", 36},
        {"_KSXXGetReachabilityEnabled", 24},
        {"_KSXXSetReachabilityEnabled", 36},
        {"_KSXXOverrideDisplayedDate", 40},
        {"_KSXXIsAliveForWatchdog", 24},
        {"_KSXXDisplayIdentifiersForPID", 36},
        {"_KSXXGetDisplayIdentifiers", 24},
        {"_KSXXLocalizedApplicationNameForDisplayIdentifier", 40},
        {"_KSXXSetTypingActive", 36},
        {"_KSXXDeactivateReachability", 24},
        {"_KSXXSetMinimumBackgroundFetchInterval", 40},
        {"_KSXXSetAmbiguousActivationMargin", 36},
        {"_KSXXAddWallpaperAnimationSuspensionAssertion", 56},
        {"_KSXXGetIconPNGData", 44},
    };
    // The walk goes from the catalogue to the table: an entry without a row fails, while a row
    // whose name the catalogue lacks is not looked at.
    for (const KSSRequestCatalogue::Entry& entry : KSSRequestCatalogue::entries()) {
        const auto size = sizes.find(entry.name);
        // Ends the test here, since the next check reads through the iterator and end() must not
        // be dereferenced.
        ASSERT_NE(size, sizes.end()) << entry.name;
        // A wrong size is reported by name and the walk goes on, so one run can list several.
        EXPECT_EQ(entry.layout.fixedSize(), size->second) << entry.name;
    }
}

} // namespace
