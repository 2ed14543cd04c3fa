/*
 * Drives the restriction controller through a simulated device and checks which applications it
 * restricts and which tags it shows or hides. A test first calls boot(), which sets up the device
 * and hands back the controller with its startup work drained. It then changes an input (the
 * shared profile connection, the carrier's stored list or the device's capabilities), runs the
 * loop, and asks the controller or a recording observer for the outcome. Changes arrive through
 * the run loop, so an expectation placed before it is run would see the old state.
 */
#include "applications/KSApplicationRestrictionController.h"
#include "base/KSShellServices.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/tests/KSApplicationRecordTesting.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "praxwarden/PWProfileConnection.h"
#include "simulator/SimulatedDevice.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <set>
#include <string>
#include <vector>

namespace {

using KSApplicationRecordTesting::profile;

using Tags = std::set<std::string>;

// Keeps the visible and hidden tags of each call as a pair, in order of arrival, so that a test
// can count the calls as well as look at the latest. The first of the pair is the visible set, the
// second the hidden one.
struct RecordingObserver final : Object, KSApplicationRestrictionObserver {
    std::vector<std::pair<Tags, Tags>> posts;
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
        const std::shared_ptr<KSApplicationRestrictionController>& /*controller*/, const Tags& visibleTags,
        const Tags& hiddenTags) override {
        posts.emplace_back(visibleTags, hiddenTags);
    }
};

// The rank is what the maximum rating is compared with. Type 2 is a user application and 1 a
// system one, which the rating case below leaves unrestricted even at rank 900 against a maximum
// of 300.
ApplicationProfile rated(const std::string& bundleIdentifier, int ratingRank, int type = 2) {
    ApplicationProfile application = profile(bundleIdentifier, type);
    application.ratingRank = ratingRank;
    return application;
}

// A device with `applications` and `capabilities`, its registry made and posting.
std::shared_ptr<KSApplicationRestrictionController> boot(std::vector<ApplicationProfile> applications,
                                                         Value::Dictionary capabilities = {}) {
    DeviceProfile device;
    device.applications = std::move(applications);
    device.capabilities = Value(std::move(capabilities));
    // Profile and information factory are put in place before the controller is asked for: a
    // record is made from KSApplicationInfo, and a plain WKApplicationInfo gives none.
    SimulatedDevice::sharedInstance()->setProfile(device);
    WKApplicationLibrary::setApplicationInfoFactory(KSApplicationInfo::factory());
    const auto controller = KSShellServices::current().applications().applicationController()->restrictionController();
    controller->beginPostingChanges();
    // Drains what starting up queued, so that a test's later changes are not mixed with it.
    RunLoop::runUntilIdle();
    return controller;
}

// Asks about the candidates alone. A restricted application left out of them goes unnoticed, so
// the caller passes the identifiers of the whole device.
Tags restricted(const KSApplicationRestrictionController& controller, const Tags& candidates) {
    Tags result;
    for (const std::string& identifier : candidates) {
        if (controller.isApplicationIdentifierRestricted(identifier)) {
            result.insert(identifier);
        }
    }
    return result;
}

void disableForCarrier(const std::vector<std::string>& identifiers) {
    Value::Array array;
    for (const std::string& identifier : identifiers) {
        array.emplace_back(identifier);
    }
    const auto carrier = UserDefaults::forDomain("com.orvane.carrier");
    carrier->setObjectForKey(Value(std::move(array)), "DisabledApplications");
    carrier->synchronize();
    // The list is stored before the notification goes out, so that whoever reads it on hearing of
    // the change finds the new one.
    NotificationCenter::defaultCenter()->post(
        std::string(KSApplicationRestrictionController::kCarrierBundleChangedNotification));
    RunLoop::runUntilIdle();
}

} // namespace

TEST(KSApplicationRestrictionController, EachRestrictionSourceRestrictsItsApplications) {
    // An internal application with the hidden tag is always available.
    const ApplicationProfile diagnostics =
        profile("com.orvane.diagnostics", 0, {{"KSAppTags", Value::array({"hidden"})}});
    struct Case {
        std::string what;
        std::function<void(PWProfileConnection&)> restrict;
        Tags expected;
    } cases[] = {
        {"nothing", [](PWProfileConnection&) {}, {}},
        {"restricted list",
         [](PWProfileConnection& profiles) {
             profiles.setEffectiveRestrictedAppBundleIDs({"com.example.notes"});
         },
         {"com.example.notes"}},
        {"a rating at the maximum is allowed, one above it is not, a system application has no rank",
         [](PWProfileConnection& profiles) { profiles.setEffectiveMaximumAppsRating(300); },
         {"com.example.mature"}},
        {"allow list, always-available applications excepted",
         [](PWProfileConnection& profiles) {
             profiles.setEffectiveAllowedAppBundleIDs(Tags{"com.example.notes"});
         },
         {"com.example.mature", "com.example.teen", "com.orvane.weather"}},
        {"single-application mode sets the allow list aside",
         [](PWProfileConnection& profiles) {
             profiles.setInSingleAppMode(true);
             profiles.setEffectiveAllowedAppBundleIDs(Tags{"com.example.notes"});
         },
         {}},
    };
    const Tags everyone = {"com.example.notes", "com.example.teen", "com.example.mature",
                           "com.orvane.weather", "com.orvane.diagnostics"};
    const auto controller =
        boot({rated("com.example.notes", 100), rated("com.example.teen", 300),
              rated("com.example.mature", 301), rated("com.orvane.weather", 900, 1), diagnostics});
    const auto profiles = PWProfileConnection::sharedConnection();
    // The connection is shared and keeps its values between cases, so the four settings are
    // cleared first. An empty restricted list restricts nothing, while for the allow list nullopt
    // means that there is no list; an empty one would be a list that names nothing.
    for (const Case& c : cases) {
        profiles->setEffectiveRestrictedAppBundleIDs({});
        profiles->setEffectiveAllowedAppBundleIDs(std::nullopt);
        profiles->setEffectiveMaximumAppsRating(std::nullopt);
        profiles->setInSingleAppMode(false);
        c.restrict(*profiles);
        RunLoop::runUntilIdle();
        // With the maximum at 300, teen (300) passes, mature (301) does not, and weather (900) is
        // a system application, so the result is mature alone. With an allow list of notes,
        // diagnostics stays available through its hidden tag.
        EXPECT_EQ(restricted(*controller, everyone), c.expected) << c.what;
    }
}

TEST(KSApplicationRestrictionController, ACarrierDisabledApplicationIsRestrictedEvenWhenAlwaysAvailable) {
    const auto controller =
        boot({profile("com.example.notes"),
              profile("com.orvane.diagnostics", 0, {{"KSAppTags", Value::array({"hidden"})}})});
    const auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);

    disableForCarrier({"com.orvane.diagnostics"});

    EXPECT_TRUE(controller->isApplicationIdentifierRestricted("com.orvane.diagnostics"));
    ASSERT_FALSE(observer->posts.empty());
    // Adding the observer can itself bring a first post, so it is the content of the last post
    // that shows the carrier's list took effect.
    EXPECT_TRUE(observer->posts.back().second.contains("com.orvane.diagnostics"));
    EXPECT_TRUE(observer->posts.back().second.contains("hidden")) << "\"hidden\" is always a hidden tag";
}

TEST(KSApplicationRestrictionController, ARestrictedRunningApplicationIsQuit) {
    const auto controller = boot({profile("com.example.notes"), profile("com.example.maps")});
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            "com.example.notes", nullptr);
    ASSERT_TRUE(process && process->launch());
    // Gives the launch time to get through before the process state is read.
    RunLoop::advance(0.5);
    // What the workspace notes of the process as it runs.
    KSShellServices::current()
        .applications().applicationController()
        ->applicationWithBundleIdentifier("com.example.notes")
        ->lifecycle()
        .setProcessState(process->state());

    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({"com.example.notes"});
    RunLoop::advance(0.5);

    EXPECT_FALSE(process->isRunning());
    // One line for notes; maps, which is not on the list, must not add another.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("because it has been disabled").size(), 1u);
}

TEST(KSApplicationRestrictionController, ReportsFromAnotherThreadAreServedOnTheMainQueue) {
    const auto controller = boot({profile("com.example.notes")});
    const auto queue = DispatchQueue::serial("com.example.reports");
    // Starts false, which would also be the answer had the block not run. The last expectation
    // settles that, since the restriction is set nowhere but in the block.
    bool served = false;
    queue->async([&] {
        PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({"com.example.notes"});
        served = controller->isApplicationIdentifierRestricted("com.example.notes");
    });
    RunLoop::runUntilIdle();
    EXPECT_FALSE(served) << "the report is not served on the posting thread";
    EXPECT_TRUE(controller->isApplicationIdentifierRestricted("com.example.notes"));
}

TEST(KSApplicationRestrictionController, VisibleTagsFollowCapabilityAnswersAndPreferences) {
    const ApplicationProfile telescope =
        profile("com.orvane.telescope", 1, {{"KSAppTags", Value::array({"telephoto", "no-such-question"})}});
    const auto controller =
        boot({telescope}, {{"telephoto", Value(false)}, {"hide-non-default-apps", Value(false)}});
    const auto observer = std::make_shared<RecordingObserver>();
    controller->addObserver(observer);
    controller->addObserver(observer);
    ASSERT_EQ(observer->posts.size(), 1u) << "an observer added twice hears the state once";
    // Without the hide-non-default-apps capability every system application is shown.
    EXPECT_EQ(observer->posts[0].first, (Tags{"KSNonDefaultSystemAppTag"}));

    // Works on a copy of the current profile and sets it back whole. The capabilities are replaced
    // rather than merged, so hide-non-default-apps has to be given again beside telephoto's new
    // answer.
    DeviceProfile device = *SimulatedDevice::sharedInstance()->profile();
    device.capabilities = Value{{"telephoto", Value(true)}, {"hide-non-default-apps", Value(false)}};
    SimulatedDevice::sharedInstance()->setProfile(device);
    RunLoop::runUntilIdle();

    ASSERT_EQ(observer->posts.size(), 2u);
    EXPECT_EQ(observer->posts[1].first, (Tags{"KSNonDefaultSystemAppTag", "telephoto"}))
        << "an unknown question never becomes visible";
}
