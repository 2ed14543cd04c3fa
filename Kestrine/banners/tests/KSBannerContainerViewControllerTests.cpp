/*
 * Drives a banner's controller directly, without remote content, and checks its views, its pulling
 * and what it tells its delegate. SetUp has already shown a banner with four actions, so each test
 * starts from a collapsed banner and one completion. Tests then choose buttons, tap, pull, post
 * keyboard frames or simulate a raise, and read the results from the views, the delegate's ordered
 * calls and the titles of the actions that ran. Actions and bulletins are changed on the shared
 * item after the banner is shown, so these tests also rely on the controller picking up such
 * changes when it acts. Animated results need the run loop advanced first.
 */
#include "banners/KSBannerContainerViewController.h"

#include "banners/KSBannerButtonViewController.h"
#include "banners/KSBannerContainerView.h"
#include "banners/KSBannerContainerViewControllerTestApi.h"
#include "banners/KSBannerContextView.h"
#include "banners/tests/KSBannerTesting.h"
#include "notifications/KSNotificationCenterViewController.h"
#include "base/KSMainScreenMetrics.h"

#include "dispatch/RunLoop.h"
#include "motion/CMGestureManager.h"
#include "tidings/TDBulletin.h"
#include "foundation/LogCapture.h"
#include "foundation/NotificationCenter.h"
#include "quipjot/QJTDActionIdentifiers.h"
#include "toolkit/TKBackdropView.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKTextField.h"
#include "toolkit/TKKeyboardNotifications.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace banners_testing;

// Records the calls in order. Tests compare the whole list, so an extra call fails them as surely
// as a missing one, and they clear it between steps to look at one step alone.
class Delegate final : public Object, public KSBannerContextViewControllerDelegate {
public:
    void bannerViewControllerWillSelectActionWithContext(KSBannerContainerViewController&,
                                                         const std::shared_ptr<KSUIBannerAction>& action,
                                                         const std::shared_ptr<Object>&) override {
        // The title shows which action was chosen; "none" stands for a null action, as when the
        // banner itself is tapped and has no action of its own.
        calls.push_back("will-select " + (action ? action->title() : std::string("none")));
    }
    void bannerViewControllerDidSelectAction(KSBannerContainerViewController&) override {
        calls.push_back("did-select");
    }
    void bannerViewControllerDidRequestDismissal(KSBannerContainerViewController&) override {
        calls.push_back("dismissal");
    }
    void bannerViewControllerDidRequestSticky(KSBannerContainerViewController&) override {
        calls.push_back("sticky");
    }
    void bannerViewControllerDidRequestSticky(KSBannerContainerViewController&, bool) override {
        calls.push_back("sticky flag");
    }
    void bannerViewControllerDidReceiveRaiseGesture(KSBannerContainerViewController&) override {
        calls.push_back("raise");
    }
    void bannerViewControllerDidShrinkForKeyboard(KSBannerContainerViewController&) override {
        calls.push_back("shrink");
    }
    void bannerViewControllerDidPullDown(KSBannerContainerViewController&) override {
        calls.push_back("pull-down");
    }
    std::vector<std::string> calls;
};

class KSBannerContainerViewControllerTests : public testing::Test {
protected:
    void SetUp() override {
        // Set before the context, so that calls made while the banner is being shown would be
        // recorded too.
        controller->setDelegate(delegate);
        // Four titles, one more than the buttons a banner shows, so that the limit of three is put
        // to the test.
        for (const char* title : {"One", "Two", "Three", "Four"}) {
            item->actions.push_back(std::make_shared<KSUIBannerAction>(
                title, [this, title](const auto&, const auto&) { ran.push_back(title); }));
        }
        controller->setBannerContextWithReplaceReasonCompletion(context, 0, [this] { ++completions; });
        const auto view = controller->bannerContextView();
        // Tests measure pulls from this frame, which is the banner at its minimum height with its
        // top at 0.
        view->setFrame(Rect::make(0, 0, 320, view->minimumHeight()));
    }
    void TearDown() override { controller->invalidate(); }

    std::shared_ptr<KSBannerContainerViewController> controller = KSBannerContainerViewController::make();
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<Source> source = std::make_shared<Source>();
    std::shared_ptr<Item> item = std::make_shared<Item>("a");
    std::shared_ptr<KSUIBannerContext> context = std::make_shared<KSUIBannerContext>(source, item);
    std::vector<std::string> ran;
    int completions = 0;
};

} // namespace

TEST_F(KSBannerContainerViewControllerTests, AContextShowsOnceAndTheSameContextAgainOnlyCompletes) {
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controller->bannerContextView()->bannerContext(), context);
    ASSERT_TRUE(controller->buttonViewController());
    // The item has four actions, so the last one, "Four", gets no button.
    EXPECT_EQ(controller->buttonViewController()->buttons().size(), 3u) << "at most three buttons";
    // Keeping the pointer lets the test tell the same buttons from an equal set built anew.
    const auto buttons = controller->buttonViewController();
    controller->setBannerContextWithReplaceReasonCompletion(context, 0, [this] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(controller->buttonViewController(), buttons) << "nothing is reloaded";
    EXPECT_TRUE(controller->canPullDown());
}

// At full graphics the dimming behind the banner and the banner's own
// backdrop blur as one group with the notification centre's sheet.
TEST_F(KSBannerContainerViewControllerTests, TheBannersBackdropsBlurInTheNotificationCentresGroup) {
    const auto background = std::dynamic_pointer_cast<TKBackdropView>(controller->backgroundView());
    ASSERT_TRUE(background);
    const auto plate = controller->bannerContextView()->backdrop();
    ASSERT_TRUE(plate);
    // The name ties the dimming to the notification centre; the next check ties the banner's own
    // backdrop to the same group.
    EXPECT_EQ(background->groupName(), KSNotificationCenterViewController::kBackdropGroupName);
    EXPECT_EQ(plate->group(), background->group());
}

TEST_F(KSBannerContainerViewControllerTests, PullingGrowsTheBannerWithResistanceBeyondItsMaximum) {
    const auto view = controller->bannerContextView();
    const double minimum = view->minimumHeight();
    const double maximum = controller->maximumBannerHeight();
    // The pulls below need room to grow; with no space between the two heights their expected
    // values would mean nothing.
    ASSERT_GT(maximum, minimum);

    // A negative displacement moves the banner instead of resizing it: its top goes to -20 and its
    // height stays at the minimum.
    controller->setBannerPullDisplacement(-20);
    EXPECT_EQ(view->frame().minY(), -20);
    EXPECT_EQ(view->frame().height(), minimum) << "pushed up, the banner keeps its height";

    // This pulls 70 points past the maximum, of which 10 are granted. With a minimum of 100 and a
    // maximum of 300 the displacement is 270, which would give 370 without resistance, but the
    // height becomes 310.
    controller->setBannerPullDisplacement(maximum - minimum + 70);
    EXPECT_DOUBLE_EQ(view->frame().height(), maximum + 10);
    EXPECT_EQ(view->frame().minY(), 0);
    EXPECT_TRUE(controller->isPulledDown());
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"pull-down"});
    // Pulling the banner down also acquires the assertion held against the application below,
    // beside telling the delegate.
    EXPECT_TRUE(controller->resignActiveAssertion()->isAcquired());

    // The banner already counts as pulled down, so going to the full percentage must not add a
    // second entry.
    controller->setBannerPullPercentage(1);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"pull-down"}) << "the pull-down is noted once";
}

TEST_F(KSBannerContainerViewControllerTests, AKeyboardTakesItsHeightFromTheSpaceOfThePulledDownBanner) {
    const Rect screen = KSMainScreenBoundsForOrientation(TKInterfaceOrientation::Portrait);
    // Packs the frame as the notification carries it, a dictionary of four numbers under the end
    // frame key. The checks follow each post with no run loop turn, so the controller has to react
    // during the post itself.
    const auto post = [](const Rect& frame) {
        NotificationCenter::defaultCenter()->post(
            std::string(TKKeyboardWillChangeFrameNotification), nullptr,
            Value(Value::Dictionary{{std::string(TKKeyboardFrameEndUserInfoKey),
                                     Value(Value::Dictionary{{"x", Value(frame.minX())},
                                                             {"y", Value(frame.minY())},
                                                             {"width", Value(frame.width())},
                                                             {"height", Value(frame.height())}})}}));
    };
    // An upright keyboard 200 points high: on a screen 568 high the banner keeps 368.
    post(Rect::make(0, screen.height() - 200, screen.width(), 200));
    EXPECT_EQ(controller->containerView()->maximumHeight(), screen.height() - 200);
    // Ten points taller than the screen, which no upright keyboard can be, so 250 is taken as its
    // height: 568 would leave 318.
    post(Rect::make(0, 0, 250, screen.height() + 10));
    EXPECT_EQ(controller->containerView()->maximumHeight(), screen.height() - 250)
        << "a frame taller than the screen is in turned coordinates: its width is the height";
}

TEST_F(KSBannerContainerViewControllerTests, ButtonsAndTapsRunTheirActionsThroughTheDelegate) {
    // Indices count from 0, so 1 is the second action. The delegate hears of the choice both
    // before and after, in that order.
    controller->buttonViewControllerDidSelectButtonAtIndex(*controller->buttonViewController(), 1);
    EXPECT_EQ(ran, std::vector<std::string>{"Two"});
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will-select Two", "did-select"}));

    delegate->calls.clear();
    KSBannerContainerViewControllerTestApi::handleBannerContainerTapGesture(
        *controller, *controller->bannerTapGestureRecognizer());
    EXPECT_TRUE(delegate->calls.empty()) << "a tap around a collapsed banner does not dismiss it";
    controller->setBannerPullPercentage(1);
    // The pull has just added its own "pull-down", which would spoil the comparison below.
    delegate->calls.clear();
    KSBannerContainerViewControllerTestApi::handleBannerContainerTapGesture(
        *controller, *controller->bannerTapGestureRecognizer());
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"dismissal"});

    delegate->calls.clear();
    KSBannerContainerViewControllerTestApi::handleBannerTapGesture(*controller,
                                                                   *controller->bannerTapGestureRecognizer());
    EXPECT_FALSE(controller->bannerTapGestureRecognizer()->isEnabled()) << "a banner answers one tap";
    // The context has no default action, so the delegate gets a null one, yet both calls are still
    // made.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will-select none", "did-select"}));
}

TEST_F(KSBannerContainerViewControllerTests, TheTransitionTakesTheDismissalDurationWithoutAContext) {
    EXPECT_EQ(controller->transitionDuration(nullptr), KSBannerContainerViewController::kDismissalDuration);
    // Fixes the constant's value as well, so that changing it fails here. Exact comparison works
    // because 0.1875 is 3/16, which a double holds exactly.
    EXPECT_EQ(KSBannerContainerViewController::kDismissalDuration, 0.1875);
}

TEST_F(KSBannerContainerViewControllerTests, ATextInputActionOpensTheFieldAndSendsTheTypedTextAsItsResponse) {
    std::vector<std::string> typed;
    // The two fallback texts tell failures apart: "?" for a response without typed text, "(no
    // response)" for an argument of another type or none.
    auto reply = std::make_shared<KSUIBannerAction>("Reply", [&typed](const auto&, const std::shared_ptr<Object>& argument) {
        const auto response = std::dynamic_pointer_cast<KSUIBannerActionResponse>(argument);
        typed.push_back(response ? response->values()[KSUIBannerActionResponse::kTypedTextKey].asString().value_or("?")
                                 : "(no response)");
    });
    reply->setIdentifier("reply");
    // This behaviour is what makes the button open a field instead of running the handler at once.
    reply->setBehavior(KSUIBannerAction::kBehaviorTextInput);
    reply->setParameters(Value{{NCNotificationTextInputViewController::kActionButtonTitleKey, "Answer"}});
    // Replaced after the banner was shown, so the button at index 0 must find its action when it
    // is chosen, not when it was made.
    item->actions[0] = reply;

    // The button fades the field in over the buttons, which stay; nothing runs yet.
    const auto buttons = controller->buttonViewController();
    ASSERT_TRUE(buttons);
    controller->buttonViewControllerDidSelectButtonAtIndex(*buttons, 0);
    const auto field =
        std::dynamic_pointer_cast<NCNotificationTextInputViewController>(controller->interactiveViewController());
    ASSERT_TRUE(field);
    EXPECT_EQ(controller->buttonViewController(), buttons);
    EXPECT_EQ(buttons->parentViewController(), controller);
    EXPECT_EQ(field->actionIdentifier(), "reply");
    EXPECT_EQ(controller->bannerContextView()->pullDownView(), field->view());
    // Both views share a superview while they cross-fade, so the buttons' view may not be removed
    // until the animation ends.
    EXPECT_EQ(buttons->view()->superview(), field->view()->superview()) << "the buttons fade out under the field";
    ASSERT_TRUE(field->sendButton());
    EXPECT_EQ(field->buttonTitle(), "Answer");
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_TRUE(typed.empty());
    // The background dims and the banner opens fully; the buttons' view has faded away.
    RunLoop::advance(0.5);
    EXPECT_DOUBLE_EQ(controller->backgroundView()->alpha(), 1);
    EXPECT_FALSE(buttons->view()->superview());
    // Just the view has gone; the controller of the buttons is kept.
    EXPECT_EQ(controller->buttonViewController(), buttons);
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"pull-down"});
    delegate->calls.clear();

    // An empty field sends nothing; typed text runs the action with it.
    field->sendButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    // The button was pressed with nothing typed, so the handler must not have run, not even with
    // an empty response.
    EXPECT_TRUE(typed.empty());
    field->textField()->setText("On my way");
    field->sendButton()->sendActionsForControlEvents(TKControlEventTouchUpInside);
    // One entry, although the button was pressed twice: the first press was refused.
    EXPECT_EQ(typed, std::vector<std::string>{"On my way"});
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will-select Reply", "did-select"}));

    // A tap on the banner takes the field away before its action runs.
    delegate->calls.clear();
    KSBannerContainerViewControllerTestApi::handleBannerTapGesture(*controller,
                                                                   *controller->bannerTapGestureRecognizer());
    EXPECT_FALSE(controller->interactiveViewController());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"will-select none", "did-select"}));
}

TEST_F(KSBannerContainerViewControllerTests, OnlyATextInputActionOpensTheBannerOnItself) {
    // This action exists but keeps its ordinary behaviour, while "nothing" matches no action at
    // all. Both requests must leave the buttons in place.
    item->actions[1]->setIdentifier("two");
    controller->transitionToActionWithIdentifier("two");
    controller->transitionToActionWithIdentifier("nothing");
    EXPECT_FALSE(controller->interactiveViewController());
    EXPECT_TRUE(controller->buttonViewController());
    // The action must not be run in place of opening a field.
    EXPECT_TRUE(ran.empty());
}

TEST_F(KSBannerContainerViewControllerTests, TheMessagesReplyNeverOpensAnInlineField) {
    const auto reply = item->actions[0];
    // The identifier alone makes the difference: an action with the same behaviour and the
    // identifier "reply" does open a field.
    reply->setIdentifier(std::string(QJTDActionIdentifierReply));
    reply->setBehavior(KSUIBannerAction::kBehaviorTextInput);
    const auto sink = LogCapture::begin();
    controller->transitionToActionWithIdentifier(std::string(QJTDActionIdentifierReply));
    // The refusal is logged, and exactly once, so it can be told from a request that found no
    // action.
    EXPECT_EQ(sink->recordsContaining("Tried to transition to an unknown action behavior").size(), 1u);
    LogCapture::end();
    EXPECT_FALSE(controller->interactiveViewController());
    EXPECT_TRUE(controller->buttonViewController());
    EXPECT_TRUE(ran.empty());
}

TEST_F(KSBannerContainerViewControllerTests, ABulletinWithARaiseActionAnswersTheRaiseGestureAndOpens) {
    std::vector<std::int64_t> raised;
    auto bulletin = std::make_shared<TDBulletin>();
    TDBulletinAction raise;
    raise.identifier = "listen";
    // Keeps the origin it is given, so the test can check both how often the handler ran and with
    // what value.
    raise.handler = [&raised](std::int64_t origin) {
        raised.push_back(origin);
        return true;
    };
    bulletin->raiseAction = raise;
    item->notification = bulletin;
    // The gesture's effects may be queued, so the run loop is emptied before a test looks at them.
    const auto lift = [] {
        CMGestureManager::simulateGesture(CMGestureType::Raise);
        RunLoop::runUntilIdle();
    };

    // The bulletin was attached after the banner was shown; this call is where the controller
    // looks for a raise action and starts listening.
    controller->willPresentFromActionIdentifier("");
    lift();
    EXPECT_EQ(raised, std::vector<std::int64_t>{3});
    // The delegate first hears of the gesture, then of the wish to stay on screen, and then the
    // banner opens.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"raise", "sticky", "pull-down"}));

    // Without a raise action the banner stops listening.
    bulletin->raiseAction.reset();
    // Removing the action is not enough by itself: this second call makes the controller look
    // again and stop listening.
    controller->willPresentFromActionIdentifier("");
    delegate->calls.clear();
    lift();
    EXPECT_EQ(raised.size(), 1u);
    EXPECT_TRUE(delegate->calls.empty());
}
