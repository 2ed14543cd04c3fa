/*
 * Covers the breadcrumb, the way back to the application that was in front before the current one.
 * The helper activateFrom() brings an application forward with a given source and optional entity
 * settings, and breadcrumbBack() then reads where the scene manager's current action would lead.
 * The order of activations matters, since the application in front at the time of a request is
 * what the next breadcrumb can point to. Further tests follow the action into the application's
 * client, through a tap or an error response, and into the analytics counters.
 */
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "testsupport/KSShellTest.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "welkin/TKSystemNavigationAction.h"
#include "welkin/WKProcess.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kWeather = "com.orvane.weather";
constexpr const char* kCalendar = "com.orvane.calendar";

// Looks the application up anew each time, so the tests can pass bundle identifiers around and
// compare the results by pointer.
std::shared_ptr<KSApplication> app(const std::string& bundleIdentifier) {
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        bundleIdentifier);
}

class KSBreadcrumbTests : public KSShellTest {
protected:
    static std::shared_ptr<KSMainDisplaySceneManager> manager() {
        return KSSceneManagerCoordinator::mainDisplaySceneManager();
    }

    // `bundleIdentifier` comes to the front, asked for from `source`.
    void activateFrom(const std::string& bundleIdentifier, KSActivationSource source,
                      const std::function<void(KSWorkspaceApplication&)>& settings = nullptr) {
        // The builder fills in the request before the transition runs: first the source, which
        // helps decide whether a way back is offered, then the entity. The optional settings are
        // applied before the entity becomes the activating application.
        ASSERT_TRUE(KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithBuilder(
            [&](const KSMainWorkspace::Request& request) {
                request->setSource(source);
                request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
                    const auto entity = KSWorkspaceApplication::entityForApplication(app(bundleIdentifier));
                    if (settings) {
                        settings(*entity);
                    }
                    context.setActivatingApplication(entity);
                });
            }));
        // The transition needs shell time to finish. The check after it makes sure that the next
        // activation starts from the expected front application; if it fails, only this helper
        // returns.
        shell.perform("advance 6");
        ASSERT_EQ(KSWorkspaceFrontmostApplication(), app(bundleIdentifier));
    }

    // Null if the application has no main scene, which is why the first test asserts on the client
    // before using it.
    static std::shared_ptr<WKSceneClient> clientOf(const std::string& bundleIdentifier) {
        const auto scene = app(bundleIdentifier)->scenes().mainScene();
        return scene ? scene->client() : nullptr;
    }

    // Turns a missing action into "(none)", so that a test can compare one string whether or not
    // there is a way back.
    static std::string breadcrumbBack() {
        const auto& action = manager()->currentBreadcrumbNavigationAction();
        return action ? action->bundleIdForDestination(TKSystemNavigationAction::kDestinationPrevious) : "(none)";
    }
};

} // namespace

TEST_F(KSBreadcrumbTests, AnApplicationOpenedFromTheNotificationCentreLeadsBackToTheOneBefore) {
    activateFrom(kWeather, KSActivationSource::HomeScreen);
    EXPECT_EQ(breadcrumbBack(), "(none)") << "an icon tap earns no way back";

    activateFrom(kCalendar, KSActivationSource::NotificationCenter);
    // Keeps its own reference, so the action can still be examined after the tap has taken it away
    // from the client.
    const auto action = manager()->currentBreadcrumbNavigationAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(breadcrumbBack(), kWeather);
    EXPECT_EQ(action->titleForDestination(TKSystemNavigationAction::kDestinationPrevious), app(kWeather)->displayName());
    ASSERT_NE(clientOf(kCalendar), nullptr);
    EXPECT_EQ(clientOf(kCalendar)->breadcrumbAction(), action) << "the application was handed it";

    // The user taps the way back, below the calendar's status bar.
    EXPECT_TRUE(clientOf(kCalendar)->handleTapAtPoint(Point{30, 32}));
    // The client gives up the action at once, before the shell has advanced. The switch back to
    // the first application only shows after the steps that follow.
    EXPECT_EQ(clientOf(kCalendar)->breadcrumbAction(), nullptr);
    shell.perform("advance 6");
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), app(kWeather));
    EXPECT_FALSE(action->isValid());
    // The counter's key ends in the application the breadcrumb led to, not the one in which it was
    // tapped.
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey(std::string("com.orvane.kestrine.breadcrumb.tapped.") + kWeather), 1);
}

TEST_F(KSBreadcrumbTests, AFingerOnTheWayBackUnderTheStatusBarTakesTheUserBack) {
    activateFrom(kWeather, KSActivationSource::HomeScreen);
    activateFrom(kCalendar, KSActivationSource::NotificationCenter);
    ASSERT_NE(clientOf(kCalendar)->breadcrumbAction(), nullptr);

    // Uses the same point as the direct call in the test above, but sends the touch through the
    // shell, so this also covers its routing to the application below the status bar.
    shell.perform("touch 30 32");
    EXPECT_EQ(clientOf(kCalendar)->breadcrumbAction(), nullptr) << "the tap reached the application";
    shell.perform("advance 6");
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), app(kWeather));
}

TEST_F(KSBreadcrumbTests, FromTheHomeScreenOrUnderTheLockNoWayBackIsOffered) {
    activateFrom(kCalendar, KSActivationSource::NotificationCenter);
    EXPECT_EQ(breadcrumbBack(), "(none)") << "nothing was in front before";

    // The calendar is in front at this point, so there is something to go back to. Only the
    // from-locked flag withholds the way back: the next activation uses the same source without
    // the flag and gets one.
    activateFrom(kWeather, KSActivationSource::Banner, [](KSWorkspaceApplication& entity) {
        entity.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromLocked);
    });
    EXPECT_EQ(breadcrumbBack(), "(none)") << "a banner tapped while locked";

    activateFrom(kCalendar, KSActivationSource::Banner);
    EXPECT_EQ(breadcrumbBack(), kWeather);
}

TEST_F(KSBreadcrumbTests, ARequestOfAnotherProcessLeadsBackToItsSourceOnlyWhenThatWasOnScreen) {
    activateFrom(kWeather, KSActivationSource::HomeScreen);
    // Names maps as the source although weather is the application on screen. The named source is
    // passed over and the breadcrumb leads to weather.
    activateFrom(kCalendar, KSActivationSource::WKSystemService, [](KSWorkspaceApplication& entity) {
        entity.setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingFromSystemServiceRequest);
        entity.setObjectForActivationSetting(Value("com.orvane.maps"), kKSAppActivationSettingSourceIdentifier);
    });
    EXPECT_EQ(breadcrumbBack(), kWeather) << "a source that was not on screen: back to the primary application";
}

TEST_F(KSBreadcrumbTests, AResponseWithAnErrorOnlyCountsAsIgnored) {
    activateFrom(kWeather, KSActivationSource::HomeScreen);
    activateFrom(kCalendar, KSActivationSource::ControlCenter);
    const auto action = manager()->currentBreadcrumbNavigationAction();
    ASSERT_NE(action, nullptr);
    // Answers the action directly instead of tapping. The calendar stays in front, and the answer
    // is counted as ignored under the application the action would have led to.
    action->sendResponse(std::make_shared<TKSystemNavigationActionResponse>(true, false, 1));
    shell.perform("advance 3");
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), app(kCalendar));
    EXPECT_EQ(AnalyticsCounters::sharedInstance()->valueForScalarKey(std::string("com.orvane.kestrine.breadcrumb.ignored.") + kWeather), 1);
}
