/*
 * Sends services requests as several kinds of caller, from a process that was never admitted to a
 * daemon, and checks the code, the reply size and the side effects of each. One large table
 * settles who may ask for what and is held against the request catalogue in both directions. The
 * smaller tests follow single requests to their effect: a badge, a progress indicator, a volume
 * HUD, a switcher service, a released port. Some requests answer before their work is done, so
 * those tests run the loop until it is idle before looking.
 */
#include "ServicesCallerFixture.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationInfo.h"
#include "applications/KSDeactivationSettings.h"
#include "backlight/KSHUDController.h"
#include "backlight/KSVolumeHUDView.h"
#include "backlight/VolumeControl.h"
#include "backlight/VolumeControlTestApi.h"
#include "base/KSShellServices.h"
#include "hardware/KSReachabilityManager.h"
#include "hardware/KSReachabilityManagerTestApi.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceManager.h"
#include "testsupport/KSTestShell.h"
#include "update/KSResetManager.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSRequestCatalogue.h"
#include "kestrineservices/KSSRequestFrame.h"
#include "kestrineservices/KSSServicePorts.h"

#include "quillary/QuillaryService.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKProcessState.h"

#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKWebClip.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace servicestest;

// The size a successful reply of each request has; a string reply (0 here)
// is 44 bytes and its string's count rounded up to a word, at most 1068.
void expectReplySize(std::string_view name, std::size_t size) {
    // A reply with no values is 36 bytes. A single small value, be it a byte, an integer or a
    // float, brings it to 40, which shows that a byte takes a whole word too. Data replies stand
    // at 56 whatever their content, because the size checked is the one in the message header.
    static const std::map<std::string_view, std::size_t> sizes{
        {"_KSXXApplicationDisplayIdentifiers", 56},
        {"_KSXXDataReset", 36},
        {"_KSXXSuspend", 36},
        {"_KSXXSuspendFrontmostApp", 36},
        {"_KSXXWorkspaceCarStatusBarChange", 36},
        {"_KSXXHandleCarBackButton", 36},
        {"_KSXXSetDeactivationSetting", 36},
        {"_KSXXShowSystemVolumeHUD", 40},
        {"_KSXXSetSystemVolumeHUDEnabled", 36},
        {"_KSXXGetInterfaceOrientation", 40},
        {"_KSXXOverrideDefaultInterfaceOrientation", 36},
        {"_KSXXRemoveDefaultInterfaceOrientationOverride", 36},
        {"_KSXXGetActiveInterfaceOrientation", 40},
        {"_KSXXGetRingerSwitchState", 40},
        {"_KSXXReboot", 36},
        {"_KSXXShutDown", 36},
        {"_KSXXSetApplicationBadgeNumber", 36},
        {"_KSXXSetApplicationBadgeString", 36},
        {"_KSXXSetShowsProgress", 36},
        {"_KSXXSetApplicationShowsProgress", 36},
        {"_KSXXSetAllApplicationsShowProgress", 36},
        {"_KSXXSetAllApplicationsShowSyncIndicator", 36},
        {"_KSXXSetShowsOverridesForRecording", 36},
        {"_KSXXSetWantsVolumeButtonEvents", 36},
        {"_KSXXSetWantsLockButtonEvents", 36},
        {"_KSXXEnableLockScreenBundle", 36},
        {"_KSXXNoOperation", 36},
        {"_KSXXIncrementModalAlertCount", 36},
        {"_KSXXDecrementModalAlertCount", 36},
        {"_KSXXSynchronizeDrawing", 36},
        {"_KSXXIsDeviceLockedOrLockedOut", 44},
        {"_KSXXApplicationRequestedDeviceUnlock", 36},
        {"_KSXXLockDevice", 36},
        {"_KSXXCheckNetworkForLaunch", 36},
        {"_KSXXSetUsesBackgroundNetwork", 36},
        {"_KSXXGetNetworkUsage", 40},
        {"_KSXXGetBacklightFactor", 40},
        {"_KSXXDimScreen", 36},
        {"_KSXXGetRecentSleepsWakes", 56},
        {"_KSXXGetScheduledPowerEvents", 56},
        {"_KSXXGetBatteryUsageTimesInSeconds", 52},
        {"_KSXXCanAddIcon", 40},
        {"_KSXXAddWebClip", 36},
        {"_KSXXRemoveWebClip", 36},
        {"_KSXXReloadIconForIdentifier", 36},
        {"_KSXXRetiredRoutineB", 36},
        {"_KSXXRetiredRoutineA", 36},
        {"_KSXXCancelDownloadingIconForDisplayIdentifier", 36},
        {"_KSXXRetiredRoutineC", 36},
        {"_KSXXRetiredRoutineD", 36},
        {"_KSXXSetNetworkUsage", 36},
        {"_KSXXGetNetworkUsageForDisplayIdentifier", 44},
        {"_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier", 56},
        {"_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols", 56},
        {"_KSXXRegisterRemoteView", 36},
        {"_KSXXUnregisterRemoteView", 36},
        {"_KSXXPresentSheetView", 36},
        {"_KSXXDismissSheetView", 36},
        {"_KSXXSetNowPlayingHUDDisabled", 36},
        {"_KSXXIsShowingLockScreenMediaControls", 40},
        {"_KSXXIsControlCenterVisible", 40},
        {"_KSXXAppSwitcherServiceRegister", 36},
        {"_KSXXSetVoiceControlEnabled", 36},
        {"_KSXXSetMenuButtonInterceptApp", 36},
        {"_KSXXGetMediaVolume", 40},
        {"_KSXXSetMediaVolume", 36},
        {"_KSXXGetHomeScreenIconMetrics", 96},
        {"_KSXXGetIconState", 56},
        {"_KSXXGetPendingIconState", 56},
        {"_KSXXGetFlattenedIconState", 56},
        {"_KSXXSetIconState", 36},
        {"_KSXXFlashScreen", 36},
        {"_KSXXSwitchToPreviousApp", 36},
        {"_KSXXSwitchToNextApp", 36},
        {"_KSXXSetVoiceRecognitionAudioInputPaths", 36},
        {"_KSXXSetAssistantRecognitionStrings", 36},
        {"_KSXXSetAlertSuppressionContexts", 36},
        {"_KSXXSetAlertSuppressionContextsBySection", 36},
        {"_KSXXSetAppIsConnectedToEA", 36},
        {"_KSXXRetiredRoutineE", 36},
        {"_KSXXGetCurrentHomeScreenImage", 56},
        {"_KSXXGetCurrentLockScreenImage", 56},
        {"_KSXXHasAlerts", 40},
        {"_KSXXLockDeviceAndFeatures", 36},
        {"_KSXXAddThermalWarningSuppressionAssertion", 36},
        {"_KSXXActivateAssistantWithContext", 36},
        {"_KSXXDeactivateAssistant", 40},
        {"_KSXXPresentRemoteAlert", 36},
        {"_KSXXIsNamedRemoteAlertCurrentlyActive", 40},
        {"_KSXXSetProceduralWallpaper", 36},
        {"_KSXXSetWallpaperImageForLocations", 40},
        {"_KSXXSetWallpaperImageSurfaceForLocations", 40},
        {"_KSXXSetWallpaperAsset", 40},
        {"_KSXXClearWallpaperAsset", 40},
        {"_KSXXGetWallpaperOptions", 80},
        {"_KSXXSetWallpaperVariant", 40},
        {"_KSXXGetWallpaperLegibilitySettings", 56},
        {"_KSXXAddAlertItemsSuppressionAssertion", 36},
        {"_KSXXAddBiometricAssertion", 36},
        {"_KSXXSetReachabilitySupported", 36},
        {"_KSXXGetReachabilityEnabled", 40},
        {"_KSXXSetReachabilityEnabled", 36},
        {"_KSXXOverrideDisplayedDate", 36},
        {"_KSXXIsAliveForWatchdog", 40},
        {"_KSXXDisplayIdentifiersForPID", 56},
        {"_KSXXGetDisplayIdentifiers", 56},
        {"_KSXXSetTypingActive", 36},
        {"_KSXXDeactivateReachability", 36},
        {"_KSXXSetMinimumBackgroundFetchInterval", 36},
        {"_KSXXSetAmbiguousActivationMargin", 36},
        {"_KSXXAddWallpaperAnimationSuspensionAssertion", 36},
        {"_KSXXGetIconPNGData", 56},
        {"_KSXXDisplayIdentifierForPID", 0},
        {"_KSXXFrontmostApplicationDisplayIdentifier", 0},
        {"_KSXXBundlePathForDisplayIdentifier", 0},
        {"_KSXXGetBatteryAwakeTime", 0},
        {"_KSXXGetNowPlayingAppBundleIdentifier", 0},
        {"_KSXXLocalizedApplicationNameForDisplayIdentifier", 0},
    };
    const auto expected = sizes.find(name);
    // The ASSERT returns from this function when a name is missing, which keeps the lines below
    // from reading through the end iterator. The calling test carries on with its next case.
    ASSERT_NE(expected, sizes.end()) << name;
    if (expected->second == 0) {
        // For example, a string counted as 18 bytes is rounded up to 20 and gives 64, which passes
        // since 64 - 44 is a multiple of 4. A size of 44 exactly fails: even an empty string takes
        // one word.
        EXPECT_TRUE(size > 44 && size <= 1068 && (size - 44) % 4 == 0) << name << " replies " << size << " bytes";
    } else {
        EXPECT_EQ(size, expected->second) << name;
    }
}

TEST_F(KSServicesCallerTests, EachRequestAnswersEachKindOfCallerWithItsCode) {
    // Word 5 of an audit token is the process identifier, so this is the pid under which the notes
    // application was registered.
    const std::int32_t notesPID = static_cast<std::int32_t>(_tokens.at(Caller::ForegroundApplication)[5]);
    // A layout of two lists. It names other positions than a fresh device would need to have, so a
    // caller who is wrongly let through can show up as a changed icon state.
    const Value layout = Value::array({Value::array({Value("com.example.maps")}),
                                       Value::array({Value("com.example.notes"), Value("com.orvane.preferences")})});
    // One row per request: the arguments to send, the callers that get through and the answer they
    // get. Any caller not in `accepted` must receive KSSReturnRefused, so an empty list means that
    // nobody succeeds under the conditions of this test.
    struct Case {
        // A view of a string literal, so it stays valid for the set of listed names below as well.
        std::string_view name;
        std::vector<KSSMessageValue> arguments;
        std::vector<Caller> accepted;
        // The entitlement the request names, when it names one.
        std::string entitlement = {};
        // What an accepted caller is answered.
        std::int32_t answer = KSSReturnSuccess;
    };
    // A row with an entitlement but no accepted callers shows that holding the entitlement is not
    // enough, as with a port of 0 or a device that is no internal install. Arguments are typed to
    // match the request's layout, which is why the small numbers are wrapped in their exact widths
    // and ports in KSSMessagePort. When a request is added to the catalogue it needs a row here
    // and, if a caller can succeed, a size in expectReplySize.
    const std::vector<Case> cases{
        {"_KSXXIsAliveForWatchdog", {}, kEveryCaller},
        {"_KSXXDisplayIdentifierForPID", {notesPID}, {Caller::Daemon}},
        {"_KSXXApplicationDisplayIdentifiers", {std::uint8_t(0), std::uint8_t(0)}, {Caller::Daemon}},
        {"_KSXXBundlePathForDisplayIdentifier", {std::string("com.example.notes")}, {Caller::Daemon}},
        // The home screen is in front: nothing to suspend.
        {"_KSXXSuspendFrontmostApp", {}, {}},
        {"_KSXXSuspend", {std::uint8_t(0)}, kApplications},
        // A system application is no system client: refused, and it reboots nothing.
        {"_KSXXReboot", {}, {Caller::Daemon}},
        {"_KSXXShutDown", {}, {Caller::Daemon}},
        {"_KSXXWorkspaceCarStatusBarChange",
         {std::uint8_t(1), std::int32_t(0), 0.0, KSSMessagePort{0}},
         kEveryKnownCaller},
        {"_KSXXHandleCarBackButton", {}, kEveryKnownCaller},
        {"_KSXXSetDeactivationSetting", {0.25}, kEveryKnownCaller},
        {"_KSXXShowSystemVolumeHUD", {std::string("Audio/Video")}, kEveryKnownCaller},
        {"_KSXXSetSystemVolumeHUDEnabled", {std::string("Audio/Video"), std::int32_t(0)}, kEveryKnownCaller},
        {"_KSXXGetInterfaceOrientation", {}, kEveryCaller},
        {"_KSXXOverrideDefaultInterfaceOrientation", {std::int32_t(3)}, kEveryKnownCaller},
        {"_KSXXRemoveDefaultInterfaceOrientationOverride", {}, kEveryKnownCaller},
        {"_KSXXGetActiveInterfaceOrientation", {}, kEveryCaller},
        {"_KSXXGetRingerSwitchState", {}, kEveryCaller},
        {"_KSXXSetApplicationBadgeNumber", {std::string("com.example.maps"), std::int32_t(2)}, {Caller::Daemon}},
        {"_KSXXSetApplicationBadgeString",
         {std::string("com.example.maps"), std::string("new")},
         {Caller::NamedEntitlement},
         "com.orvane.kestrine.setbadgestring"},
        {"_KSXXSetWantsVolumeButtonEvents", {std::int32_t(1)}, kEveryKnownCaller},
        {"_KSXXSetWantsLockButtonEvents",
         {std::int32_t(1)},
         {Caller::NamedEntitlement},
         "com.orvane.kestrine.setWantsLockButtonEvents"},
        {"_KSXXDisplayIdentifiersForPID", {notesPID}, {Caller::Daemon}},
        {"_KSXXGetDisplayIdentifiers", {}, {Caller::Daemon}},
        {"_KSXXLocalizedApplicationNameForDisplayIdentifier", {std::string("com.example.maps")}, {Caller::Daemon}},
        {"_KSXXGetHomeScreenIconMetrics", {}, kEveryCaller},
        {"_KSXXGetIconState", {std::uint8_t(1)}, kIconStateCallers, "com.orvane.kestrine.iconState"},
        {"_KSXXGetPendingIconState", {std::uint8_t(1)}, kIconStateCallers, "com.orvane.kestrine.iconState"},
        {"_KSXXGetFlattenedIconState", {std::uint8_t(0)}, kIconStateCallers, "com.orvane.kestrine.iconState"},
        {"_KSXXSetIconState", {iconStateData(layout)}, kIconStateCallers, "com.orvane.kestrine.iconState"},
        {"_KSXXGetIconPNGData",
         {std::string("com.example.notes"), std::uint8_t(0)},
         kIconStateCallers,
         "com.orvane.kestrine.iconState"},
        {"_KSXXGetNowPlayingAppBundleIdentifier", {}, {Caller::Daemon}},
        {"_KSXXGetExternalAccessoryProtocolsForDisplayIdentifier", {std::string("com.example.maps")}, {Caller::Daemon}},
        {"_KSXXGetDisplayIdentifiersForExternalAccessoryProtocols", {std::string("com.example.dock")}, {Caller::Daemon}},
        {"_KSXXSetAppIsConnectedToEA",
         {notesPID, std::uint8_t(1)},
         {Caller::NamedEntitlement},
         "com.orvane.kestrine.appusingexternalaccessory"},
        {"_KSXXSetNowPlayingHUDDisabled", {std::uint8_t(1)}, kEveryKnownCaller},
        {"_KSXXIsShowingLockScreenMediaControls", {}, kEveryCaller},
        {"_KSXXIsControlCenterVisible", {}, kEveryCaller},
        {"_KSXXHasAlerts", {}, kEveryCaller},
        {"_KSXXGetMediaVolume", {}, {Caller::Daemon}},
        {"_KSXXSetMediaVolume", {0.25F}, {Caller::Daemon}},
        {"_KSXXNoOperation", {std::string("retired"), std::int32_t(0)}, kEveryCaller},
        {"_KSXXRetiredRoutineB", {std::string("a"), std::string("b")}, {}},
        {"_KSXXRetiredRoutineA", {std::string("a"), std::string("b"), std::string("c")}, {}},
        {"_KSXXRetiredRoutineC", {std::string("a"), std::uint8_t(1)}, {}},
        {"_KSXXRetiredRoutineD", {Bytes{}}, kEveryKnownCaller},
        {"_KSXXRetiredRoutineE", {1.0}, {}},
        {"_KSXXSetReachabilitySupported", {std::uint8_t(1)}, kEveryKnownCaller},
        {"_KSXXGetReachabilityEnabled", {}, kEveryKnownCaller},
        {"_KSXXSetReachabilityEnabled", {std::uint8_t(0)}, {Caller::Daemon}},
        {"_KSXXDeactivateReachability", {}, {Caller::Daemon}},
        {"_KSXXSetTypingActive", {std::uint8_t(0)}, {Caller::NamedEntitlement}, "com.orvane.kestrine.setTypingActive"},
        {"_KSXXSetMinimumBackgroundFetchInterval", {60.0}, kEveryKnownCaller},
        {"_KSXXSetAmbiguousActivationMargin", {12.0F}, kEveryKnownCaller},
        {"_KSXXOverrideDisplayedDate", {std::string()}, {Caller::NamedEntitlement},
         "com.orvane.kestrine.overrideDisplayedDate"},
        {"_KSXXCanAddIcon", {}, kEveryCaller},
        {"_KSXXRemoveWebClip", {std::string("news")}, {Caller::Daemon}},
        {"_KSXXReloadIconForIdentifier", {std::string("com.example.notes")}, kEveryKnownCaller},
        {"_KSXXRegisterRemoteView",
         {std::string("panel"), std::int32_t(7), std::uint8_t(1), 120.0F, 80.0F},
         {Caller::SystemApplication}},
        {"_KSXXPresentSheetView", {std::string("panel"), std::uint8_t(0), std::uint8_t(0)}, {Caller::SystemApplication}},
        {"_KSXXDismissSheetView", {std::string("panel"), std::uint8_t(0)}, {Caller::SystemApplication}},
        {"_KSXXUnregisterRemoteView", {std::string("panel")}, {Caller::SystemApplication}},
        {"_KSXXSetMenuButtonInterceptApp", {std::uint8_t(1), std::uint8_t(0)}, kEveryKnownCaller},
        {"_KSXXFlashScreen", {0.5F, 2.0F, -1.0F}, {Caller::Daemon}},
        // A port of 0 can hold nothing: every caller is refused.
        {"_KSXXAddThermalWarningSuppressionAssertion",
         {std::string("capture"), KSSMessagePort{0}},
         {},
         "com.orvane.kestrine.thermalWarningSuppression"},
        {"_KSXXAddBiometricAssertion",
         {std::string("capture"), KSSMessagePort{0}, std::uint8_t(0)},
         {},
         "com.orvane.kestrine.tessel.unlockSuppressionAssertion"},
        // Another application's icons, download and place in front change
        // only for a system client.
        {"_KSXXAddWebClip", {std::string("no-such-clip")}, {Caller::Daemon}},
        {"_KSXXCancelDownloadingIconForDisplayIdentifier", {std::string("com.example.none")}, {Caller::Daemon}},
        {"_KSXXSwitchToPreviousApp", {}, {Caller::Daemon}},
        {"_KSXXSwitchToNextApp", {}, {Caller::Daemon}},
        {"_KSXXGetWallpaperOptions", {std::uint8_t(0)}, {Caller::Daemon}},
        {"_KSXXClearWallpaperAsset", {}, {Caller::Daemon}},
        {"_KSXXSetProceduralWallpaper",
         {std::string("com.orvane.kestrine.unset-procedural-wallpaper"), std::uint8_t(0), Bytes{}},
         {Caller::Daemon}},
        {"_KSXXSetWallpaperVariant", {std::uint8_t(2)}, {Caller::NamedEntitlement},
         "com.orvane.kestrine.setWallpaperVariant"},
        {"_KSXXAddAlertItemsSuppressionAssertion",
         {std::string("capture"), KSSMessagePort{0}},
         {},
         "com.orvane.kestrine.alertItemsSuppression"},
        {"_KSXXAddWallpaperAnimationSuspensionAssertion",
         {std::string("capture"), KSSMessagePort{0}},
         {},
         "com.orvane.kestrine.wallpaperAnimationSuspension"},
        {"_KSXXSetAlertSuppressionContexts", {iconStateData(Value::array({Value("driving")}))}, {}},
        {"_KSXXIncrementModalAlertCount", {}, kEveryKnownCaller},
        {"_KSXXDecrementModalAlertCount", {}, kEveryKnownCaller},
        {"_KSXXSynchronizeDrawing", {KSSMessagePort{0}}, kEveryKnownCaller},
        {"_KSXXIsDeviceLockedOrLockedOut", {}, kEveryCaller},
        {"_KSXXLockDevice", {std::uint8_t(0)}, {Caller::Daemon}},
        {"_KSXXLockDeviceAndFeatures", {std::uint8_t(0), std::uint8_t(0)}, {Caller::Daemon}},
        {"_KSXXCheckNetworkForLaunch", {std::uint8_t(1)}, kEveryKnownCaller},
        {"_KSXXSetUsesBackgroundNetwork", {std::uint8_t(0)}, kEveryKnownCaller},
        {"_KSXXGetNetworkUsage", {}, kEveryKnownCaller},
        {"_KSXXSetNetworkUsage", {std::uint8_t(0), std::uint8_t(0)}, kEveryKnownCaller},
        {"_KSXXGetNetworkUsageForDisplayIdentifier", {}, kEveryKnownCaller},
        {"_KSXXGetBacklightFactor", {}, kEveryCaller},
        {"_KSXXDimScreen", {std::uint8_t(1)}, {Caller::Daemon}},
        // No usage has been counted yet: nobody gets an awake time.
        {"_KSXXGetBatteryAwakeTime", {}, {}},
        {"_KSXXGetRecentSleepsWakes", {}, {Caller::Daemon}},
        {"_KSXXGetScheduledPowerEvents", {}, {Caller::Daemon}},
        {"_KSXXGetBatteryUsageTimesInSeconds", {}, {Caller::Daemon}},
        {"_KSXXPresentRemoteAlert",
         {std::string("com.example.alert"), Bytes{}, std::string(), std::string()},
         {Caller::NamedEntitlement},
         "com.orvane.kestrine.activateRemoteAlert"},
        {"_KSXXIsNamedRemoteAlertCurrentlyActive",
         {std::string("com.example.alert"), std::string("AlertViewController")},
         {Caller::NamedEntitlement},
         "com.orvane.kestrine.activateRemoteAlert"},
        {"_KSXXSetVoiceControlEnabled", {std::uint8_t(0)}, {Caller::SystemApplication, Caller::NamedEntitlement,
                                                            Caller::Daemon}, "com.orvane.kestrine.setVoiceControlEnabled"},
        // Test input is for internal installs only, which the device is not.
        {"_KSXXSetVoiceRecognitionAudioInputPaths", {Bytes{}}, {}, "com.orvane.kestrine.assistantTestInput"},
        {"_KSXXSetAssistantRecognitionStrings", {Bytes{}}, {}, "com.orvane.kestrine.assistantTestInput"},
        // The device has no assistant to bring up.
        {"_KSXXActivateAssistantWithContext", {std::uint32_t(0), Bytes{}}, {}, "com.orvane.kestrine.activateassistant"},
        {"_KSXXDeactivateAssistant", {0.0, std::uint8_t(0), KSSMessagePort{0}}, kEveryKnownCaller,
         "com.orvane.kestrine.activateassistant"},
        {"_KSXXSetAlertSuppressionContextsBySection",
         {iconStateData(Value{{"com.example.notes", Value::array({Value("driving")})}})},
         {}},
        // Nothing is in front: no identifier to answer.
        {"_KSXXFrontmostApplicationDisplayIdentifier", {}, {Caller::Daemon}, {}, KSSReturnStringUnavailable},
        {"_KSXXSetShowsProgress", {std::int32_t(0)}, kEveryKnownCaller},
        {"_KSXXSetApplicationShowsProgress", {std::string("com.example.maps"), std::int32_t(0)}, {Caller::Daemon}},
        {"_KSXXSetAllApplicationsShowProgress", {std::int32_t(0)}, {Caller::Daemon}},
        {"_KSXXSetAllApplicationsShowSyncIndicator", {std::int32_t(0)}, {Caller::Daemon}},
        {"_KSXXSetShowsOverridesForRecording", {std::uint8_t(0)}, {Caller::Daemon}},
        // Without a name the plug-in request does nothing once its caller passes.
        {"_KSXXEnableLockScreenBundle",
         {std::uint8_t(0), std::string(), Bytes{}},
         {Caller::SystemApplication, Caller::NamedEntitlement},
         "com.orvane.kestrine.activateawayviewplugins"},
        // The interface is not locked: the lock manager settles the unlock at once.
        {"_KSXXApplicationRequestedDeviceUnlock", {std::uint8_t(0)}, {}},
        {"_KSXXGetCurrentHomeScreenImage", {100.0}, {Caller::Daemon}},
        {"_KSXXGetCurrentLockScreenImage", {100.0}, {Caller::Daemon}},
        {"_KSXXSetWallpaperImageForLocations",
         {Bytes{}, std::uint8_t(1), 1.0F, 1.0F, 0.0F, 0.0F, 1.0F, 1.0F, std::uint8_t(0), std::uint8_t(1),
          std::uint8_t(0), 0.0, std::string()},
         {Caller::Daemon}},
        {"_KSXXSetWallpaperImageSurfaceForLocations",
         {KSSMessagePort{0}, std::uint8_t(1), 1.0F, 1.0F, 0.0F, 0.0F, 1.0F, 1.0F, std::uint8_t(0), std::uint8_t(1),
          std::uint8_t(0), 0.0, std::string()},
         {Caller::Daemon}},
        {"_KSXXSetWallpaperAsset", {std::string(), std::uint8_t(0), 0.0F, 0.0F, 1.0F, 1.0F}, {Caller::Daemon}},
        {"_KSXXGetWallpaperLegibilitySettings", {std::uint8_t(0)}, {Caller::Daemon}},
        // No caller holds the wipe entitlement here (its holder is tried on
        // its own below), and a port of 0 registers no switcher service.
        {"_KSXXDataReset", {std::int32_t(1)}, {}},
        {"_KSXXAppSwitcherServiceRegister",
         {KSSMessagePort{0}, std::string("com.example.service"), std::string("ExampleViewService")},
         {},
         "com.orvane.kestrine.switcherServiceRegistrar"},
    };
    // Every request says whom it serves.
    std::set<std::string_view> listed;
    // This loop and the next one belong together: the set refuses a second row for the same
    // request, and the catalogue walk finds a request without a row. Both run before anything is
    // sent, so a gap in the table is reported even if a later request goes wrong.
    for (const Case& c : cases) {
        EXPECT_TRUE(listed.insert(c.name).second) << c.name << " is listed twice";
    }
    for (const KSSRequestCatalogue::Entry& entry : KSSRequestCatalogue::entries()) {
        EXPECT_TRUE(listed.contains(entry.name)) << entry.name << " is not listed";
    }
    for (const Case& c : cases) {
        // The entitled caller holds something in each round. Where a row names no entitlement it
        // gets an unrelated one, which proves that holding just any entitlement does not open the
        // request.
        holdEntitlement(c.entitlement.empty() ? "com.orvane.kestrine.unrelated" : c.entitlement);
        // The accepted callers last, so each refusal is checked against an untouched state.
        std::vector<Caller> order;
        // For a row that accepts only the daemon, this gathers the other callers in their usual
        // sequence, and the daemon is added after them. An accepted request may change the state
        // for good, so running it earlier would blur the checks on the refusals.
        std::ranges::copy_if(kEveryCaller, std::back_inserter(order),
                             [&](Caller caller) { return std::ranges::find(c.accepted, caller) == c.accepted.end(); });
        order.insert(order.end(), c.accepted.begin(), c.accepted.end());
        for (Caller caller : order) {
            const bool accepted = std::ranges::find(c.accepted, caller) != c.accepted.end();
            // Taken anew for each caller, because an accepted caller before this one may have
            // changed the layout on purpose.
            const Value before = iconState();
            const Bytes answer = reply(caller, c.name, c.arguments);
            // An accepted caller is not always answered with success: the frontmost identifier
            // request passes the daemon's check and then answers KSSReturnStringUnavailable, since
            // nothing is in front.
            EXPECT_EQ(codeOf(answer), accepted ? c.answer : KSSReturnRefused) << c.name << " from " << nameOf(caller);
            // The sizes hold for successful replies only; a reply with another code may be cut
            // short to the plain 36 bytes.
            if (accepted && c.answer == KSSReturnSuccess) {
                expectReplySize(c.name, KSSMessageHeader::read(answer)->size);
            }
            if (!accepted) {
                // The comparison is made for every request and not just the layout ones, so a
                // request that touches the icons on its way to a refusal is caught too. The same
                // goes for the reset check that follows.
                EXPECT_EQ(iconState(), before) << c.name << " from " << nameOf(caller);
                EXPECT_FALSE(KSShellServices::current().update().resetManager()->hasBegunReset()) << c.name;
            }
            // A process never admitted is refused with the error reply
            // before the request's own check, and the log says why.
            if (caller == Caller::NeverAdmitted && KSSRequestCatalogue::entryForName(c.name)->layout.takesAuditToken()) {
                // Sends the request a second time to look at the whole reply. The size is 36 even
                // where a success would be larger, such as the 40 bytes of _KSXXGetNetworkUsage.
                // Requests whose layout takes no audit token are left out, since they have no
                // token to turn down.
                EXPECT_EQ(reply(caller, c.name, c.arguments).size(), 36U) << c.name;
                // Pid 0 is what the token of this caller names, and no process in the table has
                // it.
                EXPECT_TRUE(TestEnvironment::logs().containsMessage(
                    LogLevel::Error, std::string(c.name) + " The audit token of pid 0 names no running process."))
                    << c.name;
            }
        }
    }
}

// The request has its own test because the table gives nobody its entitlement. Here the holder
// exists, and the remaining callers are tried while it does.
TEST_F(KSServicesCallerTests, OnlyTheHolderOfTheWipeEntitlementBeginsAReset) {
    holdEntitlement("com.orvane.kestrine.wipedevice");
    for (const Caller caller : kEveryCaller) {
        // The holder is kept for the end: once a reset has begun, the check that none has would
        // fail for the callers that follow.
        if (caller == Caller::NamedEntitlement) {
            continue;
        }
        EXPECT_EQ(send(caller, "_KSXXDataReset", {std::int32_t(1)}), KSSReturnRefused) << nameOf(caller);
        EXPECT_FALSE(KSShellServices::current().update().resetManager()->hasBegunReset()) << nameOf(caller);
    }
    // Proves that the refusals above came from the caller and not from the request or its
    // argument, which are the same here.
    EXPECT_EQ(send(Caller::NamedEntitlement, "_KSXXDataReset", {std::int32_t(1)}), KSSReturnSuccess);
    EXPECT_TRUE(KSShellServices::current().update().resetManager()->hasBegunReset());
}

// A refused caller is logged in the form its request's check gives: the
// system-client error form and the entitlement check that reports its error
// name the routine and why.
TEST_F(KSServicesCallerTests, ARefusedCallerIsLoggedWithTheRoutineAndWhy) {
    // Each row pairs a request with one caller it refuses and the reason expected in the log. The
    // client appears as name and pid, so the foreground application is "notes:100" and the daemon
    // "tool:7003". The last row has the other form: it names the missing entitlement, and it shows
    // that being a daemon does not make up for it.
    const struct {
        std::string_view name;
        std::vector<KSSMessageValue> arguments;
        Caller caller;
        std::string why;
    } cases[] = {
        {"_KSXXSetApplicationShowsProgress", {std::string("com.example.maps"), std::int32_t(1)},
         Caller::ForegroundApplication, "The client notes:100 is not permitted to use this service."},
        {"_KSXXSetAllApplicationsShowProgress", {std::int32_t(1)}, Caller::BackgroundApplication,
         "The client maps:101 is not permitted to use this service."},
        {"_KSXXSetAllApplicationsShowSyncIndicator", {std::int32_t(1)}, Caller::SystemApplication,
         "The client preferences:102 is not permitted to use this service."},
        {"_KSXXSetShowsOverridesForRecording", {std::uint8_t(1)}, Caller::AdmittedIconStateClient,
         "The client control client:4194304 is not permitted to use this service."},
        {"_KSXXDeactivateReachability", {}, Caller::ForegroundApplication,
         "The client notes:100 is not permitted to use this service."},
        {"_KSXXEnableLockScreenBundle", {std::uint8_t(1), std::string("plug-in"), Bytes{}}, Caller::Daemon,
         "The client tool:7003 does not hold the entitlement com.orvane.kestrine.activateawayviewplugins."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(send(c.caller, c.name, c.arguments), KSSReturnRefused) << c.name;
        // The log line is the routine's name, a space and the reason, for example
        // "_KSXXDeactivateReachability The client notes:100 is not permitted to use this service."
        // The match includes the error level, so the same text logged at a lower level would not
        // count.
        EXPECT_TRUE(TestEnvironment::logs().containsMessage(LogLevel::Error, std::string(c.name) + " " + c.why))
            << c.name;
    }
}

// The mode moves the screen of whichever application is in front: an
// application cannot end it, a system client can.
TEST_F(KSServicesCallerTests, OnlyASystemClientEndsReachability) {
    const auto reachability = KSShellServices::current().hardware().reachabilityManager();
    // Switches the mode on directly, without a request, so that there is something to end. Without
    // this the loop's checks would fail at once and the last one would prove nothing.
    KSReachabilityManagerTestApi::updateReachabilityModeActiveWithRequestingObserver(*reachability, true,
                                                                                     nullptr);
    for (Caller caller : {Caller::NeverAdmitted, Caller::ForegroundApplication, Caller::SystemApplication,
                          Caller::AdmittedIconStateClient}) {
        EXPECT_EQ(send(caller, "_KSXXDeactivateReachability", {}), KSSReturnRefused) << nameOf(caller);
        // Lets queued work finish before looking. If a refused request had still scheduled the end
        // of the mode, an immediate check would miss it.
        RunLoop::runUntilIdle();
        EXPECT_TRUE(reachability->reachabilityModeActive()) << nameOf(caller);
    }
    // The same request with the same empty arguments, so only the caller differs from the loop
    // above.
    EXPECT_EQ(send(Caller::Daemon, "_KSXXDeactivateReachability", {}), KSSReturnSuccess);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(reachability->reachabilityModeActive());
}

TEST_F(KSServicesCallerTests, IdentitiesOfProcessesAndApplications) {
    // No process has pid 4242. The answer is still a decodable reply with an empty string, and its
    // size is the smallest a string reply can have: 44 bytes plus one word, 48.
    const Bytes empty = reply(Caller::Daemon, "_KSXXDisplayIdentifierForPID", {std::int32_t(4242)});
    EXPECT_EQ(empty.size(), 48u);
    EXPECT_EQ(std::get<std::string>(KSSReplyFrame::decode(empty, {KSSMessageEncoding::String})->values.at(0)), "");

    const std::int32_t notesPID = static_cast<std::int32_t>(_tokens.at(Caller::ForegroundApplication)[5]);
    // Asks as the daemon and parses the property list inside the data reply. It takes the reply as
    // decodable, so use it only for requests that answer the daemon with data.
    auto list = [&](std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        const auto decoded = KSSReplyFrame::decode(reply(Caller::Daemon, name, arguments), {KSSMessageEncoding::Data});
        return PropertyList::read(std::get<Bytes>(decoded->values.at(0))).value;
    };
    EXPECT_EQ(list("_KSXXDisplayIdentifiersForPID", {notesPID}), Value::array({Value("com.example.notes")}));
    // The list form answers an unknown pid with an empty array, in line with the empty string of
    // the single form.
    EXPECT_EQ(list("_KSXXDisplayIdentifiersForPID", {std::int32_t(4242)}), Value::array({}));
    // No shell has finished launching: no visible identifiers yet.
    EXPECT_EQ(list("_KSXXGetDisplayIdentifiers", {}), Value::array({}));
    // Running applications; internal installs only on a device that is none.
    EXPECT_EQ(list("_KSXXApplicationDisplayIdentifiers", {std::uint8_t(1), std::uint8_t(0)}).count(), 3u);
    // The device is no internal install, so asking for internal applications gives an empty list
    // and not an error.
    EXPECT_EQ(list("_KSXXApplicationDisplayIdentifiers", {std::uint8_t(0), std::uint8_t(1)}), Value::array({}));

    const auto name = KSSReplyFrame::decode(
        reply(Caller::Daemon, "_KSXXLocalizedApplicationNameForDisplayIdentifier", {std::string("com.example.maps")}),
        {KSSMessageEncoding::String});
    // Compares with the name the application itself reports instead of a fixed text, so the test
    // does not depend on how the profile names it.
    EXPECT_EQ(std::get<std::string>(name->values.at(0)),
              KSShellServices::current()
                  .applications().applicationController()
                  ->applicationWithBundleIdentifier("com.example.maps")
                  ->displayName());
    // This prefix marks a web clip, and none called "unknown" was written. Unlike an unknown pid,
    // which gets an empty string, a name that cannot be found has a return code of its own.
    EXPECT_EQ(send(Caller::Daemon, "_KSXXLocalizedApplicationNameForDisplayIdentifier",
                   {std::string("com.orvane.webapp-unknown")}),
              KSSReturnStringUnavailable);
}

TEST_F(KSServicesCallerTests, AWebClipIsNamedByItsBookmarkIcon) {
    TKWebClip::Description clip;
    clip.identifier = "news";
    clip.title = "Daily News";
    clip.pageURL = "https://example.com/news";
    // A false result means the clip was written. The request finds it on disk, so the rest of the
    // test has no meaning if this step fails.
    ASSERT_FALSE(TKWebClip(clip).writeToDisk());
    // The display identifier is "com.orvane.webapp-" followed by the clip's own identifier, here
    // "news".
    const auto name = KSSReplyFrame::decode(reply(Caller::Daemon, "_KSXXLocalizedApplicationNameForDisplayIdentifier",
                                                  {std::string("com.orvane.webapp-news")}),
                                            {KSSMessageEncoding::String});
    ASSERT_TRUE(name);
    EXPECT_EQ(name->returnCode, KSSReturnSuccess);
    // The clip's title comes back, not its identifier or its page address.
    EXPECT_EQ(std::get<std::string>(name->values.at(0)), "Daily News");
}

TEST_F(KSServicesCallerTests, TheDeactivationDelayIsTheCallersOwn) {
    // The request carries no bundle identifier: the application whose setting changes is found
    // from the sender's token. The background application is used so that a mix-up with the one in
    // front would show.
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetDeactivationSetting", {0.5}), KSSReturnSuccess);
    const auto controller = KSShellServices::current().applications().applicationController();
    EXPECT_EQ(controller->applicationWithBundleIdentifier("com.example.maps")
                  ->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDelay),
              Value(0.5));
    // The foreground application has no value at all, which rules out a setting applied to both.
    EXPECT_TRUE(controller->applicationWithBundleIdentifier("com.example.notes")
                    ->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDelay)
                    .isNull());
}

TEST_F(KSServicesCallerTests, TheMinimumFetchIntervalIsTheCallersOwn) {
    // Answered at once on the port's queue; the work follows on the main queue.
    EXPECT_EQ(send(Caller::BackgroundApplication, "_KSXXSetMinimumBackgroundFetchInterval", {900.0}), KSSReturnSuccess);
    // The reply says only that the request was taken. Until the loop has run, the interval may
    // still be the old one, so reading it any earlier would make the test depend on timing.
    RunLoop::runUntilIdle();
    const auto quillary = QuillaryService::sharedInstance();
    EXPECT_EQ(quillary->minimumDelayForBundle("com.example.maps"), 900.0);
    // Checks only that the value differs from 900, because nothing here sets an interval for the
    // notes application and its default is not this test's concern.
    EXPECT_NE(quillary->minimumDelayForBundle("com.example.notes"), 900.0);
    // A sender that is no application sets nothing.
    EXPECT_EQ(send(Caller::Daemon, "_KSXXSetMinimumBackgroundFetchInterval", {60.0}), KSSReturnSuccess);
    RunLoop::runUntilIdle();
    // The daemon's 60 seconds went nowhere: its request is answered with success, yet the 900 set
    // before is still there.
    EXPECT_EQ(quillary->minimumDelayForBundle("com.example.maps"), 900.0);
}

TEST_F(KSServicesCallerTests, ABadgeIsANumberOrATextAndZeroOrNoTextClearsIt) {
    // Only the text request depends on this entitlement. The number request is sent by the daemon
    // instead, so the two helpers below speak for different callers.
    holdEntitlement("com.orvane.kestrine.setbadgestring");
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.example.maps");
    const auto number = [this](const char* bundleIdentifier, std::int32_t badge) {
        return send(Caller::Daemon, "_KSXXSetApplicationBadgeNumber", {std::string(bundleIdentifier), badge});
    };
    const auto text = [this](const char* bundleIdentifier, const char* badge) {
        return send(Caller::NamedEntitlement, "_KSXXSetApplicationBadgeString",
                    {std::string(bundleIdentifier), std::string(badge)});
    };
    EXPECT_EQ(number("com.example.maps", 4), KSSReturnSuccess);
    // The badge is one value that holds either a number or a text, so setting one kind replaces
    // the other. The steps run from 4 to null, then to "!" and back to null, with each clearing
    // checked before the next value is set.
    EXPECT_EQ(maps->badgeNumberOrString(), Value(4));
    EXPECT_EQ(number("com.example.maps", 0), KSSReturnSuccess);
    EXPECT_TRUE(maps->badgeNumberOrString().isNull());
    EXPECT_EQ(text("com.example.maps", "!"), KSSReturnSuccess);
    EXPECT_EQ(maps->badgeNumberOrString(), Value("!"));
    EXPECT_EQ(text("com.example.maps", ""), KSSReturnSuccess);
    EXPECT_TRUE(maps->badgeNumberOrString().isNull());
    EXPECT_EQ(number("com.example.none", 1), KSSReturnSuccess) << "no such application: nothing, and success";
    // The text request treats an application that does not exist in the same way as the number
    // request: success, with nothing changed.
    EXPECT_EQ(text("com.example.none", "1"), KSSReturnSuccess);
}

// A keyed indicator holds once per process and key, whatever the number of
// requests, and goes when its process switches it off.
TEST_F(KSServicesCallerTests, AnApplicationShowsProgressWhileAProcessHoldsItsKey) {
    const auto maps = KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        "com.example.maps");
    // Sends as the daemon each time, so all of these requests fall under the same process and the
    // same key.
    const auto request = [this](std::int32_t flag) {
        return send(Caller::Daemon, "_KSXXSetApplicationShowsProgress", {std::string("com.example.maps"), flag});
    };
    EXPECT_EQ(request(1), KSSReturnSuccess);
    // Looks before the loop has run, so the indicator must still be off. If the work ever moved
    // into the request itself, this line would report it.
    EXPECT_FALSE(maps->showsProgress()) << "the effect follows on the main queue";
    RunLoop::runUntilIdle();
    EXPECT_TRUE(maps->showsProgress());
    EXPECT_EQ(request(1), KSSReturnSuccess);
    RunLoop::runUntilIdle();
    EXPECT_EQ(request(0), KSSReturnSuccess);
    RunLoop::runUntilIdle();
    // Two requests to show and one to stop leave the indicator off. A plain counter would stand at
    // 2 - 1 = 1 and keep it on.
    EXPECT_FALSE(maps->showsProgress()) << "the second request under the key counted nothing";
    // Here an application that does not exist is refused, whereas the badge requests answer
    // success for it.
    EXPECT_EQ(send(Caller::Daemon, "_KSXXSetApplicationShowsProgress", {std::string("com.example.none"), 1}),
              KSSReturnRefused);
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXSetAllApplicationsShowSyncIndicator", {1}), KSSReturnRefused);
    EXPECT_EQ(send(Caller::Daemon, "_KSXXSetShowsOverridesForRecording", {std::uint8_t(1)}), KSSReturnSuccess);
    EXPECT_EQ(send(Caller::Daemon, "_KSXXSetShowsOverridesForRecording", {std::uint8_t(0)}), KSSReturnSuccess);

    // A process that exits holding its key gives it back.
    EXPECT_EQ(request(1), KSSReturnSuccess);
    RunLoop::runUntilIdle();
    // The indicator has to be on at this point; otherwise the check after the exit would pass
    // without the exit having done anything.
    ASSERT_TRUE(maps->showsProgress());
    // 7003 is the daemon's pid. Taking it out of the table stands for its exit, and the loop has
    // to run before the key it held is given back.
    SWProcessTable::sharedInstance()->removeProcessWithPID(7003);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(maps->showsProgress());
}

// Each application keeps its own choice per audio category; a caller that
// is no application, or a category that is not text, leaves the HUD allowed.
TEST_F(KSServicesCallerTests, TheVolumeHUDIsAllowedPerCallerAndCategory) {
    // Returns the flag in the reply, or -1 when the reply cannot be decoded, so a broken reply
    // cannot be taken for either 0 or 1.
    const auto shown = [&](Caller caller, const std::string& category) {
        const auto answer = KSSReplyFrame::decode(reply(caller, "_KSXXShowSystemVolumeHUD", {category}),
                                                  {KSSMessageEncoding::Int32});
        EXPECT_TRUE(answer && answer->returnCode == KSSReturnSuccess);
        return answer ? std::get<std::int32_t>(answer->values.at(0)) : -1;
    };
    const auto enable = [&](Caller caller, const std::string& category, std::int32_t enabled) {
        EXPECT_EQ(send(caller, "_KSXXSetSystemVolumeHUDEnabled", {category, enabled}), KSSReturnSuccess);
    };
    // In UTF-8 the byte C3 opens a two-byte character, but 28 is a plain "(" and not a
    // continuation byte, so this string is not valid text.
    const std::string invalid("\xC3\x28");

    // Shown is the default for a category about which nothing has been said yet.
    EXPECT_EQ(shown(Caller::ForegroundApplication, "Audio/Video"), 1);
    enable(Caller::ForegroundApplication, "Audio/Video", 0);
    enable(Caller::ForegroundApplication, invalid, 0);
    // A daemon is no application and has nowhere to keep a choice, so this succeeds without
    // effect. The cases below ask for "Ringtone" again, both as the daemon and as the foreground
    // application, to show it.
    enable(Caller::Daemon, "Ringtone", 0);
    const struct {
        Caller caller;
        std::string category;
        std::int32_t shown;
    } cases[] = {{Caller::ForegroundApplication, "Audio/Video", 0},
                 {Caller::ForegroundApplication, "Ringtone", 1},
                 {Caller::ForegroundApplication, invalid, 1},
                 {Caller::BackgroundApplication, "Audio/Video", 1},
                 {Caller::Daemon, "Audio/Video", 1},
                 {Caller::Daemon, "Ringtone", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(shown(c.caller, c.category), c.shown) << nameOf(c.caller) << " " << c.category;
    }
    // The category that is not text was not stored either.
    EXPECT_TRUE(KSShellServices::current()
                    .applications().applicationController()
                    ->applicationWithBundleIdentifier("com.example.notes")
                    ->showSystemVolumeHUDForCategory(invalid));

    // The argument is a flag and not a value to store: 7 counts as enabled, and the answer is 1.
    // It also shows that a category switched off before can be switched on again.
    enable(Caller::ForegroundApplication, "Audio/Video", 7);
    EXPECT_EQ(shown(Caller::ForegroundApplication, "Audio/Video"), 1);
}

// Disabling the HUD for the category it shows for takes it down; another
// category leaves it up.
TEST_F(KSServicesCallerTests, DisablingTheShownCategoryHidesTheVolumeHUD) {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    // Puts the HUD on screen by reporting a volume change for one category. The volume control
    // remembers that category, and the requests below are measured against it.
    VolumeControlTestApi::effectiveVolumeChanged(*volume, "Audio/Video", 0.5F, "ExplicitVolumeChange");
    const auto hud = KSShellServices::current().backlight().hudController();
    // The cast also fails on a null pointer, so this confirms in one step that a HUD is up and
    // that it is the volume one. It is an ASSERT because the later checks are about taking this
    // view down.
    ASSERT_NE(std::dynamic_pointer_cast<KSVolumeHUDView>(hud->visibleHUDView()), nullptr);
    EXPECT_EQ(volume->lastDisplayedCategory(), "Audio/Video");

    // The request is accepted and the choice applies to the caller, but the HUD on screen belongs
    // to "Audio/Video" and has to stay.
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXSetSystemVolumeHUDEnabled", {std::string("Ringtone"), std::int32_t(0)}),
              KSSReturnSuccess);
    EXPECT_NE(hud->visibleHUDView(), nullptr);
    // The same caller and the same flag; only the category now matches the one shown, and the HUD
    // goes without the loop being run in between.
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXSetSystemVolumeHUDEnabled", {std::string("Audio/Video"), std::int32_t(0)}),
              KSSReturnSuccess);
    EXPECT_EQ(hud->visibleHUDView(), nullptr);
}

// Only the holder of the registrar entitlement registers a switcher service,
// and only with a live right, which a refusal releases; the service lasts
// until that right dies.
TEST_F(KSServicesCallerTests, ASwitcherServiceLastsWhileItsClientsPortLives) {
    holdEntitlement("com.orvane.kestrine.switcherServiceRegistrar");
    const auto manager = KSShellServices::current().switcher().appSwitcherServiceManager();
    // Takes the caller and the port only. The service's names are fixed, since the answer turns on
    // who asks and whether the right is live.
    const auto registerWith = [&](Caller caller, std::uint32_t port) {
        return send(caller, "_KSXXAppSwitcherServiceRegister",
                    {KSSMessagePort{port}, std::string("com.example.service"), std::string("ExampleViewService")});
    };
    for (Caller caller : kEveryCaller) {
        if (caller != Caller::NamedEntitlement) {
            // A new right for each caller, because the refusal releases it. The right moves to the
            // receiver with the message, so nobody else would let it go if the refusal did not.
            const std::uint32_t port = SendRights::insert();
            EXPECT_EQ(registerWith(caller, port), KSSReturnRefused) << nameOf(caller);
            EXPECT_FALSE(SendRights::isValid(port)) << nameOf(caller);
        }
    }
    // The holder of the entitlement is refused too when the port is null: without a right there
    // would be no way to learn that the client has gone.
    EXPECT_EQ(registerWith(Caller::NamedEntitlement, SendRights::kNull), KSSReturnRefused);
    // Sums up all refusals so far, so the single service counted below can only come from the
    // accepted request.
    EXPECT_TRUE(manager->services().empty());

    const std::uint32_t port = SendRights::insert();
    EXPECT_EQ(registerWith(Caller::NamedEntitlement, port), KSSReturnSuccess);
    // The service is looked for only once the loop is idle, since the reply does not say that it
    // is already listed.
    RunLoop::runUntilIdle();
    ASSERT_EQ(manager->services().size(), 1U);
    EXPECT_EQ(manager->services()[0]->bundleIdentifier(), "com.example.service");
    EXPECT_EQ(manager->services()[0]->viewServiceClassName(), "ExampleViewService");

    // Marks the right as dead, which is how the end of the client is noticed. The service
    // disappears once the loop has delivered this, without any request to unregister it.
    SendRights::noteDead(port);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(manager->services().empty());
    EXPECT_FALSE(SendRights::isValid(port)) << "the dead right is released";
}

// Without a car screen the change only logs and lets the fence port go.
TEST_F(KSServicesCallerTests, WithoutACarScreenTheStatusBarChangeOnlyReleasesItsFence) {
    // Whoever handles the request owns this right from then on. It has to be released on the path
    // that does nothing else as well, or each such call would leak one.
    const std::uint32_t fence = SendRights::insert();
    EXPECT_EQ(send(Caller::ForegroundApplication, "_KSXXWorkspaceCarStatusBarChange",
                   {std::uint8_t(1), std::int32_t(2), 0.3, KSSMessagePort{fence}}),
              KSSReturnSuccess);
    EXPECT_FALSE(SendRights::isValid(fence));
    // Exactly one line: the message was logged, and logged once. The fragment ends at the open
    // bracket, so the arguments printed after it are not part of the check.
    EXPECT_EQ(TestEnvironment::logs()
                  .recordsContaining("app isn't corvidCapable -> result_t _KSXXWorkspaceCarStatusBarChange(")
                  .size(),
              1U);
}

} // namespace

TEST(KSServicesDisplayIdentifiersTests, ALaunchedShellHandsOutTheHomeScreensPublishedIdentifiers) {
    // This test boots a whole shell instead of using the callers' fixture, because the identifiers
    // are handed out only once a shell has finished launching; before that the same request
    // answers with an empty list.
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().firstTurnOnly()));
    RunLoop::runUntilIdle();
    // There is no fixture here to set up callers, so the daemon is entered in the process table by
    // hand, before its token is asked for.
    SWProcessTable::Process daemon;
    daemon.processName = "tool";
    SWProcessTable::sharedInstance()->addProcessWithPID(7003, daemon);
    const Bytes answer = servicestest::serveRequest(SWAuditToken::tokenForPID(7003)->auditToken(),
                                                    "_KSXXGetDisplayIdentifiers", {});
    const auto decoded = KSSReplyFrame::decode(answer, {KSSMessageEncoding::Data});
    ASSERT_TRUE(decoded);
    const Value identifiers = PropertyList::read(std::get<Bytes>(decoded->values.at(0))).value;
    const std::set<std::string> visible =
        KSShellServices::current().homeScreen().iconController()->visibleIconStateDisplayIdentifiers();
    // Two empty lists would be equal as well, so the comparison counts only if the home screen
    // shows something.
    ASSERT_FALSE(visible.empty());
    Value::Array expected;
    // A std::set is walked in ascending order, so the expected array is sorted, and since arrays
    // compare element by element the reply has to list the identifiers in that order too.
    for (const std::string& identifier : visible) expected.emplace_back(identifier);
    EXPECT_EQ(identifiers, Value(std::move(expected)));
}
