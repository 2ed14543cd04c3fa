/*
 * Posts notification requests through a dispatcher and checks what the notification centre
 * destination's list then shows. Requests, modifications, withdrawals and section settings go from
 * the dispatcher through the registered destination to its list, while clearing a row or touching
 * it starts at the list and works outwards. Most tests use a dispatcher and destination made by
 * the fixture; the passcode test boots a whole shell and uses the application's own destination,
 * because it has to lock and unlock. Both kinds reach process-wide state through
 * KSShellServices::current() and the shared authentication controller, so the order in which that
 * state is set matters.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterDestination.h"

#include "notifications/tests/KSNotificationsTesting.h"

#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockStateAggregator.h"
#include "lock/KSUserAuthenticationController.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterController.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "usernotifications/NCNotificationDispatcher.h"
#include "usernotifications/NCNotificationListViewController.h"

#include <gtest/gtest.h>

namespace {

// The dispatcher and destination are new for each test, but the lock state aggregator and
// notification centre controller handed to the destination come from the current shell services.
// The member initialisers run before SetUp(), so the destination already exists when the defaults
// and the authentication state are set.
class KSNotificationCenterDestinationTests : public testing::Test {
protected:
    void SetUp() override {
        KSShellServices::current().base().localDefaults()->lockScreenDefaults()->setUseFoyer(false);
        // The settings table expects a section kept off the lock screen to be listed still, and
        // that holds for an authenticated user. Without this line its last case would depend on
        // whatever state the shared controller was in.
        KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
        // The tests post straight after SetUp(), so the destination has to be known to the
        // dispatcher by then.
        library->registerDestination(destination);
    }

    // Builds a new request object on each call. Tests pass a second request("a") to withdraw,
    // clear or look up the first one, so they rely on requests being matched by their identifiers
    // and not by pointer. A request made with another section must be withdrawn with that section
    // too.
    static NCNotificationRequestRef request(const std::string& identifier, const std::string& section = "mail",
                                            std::int64_t previewSetting = 0, std::set<std::string> subSections = {}) {
        auto mutableRequest = KSNotificationsTestRequest(identifier, {NCNotificationDestinationNotificationCenter});
        mutableRequest.sectionIdentifier = section;
        mutableRequest.subSectionIdentifiers = std::move(subSections);
        // The title repeats the identifier, so a test can tell the posted content from a changed
        // title or a hidden preview.
        mutableRequest.content.title = identifier;
        mutableRequest.options.contentPreviewSetting = previewSetting;
        return NCNotificationRequest::withMutableRequest(std::move(mutableRequest));
    }
    // The identifiers of the rows the user sees, top first.
    std::vector<std::string> listed() const {
        std::vector<std::string> identifiers;
        for (const auto& r : list()->visibleNotificationRequests()) {
            identifiers.push_back(r->notificationIdentifier());
        }
        return identifiers;
    }
    const std::shared_ptr<NCNotificationListViewController>& list() const {
        return destination->notificationListViewController();
    }
    std::shared_ptr<NCNotificationDispatcher> library = std::make_shared<NCNotificationDispatcher>(nullptr);
    std::shared_ptr<KSNotificationCenterDestination> destination =
        KSNotificationCenterDestination::make(KSShellServices::current().lock().lockStateAggregator(),
                                              KSShellServices::current().notifications().notificationCenterController());
};

// Runs the default action it belongs to.
class RecordingRunner final : public NCNotificationActionRunner {
public:
    int runs = 0;
    // Reports success before returning, so the action has finished, and the count is up to date,
    // as soon as the touch that caused it has been handled.
    void executeAction(const NCNotificationActionRef&, std::int64_t, const Value&,
                       const std::function<void(bool)>& completion) override {
        ++runs;
        completion(true);
    }
};

} // namespace

TEST_F(KSNotificationCenterDestinationTests, TheListHoldsEveryRequestNewestFirstAndFollowsTheDispatcher) {
    library->postNotificationWithRequest(request("a"));
    library->postNotificationWithRequest(request("b"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"b", "a"}));

    // The copy keeps the identifier "a" and changes just the title, which is how the dispatcher
    // can tell which row is meant.
    auto changed = request("a")->mutableCopy();
    changed.content.title = "changed";
    library->modifyNotificationWithRequest(NCNotificationRequest::withMutableRequest(changed));
    // The request passed in still has the title "a". Getting "changed" back shows that the list
    // answers from the request it holds, not from the one it is asked about.
    EXPECT_EQ(list()->displayedContentForNotificationRequest(request("a")).title, "changed");
    EXPECT_EQ(listed(), (std::vector<std::string>{"b", "a"})) << "a modification keeps the row's place";

    library->withdrawNotificationWithRequest(request("b"));
    EXPECT_EQ(listed(), (std::vector<std::string>{"a"}));
    // This removal starts at the list, as a user's would, whereas the one before it started at the
    // dispatcher. Both must leave the list without the row.
    list()->clearNotificationRequest(request("a"));
    EXPECT_TRUE(listed().empty()) << "the user's clearing withdraws the request";
    EXPECT_FALSE(destination->handleHomeButtonPress()) << "nothing full screen to dismiss";
}

namespace {

// Sets the three switches that decide whether a section is listed. Everything else, sub-section
// settings included, keeps its default.
NCNotificationSectionSettings sectionSettings(const std::string& section, bool enabled, bool inCentre,
                                              bool onLockScreen) {
    NCNotificationSectionSettings settings;
    settings.sectionIdentifier = section;
    settings.notificationsEnabled = enabled;
    settings.showsInNotificationCenter = inCentre;
    settings.showsInLockScreen = onLockScreen;
    return settings;
}

} // namespace

TEST_F(KSNotificationCenterDestinationTests, SectionSettingsHideTheSectionsKeptOutOfTheCentre) {
    struct Case {
        const char* name;
        bool enabled;
        bool inCentre;
        bool onLockScreen;
        bool shown;
    };
    const Case cases[] = {
        {"everywhere", true, true, true, true},
        {"disabled", false, true, true, false},
        {"not in the centre", true, false, true, false},
        {"not on the lock screen, authenticated", true, true, false, true},
    };
    for (const auto& c : cases) {
        // The case name serves as both identifier and section, so settings left from one case
        // cannot touch the request of the next.
        library->postNotificationWithRequest(request(c.name, c.name));
        // The settings arrive after the request, so this checks that rows already in the list are
        // filtered again, not just new ones.
        library->setNotificationSectionSettings({sectionSettings(c.name, c.enabled, c.inCentre, c.onLockScreen)});
        // The comparison gives a bool that must equal the expected one. For "not in the centre"
        // the list is empty, the comparison is false, and so is c.shown.
        EXPECT_EQ(listed() == std::vector<std::string>{c.name}, c.shown) << c.name;
        // Nothing is posted again here. The row can come back only if the request was kept while
        // its section was hidden.
        library->setNotificationSectionSettings({sectionSettings(c.name, true, true, true)});
        EXPECT_EQ(listed(), std::vector<std::string>{c.name}) << c.name << ": shown again";
        // Leaves the list empty for the next case, whose comparison is with a list of exactly one
        // row.
        library->withdrawNotificationWithRequest(request(c.name, c.name));
    }
}

TEST_F(KSNotificationCenterDestinationTests, ASubSectionIsHiddenOnItsOwnAfterItsSection) {
    library->postNotificationWithRequest(request("all"));
    // Belongs to the section "mail" like the request before it, and to the sub-section "vip" as
    // well, so the two differ in what the nested settings below can reach.
    library->postNotificationWithRequest(request("vip", "mail", 0, {"vip"}));
    NCNotificationSectionSettings vip;
    vip.sectionIdentifier = "mail";
    vip.subSectionIdentifier = "vip";
    vip.showsInNotificationCenter = false;
    NCNotificationSectionSettings mail;
    mail.sectionIdentifier = "mail";
    // The sub-section's settings travel inside those of its section. The section's own switches
    // stay at their defaults, and the surviving "all" row shows that these let it be listed.
    mail.subSectionSettings = {vip};
    library->setNotificationSectionSettings({mail});
    EXPECT_EQ(listed(), (std::vector<std::string>{"all"}));
}

// Uses TEST rather than the fixture, since the dispatcher and destination must be those of the
// booted application. Three requests separate the rules: "open" has nothing to hide, "secret" has
// preview setting 1, and "off" is in a section kept off the lock screen.
TEST(KSNotificationCenterDestinationInTheShell, WhilePasscodeLockedLockScreenRulesAndPrivatePreviewsApply) {
    KSTestShell shell;
    ASSERT_TRUE(shell.boot());
    const auto application = shell.application();
    const auto& hub = application->notificationDispatcher();
    const auto list = hub->notificationCenterDestination()->notificationListViewController();
    auto make = [](const std::string& identifier, const std::string& section, std::int64_t previewSetting) {
        auto r = KSNotificationsTestRequest(identifier, {NCNotificationDestinationNotificationCenter});
        r.sectionIdentifier = section;
        r.content.title = identifier;
        r.options.contentPreviewSetting = previewSetting;
        return NCNotificationRequest::withMutableRequest(r);
    };
    const auto open = make("open", "mail", 0);
    const auto secret = make("secret", "mail", 1);
    const auto offLockScreen = make("off", "chat", 0);
    for (const auto& r : {open, secret, offLockScreen}) {
        hub->dispatcher()->postNotificationWithRequest(r);
    }
    hub->dispatcher()->setNotificationSectionSettings({sectionSettings("chat", true, true, false)});
    // The device is not locked yet, so turning off the lock screen switch of "chat" must not
    // remove its row.
    EXPECT_EQ(list->visibleNotificationRequests().size(), 3u);

    // The passcode has to be set before locking, as the rules under test depend on the
    // passcode-locked bit and not on the lock screen merely being up.
    KSUserAuthenticationController::sharedInstance()->setPasscode("135790");
    KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::LockButton, {});
    RunLoop::advance(1);
    // Stops the test if the lock did not take, because the expectations below would then say
    // nothing about the locked state.
    ASSERT_NE(KSShellServices::current().lock().lockStateAggregator()->lockState() &
                  KSLockStateAggregator::kPasscodeLocked,
              0u);
    // Newest first still holds: the posting order was open, secret, off, so dropping "off" leaves
    // secret above open.
    EXPECT_EQ(list->visibleNotificationRequests(), (std::vector<NCNotificationRequestRef>{secret, open}))
        << "a section kept off the lock screen is hidden";
    EXPECT_EQ(list->displayedContentForNotificationRequest(secret), NCNotificationHiddenPreviewContent(secret));
    // While its preview is hidden, a request offers no supplementary actions either.
    EXPECT_FALSE(hub->notificationCenterDestination()
                     ->notificationListViewControllerShowSupplementaryActionsForNotificationRequest(*list, secret));
    // Preview setting 0 keeps its content while locked, so hiding goes by request and not by the
    // whole list.
    EXPECT_EQ(list->displayedContentForNotificationRequest(open).title, "open");

    shell.turnOnScreenAndUnlock();
    RunLoop::advance(1);
    EXPECT_EQ(list->visibleNotificationRequests().size(), 3u) << "the unlock shows it again";
    // The real title returns without a new post, so the hidden preview replaced what was displayed
    // and not the stored content.
    EXPECT_EQ(list->displayedContentForNotificationRequest(secret).title, "secret");
}

TEST_F(KSNotificationCenterDestinationTests, TouchingTheListHoldsTheIdleTimerOffAndATapRunsTheDefaultAction) {
    const auto runner = std::make_shared<RecordingRunner>();
    auto tappable = request("a")->mutableCopy();
    NCMutableNotificationAction open;
    open.identifier = "open";
    open.actionRunner = runner;
    tappable.defaultAction = NCNotificationAction::withMutableAction(open);
    library->postNotificationWithRequest(NCNotificationRequest::withMutableRequest(tappable));
    // The touches below are given as points, so the list needs a size first. At 320 by 480, y = 80
    // falls on the single row and y = 400 in the empty space under it.
    list()->view()->setFrame({{0, 0}, {320, 480}});

    const auto backlight = KSShellServices::current().backlight().backlightController();
    const auto touch = std::make_shared<TKTouch>(Point{100, 80}, TKTouchType::Direct, 1);
    list()->touchesBeganWithEvent({touch}, nullptr);
    // Looks for the destination's own reason, so another holder of the idle timer could not make
    // this pass.
    EXPECT_TRUE(backlight->idleTimerDisabledReasons().contains(KSNotificationCenterDestination::kIdleTimerDisabledReason));
    list()->touchesEndedWithEvent({touch}, nullptr);
    // Stricter than the check above: no reason at all may be left once the finger has lifted.
    EXPECT_FALSE(backlight->isIdleTimerDisabled());
    EXPECT_EQ(runner->runs, 1);

    const auto below = std::make_shared<TKTouch>(Point{100, 400}, TKTouchType::Direct, 1);
    list()->touchesBeganWithEvent({below}, nullptr);
    list()->touchesEndedWithEvent({below}, nullptr);
    EXPECT_EQ(runner->runs, 1) << "no row there";
}

TEST_F(KSNotificationCenterDestinationTests, ATouchThatMovedTheListUnderTheSearchHeaderShowsItsHairline) {
    const auto notificationCenter = KSShellServices::current().notifications().notificationCenterController();
    // Puts this fixture's list inside the shared search controller. It is done before presenting,
    // and the later comparison with list() confirms that the presented sheet holds this list and
    // not another.
    KSShellServices::current().search().searchEtceteraIsolatedViewController()->_setNotificationViewController(
        destination->notificationsContainerViewController());
    notificationCenter->presentAnimatedCompletion(false, nullptr);
    RunLoop::runUntilIdle();
    const auto search = notificationCenter->viewController()->notificationCenterWithSearchViewController();
    ASSERT_TRUE(search && search->navigationController());
    // The hairline needs this permission as well as a list that has moved under the header. With
    // it given, the list's offset is what decides the two checks below.
    search->navigationController()->setShouldAllowVisibleSeparator(true);
    const auto bar = search->navigationController()->searchNavigationBar();
    ASSERT_TRUE(bar);
    ASSERT_EQ(search->notificationListViewController(), list());
    // Establishes the starting point: with the list not yet moved, the hairline is off.
    search->updateClippingLineVisibility();
    ASSERT_FALSE(bar->isSeparatorVisible());

    // The list moved under the header by what the touch did (a row expanded, a section cleared).
    list()->collectionView()->setContentOffset({0, 40});
    // The test does not call updateClippingLineVisibility() again, so the destination has to pass
    // the interaction on for the hairline to appear.
    destination->notificationListViewControllerDidSignificantUserInteraction(*list());
    EXPECT_TRUE(bar->isSeparatorVisible());
    // The controller belongs to the shared services and outlives this test's use of it, so the
    // sheet is taken down again.
    notificationCenter->dismissAnimated(false);
    RunLoop::runUntilIdle();
}
