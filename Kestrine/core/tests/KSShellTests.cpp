#include "base/KSShellServices.h"
#include "car/KSApplicationRoadlinkService.h"
#include "core/Kestrine.h"
#include "services/KSApplicationServer.h"
#include "testsupport/KSTestShell.h"
#include "testsupport/KestrineTestApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The locator's services the boot makes, in the order their making begins:
// the shell's written order, each on its own line (the defaults are asked for
// first by the application object's making and the test's boot).
const std::vector<std::string> kShellOrder = {
    "KSExternalDefaults",
    "KSLocalDefaults",
    "KSAmbrelController",
    "KSPlatformController",
    "KSApplicationController",
    "KSSceneManagerCoordinator",
    "KSUserSessionController",
    "KSCorvidScreenManager",
    "KSOrientationTallydLogger",
    "KSRemoteAlertServer",
    "KSStatusBarStateAggregator",
    "KSThermalController",
    "KSMainStatusBarStateProvider",
    "KSStatusBarStyleOverridesAssertionManager",
    "KSOrientationLockManager",
    "KSWallpaperController",
    "KSIconController",
    "KSAppSwitcherModel",
    "KSAppStatusBarManager",
    "KSUIController",
    "KSAppSuggestionManager",
    "KSLockScreenManager",
    "KSLockStateAggregator",
    "KSUserAgent",
    "KSEventObserverRegistry",
    "KSBacklightController",
    "KSLiquidDetectionManager",
    "KSTouchRegionManager",
    "KSBluetoothAccessoryBatteryMonitor",
    "KSApplicationAmbrelService",
    "KSApplicationRemovabilityService",
    "KSApplicationShortcutService",
    "KSBiometricsService",
    "KSHardwareButtonService",
    "KSAlertItemsController",
    "KSConferenceManager",
    "KSSetupManager",
    "KSBulletinBannerController",
    "KSBulletinModalController",
    "KSBulletinSystemStateAdapter",
    "KSClockDataProvider",
    "KSSettingsDataProvider",
    "KSBulletinLocalObserverGateway",
    "KSBannerController",
    "KSBackgroundMultitaskingManager",
    "KSExternalDisplayController",
    "KSVistageApplicationController",
    "KSApplicationShortcutStoreManager",
    "KSControlCenterController",
};

// `names` keeping only the shell's own, in their order there.
std::vector<std::string> shellServicesIn(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    std::copy_if(names.begin(), names.end(), std::back_inserter(kept), [](const std::string& name) {
        return std::find(kShellOrder.begin(), kShellOrder.end(), name) != kShellOrder.end();
    });
    return kept;
}

TEST(KSShellTest, BootMakesEachServiceInItsTurnAndTheDropUndoesItInReverse) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    auto& services = KSShellServices::current();
    // A service another made before its turn would show out of order here.
    EXPECT_EQ(shellServicesIn(services.servicesInTheOrderMade()), kShellOrder);

    // Services others used to hold strongly: nothing the shell made still holds them.
    const std::vector<std::pair<std::string, std::weak_ptr<void>>> held = {
        {"lock screen manager", services.lock().lockScreenManager()},
        {"lock state aggregator", services.lock().lockStateAggregator()},
        {"notification centre", services.notifications().notificationCenterController()},
        {"backlight", services.backlight().backlightController()},
        {"setup manager", services.update().setupManager()},
        {"application controller", services.applications().applicationController()},
        {"icon controller", services.homeScreen().iconController()},
        {"main workspace", services.workspace().mainWorkspace()},
        {"wallpaper controller", services.wallpaper().wallpaperController()},
    };
    KestrineTestApi::dropShell(*shell.application());
    for (const auto& [name, service] : held) {
        EXPECT_TRUE(service.expired()) << name;
    }
    // Each goes before those it was made after (a service made within
    // another's making is finished first, so it goes after it).
    std::vector<std::string> dropped = shellServicesIn(services.servicesInTheOrderDropped());
    ASSERT_EQ(dropped.size(), kShellOrder.size());
    EXPECT_EQ(dropped.front(), kShellOrder.back());
    EXPECT_EQ(dropped.back(), kShellOrder.front());
    std::sort(dropped.begin(), dropped.end());
    std::vector<std::string> made = kShellOrder;
    std::sort(made.begin(), made.end());
    EXPECT_EQ(dropped, made);
    EXPECT_FALSE(services.lock().lockScreenManagerIfExists());
    EXPECT_FALSE(services.base().localDefaultsIfExists());
    EXPECT_FALSE(shell.application()->restartManager());
}

// The car's layout requests reach the roadlink service: the shell makes it
// the application server's delegate when it starts its system services.
TEST(KSShellTest, SystemServicesHandTheApplicationServerItsCarDelegate) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    auto& services = KSShellServices::current();
    ASSERT_TRUE(services.servers().applicationServerIfExists());
    ASSERT_TRUE(services.car().applicationRoadlinkServiceIfExists());
    EXPECT_EQ(services.servers().applicationServerIfExists()->roadlinkDelegate(),
              std::static_pointer_cast<KSApplicationServerRoadlinkDelegate>(
                  services.car().applicationRoadlinkServiceIfExists()));
}

} // namespace
