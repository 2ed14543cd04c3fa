#include "applications/KSApplicationInfo.h"

#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationLibrary.h"

#include <gtest/gtest.h>

namespace {

TEST(KSApplicationInfo, TheApplicationLibraryMakesItsRecordsWithTheFactory) {
    DeviceProfile profile;
    ApplicationProfile application;
    application.bundleIdentifier = "com.orvane.calculator";
    profile.applications.push_back(application);
    SimulatedDevice::sharedInstance()->setProfile(profile);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());

    std::vector<std::shared_ptr<WKApplicationInfo>> records =
        WKApplicationLibrary::sharedInstance()->allInstalledApplications();

    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records.front()->isKindOf<KSApplicationInfo>());
    EXPECT_EQ(records.front()->bundleIdentifier(), "com.orvane.calculator");
}

} // namespace
