/*
 * Holds the table of requests, one row per message id with its name, argument encodings and token
 * flag, and looks rows up by id or by name. The table is a constant built on the first call that
 * needs it and shared by the public methods, so callers get views and pointers into one object and
 * no copies. A row's layout is what KSSRequestFrame takes both to encode a request and to decode
 * it, so changing a row changes both directions at once. The lookup by id is a binary search and
 * depends on the rows standing in ascending id order.
 */
#include "kestrineservices/KSSRequestCatalogue.h"

#include <algorithm>
#include <vector>

namespace {

using E = KSSMessageEncoding;

// The token column says whether the handler takes the caller's audit token,
// so that the trailer must carry one.
constexpr bool kToken = true;
// With this flag KSSRequestFrame::decode does not look at the trailer and leaves auditToken all
// zeros. A handler that has to know its caller therefore needs kToken in its row; a request whose
// trailer yields no token is then refused with KSSReturnNoAuditTrailer.
constexpr bool kNoToken = false;

// A function-local static is built on first use, so code running during another file's static
// initialization can already look a request up, and C++ makes that first build happen once even
// when threads race for it. Afterwards nothing changes the vector, so concurrent reads need no
// lock.
const std::vector<KSSRequestCatalogue::Entry>& catalogue() {
    // Keep the rows in strictly ascending id order: a row out of place could make its own id or
    // another one unfindable in entryForMessageID. Gaps are allowed, and 2000007, 4000002 and
    // 4000003 have no row. The encodings stand in argument order and KSSRequestFrame matches
    // values to them by index, so reordering them changes both the wire format and the order in
    // which decoded arguments arrive. The inner braces call KSSRequestLayout's constructor, which
    // has to stay non-explicit for this form to compile.
    static const std::vector<KSSRequestCatalogue::Entry> entries{
        {"_KSXXIsAliveForWatchdog", {1000000, {}, kNoToken}},

        {"_KSXXDisplayIdentifierForPID", {2000000, {E::Int32}, kToken}},
        {"_KSXXApplicationDisplayIdentifiers", {2000001, {E::UInt8, E::UInt8}, kToken}},
        {"_KSXXFrontmostApplicationDisplayIdentifier", {2000002, {}, kToken}},
        {"_KSXXBundlePathForDisplayIdentifier", {2000003, {E::String}, kToken}},
        {"_KSXXDataReset", {2000004, {E::Int32}, kToken}},
        {"_KSXXSuspend", {2000005, {E::UInt8}, kToken}},
        {"_KSXXSuspendFrontmostApp", {2000006, {}, kToken}},
        {"_KSXXWorkspaceCarStatusBarChange", {2000008, {E::UInt8, E::Int32, E::Double, E::Port}, kToken}},
        {"_KSXXHandleCarBackButton", {2000009, {}, kToken}},
        {"_KSXXSetDeactivationSetting", {2000010, {E::Double}, kToken}},
        {"_KSXXShowSystemVolumeHUD", {2000011, {E::String}, kToken}},
        {"_KSXXSetSystemVolumeHUDEnabled", {2000012, {E::String, E::Int32}, kToken}},
        {"_KSXXGetInterfaceOrientation", {2000013, {}, kNoToken}},
        {"_KSXXOverrideDefaultInterfaceOrientation", {2000014, {E::Int32}, kToken}},
        {"_KSXXRemoveDefaultInterfaceOrientationOverride", {2000015, {}, kToken}},
        {"_KSXXGetActiveInterfaceOrientation", {2000016, {}, kNoToken}},
        {"_KSXXGetRingerSwitchState", {2000017, {}, kNoToken}},
        {"_KSXXReboot", {2000018, {}, kToken}},
        {"_KSXXShutDown", {2000019, {}, kToken}},
        {"_KSXXSetApplicationBadgeNumber", {2000020, {E::String, E::Int32}, kToken}},
        {"_KSXXSetApplicationBadgeString", {2000021, {E::String, E::String}, kToken}},
        {"_KSXXSetShowsProgress", {2000022, {E::Int32}, kToken}},
        {"_KSXXSetApplicationShowsProgress", {2000023, {E::String, E::Int32}, kToken}},
        {"_KSXXSetAllApplicationsShowProgress", {2000024, {E::Int32}, kToken}},
        {"_KSXXSetAllApplicationsShowSyncIndicator", {2000025, {E::Int32}, kToken}},
        {"_KSXXSetShowsOverridesForRecording", {2000026, {E::UInt8}, kToken}},
        {"_KSXXSetWantsVolumeButtonEvents", {2000027, {E::Int32}, kToken}},
        {"_KSXXSetWantsLockButtonEvents", {2000028, {E::Int32}, kToken}},
        {"_KSXXEnableLockScreenBundle", {2000029, {E::UInt8, E::String, E::Data}, kToken}},
        {"_KSXXNoOperation", {2000030, {E::String, E::Int32}, kNoToken}},
        {"_KSXXIncrementModalAlertCount", {2000031, {}, kToken}},
        {"_KSXXDecrementModalAlertCount", {2000032, {}, kToken}},
        {"_KSXXSynchronizeDrawing", {2000033, {E::Port}, kToken}},
        {"_KSXXIsDeviceLockedOrLockedOut", {2000034, {}, kNoToken}},
        {"_KSXXApplicationRequestedDeviceUnlock", {2000035, {E::UInt8}, kToken}},
        {"_KSXXLockDevice", {2000036, {E::UInt8}, kToken}},
        {"_KSXXCheckNetworkForLaunch", {2000037, {E::UInt8}, kToken}},
        {"_KSXXSetUsesBackgroundNetwork", {2000038, {E::UInt8}, kToken}},
        {"_KSXXGetNetworkUsage", {2000039, {}, kToken}},
        {"_KSXXGetBacklightFactor", {2000040, {}, kNoToken}},
        {"_KSXXDimScreen", {2000041, {E::UInt8}, kToken}},
        {"_KSXXGetBatteryAwakeTime", {2000042, {}, kToken}},
        {"_KSXXGetRecentSleepsWakes", {2000043, {}, kToken}},
        {"_KSXXGetScheduledPowerEvents", {2000044, {}, kToken}},
        {"_KSXXGetBatteryUsageTimesInSeconds", {2000045, {}, kToken}},
        {"_KSXXCanAddIcon", {2000046, {}, kNoToken}},
        {"_KSXXAddWebClip", {2000047, {E::String}, kToken}},
        {"_KSXXRemoveWebClip", {2000048, {E::String}, kToken}},
        {"_KSXXReloadIconForIdentifier", {2000049, {E::String}, kToken}},
        {"_KSXXRetiredRoutineB", {2000050, {E::String, E::String}, kNoToken}},
        {"_KSXXRetiredRoutineA", {2000051, {E::String, E::String, E::String}, kNoToken}},
        {"_KSXXCancelDownloadingIconForDisplayIdentifier", {2000052, {E::String}, kToken}},
        {"_KSXXRetiredRoutineC", {2000053, {E::String, E::UInt8}, kToken}},
        {"_KSXXGetNowPlayingAppBundleIdentifier", {2000054, {}, kToken}},
        {"_KSXXRetiredRoutineD", {2000055, {E::Data}, kToken}},
        {"_KSXXSetNetworkUsage", {2000056, {E::UInt8, E::UInt8}, kToken}},
        {"_KSXXGetNetworkUsageForDisplayIdentifier", {2000057, {}, kToken}},
        {"_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier", {2000058, {E::String}, kToken}},
        {"_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols", {2000059, {E::String}, kToken}},
        {"_KSXXRegisterRemoteView", {2000060, {E::String, E::Int32, E::UInt8, E::Float, E::Float}, kToken}},
        {"_KSXXUnregisterRemoteView", {2000061, {E::String}, kToken}},
        {"_KSXXPresentSheetView", {2000062, {E::String, E::UInt8, E::UInt8}, kToken}},
        {"_KSXXDismissSheetView", {2000063, {E::String, E::UInt8}, kToken}},
        {"_KSXXSetNowPlayingHUDDisabled", {2000064, {E::UInt8}, kToken}},
        {"_KSXXIsShowingLockScreenMediaControls", {2000065, {}, kNoToken}},
        {"_KSXXIsControlCenterVisible", {2000066, {}, kNoToken}},
        {"_KSXXAppSwitcherServiceRegister", {2000067, {E::Port, E::String, E::String}, kToken}},
        {"_KSXXSetVoiceControlEnabled", {2000068, {E::UInt8}, kToken}},
        {"_KSXXSetMenuButtonInterceptApp", {2000069, {E::UInt8, E::UInt8}, kToken}},
        {"_KSXXGetMediaVolume", {2000070, {}, kToken}},
        {"_KSXXSetMediaVolume", {2000071, {E::Float}, kToken}},
        {"_KSXXGetHomeScreenIconMetrics", {2000072, {}, kNoToken}},
        {"_KSXXGetIconState", {2000073, {E::UInt8}, kToken}},
        {"_KSXXGetPendingIconState", {2000074, {E::UInt8}, kToken}},
        {"_KSXXGetFlattenedIconState", {2000075, {E::UInt8}, kToken}},
        {"_KSXXSetIconState", {2000076, {E::Data}, kToken}},
        {"_KSXXFlashScreen", {2000077, {E::Float, E::Float, E::Float}, kToken}},
        {"_KSXXSwitchToPreviousApp", {2000078, {}, kToken}},
        {"_KSXXSwitchToNextApp", {2000079, {}, kToken}},
        {"_KSXXSetVoiceRecognitionAudioInputPaths", {2000080, {E::Data}, kToken}},
        {"_KSXXSetAssistantRecognitionStrings", {2000081, {E::Data}, kToken}},
        {"_KSXXSetAlertSuppressionContexts", {2000082, {E::Data}, kToken}},
        {"_KSXXSetAlertSuppressionContextsBySection", {2000083, {E::Data}, kToken}},
        {"_KSXXSetAppIsConnectedToEA", {2000084, {E::Int32, E::UInt8}, kToken}},
        {"_KSXXRetiredRoutineE", {2000085, {E::Double}, kToken}},
        {"_KSXXGetCurrentHomeScreenImage", {2000086, {E::Double}, kToken}},
        {"_KSXXGetCurrentLockScreenImage", {2000087, {E::Double}, kToken}},
        {"_KSXXHasAlerts", {2000088, {}, kNoToken}},
        {"_KSXXLockDeviceAndFeatures", {2000089, {E::UInt8, E::UInt8}, kToken}},
        {"_KSXXAddThermalWarningSuppressionAssertion", {2000090, {E::String, E::Port}, kToken}},
        {"_KSXXActivateAssistantWithContext", {2000091, {E::UInt32, E::Data}, kToken}},
        {"_KSXXDeactivateAssistant", {2000092, {E::Double, E::UInt8, E::Port}, kToken}},
        {"_KSXXPresentRemoteAlert", {2000093, {E::String, E::Data, E::String, E::String}, kToken}},
        {"_KSXXIsNamedRemoteAlertCurrentlyActive", {2000094, {E::String, E::String}, kToken}},
        {"_KSXXSetProceduralWallpaper", {2000095, {E::String, E::UInt8, E::Data}, kToken}},
        {"_KSXXSetWallpaperImageForLocations",
         {2000096,
          {E::Data, E::UInt8, E::Float, E::Float, E::Float, E::Float, E::Float, E::Float, E::UInt8, E::UInt8,
           E::UInt8, E::Double, E::String},
          kToken}},
        {"_KSXXSetWallpaperImageSurfaceForLocations",
         {2000097,
          {E::Port, E::UInt8, E::Float, E::Float, E::Float, E::Float, E::Float, E::Float, E::UInt8, E::UInt8,
           E::UInt8, E::Double, E::String},
          kToken}},
        {"_KSXXSetWallpaperAsset", {2000098, {E::String, E::UInt8, E::Float, E::Float, E::Float, E::Float}, kToken}},
        {"_KSXXClearWallpaperAsset", {2000099, {}, kToken}},
        {"_KSXXGetWallpaperOptions", {2000100, {E::UInt8}, kToken}},
        {"_KSXXSetWallpaperVariant", {2000101, {E::UInt8}, kToken}},
        {"_KSXXGetWallpaperLegibilitySettings", {2000102, {E::UInt8}, kToken}},
        {"_KSXXAddAlertItemsSuppressionAssertion", {2000103, {E::String, E::Port}, kToken}},
        {"_KSXXAddBiometricAssertion", {2000104, {E::String, E::Port, E::UInt8}, kToken}},
        {"_KSXXSetReachabilitySupported", {2000105, {E::UInt8}, kToken}},
        {"_KSXXGetReachabilityEnabled", {2000106, {}, kToken}},
        {"_KSXXSetReachabilityEnabled", {2000107, {E::UInt8}, kToken}},
        {"_KSXXOverrideDisplayedDate", {2000108, {E::String}, kToken}},

        {"_KSXXDisplayIdentifiersForPID", {4000000, {E::Int32}, kToken}},
        {"_KSXXGetDisplayIdentifiers", {4000001, {}, kToken}},
        {"_KSXXLocalizedApplicationNameForDisplayIdentifier", {4000004, {E::String}, kToken}},
        {"_KSXXSetTypingActive", {4000005, {E::UInt8}, kToken}},
        {"_KSXXDeactivateReachability", {4000006, {}, kToken}},
        {"_KSXXSetMinimumBackgroundFetchInterval", {4000007, {E::Double}, kToken}},
        {"_KSXXSetAmbiguousActivationMargin", {4000008, {E::Float}, kToken}},
        {"_KSXXAddWallpaperAnimationSuspensionAssertion", {4000009, {E::String, E::Port}, kToken}},

        {"_KSXXGetIconPNGData", {6000000, {E::String, E::UInt8}, kToken}},
    };
    return entries;
}

} // namespace

// The span refers to the table without owning it and stays valid until statics are destroyed at
// exit. It runs across all the id ranges, so a caller that wants a single range has to filter on
// messageID itself.
std::span<const KSSRequestCatalogue::Entry> KSSRequestCatalogue::entries() { return catalogue(); }

// Returns a pointer into the static table, which the caller must not delete. Any int32 value may
// be passed, negative ones included; an id without a row gives nullptr, so the result needs a null
// check before use.
const KSSRequestCatalogue::Entry* KSSRequestCatalogue::entryForMessageID(std::int32_t messageID) {
    const auto& all = catalogue();
    // lower_bound gives the first row whose id is not less than the one sought, which for a
    // missing id is the next higher row: 2000007 stops at 2000008, and 6000001 gives end().
    const auto found = std::lower_bound(all.begin(), all.end(), messageID, [](const Entry& entry, std::int32_t id) {
        // The comparison is strict so that an equal id stops the search at its own row. With <=
        // the search would land one row further and the equality test below would fail.
        return entry.layout.messageID() < id;
    });
    // The test against end() has to come first, because end() must not be dereferenced. The
    // equality test then turns the neighbour found for a missing id into nullptr.
    return found != all.end() && found->layout.messageID() == messageID ? &*found : nullptr;
}

// Scans from the front, as the rows are not ordered by name, so the cost grows with the table. The
// match is exact, case and leading underscore included: "_KSXXReboot" finds 2000018, while
// "KSXXReboot" gives nullptr. If two rows shared a name, the first would win.
const KSSRequestCatalogue::Entry* KSSRequestCatalogue::entryForName(std::string_view name) {
    const auto& all = catalogue();
    const auto found = std::find_if(all.begin(), all.end(), [&](const Entry& entry) { return entry.name == name; });
    // The entry does not depend on the caller's `name`, so the string behind that view may be
    // released while the entry is in use. Its own name views a string literal, which lives as long
    // as the program.
    return found != all.end() ? &*found : nullptr;
}
