/*
 * Exercises the cover's notification list inside a working presentation: a root shown in a window
 * presents the list, and each test then posts requests, sends cover events or scrolls. Results are
 * read from the list itself, from its delegate's reports and from the actions that climb to the
 * root. Several behaviours depend on the list being on screen or on a timer, so tests dismiss it
 * and move the run loop forward to reach them. Requests are matched by identifier, so a newly
 * built one can withdraw or open one posted earlier.
 */
#include "backlight/KSMotionGestureController.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerClippingLine.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerNotificationListViewControllerTestApi.h"
#include "cover/tests/KSFoyerTestControllers.h"
#include "notifications/KSNotificationCenterController.h"

#include "dispatch/RunLoop.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFFoyerPresentationGraphicsQuality.h"
#include "toolkit/TKScrollView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps the whole history of reports, so one that is repeated or comes too early shows up as an
// extra element.
class RecordingListDelegate : public KSFoyerNotificationListViewControllerDelegate {
public:
    void notificationListViewControllerHasContent(KSFoyerNotificationListViewController&, bool hasContent) override {
        reports.push_back(hasContent);
    }
    std::vector<bool> reports;
};

// The persistent flag is stored inverted, as dismissAutomatically, so a request built with the
// defaults is one that the notification centre clears. The section is fixed because the settings
// tests address it by the same identifier.
NCNotificationRequestRef request(const std::string& identifier, bool persistent = false, bool audioMessage = false) {
    NCMutableNotificationRequest fields;
    fields.notificationIdentifier = identifier;
    fields.sectionIdentifier = "com.orvane.messages";
    fields.content.title = "Message " + identifier;
    fields.options.dismissAutomatically = !persistent;
    fields.audioMessage = audioMessage;
    return NCNotificationRequest::withMutableRequest(std::move(fields));
}

std::shared_ptr<KSFoyerEvent> eventOfType(KSFoyerEventType type) { return KSFoyerEvent::eventWithType(type); }

// The list presented into a root shown in a window.
class KSFoyerNotificationListViewControllerTests : public testing::Test {
protected:
    // The delegate is set before the list is presented, so it can't miss a report. Running the
    // loop until idle finishes the presentation work before the test body starts.
    void SetUp() override {
        window = showInWindow(root);
        list->setDelegate(delegate);
        root->presentContentViewControllerAnimated(list, false);
        RunLoop::runUntilIdle();
    }

    // Keeps the list's own order, which puts the newest request first. Requests hidden by section
    // settings are included, so this tells what is held and not what is drawn.
    std::vector<std::string> listed() const {
        std::vector<std::string> identifiers;
        for (const auto& item : list->listViewController()->requests()) identifiers.push_back(item->notificationIdentifier());
        return identifiers;
    }

    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    // Held by the fixture so that the window outlives SetUp; the tests need the list to stay on
    // screen.
    std::shared_ptr<TKWindow> window;
    std::shared_ptr<KSFoyerNotificationListViewController> list = std::make_shared<KSFoyerNotificationListViewController>();
    std::shared_ptr<RecordingListDelegate> delegate = std::make_shared<RecordingListDelegate>();
};

} // namespace

TEST_F(KSFoyerNotificationListViewControllerTests, ContentComesAndGoesWithTheRequestsAndDarkensTheBackground) {
    EXPECT_EQ(list->appearance()->backgroundStyle(), KSFoyerBackgroundStyle::Inherit);
    list->postNotificationRequest(request("a"));
    list->postNotificationRequest(request("b"));
    // Two posts give one report, because the delegate hears only of the change from empty to
    // filled.
    EXPECT_EQ(delegate->reports, std::vector<bool>{true});
    EXPECT_TRUE(list->hasContent());
    EXPECT_EQ(listed(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(list->appearance()->backgroundStyle(), KSFoyerBackgroundStyle::DarkenSourceOver);

    list->withdrawNotificationRequest(request("a"));
    list->withdrawNotificationRequest(request("b"));
    EXPECT_EQ(delegate->reports, std::vector<bool>{true}) << "no NO before the dismissal transition ends";
    // The background lets go of the darkening as soon as the last request is withdrawn, while the
    // delegate hears of the empty list only after the transition, which the one-second advance
    // covers.
    EXPECT_NE(list->appearance()->backgroundStyle(), KSFoyerBackgroundStyle::DarkenSourceOver);
    RunLoop::advance(1);
    EXPECT_EQ(delegate->reports, (std::vector<bool>{true, false}));
    EXPECT_FALSE(list->hasContent());
}

TEST_F(KSFoyerNotificationListViewControllerTests, TheListStartsBelowTheHeaderAndTheLineSitsOnItsEdge) {
    // A header over the top of the page, as the date view is.
    root->outsidePresentation = KSFoyerPresentation::presentationWithCoordinateSpace(root->view());
    root->outsidePresentation->addRegion(
        KSFoyerRegion::regionForCoordinateSpaceWithExtent(root->view(), Rect::make(0, 0, 320, 120))
            ->role(KSFoyerRegionRole::Content));
    root->updatePresentationAnimated(false);
    EXPECT_EQ(list->headerOffset(), 120);
    EXPECT_EQ(list->footerOffset(), 10);
    list->view()->layoutIfNeeded();
    // The frame starts one point below the 120-point header to leave room for the clipping line,
    // yet its height loses only the 120. In a view 480 points high it would be 360 high and run
    // from 121 to 481. The footer offset of 10 is not taken off here.
    const Rect frame = KSFoyerNotificationListViewControllerTestApi::suggestedListViewFrame(*list);
    EXPECT_EQ(frame.origin.y, 121);
    EXPECT_EQ(frame.size.height, list->view()->bounds().size.height - 120) << "the extra point leaves the height";
    EXPECT_EQ(list->clippingLine()->frame().origin.y, 120);
    EXPECT_EQ(list->clippingLine()->frame().size.height, 1);
    // The line covers 120 to 121, and the clipping view starts exactly where it ends, so the two
    // neither overlap nor leave a gap.
    EXPECT_EQ(list->clippingView()->frame().origin.y, 121);
}

TEST_F(KSFoyerNotificationListViewControllerTests, TheClippingLineFadesInAsContentScrollsUnderIt) {
    list->postNotificationRequest(request("a"));
    list->view()->layoutIfNeeded();
    const auto scrollView = list->notificationListScrollView();
    const double top = scrollView->contentInset().top;
    // The alpha is measured against this inset. With an inset of zero the three offsets below
    // would be the same point and the test would prove nothing.
    ASSERT_GT(top, 0);
    scrollView->setContentOffset(Point{0, -top});
    EXPECT_EQ(list->clippingLine()->lineAlpha(), 0) << "at rest";
    // The alpha is the distance scrolled from rest divided by the top inset. With an inset of 40,
    // offset -40 gives 0 and offset -20 gives 20 / 40 = 0.5.
    scrollView->setContentOffset(Point{0, -top / 2});
    EXPECT_DOUBLE_EQ(list->clippingLine()->lineAlpha(), 0.5);
    // This is twice the inset away from rest, which would give 2, so it checks that the alpha
    // stops at 1.
    scrollView->setContentOffset(Point{0, top});
    EXPECT_EQ(list->clippingLine()->lineAlpha(), 1);
}

TEST_F(KSFoyerNotificationListViewControllerTests, ReducedGraphicsQualityRedrawsOnEveryTenthScroll) {
    list->postNotificationRequest(request("a"));
    list->view()->layoutIfNeeded();
    KSFSetFoyerPresentationGraphicsQuality(10);
    const auto scrollView = list->notificationListScrollView();
    const double top = scrollView->contentInset().top;
    int redraws = 0;
    for (int call = 0; call < 30; ++call) {
        // Each offset gives its own line alpha, so a redraw shows.
        const double alpha = (call + 1) / 31.0;
        // Turns the alpha formula around: scrolling alpha * top away from the resting offset -top
        // should give exactly that alpha.
        scrollView->setContentOffset(Point{0, -top + alpha * top});
        // A skipped scroll leaves the line at an older alpha, at least 1/31 away, so the small
        // tolerance absorbs rounding without counting a stale value.
        if (std::abs(list->clippingLine()->lineAlpha() - alpha) < 1e-9) ++redraws;
    }
    // With a quality of 10, one scroll in ten redraws, so 30 scrolls give 3.
    EXPECT_EQ(redraws, 3);
}

TEST_F(KSFoyerNotificationListViewControllerTests, InteractionsWithinASecondSendOneSignificantInteraction) {
    auto& platformList = *list->listViewController();
    platformList.noteSignificantUserInteraction();
    RunLoop::advance(0.5);
    platformList.noteSignificantUserInteraction();
    // The clock now stands at 0.99 seconds after the first interaction, and the next step takes it
    // to 1.01. The action arrives in between, so the second interaction at 0.5 did not restart the
    // timer; otherwise it would have fired at 1.5.
    RunLoop::advance(0.49);
    EXPECT_TRUE(root->actions.empty());
    RunLoop::advance(0.02);
    ASSERT_EQ(root->actions.size(), 1u);
    EXPECT_EQ(root->actions[0].action->type(), KSFoyerActionType::SignificantUserInteraction);

    // Gone from screen before the timer fires: nothing is sent.
    platformList.noteSignificantUserInteraction();
    root->dismissContentViewControllerAnimated(list, false);
    // Two seconds is well past the one-second timer, so an action still pending would appear here
    // as a second entry.
    RunLoop::advance(2);
    EXPECT_EQ(root->actions.size(), 1u);
}

TEST_F(KSFoyerNotificationListViewControllerTests, TheHomeButtonIsTakenOnlyToDismissALongLook) {
    const auto homeButton = eventOfType(KSFoyerEventType::HomeButton);
    EXPECT_FALSE(list->handleEvent(homeButton));
    list->postNotificationRequest(request("a"));
    list->listViewController()->presentLongLookForNotificationRequest(request("a"));
    // Gives the long look time to finish appearing before its visibility is asked for.
    RunLoop::advance(1);
    EXPECT_TRUE(list->isNotificationContentExtensionVisible(request("a")));
    EXPECT_TRUE(list->handleEvent(homeButton));
    EXPECT_EQ(list->listViewController()->longLookRequest(), nullptr);
    // The long look's request is cleared as soon as the dismissal starts, so a second press is
    // refused even though no time has passed for the transition.
    EXPECT_FALSE(list->handleEvent(homeButton));
    RunLoop::advance(1);
}

TEST_F(KSFoyerNotificationListViewControllerTests, TearDownClearsEverythingTheNotificationCentreOnlyWhatIsNotPersistent) {
    list->postNotificationRequest(request("kept", true));
    list->postNotificationRequest(request("passing"));
    // The listing is checked right after this call without running the loop, so the list must do
    // its clearing before the post returns.
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerDidPresentNotification));
    EXPECT_EQ(listed(), std::vector<std::string>{"kept"});

    // Deactivation also removes the persistent request that the notification centre left alone.
    list->handleEvent(eventOfType(KSFoyerEventType::DidDeactivate));
    EXPECT_TRUE(listed().empty());
}

TEST_F(KSFoyerNotificationListViewControllerTests, TheNotificationCentreClearsNothingWhileTheListIsOffScreen) {
    list->postNotificationRequest(request("passing"));
    root->dismissContentViewControllerAnimated(list, false);
    RunLoop::runUntilIdle();
    NotificationCenter::defaultCenter()->post(std::string(KSNotificationCenterControllerDidPresentNotification));
    // Dismissing the list does not empty it either: the request is still held, ready for the next
    // time the list is presented.
    EXPECT_EQ(listed(), std::vector<std::string>{"passing"});
}

TEST_F(KSFoyerNotificationListViewControllerTests, ScreenOffScrollsBackToTheFirstRequest) {
    list->handleEvent(eventOfType(KSFoyerEventType::ScreenOff)); // empty: nothing
    list->postNotificationRequest(request("a"));
    list->view()->layoutIfNeeded();
    const auto scrollView = list->notificationListScrollView();
    // Moves the list away from rest, so that the return to the top below is a real change.
    scrollView->setContentOffset(Point{0, 40});
    list->listViewController()->presentLongLookForNotificationRequest(request("a"));
    RunLoop::advance(1);
    list->handleEvent(eventOfType(KSFoyerEventType::ScreenOff));
    // At rest the offset is minus the top inset and not zero, since the first row starts below the
    // inset. The same event also closes the long look.
    EXPECT_EQ(scrollView->contentOffset().y, -scrollView->contentInset().top);
    EXPECT_EQ(list->listViewController()->longLookRequest(), nullptr);
}

TEST_F(KSFoyerNotificationListViewControllerTests, ItPublishesRegionScrollingAndTheSystemWakeDuration) {
    // Nothing has been posted, so these values hold for an empty list too.
    EXPECT_EQ(list->behavior()->scrollingStrategy(), KSFoyerScrollingStrategy::RegionDefined);
    EXPECT_EQ(list->behavior()->idleTimerDuration(), KSFoyerIdleTimerDuration::SystemWake);
}

TEST_F(KSFoyerNotificationListViewControllerTests, SectionSettingsHideTheSectionUnlessItShowsEverywhere) {
    list->postNotificationRequest(request("a"));
    struct Case {
        bool enabled, inNotificationCentre, onLockScreen, hidden;
    };
    // All three flags must be true for the section to show, and each later case turns off exactly
    // one. The cases share one list and the visible one comes first, so there is a row to hide.
    // None of them brings the row back; the sub-section test covers that.
    for (const auto& c : {Case{true, true, true, false}, Case{false, true, true, true}, Case{true, false, true, true},
                          Case{true, true, false, true}}) {
        NCNotificationSectionSettings settings;
        settings.sectionIdentifier = "com.orvane.messages";
        settings.notificationsEnabled = c.enabled;
        settings.showsInNotificationCenter = c.inNotificationCentre;
        settings.showsInLockScreen = c.onLockScreen;
        list->updateNotificationSectionSettings(settings);
        EXPECT_EQ(list->listViewController()->visibleCellFrames().empty(), c.hidden)
            << c.enabled << c.inNotificationCentre << c.onLockScreen;
        EXPECT_EQ(listed(), std::vector<std::string>{"a"}) << "a hidden request stays listed";
    }
}

TEST_F(KSFoyerNotificationListViewControllerTests, EachSubSectionIsDecidedByItsOwnSettings) {
    const auto inSubSection = [](const std::string& identifier, const std::string& subSection) {
        NCMutableNotificationRequest fields;
        fields.notificationIdentifier = identifier;
        fields.sectionIdentifier = "com.orvane.messages";
        fields.subSectionIdentifiers = {subSection};
        return NCNotificationRequest::withMutableRequest(std::move(fields));
    };
    list->postNotificationRequest(inSubSection("a", "family"));
    list->postNotificationRequest(inSubSection("b", "work"));
    // The section's own flags keep their defaults, which show it, so only the entry for "work" can
    // hide anything.
    NCNotificationSectionSettings settings;
    settings.sectionIdentifier = "com.orvane.messages";
    NCNotificationSectionSettings work;
    work.sectionIdentifier = "com.orvane.messages";
    work.subSectionIdentifier = "work";
    work.showsInLockScreen = false;
    settings.subSectionSettings = {work};

    list->updateNotificationSectionSettings(settings);
    // Only "b" in "work" is hidden. The request in "family" has no entry of its own and stays
    // visible.
    EXPECT_EQ(list->listViewController()->visibleCellFrames().size(), 1u);
    EXPECT_TRUE(list->hasContent());

    // The vector holds a copy of work, so the change has to be made on the element inside
    // settings; editing the local variable would have no effect.
    settings.subSectionSettings.front().showsInLockScreen = true;
    list->updateNotificationSectionSettings(settings);
    EXPECT_EQ(list->listViewController()->visibleCellFrames().size(), 2u);
}

// The raise gesture is heard while an audio message is the first row and
// the list is on screen.
TEST_F(KSFoyerNotificationListViewControllerTests, AnAudioMessageInTheFirstRowHearsTheRaiseGesture) {
    const auto motion = KSShellServices::current().backlight().motionGestureController();
    // Gives an empty string when no request is armed, so both states can be compared as text
    // without touching a null pointer.
    const auto armed = [this] {
        const auto& request = list->activeRaiseToListenNotificationRequest();
        return request ? request->notificationIdentifier() : std::string();
    };
    list->postNotificationRequest(request("voice", false, true));
    EXPECT_EQ(armed(), "voice");
    EXPECT_TRUE(motion->hasGestureManager());

    list->postNotificationRequest(request("text"));
    // The newer text message takes the first row and pushes the audio message to the second, which
    // is enough to disarm it.
    EXPECT_EQ(armed(), "");
    EXPECT_FALSE(motion->hasGestureManager());

    list->withdrawNotificationRequest(request("text"));
    EXPECT_EQ(armed(), "voice");
    EXPECT_TRUE(motion->hasGestureManager());

    root->dismissContentViewControllerAnimated(list, false);
    RunLoop::runUntilIdle();
    // Being armed and listening are separate: the request stays armed off screen, and only the
    // gesture manager goes. Presenting the list again therefore resumes listening without a new
    // post.
    EXPECT_EQ(armed(), "voice");
    EXPECT_FALSE(motion->hasGestureManager()) << "off screen it stops listening";
    root->presentContentViewControllerAnimated(list, false);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(motion->hasGestureManager());

    list->withdrawNotificationRequest(request("voice"));
    EXPECT_EQ(armed(), "");
    EXPECT_FALSE(motion->hasGestureManager());
}

// The long look is presented from the topmost controller that the list's
// chain presents.
TEST_F(KSFoyerNotificationListViewControllerTests, TheLongLookIsPresentedFromTheTopmostPresentedController) {
    auto& platformList = *list->listViewController();
    const auto self = std::static_pointer_cast<TKViewController>(list->listViewController());
    EXPECT_EQ(list->notificationListViewControllerPreferredViewControllerForPresenting(platformList, self), self);
    const auto sheet = std::make_shared<TKViewController>();
    sheet->setModalPresentationStyle(TKModalPresentationStyle::Custom);
    root->presentViewControllerAnimatedCompletion(sheet, false, nullptr);
    // Starting from the root, the search moves on to the sheet that the root presents.
    EXPECT_EQ(list->notificationListViewControllerPreferredViewControllerForPresenting(platformList, root), sheet);

    list->postNotificationRequest(request("a"));
    platformList.presentLongLookForNotificationRequest(request("a"));
    RunLoop::advance(1);
    const auto longLook = platformList.longLookViewController();
    ASSERT_TRUE(longLook);
    // The platform list presents nothing itself, so the long look comes from it even though the
    // root is showing the sheet.
    EXPECT_EQ(longLook->presentingViewController(), self);
    EXPECT_TRUE(platformList.dismissModalFullScreenAnimated(false));
    // Without animation the presenter is gone when the call returns, so the loop does not have to
    // run.
    EXPECT_FALSE(longLook->presentingViewController());
}
