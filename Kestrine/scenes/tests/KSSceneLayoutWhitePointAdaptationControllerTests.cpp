/*
 * Boots a simulated shell for each test and checks how the controller turns the alert in front,
 * the current layout or a transition request into a change of display mode. Tests put state in
 * place, call an update on the controller, let the run loop advance and read what the display
 * client recorded. Expected changes read as from mode, to mode, progress and duration. A known
 * style maps to the mode one above it, so reading, style 1, is mode 2, while standard is mode 1.
 */
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationControllerTestApi.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSAmbrelSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "testsupport/KSTestDevice.h"
#include "testsupport/KSTestShell.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/RunLoop.h"
#include "display/DisplayAdaptationClient.h"
#include "harness/TestEnvironment.h"
#include "sillwork/SWAnimationSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using Change = DisplayAdaptationClient::Change;
using Styles = std::optional<std::vector<std::int64_t>>;

constexpr const char* kReader = "com.example.reader";   // style 1, reading
constexpr const char* kPlayer = "com.example.player";   // style 3, video
constexpr const char* kStrange = "com.example.strange"; // style 9, none that exists

// Answers with whatever style it was built with, including values outside the known ones, so a
// test can choose what the alert in front asks for.
class AlertWithStyle final : public KSAlert {
public:
    explicit AlertWithStyle(std::int64_t style) : _style(style) {}
    std::int64_t preferredWhitePointAdaptivityStyle() const override { return _style; }

private:
    const std::int64_t _style;
};

class KSSceneLayoutWhitePointAdaptationControllerTests : public ::testing::Test {
protected:
    // The capability is a parameter because it belongs to the device profile handed over at boot.
    // The function returns void since ASSERT_TRUE needs that; when the boot fails, the assertion
    // leaves before the registry is touched, and GoogleTest skips the test body because the fatal
    // failure happened under SetUp.
    void boot(bool adapts) {
        DeviceProfile device;
        device.deviceClass = 2;
        device.capabilities =
            Value{{"trellis-side-app", true}, {kDisplayWhitePointAdaptationCapability, adapts}};
        for (const char* identifier : {kReader, kPlayer, kStrange}) {
            device.applications.push_back(KSTestDevice::application(identifier, true));
        }
        ASSERT_TRUE(shell.boot(KSTestShell::Options::justStartedWorkspace().onDevice(device)));
        registry = KSShellServices::current().applications().applicationController();
        // Styles are assigned after boot because the registry comes out of the running shell. The
        // tests rely on these numbers: 1 and 3 become modes 2 and 4, while 9 matches no style and
        // drops out.
        registry->applicationWithBundleIdentifier(kReader)->setWhitePointAdaptivityStyle(1);
        registry->applicationWithBundleIdentifier(kPlayer)->setWhitePointAdaptivityStyle(3);
        registry->applicationWithBundleIdentifier(kStrange)->setWhitePointAdaptivityStyle(9);
    }

    void SetUp() override { boot(true); }

    static std::shared_ptr<KSLayoutElement> element(const std::string& identifier, KSLayoutRole role) {
        return std::make_shared<KSLayoutElement>(identifier, role, 0, 0, "", nullptr);
    }

    // Replaces the main display's layout state directly, without a transition request, so only the
    // elements passed in count afterwards. An empty list is the home screen.
    static void showLayout(std::vector<std::shared_ptr<KSLayoutElement>> elements) {
        KSSceneManagerCoordinator::mainDisplaySceneManager()->layoutController()->setLayoutState(
            std::make_shared<KSLayoutState>(std::move(elements), TKInterfaceOrientation::Portrait));
    }

    // The change the display made last, once the controller's work fell due.
    static Change lastChange() {
        RunLoop::advance(3);
        const auto& changes = DisplayAdaptationClient::sharedInstance()->changes();
        // With nothing recorded the result is all -1, which none of the expected values here
        // equals, so a missing update fails the comparison instead of reading from an empty list.
        return changes.empty() ? Change{-1, -1, -1, -1} : changes.back();
    }

    std::shared_ptr<KSWorkspaceApplication> entity(const char* identifier) const {
        return KSWorkspaceApplication::entityForApplication(
            registry->applicationWithBundleIdentifier(identifier));
    }

    KSTestShell shell;
    std::shared_ptr<KSApplicationController> registry;
};

// The capability is fixed at boot, so a display that cannot adapt needs its own SetUp; a test body
// would be too late to change it.
class KSSceneLayoutWithoutWhitePointAdaptationTests
    : public KSSceneLayoutWhitePointAdaptationControllerTests {
protected:
    void SetUp() override { boot(false); }
};

TEST_F(KSSceneLayoutWithoutWhitePointAdaptationTests, ADisplayThatCannotAdaptHasNoController) {
    auto& services = KSShellServices::current();
    // Asking comes first: only after a request that gave null does the count of 0 below show that
    // the attempt was not recorded as a service made.
    EXPECT_EQ(services.scenes().sceneLayoutWhitePointAdaptationController(), nullptr);
    EXPECT_TRUE(DisplayAdaptationClient::sharedInstance()->changes().empty());
    // Asked for and not made: not among the services made.
    const std::vector<std::string> made = services.servicesInTheOrderMade();
    EXPECT_EQ(std::count(made.begin(), made.end(), "KSSceneLayoutWhitePointAdaptationController"), 0);
}

TEST_F(KSSceneLayoutWhitePointAdaptationControllerTests, TheLayoutsPrimaryAndSideApplicationsGiveTheStyles) {
    using Role = KSLayoutRole;
    // The styles are compared as a whole, primary first and then side. A nullopt means that the
    // layout yields no list, which is not equal to an empty vector.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Role>> elements;
        Styles styles;
    };
    const std::string primarySwitcher(KSPrimarySwitcherLayoutIdentifier);
    const std::string sideSwitcher(KSSideSwitcherLayoutIdentifier);
    // Where a switcher holds a role, the style comes from the application in the matching external
    // inactive role. With the switcher as primary, the player and the reader behind it give 3,
    // then 1; with only the side switcher showing, the player counts directly and just the reader
    // is found that way. An identifier without an application, or a style such as 9, is left out,
    // so the strange application beside the player gives {3}.
    const std::vector<Case> cases{
        {"home screen only", {}, std::nullopt},
        {"one application", {{kReader, Role::Primary}}, std::vector<std::int64_t>{1}},
        {"a side element that is no application",
         {{kReader, Role::Primary}, {"com.example.gone", Role::Side}},
         std::vector<std::int64_t>{1}},
        {"two applications",
         {{kReader, Role::Primary}, {kPlayer, Role::Side}},
         std::vector<std::int64_t>{1, 3}},
        {"a style that does not exist",
         {{kStrange, Role::Primary}, {kPlayer, Role::Side}},
         std::vector<std::int64_t>{3}},
        {"the switcher fills the screen",
         {{primarySwitcher, Role::Primary},
          {kPlayer, Role::ExternalInactivePrimary},
          {kReader, Role::ExternalInactiveSide}},
         std::vector<std::int64_t>{3, 1}},
        {"the side switcher shows",
         {{kPlayer, Role::Primary}, {sideSwitcher, Role::Side}, {kReader, Role::ExternalInactiveSide}},
         std::vector<std::int64_t>{3, 1}},
    };
    const auto controller = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
    ASSERT_NE(controller, nullptr);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<std::shared_ptr<KSLayoutElement>> elements;
        for (const auto& [identifier, role] : testCase.elements) {
            elements.push_back(element(identifier, role));
        }
        showLayout(std::move(elements));
        EXPECT_EQ(
            KSSceneLayoutWhitePointAdaptationControllerTestApi::whitePointAdaptivityStylesForLayoutState(
                *controller),
            testCase.styles);
    }
}

TEST_F(KSSceneLayoutWhitePointAdaptationControllerTests, AStateUpdateTakesTheAlertElseTheLayoutElseStandard) {
    const auto controller = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
    ASSERT_NE(controller, nullptr);
    // Home screen: standard (mode 1), over the default two seconds.
    controller->updateWhitePointAdaptationStrength();
    EXPECT_EQ(lastChange(), (Change{0, 1, 1, 2}));

    // Reading beside video: the weaker adaptation of the two, video (mode 4).
    showLayout({element(kReader, KSLayoutRole::Primary), element(kPlayer, KSLayoutRole::Side)});
    // The settings passed in replace the default duration, so the last value is 1 here and 2
    // above. The from mode is the 1 that the previous update left behind.
    controller->updateWhitePointAdaptationStrengthWithAnimationSettings(
        SWAnimationSettings::settingsWithDuration(1));
    EXPECT_EQ(lastChange(), (Change{1, 4, 1, 1}));

    // An alert in front decides, whatever the layout; one of a style that does not exist gives standard.
    const auto alertManager = KSShellServices::current().workspace().mainWorkspace()->alertManager();
    const auto photo = std::make_shared<AlertWithStyle>(2);
    // The layout on show still gives mode 4, so seeing 3 proves that the alert's style 2 was used.
    alertManager->activate(photo);
    controller->updateWhitePointAdaptationStrength();
    EXPECT_EQ(lastChange().toMode, 3);
    alertManager->deactivate(photo);
    // Style 7 does not fall back to the layout, which would give mode 4.
    alertManager->activate(std::make_shared<AlertWithStyle>(7));
    controller->updateWhitePointAdaptationStrength();
    EXPECT_EQ(lastChange().toMode, 1);
}

TEST_F(KSSceneLayoutWhitePointAdaptationControllerTests, TheDebugTraceLinesUpItsValuesWhateverTheDepth) {
    KSShellServices::current()
        .scenes().sceneLayoutWhitePointAdaptationController()
        ->updateWhitePointAdaptationStrength();
    const auto& logs = TestEnvironment::logs();
    // Values start at the same column however deep their label is indented. The primary element's
    // label ends after 32 characters and gets 9 spaces, the duration's ends after 26 and gets 15,
    // so both values follow 41 characters. A change to a label's length or indent needs a matching
    // change to its padding.
    for (const std::string& line : {
             std::string("KSWPA =BEGIN============================================"),
             std::string("KSWPA UPDATE WHITE POINT ADAPTATION STRENGTH WITH DEFAULT DURATION"),
             std::string("KSWPA    PRIMARY LAYOUT ELEMENT:") + std::string(9, ' ') + "NONE",
             std::string("KSWPA  SET WHITE POINT ADAPTIVITY STYLE: STANDARD"),
             std::string("KSWPA  ANIMATION DURATION:") + std::string(15, ' ') + "2.00",
             std::string("KSWPA =END=============================================="),
         }) {
        EXPECT_TRUE(logs.containsMessage(LogLevel::Debug, line)) << line;
    }
}

TEST_F(KSSceneLayoutWhitePointAdaptationControllerTests,
       ATransitionBlendsFromWhatTheRequestLeavesToWhatItBrings) {
    const auto controller = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
    ASSERT_NE(controller, nullptr);
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    auto request = workspace->createRequestWithOptions(0);
    // The request carries both ends of the blend: the previous entity, the reader, gives from mode
    // 2, and the new one, the player, gives to mode 4. This test sets no layout, so these modes
    // come from the request.
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setPreviousEntityForLayoutRole(entity(kReader), KSLayoutRole::Primary);
        context.setEntityForLayoutRole(entity(kPlayer), KSLayoutRole::Primary);
    });

    // An animation that is neither interactive nor cancelled runs from 0 to 1.
    controller->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestAnimationTransitionContext(
        request, std::make_shared<KSViewControllerTransitionContext>());
    EXPECT_EQ(lastChange(), (Change{2, 4, 1, 0}));

    // A gesture halfway, through the default ease-in-ease-out curve (0.5 at the middle).
    controller
        ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
            request, 0.5, 0.5, nullptr, true);
    const Change halfway = lastChange();
    EXPECT_EQ(halfway.toMode, 4);
    // The progress comes out of a curve in floating point, hence the tolerance.
    EXPECT_NEAR(halfway.progress, 0.5F, 1e-6);

    // With interactive updates off, gestures change nothing; other updates still go through.
    KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->ambrelSettings()
        ->whitePointAdaptationInteractiveUpdateEnabled = false;
    // Counted after lastChange has let earlier work finish, so a late change cannot be mistaken
    // for one caused by the gesture.
    const std::size_t before = DisplayAdaptationClient::sharedInstance()->changes().size();
    controller
        ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
            request, 0.7, 0.7, nullptr, true);
    RunLoop::advance(1);
    EXPECT_EQ(DisplayAdaptationClient::sharedInstance()->changes().size(), before);
    controller
        ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
            request, 0, 1, nullptr, false);
    EXPECT_EQ(lastChange(), (Change{2, 4, 1, 0}));

    // A request without application or alert contexts goes from standard to standard.
    controller
        ->updateWhitePointAdaptationStrengthWithWorkspaceTransitionRequestFromPercentageToPercentageAnimationSettingsInteractive(
            workspace->createRequestWithOptions(0), 0, 1, nullptr, false);
    EXPECT_EQ(lastChange(), (Change{1, 1, 1, 0}));
}

TEST_F(KSSceneLayoutWhitePointAdaptationControllerTests, ACancelledAnimationRunsBackFromWhatItBroughtToWhatItLeaves) {
    const auto controller = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController();
    ASSERT_NE(controller, nullptr);
    auto request = KSShellServices::current().workspace().mainWorkspace()->createRequestWithOptions(0);
    request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
        context.setPreviousEntityForLayoutRole(entity(kReader), KSLayoutRole::Primary);
        context.setEntityForLayoutRole(entity(kPlayer), KSLayoutRole::Primary);
    });
    using Api = KSSceneLayoutWhitePointAdaptationControllerTestApi;

    // Cancelled and not interactive: from the player's video (mode 4) back to
    // the reader's reading (mode 2), the percentages as given.
    Api::transition(*controller, request, 1, 0, true, false);
    // The last two arguments are cancelled and interactive. Cancelling swaps the two modes but
    // does not turn the percentages round, so an animation from 1 to 0 is reported with progress
    // 0.
    EXPECT_EQ(lastChange(), (Change{4, 2, 0, 0}));

    // A gesture being cancelled still runs the request's way.
    Api::transition(*controller, request, 0.25, 0.25, true, true);
    // With cancelled and interactive both true the modes keep the request's order, 2 to 4, the
    // opposite of the change above.
    const Change gesture = lastChange();
    EXPECT_EQ(gesture.fromMode, 2);
    EXPECT_EQ(gesture.toMode, 4);
}

} // namespace
