/*
 * Covers the ordered list of applications that a swipe moves through. Neighbour lookups walk from
 * a given identifier towards one end, pass over applications that may not be shown, and return
 * nullopt when they run out. The list is a snapshot of the recents: it changes when set or reset,
 * not when the recents do. The last test follows the shell's shared list, which clearing resets
 * unless an ignore request is open. The shell has to be booted before its services are used.
 */
#include "base/KSShellServices.h"
#include "switcher/KSSwitchAppList.h"

#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconModel.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherModel.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "homescreen/KSUIControllerTestApi.h"
#include "praxwarden/PWProfileConnection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kWeather = "com.orvane.weather";
const std::string kClock = "com.orvane.clock";
const std::string kCamera = "com.orvane.camera";
const std::string kMaps = "com.orvane.maps";

// Each call puts its item at the front, so the application added last comes first in the recents.
void addToRecents(const std::string& identifier, KSLayoutRole role) {
    KSShellServices::current().switcher().appSwitcherModel()->addToFrontRole(
        KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, identifier), role);
}

// The tablet past its start-up, with the swipe's list set to weather, clock, camera.
class KSSwitchAppListTests : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test works with an unbooted
        // shell or a null list.
        ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
        list = std::make_shared<KSSwitchAppList>();
        list->setList({kWeather, kClock, kCamera});
    }

    // Declared before the list so that it is destroyed after it.
    KSTestShell shell;
    std::shared_ptr<KSSwitchAppList> list;
};

} // namespace

TEST_F(KSSwitchAppListTests, NeighboursStopAtEitherEnd) {
    EXPECT_EQ(list->applicationBundleIDAfterBundleID(kWeather), kClock);
    EXPECT_EQ(list->applicationBundleIDBeforeBundleID(kCamera), kClock);
    EXPECT_EQ(list->applicationBundleIDBeforeBundleID(kWeather), std::nullopt) << "no wrap-around";
    EXPECT_EQ(list->applicationBundleIDAfterBundleID(kCamera), std::nullopt) << "no wrap-around";
    // An identifier that is not in the list gives the same nullopt as one at the end; callers
    // cannot tell the two apart from the result.
    EXPECT_EQ(list->applicationBundleIDAfterBundleID(kMaps), std::nullopt) << "not listed";
    EXPECT_EQ(list->applicationBundleIDBeforeBundleID(kMaps), std::nullopt) << "not listed";
    EXPECT_TRUE(list->containsBundleID(kClock));
    EXPECT_FALSE(list->containsBundleID(kMaps));
}

// An application that may not be shown is stepped over, both ways.
TEST_F(KSSwitchAppListTests, ANeighbourThatMayNotBeShownIsSteppedOver) {
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::string skipped;
    };
    const auto model = KSShellServices::current().homeScreen().iconController()->model();
    for (const Case& hidden : {Case{"its icon is hidden", {kWeather, kClock, kCamera}, kClock},
                               Case{"it is not installed", {kWeather, "com.example.gone", kCamera}, "com.example.gone"},
                               Case{"it is downloading", {kWeather, "com.example.lexicon", kCamera}, "com.example.lexicon"}}) {
        SCOPED_TRACE(hidden.name);
        list->setList(hidden.list);
        model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {hidden.skipped});
        EXPECT_EQ(list->applicationBundleIDAfterBundleID(kWeather), kCamera);
        EXPECT_EQ(list->applicationBundleIDBeforeBundleID(kCamera), kWeather);
        // Membership alone is not enough: containsBundleID also requires that the application may
        // be shown.
        EXPECT_FALSE(list->containsBundleID(hidden.skipped)) << "listed, but may not be shown";
        // The walk starts at the identifier's place in the list whether or not that application
        // may be shown; only the candidates after it are filtered.
        EXPECT_EQ(list->applicationBundleIDAfterBundleID(hidden.skipped), kCamera)
            << "a hidden one still has neighbours";
        // The hidden tags live in the shell's icon model, not in the list, so they are emptied
        // before the next case sets its own.
        model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
    }
    // The only candidate after weather is hidden, so the walk runs off the end and must return
    // nullopt, not the hidden clock.
    list->setList({kWeather, kClock});
    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {kClock});
    EXPECT_EQ(list->applicationBundleIDAfterBundleID(kWeather), std::nullopt) << "nothing to show after it";
    model->setVisibilityOfIconsWithVisibleTagsHiddenTags({}, {});
}

TEST(KSSwitchAppListRestrictionTests, ARestrictedApplicationIsSteppedOver) {
    // The restriction is set before the shell boots. That is why this test does without the
    // fixture, whose SetUp would already have booted it.
    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({kClock});
    KSTestShell shell;
    ASSERT_TRUE(shell.boot(KSTestShell::Options().onDevice("tablet")));
    const auto restrictions = KSShellServices::current().applications().applicationController()->restrictionController();
    // Makes sure the restriction reached the shell; otherwise a failure below could not be pinned
    // on the list.
    ASSERT_TRUE(restrictions && restrictions->isApplicationIdentifierRestricted(kClock));
    KSSwitchAppList list;
    list.setList({kWeather, kClock, kCamera});
    EXPECT_EQ(list.applicationBundleIDAfterBundleID(kWeather), kCamera);
    EXPECT_EQ(list.applicationBundleIDBeforeBundleID(kCamera), kWeather);
    EXPECT_FALSE(list.containsBundleID(kClock));
    // The connection is shared beyond this test's shell, so the restriction is lifted for the
    // tests that follow.
    PWProfileConnection::sharedConnection()->setEffectiveRestrictedAppBundleIDs({});
}

// Reset reads the primary applications of the recents, in their order; a
// copy keeps its own array when the recents move on.
TEST_F(KSSwitchAppListTests, ResetTakesThePrimaryRecentsAndACopyKeepsItsOwn) {
    // Camera goes in first and weather then goes in front of it, hence the expected order weather,
    // camera.
    addToRecents(kCamera, KSLayoutRole::Primary);
    addToRecents(kWeather, KSLayoutRole::Primary);
    addToRecents(kMaps, KSLayoutRole::Side);
    list->resetList();
    const auto& reset = list->list();
    // The recents may hold further applications, so only a minimum size is required; it also
    // guards the two indexed reads.
    ASSERT_GE(reset.size(), 2u);
    EXPECT_EQ(reset[0], kWeather);
    EXPECT_EQ(reset[1], kCamera);
    EXPECT_EQ(std::ranges::count(reset, kMaps), 0) << "a side application is not swiped to";

    const auto copy = list->copy();
    addToRecents(kClock, KSLayoutRole::Primary);
    EXPECT_EQ(copy->list(), reset) << "a snapshot";
    EXPECT_EQ(list->list(), reset) << "the list changes only when reset";
    // Clock has been at the front of the recents since it was added, but reaches this list only
    // through the reset.
    list->resetList();
    EXPECT_EQ(list->list().front(), kClock);
    EXPECT_NE(copy->description().find("list"), std::string::npos);
}

// The shell keeps one list; clearing it resets it from the recents except
// while clear requests are ignored, and a switch to an application clears it.
TEST_F(KSSwitchAppListTests, TheShellsListIsClearedByASwitchUnlessClearingIsIgnored) {
    const auto ui = KSShellServices::current().homeScreen().uiController();
    const auto shared = ui->switchAppList();
    ASSERT_TRUE(shared);
    EXPECT_EQ(ui->switchAppList(), shared) << "made once";
    // Nothing in this test adds this identifier to the recents, so finding it in the list
    // afterwards shows that no reset took place.
    const std::vector<std::string> stale{"com.example.stale"};

    shared->setList(stale);
    // Begin requests nest. After two begins and one end, one is still open, so the second clear is
    // ignored just like the first.
    KSUIControllerTestApi::beginIgnoringSwitchAppListClearRequests(*ui);
    KSUIControllerTestApi::beginIgnoringSwitchAppListClearRequests(*ui);
    ui->clearSwitchAppList();
    KSUIControllerTestApi::endIgnoringSwitchAppListClearRequests(*ui);
    ui->clearSwitchAppList();
    EXPECT_EQ(shared->list(), stale) << "ignored while any begin is open";
    KSUIControllerTestApi::endIgnoringSwitchAppListClearRequests(*ui);
    // Both begins are closed by now, so a third end has no partner and must throw. The check after
    // it makes sure the failed call did not leave clearing ignored.
    EXPECT_THROW(KSUIControllerTestApi::endIgnoringSwitchAppListClearRequests(*ui),
                 InternalInconsistencyException);
    EXPECT_FALSE(ui->_isIgnoringSwitchAppListClearRequests());

    const auto weather =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(kWeather);
    ASSERT_TRUE(weather);
    KSTestLaunch(weather);
    // The launch needs the run loop to turn before its effects on the list can be checked.
    RunLoop::advance(10);
    ASSERT_FALSE(shared->list().empty());
    // Weather can be relied on to come first only if the switch puts it at the front of the
    // recents before the list is reset from them.
    EXPECT_EQ(shared->list().front(), kWeather) << "the switch to weather reset the list from the recents";
}
