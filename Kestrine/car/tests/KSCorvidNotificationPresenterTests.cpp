/*
 * Drives the car's banner presenter through simulated time and checks what can be seen of it:
 * cells, window, screen focus and the borrowed screen. The fixture boots a phone, plugs in a car
 * and takes the presenter and its window from the screen controller. The tests then feed banners
 * in through the bulletin source or the alert item source. Transitions and banner lifetimes run on
 * the RunLoop's clock, so the checks depend on how far a test has advanced it. The last two tests
 * need no phone and exercise the cell's highlight timing and the layout's attributes directly.
 */
#include "car/tests/KSCorvidTesting.h"

#include "banners/KSBannerContextView.h"
#include "car/KSCarBannerNotificationView.h"
#include "car/KSCollectionViewCell.h"
#include "car/KSCorvidAlertItemBannerSource.h"
#include "car/KSCorvidBannerCell.h"
#include "car/KSCorvidBannerItem.h"
#include "car/KSCorvidBannerView.h"
#include "car/KSCorvidBulletinBannerSource.h"
#include "car/KSCorvidNotificationLayout.h"
#include "car/KSCorvidNotificationViewController.h"
#include "car/KSCorvidNotificationViewControllerTestApi.h"
#include "car/KSCorvidNotificationWindow.h"
#include "car/KSCorvidScreenFocusController.h"
#include "car/KSCorvidSessionConfiguration.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineui/KSUIBannerContext.h"
#include "roadlink/RLCarDevice.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKAlertController.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKSwipeGestureRecognizer.h"
#include "toolkit/TKTapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace KSCorvidTesting;

namespace {

using Attributes = KSCorvidNotificationLayoutAttributes;

// A banner with a choice of sub-actions, recording which one ran.
class ChoiceItem final : public KSCorvidBannerItem {
public:
    ChoiceItem(std::shared_ptr<KSCorvidSessionConfiguring> configuration, std::vector<std::string> labels)
        : KSCorvidBannerItem(std::move(configuration)), _labels(std::move(labels)) {}
    std::string title() const override { return "Choose"; }
    bool isSticky() const override { return true; }
    bool shouldShowModalSubActions() const override { return true; }
    std::vector<std::string> subActionLabels() const override { return _labels; }
    // Builds fresh actions on each call. A handler records the position of its label in _labels,
    // not its place in the alert: with "Reply" and "Close", running "Reply" records 0 even when
    // the alert lists it second. The handlers hold a raw pointer to this item, so the item must
    // outlive them.
    std::vector<std::shared_ptr<KSUIBannerAction>> subActions() const override {
        std::vector<std::shared_ptr<KSUIBannerAction>> actions;
        for (std::size_t index = 0; index < _labels.size(); ++index) {
            actions.push_back(std::make_shared<KSUIBannerAction>(
                _labels[index], [this, index](const auto&, const auto&) { ran.push_back(index); }));
        }
        return actions;
    }
    // Mutable because the handlers are made in a const method and so reach the item through a
    // const pointer.
    mutable std::vector<std::size_t> ran;

private:
    std::vector<std::string> _labels;
};

class KSCorvidNotificationPresenterTests : public testing::Test {
protected:
    void SetUp() override {
        bootPhone();
        controller = plugInCar();
        ASSERT_NE(controller, nullptr);
        // Connection setup is reported by hand, then the loop is drained, so that work this queues
        // has run before the presenter and window are fetched.
        controller->_noteConnectSetupCompleted();
        RunLoop::runUntilIdle();
        // The cast gives the tests the concrete class, whose sources, recognizers and state they
        // read.
        presenter = std::dynamic_pointer_cast<KSCorvidNotificationViewController>(controller->notificationController());
        ASSERT_NE(presenter, nullptr);
        window = controller->notificationWindow();
        ASSERT_NE(window, nullptr);
    }
    // Runs even when an assertion in SetUp has failed, so the controller may still be null here.
    void TearDown() override {
        if (controller) {
            controller->noteDisconnectCompleted();
        }
    }
    // Leaves the clock alone, so a caller can look at the banner at the very start of its
    // transition, or call settle() to see it in place.
    void post(const std::string& identifier, const std::string& title) {
        auto bulletin = std::make_shared<TDBulletin>();
        bulletin->bulletinID = identifier;
        bulletin->sectionID = "com.example.mail";
        bulletin->title = title;
        presenter->_bulletinBannerSource()->addBulletinForFeed(bulletin, 128, false);
    }
    // Packs a view's frame and alpha into the layout's own type, so one comparison covers both.
    // These are the view's own values; what is on screen in the middle of an animation has to be
    // read from the presentation layer.
    static Attributes attributesOf(const TKView& view) { return Attributes{view.frame(), view.alpha()}; }
    // Looks for the assertion by its reason, so focus held for something else does not count as
    // the banner's.
    bool holdsFocus() const {
        const auto& assertions = controller->focusController()->assertions();
        return std::any_of(assertions.begin(), assertions.end(), [](const auto& assertion) {
            return assertion->name() == KSCorvidNotificationWindow::kFocusReason;
        });
    }
    std::shared_ptr<RLCarDevice> device() const { return controller->sessionConfiguration()->device(); }
    // Advances by exactly one transition, which ends an animation started just before the call.
    void settle() { RunLoop::advance(KSCorvidNotificationViewController::kTransitionDuration); }

    std::shared_ptr<KSCorvidScreenController> controller;
    std::shared_ptr<KSCorvidNotificationViewController> presenter;
    std::shared_ptr<KSCorvidNotificationWindow> window;
};

TEST_F(KSCorvidNotificationPresenterTests, ABannerSlidesInBorrowsTheScreenAndIsReplacedThenFadesOutInPlace) {
    ASSERT_NE(device(), nullptr);
    const double width = presenter->view()->bounds().size.width;
    const double height = presenter->notificationsLayout()->notificationHeight();
    // With a zero height the slide's start, rest and end frames would coincide and the position
    // checks below would prove nothing.
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    EXPECT_TRUE(window->isHidden());

    post("a", "First");
    const auto first = presenter->currentCell();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(holdsFocus());
    EXPECT_EQ(device()->borrowCount(), 1u) << "a car banner shows over the car's own interface";
    EXPECT_NE(window->borrowScreenToken(), nullptr);
    // It comes from above, fading in.
    const auto start = first->layer()->presentationLayer();
    // No time has passed since the post, so these are the animation's opening values. The view's
    // own frame would not show them, hence the presentation layer.
    EXPECT_LT(start->frame().origin.y, 0);
    EXPECT_LT(start->opacity(), 1);
    settle();
    EXPECT_EQ(attributesOf(*first), (Attributes{Rect::make(0, 0, width, height), 1}));
    const auto content = std::dynamic_pointer_cast<KSCorvidBannerView>(first->contextView()->contentView());
    ASSERT_NE(content, nullptr) << "the car source draws the banner";
    EXPECT_EQ(content->titleLabel()->text(), "First");

    // A waiting banner replaces it: the old one slides down one banner height while fading.
    post("b", "Second");
    // Four seconds are enough for the first banner to give way to the waiting one; the settle
    // below then ends the exchange.
    RunLoop::advance(4);
    const auto second = presenter->currentCell();
    ASSERT_NE(second, nullptr);
    // The replacement gets a cell of its own. Holding on to the old one lets its final frame and
    // alpha be read after it has left the view tree.
    ASSERT_NE(second, first);
    settle();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(attributesOf(*first), (Attributes{Rect::make(0, height, width, height), 0}));
    EXPECT_EQ(attributesOf(*second), (Attributes{Rect::make(0, 0, width, height), 1}));
    // Window and focus stay held across the exchange; they are given up when no banner is left.
    EXPECT_FALSE(window->isHidden());
    EXPECT_TRUE(holdsFocus());

    // Nothing follows: it fades out in place, and the window hides after the animation.
    RunLoop::advance(10);
    // The current cell is cleared when the fade begins, while the view leaves its superview when
    // the fade ends. That is why the superview is checked after the settle.
    EXPECT_EQ(presenter->currentCell(), nullptr);
    settle();
    EXPECT_EQ(second->superview(), nullptr);
    EXPECT_EQ(attributesOf(*second), (Attributes{Rect::make(0, 0, width, height), 0}));
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateNone);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(holdsFocus());
    // What the first banner took must be given back in full: a count above zero would mean the
    // car's screen is still borrowed with nothing to show on it.
    EXPECT_EQ(device()->borrowCount(), 0u);
    EXPECT_EQ(window->borrowScreenToken(), nullptr);
}

TEST_F(KSCorvidNotificationPresenterTests, TouchesOutsideTheBannerFallThroughAndATapThereSwallowsTheNextMenuPress) {
    post("a", "First");
    settle();
    const auto cell = presenter->currentCell();
    ASSERT_NE(cell, nullptr);
    const Rect frame = cell->frame();
    // A point 50 below the banner's bottom edge hits nothing, not even the window itself, so the
    // touch can go to what lies beneath.
    EXPECT_EQ(window->hitTestWithEvent(Point{frame.midX(), frame.maxY() + 50}, nullptr), nullptr);
    EXPECT_EQ(window->hitTestWithEvent(Point{frame.midX(), frame.midY()}, nullptr), cell);
    ASSERT_NE(presenter->cancelNotificationTapGestureRecognizer(), nullptr)
        << "the outside tap is a system gesture of the car display";

    KSCorvidNotificationViewControllerTestApi::performCancelNotificationTapGesture(*presenter);
    EXPECT_EQ(presenter->currentContext(), nullptr);
    // Must be asked before the settle: the menu press is swallowed while the banner is still
    // fading out, and passed on once it has gone.
    EXPECT_TRUE(presenter->handleMenuEvent()) << "the tap has put the banner away; the menu press does nothing";
    settle();
    EXPECT_FALSE(presenter->handleMenuEvent()) << "no banner: the car screen handles the menu press";
    // The system gesture lives no longer than the banner, so taps on the car's screen are not
    // watched while nothing is shown.
    EXPECT_EQ(presenter->cancelNotificationTapGestureRecognizer(), nullptr);
}

TEST_F(KSCorvidNotificationPresenterTests, TheKnobAndTheTouchpadPutTheBannerAway) {
    const std::vector<TKPressType> back{TKPressType::Back};
    const std::vector<TKPressType> select{TKPressType::Select};
    const std::vector<TKTouchType> touchpad{TKTouchType::Indirect};
    // The result is not used; the view is asked for before the recognizers are read, and no banner
    // is needed for them to exist.
    presenter->view();
    EXPECT_EQ(presenter->backGestureRecognizer()->allowedPressTypes(), back);
    EXPECT_EQ(presenter->selectGestureRecognizer()->allowedPressTypes(), select);
    const auto swipe = presenter->dismissNotificationTouchpadSwipeGestureRecognizer();
    EXPECT_EQ(swipe->allowedTouchTypes(), touchpad);
    EXPECT_EQ(swipe->direction(), TKSwipeGestureRecognizerDirectionUp);

    post("a", "First");
    KSCorvidNotificationViewControllerTestApi::performBackGesture(*presenter);
    EXPECT_EQ(presenter->currentContext(), nullptr);
    // Lets the first banner finish leaving, so the swipe below is tried on the second one alone.
    settle();
    post("b", "Second");
    KSCorvidNotificationViewControllerTestApi::performSwipeGesture(*presenter, *swipe);
    EXPECT_EQ(presenter->currentContext(), nullptr);
}

// The banner holds the car's focus, so the knob's turns reach it: a turn puts
// it away, but leaves a choice of its sub-actions up to the focus.
TEST_F(KSCorvidNotificationPresenterTests, TurningTheKnobPutsTheBannerAwayButNotItsChoice) {
    post("a", "First");
    settle();
    // A precondition for the turn below: the knob is turned on the device, not on the presenter,
    // so it reaches the banner through the focused window.
    ASSERT_EQ(controller->focusWindow(), window);
    device()->turnKnob(1);
    EXPECT_EQ(presenter->currentContext(), nullptr);
    settle();
    EXPECT_TRUE(window->isHidden());

    const auto item = std::make_shared<ChoiceItem>(controller->sessionConfiguration(),
                                                   std::vector<std::string>{"Reply", "Close"});
    presenter->alertItemBannerSource()->enqueueItem(item);
    settle();
    // Choosing the item opens its sub-actions, since it asks for them to be shown modally. From
    // here a turn moves between the choices instead of dismissing.
    presenter->selectCurrent();
    settle();
    ASSERT_NE(presenter->presentedViewController(), nullptr);
    // Turned the other way this time. Had the turn dismissed anything, the context would already
    // be null, as it was after the first turn.
    device()->turnKnob(-1);
    EXPECT_NE(presenter->currentContext(), nullptr) << "the choice stays up";
    EXPECT_NE(presenter->presentedViewController(), nullptr);
}

TEST_F(KSCorvidNotificationPresenterTests, ChoosingABannerWithSubActionsBringsUpTheChoiceAndAChoiceRunsIt) {
    const auto item = std::make_shared<ChoiceItem>(controller->sessionConfiguration(),
                                                   std::vector<std::string>{"Reply", "Close"});
    presenter->alertItemBannerSource()->enqueueItem(item);
    settle();
    ASSERT_NE(presenter->currentCell(), nullptr);

    KSCorvidNotificationViewControllerTestApi::performSelectGesture(*presenter);
    const auto alert = std::dynamic_pointer_cast<TKAlertController>(presenter->presentedViewController());
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actions().size(), 2u);
    // Two labels are swapped for display: "Reply", "Close" become the actions "Close", "Reply".
    // The last label is still the one given the cancel style and preferred.
    EXPECT_EQ(alert->actions()[0]->title(), "Close") << "with two labels the last one is listed first";
    EXPECT_EQ(alert->actions()[0]->style(), TKAlertActionStyle::Cancel);
    EXPECT_EQ(alert->preferredAction(), alert->actions()[0]);
    EXPECT_EQ(alert->actions()[1]->style(), TKAlertActionStyle::Default);
    EXPECT_EQ(presenter->currentCell(), nullptr) << "the choice stands in for the banner";
    // The presenter keeps the labels in the item's order, unlike the alert.
    EXPECT_EQ(presenter->currentSubActionLabels(), (std::vector<std::string>{"Reply", "Close"}));
    // The state does not drop to none although the cell has gone, because the banner's context is
    // still current behind the choice.
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateShowingBanner);
    // The pause keeps the banner's own timing from ending it while the user is choosing.
    EXPECT_TRUE(presenter->bannerTarget()->isPausedForUserInteraction());
    settle();

    // Position 1 in the alert is "Reply", which is label 0. The recorded index therefore proves
    // that the swap for display is undone when the action runs.
    alert->_performAction(alert->actions()[1]);
    RunLoop::advance(1);
    EXPECT_EQ(item->ran, (std::vector<std::size_t>{0}));
    EXPECT_EQ(presenter->currentContext(), nullptr);
    // The labels are optional and are cleared with the context, so a finished choice leaves none
    // behind.
    EXPECT_FALSE(presenter->currentSubActionLabels());
    settle();
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateNone);
    EXPECT_TRUE(window->isHidden());
}

TEST_F(KSCorvidNotificationPresenterTests, AChoiceUpWhenItsBannerIsWithdrawnGoesWithItAndNoCellGoesTwice) {
    const auto item = std::make_shared<ChoiceItem>(controller->sessionConfiguration(),
                                                   std::vector<std::string>{"One", "Two", "Three"});
    presenter->alertItemBannerSource()->enqueueItem(item);
    settle();
    presenter->selectCurrent();
    const auto alert = std::dynamic_pointer_cast<TKAlertController>(presenter->presentedViewController());
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actions().size(), 3u);
    EXPECT_EQ(alert->actions()[0]->title(), "One") << "more than two keep their order";
    // The preferred action is again the last label. With three labels in their own order that is
    // position 2, whereas with two swapped labels it was position 0.
    EXPECT_EQ(alert->preferredAction(), alert->actions()[2]);
    settle();

    // The banner's cell already went when the choice came up, so this withdrawal has an alert to
    // remove but no cell.
    presenter->alertItemBannerSource()->dismissCurrentItemFromTarget();
    RunLoop::advance(1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // Withdrawing is not choosing: the alert goes away without running any of the three actions.
    EXPECT_TRUE(item->ran.empty());
    EXPECT_EQ(presenter->state(), KSCorvidNotificationViewController::kStateNone);
}

TEST_F(KSCorvidNotificationPresenterTests, ATapOnTheBannerChoosesIt) {
    int dismissed = 0;
    auto bulletin = std::make_shared<TDBulletin>();
    bulletin->bulletinID = "a";
    bulletin->sectionID = "com.example.mail";
    bulletin->title = "Lunch";
    bulletin->dismissAction = TDBulletinAction{};
    // Counts its calls and returns true from the first one on, since the count is then above zero.
    bulletin->dismissAction->handler = [&dismissed](std::int64_t) { return ++dismissed > 0; };
    presenter->_bulletinBannerSource()->addBulletinForFeed(bulletin, 128, false);
    settle();
    ASSERT_NE(presenter->cellTapGestureRecognizer(), nullptr);
    // One banner is shown at a time, so 0 is the one valid index. This is tried first, while the
    // banner is up, and the valid selection below must still work after it.
    EXPECT_THROW(presenter->collectionViewDidSelectItem(1), InternalInconsistencyException);
    presenter->collectionViewDidSelectItem(0);
    EXPECT_EQ(dismissed, 1) << "an application that cannot show on the car answers as dismissed";
    EXPECT_EQ(presenter->currentContext(), nullptr);
}

TEST(KSCollectionViewCellTests, AHighlightCanWaitAndAProtectedUnhighlightWaitsForTheDelayedOne) {
    const auto cell = std::make_shared<KSCollectionViewCell>(Rect::make(0, 0, 100, 60));
    // The change waits on the clock: nothing is highlighted until the full 0.2 seconds have
    // passed.
    cell->setHighlightedAfterDelay(true, 0.2);
    EXPECT_FALSE(cell->isHighlighted());
    RunLoop::advance(0.2);
    EXPECT_TRUE(cell->isHighlighted());

    // While protected, a direct unhighlight is ignored and a delayed one gets through. The
    // protection is used up by that delayed one, as the last check of this step shows.
    cell->setProtectDelayedUnhighlights(true);
    cell->setHighlighted(false);
    EXPECT_TRUE(cell->isHighlighted()) << "protected";
    cell->setHighlightedAfterDelay(false, 0.1);
    RunLoop::advance(0.1);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_FALSE(cell->protectDelayedUnhighlights());

    // The direct change comes while the highlight is still waiting and cancels it. Running the
    // clock to 0.3 shows that no late highlight arrives.
    cell->setHighlightedAfterDelay(true, 0.3);
    cell->setHighlighted(false);
    RunLoop::advance(0.3);
    EXPECT_FALSE(cell->isHighlighted()) << "a newer change cancels the waiting one";
    cell->setHighlighted(true);
    cell->setProtectDelayedUnhighlights(true);
    // Reuse clears highlight and protection together, even though protection would have held off a
    // direct unhighlight.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_FALSE(cell->protectDelayedUnhighlights());
}

TEST(KSCorvidNotificationLayoutTests, ABannerComesFromAboveAndGoesDownWhenReplacedOrFadesInPlace) {
    KSCorvidNotificationLayout layout;
    // With a height of 60 the three positions are easy to tell apart: -60 when appearing, 0 at
    // rest and 60 when replaced.
    layout.setNotificationHeight(60);
    layout.prepareLayoutWithItemCountWidth(1, 800);
    EXPECT_EQ(layout.layoutAttributesForItem(), (Attributes{Rect::make(0, 0, 800, 60), 1}));
    EXPECT_EQ(layout.initialLayoutAttributesForAppearingItem(), (Attributes{Rect::make(0, -60, 800, 60), 0}));
    // Closes one round of updates before the next prepare, so that each disappearing case below is
    // judged by its own item count.
    layout.finalizeCollectionViewUpdates();

    // A count of 1 while an item disappears means another banner takes its place, so the old one
    // moves down.
    layout.prepareLayoutWithItemCountWidth(1, 800);
    EXPECT_EQ(layout.finalLayoutAttributesForDisappearingItem(), (Attributes{Rect::make(0, 60, 800, 60), 0}))
        << "replaced: one banner height down";
    layout.finalizeCollectionViewUpdates();

    // A count of 0 means nothing follows. There are no resting attributes then, yet the leaving
    // banner still gets final ones from the width and height.
    layout.prepareLayoutWithItemCountWidth(0, 800);
    EXPECT_FALSE(layout.layoutAttributesForItem());
    EXPECT_EQ(layout.finalLayoutAttributesForDisappearingItem(), (Attributes{Rect::make(0, 0, 800, 60), 0}))
        << "nothing follows: in place";
    EXPECT_THROW(layout.prepareLayoutWithItemCountWidth(2, 800), InternalInconsistencyException);
}

} // namespace
