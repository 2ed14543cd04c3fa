#include "testing/KSTestRecipeClass.h"

#include "testing/KSActivateApplicationTestRecipe.h"
#include "testing/KSAdvanceDateOverrideTestRecipe.h"
#include "testing/KSAlarmAndTimerTestRecipe.h"
#include "testing/KSAlertItemTestRecipe.h"
#include "testing/KSBadgeCountRecipe.h"
#include "testing/KSBatteryDeviceChargeTestRecipe.h"
#include "testing/KSBatteryDeviceCountTestRecipe.h"
#include "testing/KSBlockWorkspaceQueueTestRecipe.h"
#include "testing/KSBulletinTourRecipe.h"
#include "testing/KSClientAlertItemTestRecipe.h"
#include "testing/KSComposedWallpaperTestRecipe.h"
#include "testing/KSCorvidAlertRecipe.h"
#include "testing/KSDataProviderRecipe.h"
#include "testing/KSDismissEmergencyCallRecipe.h"
#include "testing/KSFakeTunevaleRestoreTestRecipe.h"
#include "testing/KSFullScreenOcclusionTestRecipe.h"
#include "testing/KSIconListScrollingRecipe.h"
#include "testing/KSIconRelayoutRecipe.h"
#include "testing/KSInsecureDrawingAlertItemTestRecipe.h"
#include "testing/KSLogoutProgressTestRecipe.h"
#include "testing/KSModalAlertRecipe.h"
#include "testing/KSNonModalSetupRecipe.h"
#include "testing/KSOmnibusAlertItemTestRecipe.h"
#include "testing/KSPasscodeAlertRecipe.h"
#include "testing/KSPresentNotificationCenterTestRecipe.h"
#include "testing/KSRaiseToListenTestRecipe.h"
#include "testing/KSReachabilityTestRecipe.h"
#include "testing/KSRebootRecipe.h"
#include "testing/KSReloadWallpaperTestRecipe.h"
#include "testing/KSRenderOverlayRecipe.h"
#include "testing/KSSIMLockPasscodeRecipe.h"
#include "testing/KSSMSClass0AlertTestRecipe.h"
#include "testing/KSSideSwitcherRecipe.h"
#include "testing/KSSimScrollToIconTestRecipe.h"
#include "testing/KSSnapshotTestRecipe.h"
#include "testing/KSSoftwareUpdateAuthenticationAlertRecipe.h"
#include "testing/KSStatusBarForcedHiddenTestRecipe.h"
#include "testing/KSStatusBarStyleOverridesAssertionTestRecipe.h"
#include "testing/KSTestableAlertItemTestRecipe.h"
#include "testing/KSThermalTrapRecipe.h"
#include "testing/KSToggleLessonryPluginTestRecipe.h"
#include "testing/KSTrellisAppsTestRecipe.h"
#include "testing/KSTrellisOrientationTestRecipe.h"
#include "testing/KSWallpaperStyleRecipe.h"
#include "testing/KSWidgetDebuggingTestRecipe.h"
#include "testing/KSWidgetLaunchStatsTestRecipe.h"
#include "testing/KSWidgetListViewRecipe.h"
#include "testing/KSWindowManagerTestRecipe.h"
#include "testing/KSWipeSnapshotManifestTestRecipe.h"

#include <algorithm>

const std::vector<KSTestRecipeClass>& KSTestRecipeClass::recipeClasses() {
    static const std::vector<KSTestRecipeClass> classes{
        KSTestRecipeClass::of<KSWallpaperStyleRecipe>(),
        KSTestRecipeClass::of<KSIconRelayoutRecipe>(),
        KSTestRecipeClass::of<KSRenderOverlayRecipe>(),
        KSTestRecipeClass::of<KSBulletinTourRecipe>(),
        KSTestRecipeClass::of<KSDataProviderRecipe>(),
        KSTestRecipeClass::of<KSModalAlertRecipe>(),
        KSTestRecipeClass::of<KSDismissEmergencyCallRecipe>(),
        KSTestRecipeClass::of<KSPasscodeAlertRecipe>(),
        KSTestRecipeClass::of<KSIconListScrollingRecipe>(),
        KSTestRecipeClass::of<KSBadgeCountRecipe>(),
        KSTestRecipeClass::of<KSSIMLockPasscodeRecipe>(),
        KSTestRecipeClass::of<KSAlertItemTestRecipe>(),
        KSTestRecipeClass::of<KSOmnibusAlertItemTestRecipe>(),
        KSTestRecipeClass::of<KSTestableAlertItemTestRecipe>(),
        KSTestRecipeClass::of<KSClientAlertItemTestRecipe>(),
        KSTestRecipeClass::of<KSActivateApplicationTestRecipe>(),
        KSTestRecipeClass::of<KSThermalTrapRecipe>(),
        KSTestRecipeClass::of<KSCorvidAlertRecipe>(),
        KSTestRecipeClass::of<KSTrellisOrientationTestRecipe>(),
        KSTestRecipeClass::of<KSWindowManagerTestRecipe>(),
        KSTestRecipeClass::of<KSTrellisAppsTestRecipe>(),
        KSTestRecipeClass::of<KSWidgetLaunchStatsTestRecipe>(),
        KSTestRecipeClass::of<KSSnapshotTestRecipe>(),
        KSTestRecipeClass::of<KSReachabilityTestRecipe>(),
        KSTestRecipeClass::of<KSWidgetDebuggingTestRecipe>(),
        KSTestRecipeClass::of<KSRaiseToListenTestRecipe>(),
        KSTestRecipeClass::of<KSFakeTunevaleRestoreTestRecipe>(),
        KSTestRecipeClass::of<KSSMSClass0AlertTestRecipe>(),
        KSTestRecipeClass::of<KSInsecureDrawingAlertItemTestRecipe>(),
        KSTestRecipeClass::of<KSFullScreenOcclusionTestRecipe>(),
        KSTestRecipeClass::of<KSBatteryDeviceChargeTestRecipe>(),
        KSTestRecipeClass::of<KSBatteryDeviceCountTestRecipe>(),
        KSTestRecipeClass::of<KSSideSwitcherRecipe>(),
        KSTestRecipeClass::of<KSWipeSnapshotManifestTestRecipe>(),
        KSTestRecipeClass::of<KSStatusBarStyleOverridesAssertionTestRecipe>(),
        KSTestRecipeClass::of<KSBlockWorkspaceQueueTestRecipe>(),
        KSTestRecipeClass::of<KSSoftwareUpdateAuthenticationAlertRecipe>(),
        KSTestRecipeClass::of<KSRebootRecipe>(),
        KSTestRecipeClass::of<KSAdvanceDateOverrideTestRecipe>(),
        KSTestRecipeClass::of<KSComposedWallpaperTestRecipe>(),
        KSTestRecipeClass::of<KSLogoutProgressTestRecipe>(),
        KSTestRecipeClass::of<KSWidgetListViewRecipe>(),
        KSTestRecipeClass::of<KSToggleLessonryPluginTestRecipe>(),
        KSTestRecipeClass::of<KSPresentNotificationCenterTestRecipe>(),
        KSTestRecipeClass::of<KSStatusBarForcedHiddenTestRecipe>(),
        KSTestRecipeClass::of<KSNonModalSetupRecipe>(),
        KSTestRecipeClass::of<KSAlarmAndTimerTestRecipe>(),
        KSTestRecipeClass::of<KSSimScrollToIconTestRecipe>(),
        KSTestRecipeClass::of<KSReloadWallpaperTestRecipe>(),
    };
    return classes;
}

const KSTestRecipeClass* KSTestRecipeClass::classNamed(std::string_view name) {
    const std::vector<KSTestRecipeClass>& classes = recipeClasses();
    auto found = std::find_if(classes.begin(), classes.end(), [name](const KSTestRecipeClass& recipeClass) {
        return recipeClass.name() == name;
    });
    return found == classes.end() ? nullptr : &*found;
}
