/*
 * Checks how the side switcher's scrolling list lays out, snaps, scales, fades and drops its
 * cards, with no workspace around it. The fixture builds a controller, gives it a stub delegate
 * that supplies sizes and card pages, and fixes the view at 320 by 1000 points. Tests then show a
 * number of cards and call the controller's transition, drag or rotation methods themselves.
 * Results are read straight back, without running a loop, from the scroll view, the pages or the
 * test API's geometry functions. Progress 0 stands for the full-size card and 1 for the list at
 * rest; values above 1 are overshoot.
 */
#include "icons/tests/DeviceScreenTestSupport.h"
#include "kestrineuiservices/KSUIChevronView.h"
#include "multitasking/KSSideSwitcherPageView.h"
#include "multitasking/KSSideSwitcherScrollingItemViewController.h"
#include "multitasking/KSSideSwitcherScrollingItemViewControllerTestApi.h"
#include "multitasking/KSSideSwitcherWhiteView.h"
#include "scenes/KSDisplayItem.h"
#include "switcher/KSAppSwitcherScrollView.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Item = KSSideSwitcherScrollingItemViewController::Item;

// Together with the card height this gives a step of 150 + 25 = 175 points from one card to the
// next, the number behind most positions below.
constexpr double kSpacing = 25;
const Size kItemSize{100, 150};
// The list fills a side area of 320 by 1000 points.
const Size kListSize{320, 1000};

// Answers the controller with fixed sizes and freshly made pages, and records the identifier of
// each page handed back, so a test can count what was dropped.
class Cards final : public KSSideSwitcherScrollingItemViewDelegate {
public:
    std::shared_ptr<KSSideSwitcherPageView> sideSwitcherScrollerViewForDisplayItem(KSSideSwitcherScrollingItemViewController&,
                                                                                 const Item& item) override {
        // The page starts at 100 by 100, not at the card size of 100 by 150, so the frames the
        // tests check must come from the controller. It gets both a content view and an overlay
        // because the crossfade test reads an alpha for each.
        auto page = KSSideSwitcherPageView::make(Rect::make(0, 0, 100, 100));
        page->setDisplayItem(item);
        page->setView(std::make_shared<KSSideSwitcherWhiteView>(Rect::make(0, 0, 100, 100), item));
        page->setOverlay(std::make_shared<TKView>(Rect::make(0, 0, 100, 100)));
        return page;
    }
    void sideSwitcherScrollerPurgeView(KSSideSwitcherScrollingItemViewController&,
                                       const std::shared_ptr<KSSideSwitcherPageView>& pageView) override {
        // A page must already be out of the view hierarchy when it is handed back. One that is
        // still attached fails whichever test caused the purge.
        EXPECT_EQ(pageView->superview(), nullptr);
        purged.push_back(pageView->displayItem()->displayIdentifier());
    }
    Size sideSwitcherScrollerItemSize(KSSideSwitcherScrollingItemViewController&) override { return kItemSize; }
    double sideSwitcherScrollerDistanceBetweenItems(KSSideSwitcherScrollingItemViewController&) override {
        return kSpacing;
    }
    bool sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(KSSideSwitcherScrollingItemViewController&,
                                                                     const Item&) override {
        // With no item asking to stay, a card has no claim from the delegate to remain in the
        // hierarchy.
        return false;
    }
    bool sideSwitcherScrollerSideAppIsPinned(KSSideSwitcherScrollingItemViewController&) override { return false; }

    std::vector<std::string> purged;
};

std::vector<Item> items(int count) {
    std::vector<Item> list;
    for (int index = 0; index < count; ++index) {
        // The identifier depends on the index alone, so a later call names the same items again:
        // after show(3), items(3)[1] still finds the second card.
        list.push_back(KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp,
                                                                           "com.example.app" + std::to_string(index)));
    }
    return list;
}

class KSSideSwitcherScrollingItemViewControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        useDevice(2, Size{768, 1024}, 1);
        cards = std::make_shared<Cards>();
        list = std::make_shared<KSSideSwitcherScrollingItemViewController>();
        list->setDelegate(cards);
        list->view()->setFrame(Rect::make(0, 0, kListSize.width, kListSize.height));
    }

    // As the side switcher shows the list.
    void show(int count) {
        list->beginAppearanceTransitionAnimated(true, false);
        list->setDisplayItems(items(count));
        // Layout is forced after the items are set and before the appearance ends, so that content
        // size, offset and cards can be read as soon as show returns.
        list->view()->layoutIfNeeded();
        list->endAppearanceTransition();
    }

    // Declared before the list and therefore destroyed after it. The fixture's own reference also
    // keeps the purge record readable throughout a test.
    std::shared_ptr<Cards> cards;
    std::shared_ptr<KSSideSwitcherScrollingItemViewController> list;
};

} // namespace

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, CardsStackUpwardsFromTheFirstAndTheListRestsAtTheBottom) {
    show(10);
    // Item 0 lowest, each next one a card and a gap higher.
    const Rect first =
        KSSideSwitcherScrollingItemViewControllerTestApi::frameForItemProgressPresented(*list, 0, 1);
    const Rect second =
        KSSideSwitcherScrollingItemViewControllerTestApi::frameForItemProgressPresented(*list, 1, 1);
    EXPECT_EQ(first.size, kItemSize);
    // y grows downwards, so the higher card has the smaller origin and the difference is +175.
    EXPECT_EQ(first.origin.y - second.origin.y, kItemSize.height + kSpacing);
    // One gap follows each card and one more closes the stack: 10 x 175 + 25 = 1775. Resting at
    // the bottom then means an offset of 1775 - 1000 = 775.
    const double contentHeight = 10 * (kItemSize.height + kSpacing) + kSpacing;
    EXPECT_EQ(list->scrollView()->contentSize().height, contentHeight);
    EXPECT_EQ(list->scrollView()->contentOffset().y, contentHeight - kListSize.height);
    // Only cards near what shows are in the scroll view.
    EXPECT_NE(list->visiblePageViewForDisplayItem(items(1)[0]), nullptr);
    // The first card's top edge at rest, measured from the top of the view: 1000 - 25 - 150 = 825.
    EXPECT_EQ(list->heightFromTopForFinalItemSize(), kListSize.height - kSpacing - kItemSize.height);
}

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, AShortListIsAsTallAsTheViewAndDoesNotSnap) {
    show(2);
    // Two cards need only 2 x 175 + 25 = 375 points, so the content is raised to the view's 1000
    // and the offset has nowhere to go but 0.
    EXPECT_EQ(list->scrollView()->contentSize().height, kListSize.height);
    EXPECT_EQ(list->scrollView()->contentOffset().y, 0);
    Point target{0, 10};
    // The target is passed by pointer and may be rewritten in place. Here it has to come back as
    // 10, although neither card is centred at that offset.
    list->scrollViewWillEndDraggingWithVelocityTargetContentOffset(list->scrollView(), {0, 0}, &target);
    EXPECT_EQ(target.y, 10);
}

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, ADragSnapsToTheCardNearestTheMiddleTheLowerOnATie) {
    show(12);
    const double step = kItemSize.height + kSpacing;
    // The middle of the view exactly between the centres of items 4 and 5.
    const double between =
        (KSSideSwitcherScrollingItemViewControllerTestApi::centerOfIndexForProgress(*list, 4, 1).y +
         KSSideSwitcherScrollingItemViewControllerTestApi::centerOfIndexForProgress(*list, 5, 1).y) /
        2;
    struct Case {
        double targetY;
        double expectedY;
    };
    // An offset that centres a card is the card's centre less half the view height, 500. Item 4
    // lies lower than item 5, so its offset is 175 larger.
    const double centre4 =
        KSSideSwitcherScrollingItemViewControllerTestApi::centerOfIndexForProgress(*list, 4, 1).y -
        kListSize.height / 2;
    const double centre5 =
        KSSideSwitcherScrollingItemViewControllerTestApi::centerOfIndexForProgress(*list, 5, 1).y -
        kListSize.height / 2;
    // In the first case both centres are 87.5 points away and the lower card, item 4, wins. In the
    // second the middle is 175 / 4 = 43.75 from item 5 and 131.25 from item 4, so item 5 is
    // chosen.
    for (const Case& c : std::vector<Case>{{between - kListSize.height / 2, centre4},
                                           {centre5 + step / 4, centre5},
                                           // Past the top end the scroll view's own target stays.
                                           {-50, -50}}) {
        SCOPED_TRACE(c.targetY);
        Point target{0, c.targetY};
        list->scrollViewWillEndDraggingWithVelocityTargetContentOffset(list->scrollView(), {0, 0}, &target);
        EXPECT_EQ(target.y, c.expectedY);
    }
}

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, ProgressScalesTheCardsAndOvershootShrinksThemFurther) {
    show(3);
    const Item moving = items(3)[1];
    list->setSideSwitcherGrabberStyle(0);
    list->startTransitionWithDisplayItemPresenting(moving, true);
    // At 0 the moving card fills the list; its grabber shows fully.
    EXPECT_EQ(KSSideSwitcherScrollingItemViewControllerTestApi::itemSizeForProgress(*list, 0), kListSize);
    EXPECT_FALSE(list->grabberView()->isHidden());
    EXPECT_EQ(list->grabberView()->alpha(), 1);

    list->setTransitionProgress(0.2);
    // The checked values fit a straight fade of 1 - 4 x progress: 1 at 0, then 1 - 0.8 = 0.2 here.
    // Such a fade runs out at 0.25, which is why the grabber is hidden at 0.3.
    EXPECT_NEAR(list->grabberView()->alpha(), 0.2, 1e-9);
    list->setTransitionProgress(0.3);
    EXPECT_TRUE(list->grabberView()->isHidden());

    list->setTransitionProgress(1.5);
    const Size overshoot = KSSideSwitcherScrollingItemViewControllerTestApi::itemSizeForProgress(*list, 1.5);
    // Past 1 the card size is divided by the progress, giving about 66.7 by 100 points at 1.5.
    EXPECT_NEAR(overshoot.width, kItemSize.width / 1.5, 1e-9);
    EXPECT_NEAR(overshoot.height, kItemSize.height / 1.5, 1e-9);
    const double content =
        KSSideSwitcherScrollingItemViewControllerTestApi::contentSizeForProgress(*list, 1.5).height;
    // Overshoot also moves the list away from its resting offset by the excess progress times the
    // view height, here 0.5 x 1000 = 500 points.
    EXPECT_EQ(KSSideSwitcherScrollingItemViewControllerTestApi::contentOffsetForProgress(*list, 1.5).y,
              content - kListSize.height - 0.5 * kListSize.height);

    list->endTransitionWithSuccess(true);
    EXPECT_EQ(list->transitionState(), KSSideSwitcherTransitionState::Idle);
    EXPECT_TRUE(list->grabberView()->isHidden());
    // Progress may only be set between a start and its end; once the list is idle again the call
    // throws.
    EXPECT_THROW(list->setTransitionProgress(0.5), InternalInconsistencyException);
}

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, TheMovingCardCrossfadesFromLiveContentToTheDimmedCard) {
    show(3);
    const Item moving = items(3)[0];
    list->startTransitionWithDisplayItemPresenting(moving, true);
    list->setTransitionProgress(0.5);
    // While the finger drives it the content stays live.
    EXPECT_EQ(list->displayItemContentTransitionProgress(), 0);
    const auto card = list->visiblePageViewForDisplayItem(moving);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->contentAlpha(), 1);
    EXPECT_EQ(card->cornerRadius(), 14);

    // Finishing far from the end, the content follows the remaining progress.
    list->prepareToEndTransitionAnimated(true);
    // Preparing to end at 0.5 makes that the starting point of the content fade. At 0.75 the fade
    // has covered (0.75 - 0.5) / (1 - 0.5) = 0.5 of what was left.
    list->setTransitionProgress(0.75);
    EXPECT_NEAR(list->displayItemContentTransitionProgress(), 0.5, 1e-9);
    // The content goes from alpha 1 to the resting 0.3, so halfway it is 0.5 x 1 + 0.5 x 0.3 =
    // 0.65, while the overlay rises from 0 to 1.
    EXPECT_NEAR(card->contentAlpha(), 0.5 * 0.3 + 0.5, 1e-9);
    EXPECT_NEAR(card->overlayAlpha(), 0.5, 1e-9);
    list->endTransitionWithSuccess(true);
    // At rest every card has the plain style.
    EXPECT_NEAR(card->contentAlpha(), 0.3, 1e-9);
    EXPECT_EQ(card->overlayAlpha(), 1);
}

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, AnEmptyListDropsEveryCardAtOnce) {
    show(3);
    ASSERT_NE(list->visiblePageViewForDisplayItem(items(3)[2]), nullptr);
    list->setDisplayItems({});
    // Three cards take 550 of the 1000 points, so all of them were loaded. The exact count also
    // catches a card that is purged twice.
    EXPECT_EQ(cards->purged.size(), 3u);
    EXPECT_EQ(list->visiblePageViewForDisplayItem(items(3)[2]), nullptr);
}

TEST_F(KSSideSwitcherScrollingItemViewControllerTests, RotatingKeepsTheEndTheMiddleOrTheTop) {
    show(12);
    const double content = list->scrollView()->contentSize().height;
    const double newHeight = 700;
    struct Case {
        const char* name;
        double offset;
        double expected;
    };
    // Twelve cards make 12 x 175 + 25 = 2125 points of content. The end moves from offset 1125 to
    // 2125 - 700 = 1425. In the middle, the content point 400 + 500 = 900 stays centred, so the
    // offset becomes 900 - 350 = 550. The top stays at 0.
    for (const Case& c : std::vector<Case>{{"at the end", content - kListSize.height, content - newHeight},
                                           {"in the middle", 400, kListSize.height / 2 + 400 - newHeight / 2},
                                           {"at the top", 0, 0}}) {
        SCOPED_TRACE(c.name);
        list->scrollView()->setContentOffset({0, c.offset});
        // The coordinator is null and the offset is read right after the call, so the new offset
        // must be set directly and not in an animation block.
        list->viewWillTransitionToSizeWithTransitionCoordinator({kListSize.width, newHeight}, nullptr);
        EXPECT_EQ(list->scrollView()->contentOffset().y, c.expected);
    }
}
