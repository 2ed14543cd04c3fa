#include "settings/KSPrototypeController.h"

#include "core/KSDefaults.h"
#include "core/KSTracePointSink.h"

#include <gtest/gtest.h>

namespace {

TEST(KSPrototypeController, MigratingTheSettingsMakesTheControllerAndMarksTheArchive) {
    ASSERT_FALSE(KSPrototypeController::sharedInstanceIfExists());
    ASSERT_FALSE(KSDefaults::localDefaults()->prototypingDefaults()->prototypeSettingsNeedsMigration());

    KSPrototypeController::migrateSettings();

    EXPECT_TRUE(KSPrototypeController::sharedInstanceIfExists());
    EXPECT_TRUE(KSDefaults::localDefaults()->prototypingDefaults()->prototypeSettingsNeedsMigration());
    EXPECT_EQ(KSTracePointSink::sharedInstance()->emittedCodes(),
              (std::vector<std::uint32_t>{0x2B843018, 0x2B84301C}));
}

} // namespace
