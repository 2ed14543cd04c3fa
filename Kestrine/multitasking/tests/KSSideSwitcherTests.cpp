/*
 * Tests the side switcher as part of a tablet workspace: which applications it lists and in what
 * order, how a tapped card becomes the side application, and how its transition states, grabber
 * colours and wallpaper darkening behave. The fixture installs a fixed set of applications, then
 * takes the recents model and the one switcher controller from the shell services. Some tests put
 * the switcher in the side role through the workspace and let the run loop settle. Others call the
 * controller's transition methods directly, where the order start, progress, end is enforced by
 * exceptions.
 */
#include "applications/KSApplication.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "multitasking/KSSideSwitcherContainerView.h"
#include "multitasking/KSSideSwitcherPageView.h"
#include "multitasking/KSSideSwitcherScrollingItemViewController.h"
#include "multitasking/KSSideSwitcherViewController.h"
#include "multitasking/KSSideSwitcherViewControllerTestApi.h"
#include "multitasking/tests/KSTabletWorkspaceTesting.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSideAppState.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSMainWorkspaceSideSwitcherEntity.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyleInfo.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKWindow.h"
#include "workspace/KSMainWorkspace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Item = KSSideSwitcherViewController::Item;
using State = KSSideSwitcherTransitionState;

// Display names sort differently from the identifiers, and by case.
struct Installed {
    const char* identifier;
    const char* name;
    // False marks an application that the list must leave out, even when it is among the recents.
    bool sideBySide;
};
// The application b stands before a here, so the order a, b expected at the end of the list cannot
// come from the order of installation.
const std::vector<Installed> kApplications = {
    {"com.example.primary", "Primary", true}, {"com.example.s1", "zulu", true},
    {"com.example.s2", "Yankee", true},       {"com.example.s3", "xray", true},
    {"com.example.s4", "Whiskey", true},      {"com.example.recent", "victor", true},
    {"com.example.b", "bravo", true},         {"com.example.a", "Alpha", true},
    {"com.example.full", "Full", false},
};

Item app(const std::string& identifier) {
    return KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp, identifier);
}

// Reduces items to their identifiers, keeping order and duplicates, so that a failed comparison
// prints readable names and an item listed twice still shows.
std::vector<std::string> identifiersOf(const std::vector<Item>& items) {
    std::vector<std::string> identifiers;
    for (const auto& item : items) {
        identifiers.push_back(item->displayIdentifier());
    }
    return identifiers;
}

class KSSideSwitcherTests : public KSTabletWorkspaceTest {
protected:
    void SetUp() override {
        std::vector<ApplicationProfile> profiles;
        for (const auto& installed : kApplications) {
            auto profile = KSTestDevice::application(installed.identifier, installed.sideBySide);
            // The display name has to be in the profile before installation, because the last part
            // of the list is sorted by it.
            profile.infoDictionary.mutableDictionary()[std::string(ApplicationProfile::kBundleDisplayNameKey)] =
                Value(installed.name);
            profiles.push_back(std::move(profile));
        }
        installApplications(std::move(profiles));
        // The result is dropped, so the call matters only for what it sets up. It comes before the
        // recents model and the switcher are fetched.
        KSShellServices::current().homeScreen().iconController();
        recents = KSShellServices::current().switcher().appSwitcherModel();
        switcher = KSShellServices::current().multitasking().sideSwitcherViewController();
        // Work queued during set-up is drained here, so it cannot run in the middle of a test.
        RunLoop::runUntilIdle();
    }

    // Goes through the side role of the workspace, as for an application, so the switcher gets its
    // normal appearance calls instead of being shown by hand.
    void showSideSwitcher() { putInSideRole(KSWorkspaceEntity::entity<KSMainWorkspaceSideSwitcherEntity>()); }

    std::shared_ptr<KSAppSwitcherModel> recents;
    std::shared_ptr<KSSideSwitcherViewController> switcher;
};

} // namespace

TEST_F(KSSideSwitcherTests, TheListPutsRecentSideApplicationsFirstThenRecentsThenNames) {
    launch("com.example.primary");
    // Each call puts its item at the front, so adding s4 first and s1 last leaves s1 as the latest
    // side application.
    for (const char* side : {"com.example.s4", "com.example.s3", "com.example.s2", "com.example.s1"}) {
        recents->addToFrontRole(app(side), KSLayoutRole::Side);
    }
    recents->addToFrontRole(app("com.example.recent"), KSLayoutRole::Primary);
    recents->addToFrontRole(app("com.example.full"), KSLayoutRole::Primary);
    recents->addToFrontRole(app("com.example.primary"), KSLayoutRole::Primary);

    // From newest to oldest the recents are now primary, full, recent, s1, s2, s3, s4. The side
    // part takes s1, s2 and s3. From the recents, primary and full are left out and s1 to s3 are
    // already listed, which leaves recent and s4. Alpha and bravo were never used and close the
    // list by name.
    const auto listed =
        identifiersOf(KSSideSwitcherViewControllerTestApi::initialDisplayItemsList(*switcher));
    // The three latest side applications; then the recents (the fourth side
    // application among them, once); then the rest by name, ignoring case.
    // Never the primary application, nor one that cannot go beside another.
    const std::vector<std::string> expected = {"com.example.s1",     "com.example.s2", "com.example.s3",
                                               "com.example.recent", "com.example.s4", "com.example.a",
                                               "com.example.b"};
    EXPECT_EQ(listed, expected);
}

TEST_F(KSSideSwitcherTests, TheSideSwitcherIsAnEntityOfTheSideRoleOnly) {
    const auto entity = KSWorkspaceEntity::entity<KSMainWorkspaceSideSwitcherEntity>();
    EXPECT_EQ(entity->identifier(), std::string(KSMainWorkspaceSideSwitcherEntity::kIdentifier));
    EXPECT_TRUE(entity->isSideSwitcherEntity());
    EXPECT_EQ(entity->viewControllerClass(), std::string(KSSideSwitcherViewController::kClassName));
    // The mask must equal the side role's mask exactly; a further role in it would fail even if
    // the loop below did not try that role.
    EXPECT_EQ(entity->supportedLayoutRoles(), KSLayoutRoleMaskForRole(KSLayoutRole::Side));
    for (const KSLayoutRole role : {KSLayoutRole::Breadcrumb, KSLayoutRole::Primary, KSLayoutRole::Side,
                                    KSLayoutRole::ExternalInactivePrimary, KSLayoutRole::ExternalInactiveSide}) {
        SCOPED_TRACE(static_cast<int>(role));
        // Comparing the two conditions checks both directions at once: an element for the side
        // role, and null for the other four.
        EXPECT_EQ(entity->layoutElementForRole(role) != nullptr, role == KSLayoutRole::Side);
    }
    EXPECT_EQ(entity->layoutAttributes(), KSLayoutAttributePresentationAtAnySize);
    // The layout gets the one controller by the entity's class name.
    const auto factory = KSLayoutElementViewController::factoryForClass(entity->viewControllerClass());
    ASSERT_TRUE(factory);
    // Pointer equality matters: a factory that built a second controller would leave the layout
    // showing one switcher while the shell services drive another.
    EXPECT_EQ(factory(nullptr), switcher);
}

TEST_F(KSSideSwitcherTests, TheUserPicksTheSideApplicationFromTheCards) {
    launch("com.example.primary");
    // Makes s1 the latest side application before the switcher is shown, which puts its card at
    // the front of the list.
    recents->addToFrontRole(app("com.example.s1"), KSLayoutRole::Side);
    showSideSwitcher();
    ASSERT_EQ(identifierInRole(KSLayoutRole::Side), KSMainWorkspaceSideSwitcherEntity::kIdentifier);
    ASSERT_TRUE(switcher->viewCurrentlyAppeared());
    ASSERT_FALSE(switcher->displayItems().empty());
    EXPECT_EQ(switcher->displayItems().front()->displayIdentifier(), "com.example.s1");

    const auto card = switcher->itemViewController()->visiblePageViewForDisplayItem(app("com.example.s1"));
    ASSERT_NE(card, nullptr);
    // Converting to a null view yields window coordinates, so the card has to be in a window
    // before its centre can serve as a tap position.
    ASSERT_NE(card->window(), nullptr);
    const Rect bounds = card->bounds();
    const Point center = card->convertPointToView(
        {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2}, nullptr);
    TKEventInjector::sharedInstance()->tap(center);
    // Only 10 ms pass, less than the 25 ms delay, so the card is caught while it is activating and
    // the pick is still pending.
    RunLoop::advance(0.01);
    // The card squishes at once; the pick is delivered 25 ms later.
    EXPECT_TRUE(card->isActivating());
    // Runs on past the delay and through the layout change that the pick starts; the roles are
    // only read after that.
    settle();

    EXPECT_EQ(identifierInRole(KSLayoutRole::Side), "com.example.s1");
    EXPECT_EQ(identifierInRole(KSLayoutRole::Primary), "com.example.primary");
    EXPECT_FALSE(switcher->viewCurrentlyAppeared());
}

TEST_F(KSSideSwitcherTests, SelectionIsRefusedWhileHiddenTransitioningOrAfterAPick) {
    launch("com.example.primary");
    showSideSwitcher();
    ASSERT_TRUE(switcher->viewCurrentlyAppeared());
    const auto card = switcher->itemViewController()->visiblePageViewForDisplayItem(switcher->displayItems().front());
    ASSERT_NE(card, nullptr);

    // The starting point for the refusals below: at rest, a first and a second tap are both
    // accepted.
    EXPECT_TRUE(switcher->canSelectPageViewNumberOfTaps(*card, 1));
    EXPECT_TRUE(switcher->canSelectPageViewNumberOfTaps(*card, 2));

    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(switcher->displayItems().front(), true,
                                                                      KSAppViewDisplayMode::Automatic);
    EXPECT_FALSE(switcher->canSelectPageViewNumberOfTaps(*card, 2));
    // The transition is ended before the pick, so the refusals that follow are due to the pick and
    // not to a running transition.
    switcher->endTransitionWithSuccess(true);

    // A pick that the workspace takes refuses every later tap until the
    // switcher shows again, even one the validator declines later.
    switcher->selectedPageView(card);
    // No run loop turn happens between the pick and these checks, so the flag and the scroll lock
    // must be set within the call itself.
    EXPECT_TRUE(switcher->hasActivatedItemWhileVisible());
    EXPECT_FALSE(switcher->itemViewController()->isScrollEnabled());
    EXPECT_FALSE(switcher->canSelectPageViewNumberOfTaps(*card, 1));
    EXPECT_FALSE(switcher->canSelectPageViewNumberOfTaps(*card, 2));
}

TEST_F(KSSideSwitcherTests, TransitionsMoveThroughRunningAndFinishingAndEndWhereTheyShould) {
    const Item item = app("com.example.s1");
    struct Case {
        // A transition ends at 1 when the list stays shown and at 0 when it goes, so the end value
        // is 1 exactly when presenting and success are equal. A failed dismissal, for instance,
        // returns to 1.
        bool presenting;
        bool success;
        double endProgress;
    };
    for (const Case& c : std::vector<Case>{{true, true, 1}, {true, false, 0}, {false, true, 0}, {false, false, 1}}) {
        SCOPED_TRACE(::testing::Message() << "presenting " << c.presenting << ", success " << c.success);
        // From the second pass on this also proves that the previous end put the mode back, since
        // each pass starts with StaticContent.
        EXPECT_EQ(switcher->displayModeForTransitioningDisplayItem(), KSAppViewDisplayMode::Automatic);
        switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, c.presenting,
                                                                          KSAppViewDisplayMode::StaticContent);
        EXPECT_EQ(switcher->transitionState(), State::Running);
        // A presentation starts from 0 and a dismissal from 1, whatever progress the previous pass
        // ended with.
        EXPECT_EQ(switcher->transitionProgress(), c.presenting ? 0 : 1);
        // A second start is refused while one is running, and the refusal must leave the first
        // usable: the progress set next still has to reach the list.
        EXPECT_THROW(switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(
                         item, c.presenting, KSAppViewDisplayMode::StaticContent),
                     InternalInconsistencyException);
        switcher->setTransitionProgress(0.5);
        // The switcher passes its progress on to the list controller, which keeps a transition
        // state of its own; that state is checked for idle after the end.
        EXPECT_EQ(switcher->itemViewController()->transitionProgress(), 0.5);
        // Ending from running passes through finishing without an assertion.
        switcher->endTransitionWithSuccess(c.success);
        EXPECT_EQ(switcher->transitionState(), State::Idle);
        EXPECT_EQ(switcher->transitionProgress(), c.endProgress);
        EXPECT_EQ(switcher->itemViewController()->transitionState(), State::Idle);
    }
    // The switcher is idle at this point, so the missing item is what makes the start throw. The
    // two calls after it then show that no transition was left running by the failed start.
    EXPECT_THROW(switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(nullptr, true,
                                                                                   KSAppViewDisplayMode::Automatic),
                 InternalInconsistencyException);
    EXPECT_THROW(switcher->setTransitionProgress(0.5), InternalInconsistencyException);
    EXPECT_THROW(switcher->endTransitionWithSuccess(true), InternalInconsistencyException);
    // The state only moves idle, running, finishing, idle. Skipping a step throws, both from idle
    // straight to finishing and from running straight back to idle.
    EXPECT_THROW(switcher->setTransitionState(State::Finishing), InternalInconsistencyException);
    switcher->setTransitionState(State::Running);
    EXPECT_THROW(switcher->setTransitionState(State::Idle), InternalInconsistencyException);
}

TEST_F(KSSideSwitcherTests, TheGrabberColoursFollowItsStateAndPress) {
    struct Case {
        std::int64_t state;
        bool pressed;
        double white;
        std::int64_t blendMode;
    };
    // In these rows only state 1 is blended with plus-lighter, and pressing it raises the white
    // from 0.52 to 0.7. States 0 and 2 are drawn source-over.
    for (const Case& c : std::vector<Case>{{1, false, 0.52, TKBackdropOverlayPlusLighter},
                                           {1, true, 0.7, TKBackdropOverlayPlusLighter},
                                           {0, false, 0.4, TKBackdropOverlaySourceOver},
                                           {2, true, 0.8, TKBackdropOverlaySourceOver}}) {
        SCOPED_TRACE(c.state);
        // Both functions are static and depend on the state and the press alone, so no switcher
        // has to be shown.
        const auto color = KSSideSwitcherViewController::grabberColorForGrabberStatePressed(c.state, c.pressed);
        EXPECT_NEAR(color->white(), c.white, 1e-9);
        EXPECT_EQ(color->alpha(), 1);
        EXPECT_EQ(KSSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(c.state, c.pressed), c.blendMode);
    }
}

TEST_F(KSSideSwitcherTests, BesideAPinnedApplicationTheHomeWallpaperDarkensWhileTheListShows) {
    launch("com.example.primary");
    putInSideRole(entityOf("com.example.s1"));
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto pin = workspace->createRequestWithOptions(0);
    // The pinning context is derived from the current layout state, so the side application must
    // already be in place when the request is built.
    pin->setApplicationContext(
        std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layout->layoutState())->transitionContextForSettingSideAppPinned(true));
    ASSERT_TRUE(workspace->executeTransitionRequest(pin));
    settle();
    // The layout state is fetched again after settling, because the one used to build the request
    // describes the layout before pinning.
    const auto state = std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layout->layoutState());
    ASSERT_TRUE(state && state->sideAppState());
    ASSERT_EQ(state->sideAppState()->presentationStyle(), KSSideAppPresentationStyle::Pinned);

    const auto home = KSShellServices::current().wallpaper().wallpaperController()->wallpaperStyleInfoForVariant(1);
    // Each call looks the entry up again and returns a copy, so every check sees the present
    // state. Asking by the switcher's own priority keeps other users of the wallpaper style out of
    // the result.
    const auto darkening = [&] { return home->priorityInfoForPriority(KSSideSwitcherViewController::kWallpaperPriority); };
    const Item item = app("com.example.s1");

    // A presentation that fails takes the darkening away at once.
    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, true, KSAppViewDisplayMode::Automatic);
    ASSERT_TRUE(darkening().valid);
    EXPECT_EQ(darkening().styleTransitionState.startStyle, 2);
    EXPECT_EQ(darkening().styleTransitionState.endStyle, 14);
    switcher->setTransitionProgress(0.4);
    // The fraction is the transition progress itself, passed on without easing or scaling.
    EXPECT_EQ(darkening().styleTransitionState.transitionFraction, 0.4);
    switcher->endTransitionWithSuccess(false);
    // The run loop has not moved since the end, so the entry must be removed synchronously.
    EXPECT_FALSE(darkening().valid);

    // One that succeeds keeps it until a dismissal starts.
    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, true, KSAppViewDisplayMode::Automatic);
    switcher->endTransitionWithSuccess(true);
    EXPECT_TRUE(darkening().valid);
    // No progress was set in this round; the successful end alone brings the fraction to 1.
    EXPECT_EQ(darkening().styleTransitionState.transitionFraction, 1);
    switcher->startTransitionWithDisplayItemPresentingFromDisplayMode(item, false, KSAppViewDisplayMode::Automatic);
    // The entry has to go once the dismissal has started, while its transition is still open; the
    // end call comes only after this check.
    RunLoop::advance(1);
    EXPECT_FALSE(darkening().valid);
    switcher->endTransitionWithSuccess(true);
}
