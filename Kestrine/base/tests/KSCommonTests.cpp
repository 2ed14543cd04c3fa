#include "base/KSBlockHelpers.h"
#include "base/KSColorHelpers.h"
#include "base/KSGeometryHelpers.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSHomeScreenStatusBarStyle.h"
#include "base/KSImageHelpers.h"
#include "base/KSLibraryDirectory.h"
#include "base/KSMainScreenMetrics.h"
#include "base/KSObjectHelpers.h"
#include "base/KSProximity.h"
#include "base/KSReduceMotion.h"
#include "base/KSScreenScale.h"
#include "base/KSStateDescriptions.h"
#include "testsupport/KSTestAfresh.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "harness/TestEnvironment.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"
#include "rearward/RWSProximitySensor.h"
#include "sillwork/SWPlatform.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

void useMainScreen(double scale, TKUserInterfaceIdiom idiom) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({375, 667}, scale, idiom));
}

void expectRaises(const std::function<void()>& call, const std::string& reason, const std::string& method,
                  const std::string& file) {
    try {
        call();
        ADD_FAILURE() << "no assertion: " << reason;
    } catch (const InternalInconsistencyException& exception) {
        EXPECT_EQ(exception.reason(), reason);
        EXPECT_EQ(exception.method(), method);
        EXPECT_EQ(exception.file(), file);
    }
}

} // namespace

TEST(KSCommonTests, TheScaleHelpersAreProgrammingErrorsBeforeTheScaleIsCached) {
    const std::string reason = "Reading screen scale static before it has been initialized";
    const std::string file = "KSScreenScale.cpp";
    expectRaises([] { KSScreenScale(); }, reason, "KSScreenScale", file);
    expectRaises([] { KSScaledPoint({1, 2}); }, reason, "KSScreenScale", file);
    expectRaises([] { KSScaledSize({1, 2}); }, reason, "KSScreenScale", file);
    expectRaises([] { KSEstimatedMainScreenPitch(); }, reason, "KSScreenScale", file);
    expectRaises([] { KSSetShouldRasterizeLayer(std::make_shared<TKLayer>(), true); }, reason,
                 "KSScreenScale", file);
}

TEST(KSCommonTests, TheScaleHelpersUseTheCachedScale) {
    useMainScreen(3, TKUserInterfaceIdiom::Phone);
    KSCacheMainScreenScale();
    EXPECT_TRUE(KSScreenScaleIsKnown());
    EXPECT_EQ(KSScreenScale(), 3);
    EXPECT_EQ(KSScaledPoint({1.5, -2}), (Point{4.5, -6}));
    EXPECT_EQ(KSScaledSize({10, 0.5}), (Size{30, 1.5}));

    auto layer = std::make_shared<TKLayer>();
    KSSetShouldRasterizeLayer(layer, true);
    EXPECT_TRUE(layer->shouldRasterize());
    EXPECT_EQ(layer->rasterizationScale(), 3);
    KSSetShouldRasterizeLayer(layer, false);
    EXPECT_FALSE(layer->shouldRasterize());
    KSSetShouldRasterizeLayer(nullptr, true);
}

TEST(KSCommonTests, ScaleSuffixes) {
    const std::vector<std::pair<double, std::string>> cases = {
        {2.0, "@2x"}, {3.0, "@3x"}, {1.0, ""}, {3.5, ""}, {2.4, "@2x"},
        {2.6, "@3x"}, {1.2, "@1x"}, {0.5, ""}, {-2, ""},  {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& [scale, suffix] : cases) {
        EXPECT_EQ(KSScaleSuffixForScale(scale), suffix) << scale;
    }
}

TEST(KSCommonTests, EstimatedPitchFollowsTheDeviceClass) {
    struct Case {
        std::int64_t deviceClass;
        double scale;
        unsigned long pitch;
    };
    const std::vector<Case> cases = {{2, 2.0, 264}, {1, 2.0, 326}, {0, 3.0, 489}, {2, 1.0, 132}};
    for (const auto& testCase : cases) {
        KSTestStartAfresh();
        SWPlatform::sharedInstance()->setDeviceClass(testCase.deviceClass);
        useMainScreen(testCase.scale, TKUserInterfaceIdiom::Phone);
        KSCacheMainScreenScale();
        EXPECT_EQ(KSEstimatedMainScreenPitch(), testCase.pitch)
            << testCase.deviceClass << " @" << testCase.scale;
    }
}

TEST(KSCommonTests, MainScreenPitchIsTheDevicesAnswer) {
    EXPECT_EQ(KSMainScreenPitch(), 0u);
    ASSERT_EQ(SimulatedDevice::sharedInstance()->loadEmbeddedProfile("phone"), std::nullopt);
    EXPECT_EQ(KSMainScreenPitch(), 326u);
}

TEST(KSCommonTests, MainScreenBoundsTurnWithTheOrientation) {
    useMainScreen(2, TKUserInterfaceIdiom::Phone);
    const std::vector<std::pair<TKInterfaceOrientation, Rect>> cases = {
        {TKInterfaceOrientation::Portrait, Rect::make(0, 0, 375, 667)},
        {TKInterfaceOrientation::PortraitUpsideDown, Rect::make(-375, -667, 375, 667)},
        {TKInterfaceOrientation::LandscapeRight, Rect::make(-667, 0, 667, 375)},
        {TKInterfaceOrientation::LandscapeLeft, Rect::make(0, -375, 667, 375)},
        {TKInterfaceOrientation::Unknown, Rect::make(0, 0, 375, 667)},
        {static_cast<TKInterfaceOrientation>(9), Rect::make(0, 0, 375, 667)},
    };
    for (const auto& [orientation, bounds] : cases) {
        EXPECT_EQ(KSMainScreenBoundsForOrientation(orientation), bounds) << static_cast<int>(orientation);
    }
}

TEST(KSCommonTests, ProximityChangesAreKeptLoggedAndPostedInProcess) {
    KSProximityStartObserving();
    KSProximityStartObserving();
    std::vector<Value> states;
    auto token = NotificationCenter::defaultCenter()->addObserverForName(
        std::string(KSProximityDidChangeNotification), nullptr, nullptr,
        [&](const Notification& notification) {
            EXPECT_EQ(notification.object(), nullptr);
            states.push_back(notification.userInfo()[std::string(kKSNotificationKeyState)]);
        });
    auto sensor = RWSProximitySensor::sharedInstance();
    sensor->requestDetectionMode(1);
    sensor->setObjectWithinProximity(true);
    EXPECT_FALSE(KSProximityIsActive()) << "delivered on the main queue, not at once";
    RunLoop::runUntilIdle();
    EXPECT_TRUE(KSProximityIsActive());
    sensor->setObjectWithinProximity(false);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(KSProximityIsActive());
    NotificationCenter::defaultCenter()->removeObserver(token);

    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].type(), Value::Type::Integer);
    EXPECT_EQ(states[0].unsignedIntegerValue(), 1u);
    EXPECT_EQ(states[1].unsignedIntegerValue(), 0u);
    std::vector<std::string> lines;
    for (const auto& record : TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Common")) {
        if (record.level == LogLevel::Info) {
            lines.push_back(record.message);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Prox state changed: TRUE", "Prox state changed: FALSE"}));
}

TEST(KSCommonTests, TheLibraryFolderIsMadeOnFirstUse) {
    const std::string expected = FileManager::join(TestEnvironment::home(), "Library/Kestrine");
    EXPECT_FALSE(FileManager::fileExists(expected));
    EXPECT_EQ(KSLibraryDirectoryPath(), expected);
    EXPECT_TRUE(FileManager::isDirectory(expected));
    FileManager::removeItem(expected);
    EXPECT_EQ(KSLibraryDirectoryPath(), expected);
    EXPECT_FALSE(FileManager::fileExists(expected)) << "made once, not on every call";
}

TEST(KSCommonTests, CenterStretchableImageCapsAllButTheMiddle) {
    struct Case {
        int width;
        int height;
        double scale;
        EdgeInsets caps;
    };
    const std::vector<Case> cases = {
        {11, 6, 1, {2, 5, 2, 5}},  {4, 9, 1, {4, 1, 4, 1}}, {1, 1, 1, {0, 0, 0, 0}},
        {22, 12, 2, {2, 5, 2, 5}}, {1, 5, 2, {0, 0, 0, 0}}, {9, 1, 2, {0, 1, 0, 1}},
    };
    for (const auto& testCase : cases) {
        auto pixels = std::make_shared<const TKPixelBuffer>(testCase.width, testCase.height);
        auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
            pixels, testCase.scale, TKImageOrientation::Up, TKImageAlphaInfo::PremultipliedFirst);
        auto stretchable = KSCenterStretchableImage(image);
        ASSERT_NE(stretchable, nullptr);
        EXPECT_EQ(stretchable->capInsets(), testCase.caps)
            << testCase.width << "x" << testCase.height << " @" << testCase.scale;
        EXPECT_EQ(stretchable->size(), image->size());
    }
    EXPECT_EQ(KSCenterStretchableImage(nullptr), nullptr);
}

TEST(KSCommonTests, ComposedColorsUseTheNormalBlend) {
    using Color = std::shared_ptr<const TKColor>;
    struct Case {
        Color top;
        Color bottom;
        TKColor expected;
    };
    const auto red = TKColor::withRedGreenBlueAlpha(1, 0, 0, 1);
    const auto halfBlue = TKColor::withRedGreenBlueAlpha(0, 0, 1, 0.5);
    const std::vector<Case> cases = {
        {red, TKColor::whiteColor(), {1, 0, 0, 1}},
        {halfBlue, TKColor::whiteColor(), {0.5, 0.5, 1, 1}},
        {halfBlue, halfBlue, {0, 0, 1, 0.75}},
        {TKColor::clearColor(), red, {1, 0, 0, 1}},
        // Both fully transparent: transparent black, whatever their channels.
        {TKColor::withRedGreenBlueAlpha(1, 1, 1, 0),
         TKColor::withRedGreenBlueAlpha(1, 0, 0, 0),
         {0, 0, 0, 0}},
        {nullptr, nullptr, {0, 0, 0, 0}},
        {nullptr, red, {1, 0, 0, 1}},
    };
    for (const auto& testCase : cases) {
        auto composed = KSComposedColor(testCase.top, testCase.bottom, TKBlendMode::Normal);
        ASSERT_NE(composed, nullptr);
        EXPECT_NEAR(composed->red(), testCase.expected.red(), 1e-12) << testCase.expected.description();
        EXPECT_NEAR(composed->green(), testCase.expected.green(), 1e-12) << testCase.expected.description();
        EXPECT_NEAR(composed->blue(), testCase.expected.blue(), 1e-12) << testCase.expected.description();
        EXPECT_NEAR(composed->alpha(), testCase.expected.alpha(), 1e-12) << testCase.expected.description();
    }
    expectRaises([&] { KSComposedColor(red, red, TKBlendMode::Multiply); },
                 "KSComposedColor does not support blend mode 3. But you can add it!", "KSComposedColor",
                 "KSColorHelpers.cpp");
}

TEST(KSCommonTests, NilSafeComparisons) {
    using OptionalString = std::optional<std::string>;
    const std::vector<std::tuple<OptionalString, OptionalString, bool>> strings = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, "", false},
        {"", std::nullopt, false},
        {"", "", true},
        {"a", "a", true},
        {"a", "b", false},
    };
    for (const auto& [a, b, equal] : strings) {
        EXPECT_EQ(KSStringsEqual(a, b), equal) << a.value_or("<absent>") << " / " << b.value_or("<absent>");
    }

    const auto grey = TKColor::withWhiteAlpha(0.5, 1);
    const auto sameGrey = TKColor::withWhiteAlpha(0.5, 1);
    EXPECT_TRUE(KSObjectsEqual(nullptr, nullptr));
    EXPECT_FALSE(KSObjectsEqual(grey, nullptr));
    EXPECT_FALSE(KSObjectsEqual(nullptr, grey));
    EXPECT_TRUE(KSObjectsEqual(grey, sameGrey));
    EXPECT_FALSE(KSObjectsEqual(grey, TKColor::blackColor()));

    EXPECT_TRUE(KSBoolEquals(true, true));
    EXPECT_TRUE(KSBoolEquals(false, false));
    EXPECT_FALSE(KSBoolEquals(true, false));

    std::shared_ptr<Object> object = std::make_shared<TKLayer>();
    EXPECT_EQ(KSSafeCast<TKLayer>(object), object);
    EXPECT_EQ(KSSafeCast<TKColor>(object), nullptr);
    EXPECT_EQ(KSSafeCast<TKLayer>(std::shared_ptr<Object>()), nullptr);
}

TEST(KSCommonTests, SmallAnswers) {
    EXPECT_EQ(KSHomeScreenStatusBarStyle(), 303);
    EXPECT_EQ(KSGraphicsQuality(), 100);
    EXPECT_FALSE(KSReturnNo());
    EXPECT_EQ(KSEdgeInsetsNegate({1, -2, 3.5, 0}), (EdgeInsets{-1, 2, -3.5, 0}));
    EXPECT_FALSE(KSReduceMotionEnabled());
    TKAccessibilitySettings::sharedInstance()->setReduceMotionEnabled(true);
    EXPECT_TRUE(KSReduceMotionEnabled());
}

TEST(KSCommonTests, GestureRecognizerStateDescriptions) {
    const std::vector<std::pair<int, std::optional<std::string>>> cases = {
        {0, "Possible"},  {1, "Began"},  {2, "Changed"},    {3, "Ended"},
        {4, "Cancelled"}, {5, "Failed"}, {6, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [state, description] : cases) {
        EXPECT_EQ(KSGestureRecognizerStateDescription(static_cast<TKGestureRecognizerState>(state)),
                  description)
            << state;
    }
}
