/*
 * Checks the car's windows, session configuration and display settings without plugging in a car.
 * Layout strategies are given to real windows, whose frames and clipping are compared with a
 * table, while presses and touches go straight to an alert window and an animation window. Car
 * descriptions pass through one helper that makes a session configuration from them, so a test
 * sets only the fields it is about. The last test reads the settings module's rows as they would
 * be offered.
 */
#include "car/KSCarWindowLayoutStrategy.h"
#include "car/KSCorvidAlertWindow.h"
#include "car/KSCorvidAnimationWindow.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidWindowDelegate.h"
#include "car/tests/KSCorvidTesting.h"
#include "settings/KSCarDisplaySettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "knobworks/KWSChoiceRow.h"
#include "knobworks/KWSModule.h"
#include "knobworks/KWSSection.h"
#include "roadlink/RLAppPolicy.h"
#include "roadlink/RLVehicleInformation.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

namespace {

using namespace KSCorvidTesting;

// The display is left null here and the configuration is still made, unlike a missing vehicle
// information or device, which throws.
std::shared_ptr<KSCorvidSessionConfiguration> configurationFor(RLCarDevice::Description description,
                                                               std::shared_ptr<TKScreen> screen = nullptr) {
    if (!screen) {
        screen = TKScreen::withSizeScaleIdiom(Size{800, 480}, 1, TKUserInterfaceIdiom::Unspecified);
    }
    return KSCorvidSessionConfiguration::withVehicleInformationDeviceScreenDisplay(
        std::make_shared<RLVehicleInformation>(), std::make_shared<RLCarDevice>(std::move(description)),
        screen, nullptr);
}

TEST(KSCarWindowsTests, EachLayoutGivesItsFrameOnAnEightHundredByFourEightyScreen) {
    struct Case {
        bool rightHandDrive;
        KSCarWindowLayout layout;
        Rect frame;
        bool clips;
    };
    // The status bar's strip is 44 wide, so 800 - 44 = 756 remains. With left-hand drive the
    // content starts at 44 and reaches 800; with right-hand drive it starts at 0 and leaves the
    // strip at the right. Now playing and alerts are 756 wide too but start at 0 with left-hand
    // drive, and full screen takes all 800.
    const std::vector<Case> cases{
        {false, KSCarWindowLayout::Content, {{44, 0}, {756, 480}}, false},
        {false, KSCarWindowLayout::NowPlaying, {{0, 0}, {756, 480}}, true},
        {false, KSCarWindowLayout::Alert, {{0, 0}, {756, 480}}, false},
        {false, KSCarWindowLayout::FullScreen, {{0, 0}, {800, 480}}, true},
        {true, KSCarWindowLayout::Content, {{0, 0}, {756, 480}}, false},
        {true, KSCarWindowLayout::FullScreen, {{0, 0}, {800, 480}}, true},
    };
    for (const Case& testCase : cases) {
        // Adding 10 for right-hand drive keeps the trace of a layout apart from that of the same
        // layout with left-hand drive.
        SCOPED_TRACE(static_cast<int>(testCase.layout) + (testCase.rightHandDrive ? 10 : 0));
        RLCarDevice::Description car;
        car.rightHandDrive = testCase.rightHandDrive;
        const auto configuration = configurationFor(car);
        const auto strategy =
            KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(configuration, testCase.layout);
        const auto window =
            KSWindow::withScreenLayoutStrategyDebugName(configuration->screen(), strategy, "Test");
        EXPECT_EQ(window->frame(), testCase.frame);
        EXPECT_EQ(strategy->shouldClipForWindow(*window), testCase.clips);
    }
    // Both entry points refuse a missing configuration by throwing, rather than falling back to
    // some default frame or insets.
    EXPECT_THROW(
        KSCarWindowLayoutStrategy::strategyWithConfigurationLayout(nullptr, KSCarWindowLayout::Content),
        InternalInconsistencyException);
    EXPECT_THROW(KSCarWindowLayoutStrategy::statusBarEdgeInsetsForConfiguration(nullptr),
                 InternalInconsistencyException);
}

TEST(KSCarWindowsTests, OnlyABackPressThatEndsOnACarAlertWindowReachesItsDelegate) {
    class BackDelegate final : public KSCorvidWindowDelegate {
    public:
        void corvidWindowDidTriggerUnhandledBack(const std::shared_ptr<KSWindow>& window) override {
            backs.push_back(window);
        }
        std::vector<std::shared_ptr<KSWindow>> backs;
    };
    const auto window = KSCorvidAlertWindow::withScreenDebugName(nullptr, "Test");
    const auto delegate = std::make_shared<BackDelegate>();
    window->setCorvidWindowDelegate(delegate);
    const auto event = std::make_shared<TKEvent>(TKEventType::Presses);
    const TKPressSet back{std::make_shared<TKPress>(TKPressType::Back)};
    const TKPressSet select{std::make_shared<TKPress>(TKPressType::Select)};
    // None of these may reach the delegate: a back press that begins, one that is cancelled, and
    // another button's press that ends.
    window->pressesBeganWithEvent(back, event);
    window->pressesCancelledWithEvent(back, event);
    window->pressesEndedWithEvent(select, event);
    EXPECT_TRUE(delegate->backs.empty());
    // No new began comes before this end, so the ended phase alone triggers the back, and it does
    // so once.
    window->pressesEndedWithEvent(back, event);
    ASSERT_EQ(delegate->backs.size(), 1u);
    EXPECT_EQ(delegate->backs.front(), window);
    EXPECT_EQ(KSCorvidAlertWindow::kWindowLevel, 2);
}

TEST(KSCarWindowsTests, TouchesPassThroughTheAnimationWindow) {
    const auto window = KSCorvidAnimationWindow::withScreenDebugName(nullptr, "Test");
    // Shown first, so that the null hit below cannot be put down to a hidden window.
    window->setHidden(false);
    EXPECT_EQ(window->hitTestWithEvent(Point{10, 10}, nullptr), nullptr);
    EXPECT_TRUE(window->_isSecure());
}

TEST(KSCarWindowsTests, TheSessionReadsTheCarAndItsScreen) {
    struct Case {
        const char* name;
        std::optional<std::int64_t> models;
        std::int64_t touchLevels;
        std::uint64_t affordances;
    };
    // The models act as bits: 1 is touch, 2 is the knob and 3 is both. The touch level only tells
    // high fidelity (1) from low (0) once touch is among the models, so the knob-only car with
    // level 1 gets no touch affordance, and a car that names no models gets none at all.
    const std::vector<Case> cases{
        {"no interaction models", std::nullopt, 1, 0},
        {"high-fidelity touch", 1, 1, kKSCorvidInteractionAffordanceHighFidelityTouch},
        {"low-fidelity touch", 1, 0, kKSCorvidInteractionAffordanceLowFidelityTouch},
        {"knob only", 2, 1, kKSCorvidInteractionAffordanceKnob},
        {"knob and touch", 3, 1,
         kKSCorvidInteractionAffordanceKnob | kKSCorvidInteractionAffordanceHighFidelityTouch},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        RLCarDevice::Description car;
        car.screenInteractionModels = testCase.models;
        car.screenTouchLevels = testCase.touchLevels;
        EXPECT_EQ(configurationFor(car)->interactionAffordances(), testCase.affordances);
    }

    RLCarDevice::Description car;
    car.rightHandDrive = true;
    car.transportType = RLCarTransportType::Wireless;
    car.supportsEnhancedRequestCarUI = true;
    // The brightness is set through a static call, not on the car's description, so it is in place
    // before the configuration is made.
    RLVehicleInformation::setCurrentAmbientBrightness(RLVehicleInformation::Night);
    const auto configuration = configurationFor(car);
    EXPECT_EQ(configuration->layoutJustification(), KSCorvidLayoutJustification::RightHandDrive);
    EXPECT_TRUE(configuration->isConnectedWirelessly());
    EXPECT_TRUE(configuration->isACBackSupported());
    EXPECT_TRUE(configuration->isAmbientBrightnessNighttime());
    EXPECT_EQ(configuration->screenBounds(), (Rect{{0, 0}, {800, 480}}));

    // Each call leaves out just one required object, so the exception can only be about that one.
    EXPECT_THROW(KSCorvidSessionConfiguration::withVehicleInformationDeviceScreenDisplay(
                     nullptr, std::make_shared<RLCarDevice>(car), configuration->screen(), nullptr),
                 InternalInconsistencyException);
    EXPECT_THROW(KSCorvidSessionConfiguration::withVehicleInformationDeviceScreenDisplay(
                     std::make_shared<RLVehicleInformation>(), nullptr, configuration->screen(), nullptr),
                 InternalInconsistencyException);

    // This configuration has no car device behind it, so its affordances cannot come from a
    // description: it reports high-fidelity touch by itself.
    const auto settingsLayout = KSCorvidSessionConfiguration::configurationForSettingsLayoutWithIdOnScreen(
        "vehicle", configuration->screen());
    EXPECT_TRUE(settingsLayout->isGeoSupported());
    EXPECT_EQ(settingsLayout->layoutId(), "vehicle");
    EXPECT_EQ(settingsLayout->interactionAffordances(), kKSCorvidInteractionAffordanceHighFidelityTouch);
    EXPECT_EQ(settingsLayout->device(), nullptr);
}

TEST(KSCarWindowsTests, TheSettingsOfferTheLockOutModesInTheirOrder) {
    const auto settings = KSCarDisplaySettings::withDefaultValues();
    EXPECT_TRUE(settings->animateLockOutModeChanges());
    EXPECT_EQ(settings->lockOutMode(), 0);
    const auto module = KSCarDisplaySettings::settingsControllerModule();
    const auto& section = module->contents().front();
    EXPECT_EQ(section->title(), "Lock Out");
    // The modes are the second row. The cast gives null for a row of another kind, and the
    // assertion then stops the test before the row is used.
    const auto modes = std::dynamic_pointer_cast<KWSChoiceRow>(section->rows().at(1));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->titles(),
              (std::vector<std::string>{"Default", "None", "Passcode Locked", "Passcode Blocked", "Veska Off",
                                        "Thermal Trap", "Greetel Showing"}));
    // Index 3 is the place of "Passcode Blocked" among the titles, yet its value is 5: a mode's
    // value is not its position in the list, so reordering titles without their values would
    // select other modes.
    EXPECT_EQ(modes->possibleValues().at(3), Value(5));
}

} // namespace
