/*
 * Puts the notification sheet in a window and drives it together with its embedded search host and
 * the shell's shared search controller, checking which views each of them shows, and where. The
 * base fixture gives the shared controller a list, shows the window, drains the run loop and only
 * then fetches the host. The pulldown fixture adds a delegate and begins a transition, after which
 * finger positions move the sheet. Mode changes are either handed straight to the host or started
 * through the sheet and watched by a delegate that stands between host and sheet. Animated steps
 * finish when a test advances the run loop.
 */
#include "base/KSShellServices.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "notifications/KSNotificationCenterViewControllerTestApi.h"
#include "notifications/KSNotificationCenterWithSearchViewController.h"
#include "notifications/KSNotificationSeparatorView.h"

#include "notifications/tests/KSNotificationsTesting.h"

#include "search/KSIsolationTankController.h"
#include "search/KSSearchBackdropView.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraIsolatedViewControllerTestApi.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraNavigationController.h"

#include "dispatch/RunLoop.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "toolkit/TKPageControl.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKStatusBarView.h"
#include "toolkit/TKWindow.h"
#include "usernotifications/NCNotificationListViewController.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr auto kSearch = KSSearchEtceteraViewControllerModeSearch;
constexpr auto kToday = KSSearchEtceteraViewControllerModeToday;
constexpr auto kNotifications = KSSearchEtceteraViewControllerModeNotifications;

// The sheet on screen, with the shared controller given a notification list
// (the shell's destination would give its own).
class KSNotificationCenterWithSearchTests : public testing::Test {
protected:
    // The list goes in before the window is shown, so the shared controller already has it when
    // the sheet appears. The host is fetched last, after the run loop has dealt with the work of
    // appearing.
    void SetUp() override {
        shared->_setNotificationViewController(std::make_shared<NCNotificationListContainerViewController>(list));
        window->setRootViewController(sheet);
        window->setHidden(false);
        RunLoop::runUntilIdle();
        host = sheet->notificationCenterWithSearchViewController();
    }

    // Taken from the shell, not made here, so that it is the same controller the sheet's host
    // works with; a private one would never take on the sheet's style or mode.
    const std::shared_ptr<KSSearchEtceteraIsolatedViewController> shared =
        KSShellServices::current().search().searchEtceteraIsolatedViewController();
    const std::shared_ptr<NCNotificationListViewController> list = std::make_shared<NCNotificationListViewController>();
    const std::shared_ptr<KSNotificationCenterViewController> sheet = std::make_shared<KSNotificationCenterViewController>();
    const std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    // Null until SetUp has put the sheet on screen.
    std::shared_ptr<KSNotificationCenterWithSearchViewController> host;
};

// The same, pulled from inside an application: the pull may stop at the search field.
class KSNotificationCenterPartialPulldownTests : public KSNotificationCenterWithSearchTests {
protected:
    // The base set-up comes first because it fills in host. The delegate must be in place before
    // prepareForTransition, since it is the one that says a partial pull is allowed. A failed
    // ASSERT here makes the test framework skip the test body, so the helpers below can use the
    // navigation controller without checking it again.
    void SetUp() override {
        KSNotificationCenterWithSearchTests::SetUp();
        sheet->setDelegate(delegate);
        sheet->prepareForTransition();
        ASSERT_TRUE(sheet->allowPartialPulldownForCurrentTransition());
        ASSERT_TRUE(host->navigationController());
    }
    // Where a view of the sheet is on screen.
    Rect onScreen(const std::shared_ptr<TKView>& view) const {
        // A frame is expressed in the superview's coordinates, so the conversion starts there and
        // not from the view itself. The view must therefore have a superview.
        return view->superview()->convertRectToView(view->frame(), sheet->view());
    }
    // Also the finger position of a complete pull: the sheet is fully down when the touch reaches
    // the container's bottom edge.
    double height() const {
        return KSNotificationCenterViewControllerTestApi::containerFrame(*sheet).size.height;
    }
    // The pull at which the search field is fully shown.
    double reveal() const {
        // The offset is the part of the container that is still to be pulled when the field is
        // complete. For a container 800 high and an offset of 700, the field is fully shown at 800
        // - 700 = 100.
        return height() -
               KSNotificationCenterViewControllerTestApi::initialStatusBarSearchFieldOffset(*sheet);
    }
    std::shared_ptr<TKView> navigationBar() const { return host->navigationController()->navigationBar(); }

    // Held by the fixture, so it lives through the whole test however the sheet refers to it.
    const std::shared_ptr<KSNotificationsTestPartialPulldownDelegate> delegate =
        std::make_shared<KSNotificationsTestPartialPulldownDelegate>();
};

// Hears the search host's mode changes before the sheet does, and looks at
// the sheet right after the sheet has heard them.
class ModeChangeWitness final : public KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate {
public:
    using Look = std::function<void(KSSearchEtceteraViewControllerModes)>;
    // Both looks are called without a check, so neither may be empty; a caller with nothing to see
    // at one of the points still has to pass a function that does nothing.
    ModeChangeWitness(std::shared_ptr<KSNotificationCenterViewController> sheet, Look afterWill,
                      Look afterChanging)
        : _sheet(std::move(sheet)), _afterWill(std::move(afterWill)),
          _afterChanging(std::move(afterChanging)) {}

    void
    searchEtceteraViewControllerWillChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                         KSSearchEtceteraViewControllerModes mode,
                                                         bool animated) override {
        _sheet->searchEtceteraViewControllerWillChangeToModeAnimated(host, mode, animated);
        _afterWill(mode);
    }
    void searchEtceteraViewControllerChangingToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                            KSSearchEtceteraViewControllerModes mode,
                                                            bool animated) override {
        _sheet->searchEtceteraViewControllerChangingToModeAnimated(host, mode, animated);
        _afterChanging(mode);
    }
    void searchEtceteraViewControllerDidChangeToModeAnimated(KSSearchEtceteraMultiplexingViewController& host,
                                                             KSSearchEtceteraViewControllerModes mode,
                                                             bool animated) override {
        // Passed on with no look of its own. The witness has replaced the sheet as the host's
        // delegate, so without this the sheet would never learn that the change had finished.
        _sheet->searchEtceteraViewControllerDidChangeToModeAnimated(host, mode, animated);
    }
    void
    searchEtceteraViewControllerWillDismissSearchWithReason(KSSearchEtceteraMultiplexingViewController& host,
                                                            KSSearchDismissalReason reason) override {
        _sheet->searchEtceteraViewControllerWillDismissSearchWithReason(host, reason);
    }

private:
    std::shared_ptr<KSNotificationCenterViewController> _sheet;
    Look _afterWill;
    Look _afterChanging;
};

// The notifications page holds the list in its container: a tap on the
// status bar scrolls that list, and the list draws past its bounds.
TEST_F(KSNotificationCenterWithSearchTests, AStatusBarTapOnTheNotificationsPageScrollsTheListInItsContainer) {
    ASSERT_EQ(shared->currentMode(), kNotifications);
    ASSERT_NE(list->collectionView(), nullptr);
    // The whole vector is compared, so a second scroll view in the answer, such as one from
    // another page, fails the test as well as a missing one.
    EXPECT_EQ(KSSearchEtceteraIsolatedViewControllerTestApi::scrollViewsForStatusBarTap(*shared),
              std::vector<std::shared_ptr<TKScrollView>>{list->collectionView()});
    EXPECT_FALSE(list->collectionView()->clipsToBounds());
}

TEST_F(KSNotificationCenterWithSearchTests, TheSheetShowsTheSharedContentInTheNotificationCentreStyle) {
    ASSERT_TRUE(host);
    EXPECT_EQ(host->parentViewController(), sheet);
    EXPECT_TRUE(host->view()->isDescendantOfView(sheet->contentView()));
    EXPECT_EQ(host->delegate().get(), sheet.get());
    EXPECT_EQ(host->presentationDelegate().get(), sheet.get());

    // Appearing made it the active host of the shared controller.
    EXPECT_TRUE(host->isHosting());
    // The hosting delegate names the requester that has the shared content at present, so it must
    // give this host's own identifier.
    EXPECT_EQ(host->hostingDelegate()->activeRequester(), host->contextHostRequester());
    EXPECT_EQ(shared->currentStyle(), KSSearchEtceteraStyleNotificationCenter);
    EXPECT_EQ(shared->currentMode(), kNotifications);
    // The two heights add up so that the end of the content stays clear of both: a strip of 40
    // points under a hairline of 0.5 would need an inset of 40.5.
    EXPECT_EQ(shared->contentView()->contentBottomInset(),
              KSNotificationCenterViewController::kBottomStripHeight +
                  sheet->bottomSeparator()->bounds().size.height)
        << "the strip and the hairline over it";
    EXPECT_EQ(shared->_todayViewController()->location(), 2);
    EXPECT_EQ(host->notificationListViewController(), list);
    EXPECT_TRUE(host->showPageControl());
    EXPECT_EQ(sheet->pageControl()->alpha(), 1) << "today and notifications page";
    EXPECT_EQ(sheet->grabberView()->alpha(), 0);

    // In search the chevron stands in for the page control, and the screen dims sooner.
    host->searchEtceteraIsolatedViewControllerChangingToModeAnimated(*shared, kSearch, false);
    // The second step of the change follows the first by hand and without animation, so the checks
    // below need no turn of the run loop.
    host->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kSearch, false);
    EXPECT_EQ(sheet->grabberView()->alpha(), 1);
    EXPECT_EQ(sheet->pageControl()->alpha(), 0);
    EXPECT_EQ(sheet->idleTimerDuration(), KSFoyerIdleTimerDuration::PasscodeEntry);

    // Hiding the window makes the sheet disappear, and with that the host gives up the shared
    // content. The run loop has to turn before this can be seen.
    window->setHidden(true);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(host->isHosting());
    EXPECT_EQ(host->hostingDelegate()->activeRequester(), "");
}

TEST_F(KSNotificationCenterWithSearchTests, TheCentreOpensOnThePageLastShownButNeverOnSearch) {
    EXPECT_EQ(host->presentationMode(), kNotifications);
    host->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kToday, false);
    // Search is reported last, yet it does not replace the remembered page: after today and then
    // search, the answer is still today.
    host->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kSearch, false);
    EXPECT_EQ(host->lastValidPresentationMode(), kToday);
    EXPECT_EQ(host->presentationMode(), kToday);

    // Without a today page (locked, and the display's policy does not allow
    // it) the centre always opens on notifications.
    KSNotificationsTestLockUI();
    // A new host made after the lock, so it carries over no page from the one on screen and finds
    // the locked state from the start.
    const auto locked = std::make_shared<KSNotificationCenterWithSearchViewController>();
    EXPECT_FALSE(locked->showPageControl());
    // Today is reported on purpose. A host that only returned its last page would now answer
    // today, so this shows that the missing page overrules the remembered one.
    locked->searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(*shared, kToday, false);
    EXPECT_EQ(locked->presentationMode(), kNotifications);
}

TEST_F(KSNotificationCenterWithSearchTests, TheHairlineShowsOnceTheListHasScrolledUnderTheSearchHeader) {
    const auto bar = host->navigationController()->searchNavigationBar();
    ASSERT_TRUE(bar);
    // Allowed up front, so that the cases below depend on the scroll offset alone.
    host->navigationController()->setShouldAllowVisibleSeparator(true);
    const auto scrollView = list->collectionView();
    // The limit itself does not count as scrolled under: 21 shows the hairline and 20 does not.
    // The visible case comes first, so the next one also proves that the hairline is taken away
    // again.
    const struct {
        double offset;
        bool visible;
    } cases[] = {{21, true}, {20, false}, {0, false}};
    for (const auto& scrolled : cases) {
        scrollView->setContentOffset({0, scrolled.offset});
        host->updateClippingLineVisibility();
        EXPECT_EQ(bar->isSeparatorVisible(), scrolled.visible) << scrolled.offset;
    }

    // A drag that ends in a deceleration waits for it.
    scrollView->setContentOffset({0, 40});
    // An offset of 40 is past the limit, but the last case left the hairline hidden. With true for
    // a coming deceleration nothing is updated yet; the call for its end brings the hairline in.
    host->scrollViewDidEndDraggingWillDecelerate(scrollView, true);
    EXPECT_FALSE(bar->isSeparatorVisible());
    host->scrollViewDidEndDecelerating(scrollView);
    EXPECT_TRUE(bar->isSeparatorVisible());
}

TEST_F(KSNotificationCenterPartialPulldownTests,
       TheStatusBarAndSearchHeaderRideDownWithTheSheetThenRestAtTheTop) {
    const double r = reveal();
    // The notifications begin to fade in at this pull and are complete at 280. With s at 200, a
    // finger at 240 is (240 - 200) / (280 - 200) = 0.5 of the way, which is the fourth row below.
    // Were s not under 280, that row would have no range to lie in.
    const double s = KSNotificationCenterViewControllerTestApi::speedupOffsetForNotificationPulldown(*sheet);
    ASSERT_LT(s, 280) << "the notifications fade in past the rubber band";
    const auto pages = host->notificationAndTodayContainerView();
    ASSERT_TRUE(pages);
    // Until the field is shown, the header's natural place is finger - r, above the screen's top
    // edge. With r at 100, a finger at 50 puts it at -50, and the lead of 12 points takes it up to
    // -62. At r both the distance and the lead have gone, and from there the header stays at 0
    // however far the pull goes on.
    struct Step {
        const char* name;
        double finger;
        // The status bar's top on screen, and how far the notifications have faded in.
        double statusBarTop;
        double fade;
    };
    // One pull, down the table.
    for (const Step& step :
         std::vector<Step>{{"early: 12 points ahead of its place", 0.5 * r, -0.5 * r - 12, 0},
                           {"the search field shown", r, 0, 0},
                           {"the end of the rubber band", s, 0, 0},
                           {"notifications fading in", (s + 280) / 2, 0, 0.5},
                           {"fully down", height(), 0, 1}}) {
        SCOPED_TRACE(step.name);
        sheet->positionContentForTouchAtLocation({0, step.finger});
        EXPECT_NEAR(onScreen(sheet->statusBar()).minY(), step.statusBarTop, 0.5);
        EXPECT_EQ(sheet->statusBar()->frame().minY(), host->view()->frame().minY())
            << "the header moves with it";
        EXPECT_NEAR(pages->alpha(), step.fade, 1e-9);
        EXPECT_NEAR(sheet->bottomSeparator()->alpha(), step.fade, 1e-9);
    }

    sheet->cleanUpAfterTransition();
    EXPECT_EQ(sheet->statusBar()->frame().minY(), 0) << "back at the top of the sheet";
    EXPECT_EQ(host->view()->frame().minY(), 0);
    EXPECT_EQ(pages->alpha(), 1);
    EXPECT_EQ(sheet->bottomSeparator()->alpha(), 1);
    // The permission lasts for one transition: it is gone after the clean-up, although the
    // delegate would still answer yes.
    EXPECT_FALSE(sheet->allowPartialPulldownForCurrentTransition());
}

TEST_F(KSNotificationCenterPartialPulldownTests,
       SearchFromAPartialPullKeepsTheHeaderInPlaceAndLeavingSlidesItUp) {
    sheet->positionContentForTouchAtLocation({0, reveal()});
    // This and the three rectangles are taken while the sheet still hangs part way. The witness
    // compares against them once search has begun, so they cannot be read later.
    const double sheetBottom = sheet->contentFrame().maxY();
    const Rect statusBar = onScreen(sheet->statusBar());
    const Rect separator = onScreen(sheet->bottomSeparator());
    const Rect tab = onScreen(sheet->grabberContentView());
    ASSERT_EQ(statusBar.minY(), 0) << "the header rests at the top of the screen";

    std::vector<KSSearchEtceteraViewControllerModes> willModes;
    // Empty until leaving search has been heard, so a slide that never took place cannot be
    // mistaken for one of zero length.
    std::optional<AffineTransform> slidOut;
    const auto witness = std::make_shared<ModeChangeWitness>(
        sheet,
        [&](KSSearchEtceteraViewControllerModes mode) {
            // Leaving search arrives here too, with the page returned to as its mode. Only the
            // blurring background exists then, so the checks for entering are skipped.
            willModes.push_back(mode);
            if (mode != kSearch) {
                EXPECT_TRUE(sheet->quesaTransitioningBackgroundView())
                    << "the sheet's background blurs back in";
                EXPECT_FALSE(sheet->quesaTopBackgroundView());
                return;
            }
            // The sheet has jumped to its full place, which would carry its views down by the same
            // distance. That their places on screen are unchanged means each was shifted back to
            // make up for it.
            EXPECT_EQ(sheet->contentFrame().minY(), 0) << "the sheet is fully down beneath";
            EXPECT_EQ(onScreen(sheet->statusBar()), statusBar);
            EXPECT_EQ(onScreen(sheet->bottomSeparator()), separator);
            EXPECT_EQ(onScreen(sheet->grabberContentView()), tab);
            EXPECT_EQ(sheet->contentView()->subviews().back(), sheet->statusBar())
                << "in front of the content";
            // A failed ASSERT leaves this lambda only, not the test. It is needed before the two
            // views are used below.
            ASSERT_TRUE(sheet->quesaTopBackgroundView());
            ASSERT_TRUE(sheet->quesaTransitioningBackgroundView());
            EXPECT_EQ(sheet->quesaTopBackgroundView()->frame().maxY(), sheetBottom)
                << "over the sheet's former place";
            // The two backgrounds meet at the sheet's old bottom edge. If that was at 100, one
            // ends at 100 and the other starts there, leaving neither a gap nor an overlap.
            EXPECT_EQ(sheet->quesaTransitioningBackgroundView()->frame().minY(), sheetBottom);
            EXPECT_TRUE(sheet->backgroundView()->isHidden());
        },
        [&](KSSearchEtceteraViewControllerModes mode) {
            if (mode != kSearch) {
                // Read while the change is under way, since the transform is back to identity by
                // the time the animation has ended.
                slidOut = sheet->statusBar()->transform();
                // Status bar and navigation bar must share one transform, or the header would come
                // apart as it slides.
                EXPECT_EQ(navigationBar()->transform(), *slidOut);
            }
        });
    // Must come before search is presented, or the first change of mode would go straight to the
    // sheet unseen.
    host->setDelegate(witness);

    bool entered = false;
    sheet->presentPartialPulldownQuesaAnimatedCompletion(true, [&] { entered = true; });
    // Already set when the call returns, before the animation has run.
    EXPECT_TRUE(sheet->searchIsPresentedFromPartialPulldown());
    RunLoop::advance(2);
    // Exactly one announcement is expected; a repeated change to search would fail here.
    ASSERT_EQ(willModes, (std::vector<KSSearchEtceteraViewControllerModes>{kSearch}));
    EXPECT_TRUE(entered);
    EXPECT_EQ(host->currentMode(), kSearch);
    EXPECT_FALSE(sheet->quesaTopBackgroundView()) << "both backgrounds go at the end";
    EXPECT_FALSE(sheet->quesaTransitioningBackgroundView());
    EXPECT_FALSE(sheet->backgroundView()->isHidden());
    EXPECT_EQ(sheet->searchBackdropView()->alpha(), 1);
    EXPECT_TRUE(sheet->statusBar()->transform().isIdentity());
    EXPECT_EQ(sheet->contentView()->subviews().front(), sheet->statusBar()) << "behind the content again";

    bool left = false;
    // The witness is still the host's delegate, so the way out passes through the same two looks.
    sheet->dismissPartialPulldownQuesaAnimatedCompletion(true, [&] { left = true; });
    EXPECT_TRUE(sheet->searchIsDismissingFromPartialPulldown());
    RunLoop::advance(2);
    EXPECT_TRUE(left);
    ASSERT_TRUE(slidOut);
    // The bar is at rest again here, so its frame is free of the slide. A bottom edge at 96 gives
    // a slide of -96, which brings that edge just to the top of the screen.
    EXPECT_EQ(slidOut->ty, -navigationBar()->frame().maxY()) << "up by the bar's bottom edge";
    // Only search is ruled out, as the page returned to is not what this test is about.
    EXPECT_NE(host->currentMode(), kSearch);
    EXPECT_FALSE(sheet->searchIsPresentedFromPartialPulldown());
    EXPECT_FALSE(sheet->searchIsDismissingFromPartialPulldown());
    EXPECT_TRUE(sheet->statusBar()->transform().isIdentity());
    EXPECT_TRUE(navigationBar()->transform().isIdentity());
    EXPECT_EQ(sheet->searchBackdropView()->alpha(), 0);
}

} // namespace
