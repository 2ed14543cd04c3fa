/*
 * Checks that the shared services are made on first use and kept. For each service in a table it
 * fetches the instance twice, compares the two addresses, and compares the whole list of emitted
 * trace codes with the one expected so far.
 */
#include "applications/KSPlatformController.h"
#include "base/KSShellServices.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSBluetoothController.h"
#include "statusbar/KSMediaController.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"
#include "statusbar/KSVODController.h"
#include "statusbar/KSWiFiManager.h"

#include "base/KSTracePointSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

// Making each shared instance is bracketed by a pair of trace points, the
// second four above the first, and only the first use makes one.
TEST(KSStatusBarSingletonTests, TheFirstUseIsBracketedByItsTracePoints) {
    struct Case {
        const char* name;
        // Returns a bare address, so that services of unrelated types fit into one table; it is
        // compared and not dereferenced.
        std::function<const void*()> sharedInstance;
        std::uint32_t code;
    };
    const std::vector<Case> cases = {
        {"app status bar manager", [] { return KSShellServices::current().statusBar().appStatusBarManager().get(); },
         730083080},
        {"style overrides",
         [] { return KSShellServices::current().statusBar().statusBarStyleOverridesAssertionManager().get(); },
         730083448},
        {"platform", [] { return KSShellServices::current().applications().platformController().get(); }, 730083344},
        {"Wi-Fi", [] { return KSShellServices::current().statusBar().wiFiManager().get(); }, 730083520},
        {"Bluetooth", [] { return KSShellServices::current().statusBar().bluetoothController().get(); }, 730083152},
        {"media", [] { return KSShellServices::current().statusBar().mediaController().get(); }, 730083304},
        {"rentals", [] { return KSShellServices::current().statusBar().vodController().get(); }, 730083496},
    };
    // Starts from the codes already emitted, so whatever the test's setup traced doesn't count.
    std::vector<std::uint32_t> expected = KSShellServices::current().base().tracePointSink()->emittedCodes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const void* first = c.sharedInstance();
        EXPECT_EQ(c.sharedInstance(), first);
        expected.push_back(c.code);
        expected.push_back(c.code + 4);
        // The full list is compared after both fetches. For the first row it grows by 730083080
        // and 730083084; a second pair would mean that the second fetch made another instance. A
        // row's service also must not have been made by an earlier row.
        EXPECT_EQ(KSShellServices::current().base().tracePointSink()->emittedCodes(), expected);
    }
}
