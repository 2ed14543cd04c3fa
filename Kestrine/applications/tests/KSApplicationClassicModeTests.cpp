#include "applications/KSApplication.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "icons/tests/DeviceScreenTestSupport.h"

#include "simulator/DeviceProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using KSApplicationRecordTesting::profile;
using KSApplicationRecordTesting::record;

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kViewServiceEntitlement = "com.orvane.Viewkit.vends-view-services";

} // namespace

TEST(KSApplicationClassicMode, APictureOfACompatibilityModeLiesWhereItsModeIsShownOnTheScreen) {
    const struct {
        const char* what;
        std::int64_t deviceClass;
        Size screen;
        std::int64_t mode;
        std::int64_t orientation;
        std::optional<bool> zoomedIn;
        Rect frame;
        double scale;
    } cases[] = {
        {"no compatibility mode: the bounds", 1, {375, 667}, -1, 1, std::nullopt, {{0, 0}, {375, 667}}, 1},
        // 568 scaled by 375 / 320 falls less than a point short of the screen's 667.
        {"a 320 x 568 application on a larger phone fills it", 1, {375, 667}, 2, 1, std::nullopt,
         {{0, 0}, {375, 667}}, 375.0 / 320},
        {"and in landscape", 1, {375, 667}, 2, 3, std::nullopt, {{0, 0}, {667, 375}}, 375.0 / 320},
        {"a phone application on a tablet is zoomed in by default", 2, {768, 1024}, 1, 1, std::nullopt,
         {{64, 32}, {640, 960}}, 2},
        {"asked to stay small on a tablet of two pixels a point", 2, {768, 1024}, 1, 1, false,
         {{224, 272}, {320, 480}}, 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        useDevice(testCase.deviceClass, testCase.screen, 2);
        const auto application = record(profile(kNotes));
        ASSERT_TRUE(application);
        application->setDefaultClassicModeOverride(testCase.mode);
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            testCase.zoomedIn ? Value(*testCase.zoomedIn) : Value(), std::string(KSClassicAppZoomedInKey), kNotes);
        const bool landscape = testCase.orientation == 3;
        const Rect bounds{{0, 0}, landscape ? Size{testCase.screen.height, testCase.screen.width} : testCase.screen};
        double scale = 0;
        EXPECT_EQ(application->snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(bounds, testCase.orientation,
                                                                                           &scale),
                  testCase.frame);
        EXPECT_DOUBLE_EQ(scale, testCase.scale);
    }
}

TEST(KSApplicationClassicMode, OnlyAScaledApplicationBuiltForTheSmallPhoneFillsTheScreen) {
    const struct {
        const char* what;
        std::int64_t deviceClass;
        Size screen;
        bool viewService;
        bool fullScreen;
    } cases[] = {
        {"a view service supports every phone screen", 1, {375, 667}, true, true},
        {"without a 320 x 568 launch image", 1, {375, 667}, false, false},
        {"not on a phone of that size", 1, {320, 568}, true, false},
        {"a phone application on a tablet never", 2, {768, 1024}, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        useDevice(testCase.deviceClass, testCase.screen, 2);
        Value::Dictionary entitlements;
        if (testCase.viewService)
            entitlements[kViewServiceEntitlement] = Value(true);
        const auto application = record(profile(kNotes, 2, {}, entitlements));
        ASSERT_TRUE(application);
        EXPECT_FALSE(application->classicAppFullScreen()) << "not in a compatibility mode";
        application->setDefaultClassicModeOverride(testCase.deviceClass == 2 ? 1 : 2);
        EXPECT_EQ(application->classicAppFullScreen(), testCase.fullScreen);
        EXPECT_EQ(application->_supportsApplicationType(4), testCase.viewService);
    }
}

TEST(KSApplicationClassicMode, TheMainSceneTakesTheOrientationsTheBundleNames) {
    useDevice(1, {375, 667}, 2);
    const auto portraitOnly = record(profile(
        kNotes, 2, {{std::string(ApplicationProfile::kSupportedInterfaceOrientationsKey), Value(Value::Array{Value(1)})}}));
    ASSERT_TRUE(portraitOnly);
    ASSERT_FALSE(portraitOnly->isTrellisCapable());
    EXPECT_EQ(portraitOnly->_mainSceneSupportedInterfaceOrientations(), 2u);
    EXPECT_TRUE(portraitOnly->_mainSceneSupportsInterfaceOrientation(1));
    EXPECT_FALSE(portraitOnly->_mainSceneSupportsInterfaceOrientation(3));
    EXPECT_FALSE(portraitOnly->_mainSceneSupportsInterfaceOrientation(0));
    const auto unnamed = record(profile("com.example.maps"));
    EXPECT_EQ(unnamed->_mainSceneSupportedInterfaceOrientations(), 30u) << "a bundle that names none takes all four";
}
