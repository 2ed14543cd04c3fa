#include "sillwork/SWInterfaceOrientation.h"
#include "sillwork/SWPlatform.h"
#include "sillwork/SWSharedDeviceClass.h"

#include "foundation/SingletonRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(SWPlatformTests, TheDeviceProfileSetsWhatTheDefaultsAnswer) {
    auto platform = SWPlatform::sharedInstance();
    EXPECT_EQ(platform->deviceClass(), 0);
    EXPECT_FALSE(platform->isInternalInstall());
    EXPECT_EQ(platform->localizedProductName(), "Handra");

    platform->setDeviceClass(2);
    platform->setInternalInstall(true);
    platform->setLocalizedProductName("Slabra");
    EXPECT_EQ(SWPlatform::sharedInstance()->deviceClass(), 2);
    EXPECT_TRUE(SWPlatform::sharedInstance()->isInternalInstall());
    EXPECT_EQ(SWPlatform::sharedInstance()->localizedProductName(), "Slabra");

    SingletonRegistry::resetAll();
    EXPECT_EQ(SWPlatform::sharedInstanceIfExists(), nullptr);
    EXPECT_EQ(SWPlatform::sharedInstance()->deviceClass(), 0);
}

TEST(SWPlatformTests, TheLockFreeDeviceClassFollowsOnlyTheSharedInstance) {
    SingletonRegistry::resetAll();
    EXPECT_EQ(SWSharedDeviceClass(), 0) << "before any shared instance";

    SWPlatform::sharedInstance()->setDeviceClass(2);
    EXPECT_EQ(SWSharedDeviceClass(), 2);

    const auto other = std::make_shared<SWPlatform>();
    other->setDeviceClass(1);
    EXPECT_EQ(SWSharedDeviceClass(), 2) << "an instance that is not the shared one";

    const auto dropped = SWPlatform::sharedInstance();
    SingletonRegistry::resetAll();
    EXPECT_EQ(SWSharedDeviceClass(), 0) << "after the shared instances are dropped";
    dropped->setDeviceClass(2);
    EXPECT_EQ(SWSharedDeviceClass(), 0) << "a dropped instance's setter";

    SWPlatform::sharedInstance()->setDeviceClass(1);
    EXPECT_EQ(SWSharedDeviceClass(), 1) << "the new shared instance";
    SingletonRegistry::resetAll();
}

TEST(SWInterfaceOrientationTests, OnlyTheFourOrientationsAreValid) {
    for (int value = -1; value <= 6; ++value) {
        EXPECT_EQ(SWInterfaceOrientationIsValid(static_cast<TKInterfaceOrientation>(value)), value >= 1 && value <= 4)
            << value;
    }
}

} // namespace
