#include "core/KSDataRecoveryController.h"

#include "testsupport/KSTestShell.h"

#include "analytics/AnalyticsCounters.h"
#include "kestrinefoundation/KSFDataMigrationHost.h"
#include "kestrinefoundation/KSFKeyBag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kEnabledCounter = "com.orvane.kestrine.recovery.enabled";

std::shared_ptr<KSFKeyBag> keyBagWith(bool enabled, bool required) {
    auto keyBag = std::make_shared<KSFKeyBag>();
    keyBag->setState({enabled, required});
    return keyBag;
}

TEST(KSDataRecoveryControllerTests, AKeyBagThatCanRecoverIsCountedAndRecoversOnlyWhenItMust) {
    struct Case {
        const char* name;
        bool enabled;
        bool required;
    };
    for (const Case& bag : {Case{"neither", false, false}, Case{"enabled", true, false}, Case{"required", true, true}}) {
        SCOPED_TRACE(bag.name);
        AnalyticsCounters::sharedInstance()->setValueForScalarKey(kEnabledCounter, 0);
        const KSDataRecoveryController recovery(keyBagWith(bag.enabled, bag.required));
        EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey(kEnabledCounter), bag.enabled ? 1 : 0);
        EXPECT_EQ(recovery.dataRecoveryRequired(), bag.required);
    }
}

// The start-up asks the device's key bag before anything else is made, and
// recovers at once when it must; the next start-up has nothing to recover.
TEST(KSDataRecoveryControllerTests, TheStartUpRecoversTheDataWhenTheKeyBagNeedsIt) {
    KSFKeyBag::sharedInstance()->setState({true, true});
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    EXPECT_EQ(KSFDataMigrationHost::sharedInstance()->performedMigrationReasons(),
              std::vector<std::string>{"Force data recovery"});
    EXPECT_FALSE(KSDataRecoveryController().dataRecoveryRequired());
}

TEST(KSDataRecoveryControllerTests, AStartUpWithNothingToRecoverMigratesNothing) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("phone")));
    EXPECT_TRUE(KSFDataMigrationHost::sharedInstance()->performedMigrationReasons().empty());
}

} // namespace
