/*
 * Drives an icon view by hand, delivering touches straight to its touch methods and moving time
 * forward on the run loop, then compares what the delegate recorded with what the view shows. The
 * fixture puts one view with an ordinary icon in a window the size of the screen, with a recording
 * delegate whose answers the tests can change. Long-press tests depend on the order of began,
 * advance and ended, since the view's timers run only while the run loop advances. The later tests
 * leave touches aside and check the editing, grabbing, dropping, close box and drop glow states.
 */
#include "icons/KSIconView.h"

#include "DeviceScreenTestSupport.h"
#include "IconTestSupport.h"
#include "icons/KSFolder.h"
#include "icons/KSCloseBoxView.h"
#include "icons/KSFolderIcon.h"

#include "dispatch/RunLoop.h"
#include "icons/KSIconViewTestApi.h"
#include "toolkit/TKEvent.h"
#include "toolkit/TKImpactFeedbackBehavior.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace icontest;

namespace {

// Records what the view reports.
class RecordingDelegate final : public KSIconViewDelegate {
public:
    // The active state is sampled during the call because the view disarms the behaviour once the
    // delegate has had it; a test reading it afterwards would see false. The base implementation
    // still runs, so recording does not replace the default handling.
    void iconHandleLongPressWithFeedbackBehavior(KSIconView& view,
                                                 const std::shared_ptr<TKImpactFeedbackBehavior>& feedback) override {
        handedFeedback = feedback;
        feedbackWasActive = feedback && feedback->isActive();
        KSIconViewDelegate::iconHandleLongPressWithFeedbackBehavior(view, feedback);
    }
    void iconHandleLongPress(KSIconView&) override { events.push_back("long press"); }
    void iconTouchBegan(KSIconView&) override { events.push_back("began"); }
    // Cancelled and ordinary ends get different strings, so a comparison of the event list also
    // tells how the touch finished.
    void iconTouchEnded(KSIconView&, bool cancelled) override {
        events.push_back(cancelled ? "ended cancelled" : "ended");
    }
    bool iconShouldAllowTap(KSIconView&) override { return allowsTap; }
    bool respondsToIconTapped() const override { return true; }
    void iconTapped(KSIconView&) override { events.push_back("tapped"); }
    bool iconCanReceiveGrabbedIcon(KSIconView&, KSIconView&) override { return acceptsDrops; }
    bool iconViewDisplaysCloseBox(KSIconView&) override { return showsCloseBox; }
    void iconCloseBoxTapped(KSIconView&) override { events.push_back("close box"); }

    std::vector<std::string> events;
    std::shared_ptr<TKImpactFeedbackBehavior> handedFeedback;
    bool feedbackWasActive = false;
    bool allowsTap = true;
    bool acceptsDrops = true;
    bool showsCloseBox = false;
};

class KSIconViewTouchTests : public ::testing::Test {
protected:
    // The device is set up before the window and view are made. The window's 375-point width
    // equals the screen's, which the grab duration test relies on for its edges and middle.
    void SetUp() override {
        useDevice(1, {375, 667}, 2);
        window = std::make_shared<TKWindow>(Rect{{0, 0}, {375, 667}});
        view = std::make_shared<KSIconView>();
        view->setIcon(app("a"));
        view->setDelegate(delegate);
        window->addSubview(view);
    }

    // A touch at the centre of the icon's image, in screen coordinates.
    std::shared_ptr<TKTouch> touchOnImage(TKTouchType type = TKTouchType::Direct) const {
        // The window's origin is (0, 0), so converting to no particular view gives a point that is
        // valid for both window and screen.
        const Rect image = view->_frameForImageView();
        return std::make_shared<TKTouch>(view->convertPointToView({image.midX(), image.midY()}, nullptr), type, 1);
    }

    std::shared_ptr<TKWindow> window;
    // This reference keeps the view alive when a test takes it out of the window, so its state can
    // still be read afterwards.
    std::shared_ptr<KSIconView> view;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

} // namespace

TEST_F(KSIconViewTouchTests, ATouchHeldThreeQuartersOfASecondIsALongPress) {
    const auto touch = touchOnImage();
    view->touchesBeganWithEvent({touch}, nullptr);
    EXPECT_TRUE(view->isTouchDownInIcon());
    // The two steps straddle the 0.75 s limit: at 0.7 s nothing may have been reported, at 0.8 s
    // the press must have been.
    RunLoop::advance(0.7);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"began"}));
    RunLoop::advance(0.1);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"began", "long press"}));

    // Only the last event is compared, so this says nothing about what is recorded between the
    // long press and the tap.
    view->touchesEndedWithEvent({touch}, nullptr);
    EXPECT_EQ(delegate->events.back(), "tapped") << "the press still ends as a tap the delegate may ignore";
}

TEST_F(KSIconViewTouchTests, HalfwayThroughALongPressTheHapticIsArmedAndTheDelegateGetsItArmed) {
    const auto& feedback = view->feedbackBehavior();
    ASSERT_NE(feedback, nullptr);
    view->touchesBeganWithEvent({touchOnImage()}, nullptr);
    // The steps add up to 0.3, 0.4 and 0.8 s. The first two straddle the arming point at 0.375 s,
    // half of 0.75 s, and the third lies past the long press itself.
    RunLoop::advance(0.3);
    EXPECT_FALSE(feedback->isActive());
    RunLoop::advance(0.1);
    EXPECT_TRUE(feedback->isActive()) << "armed at 0.375 s";
    RunLoop::advance(0.4);
    EXPECT_EQ(delegate->handedFeedback, feedback);
    EXPECT_TRUE(delegate->feedbackWasActive);
    EXPECT_FALSE(feedback->isActive()) << "disarmed once the delegate has had it";
    // Ends the first press, so that the loop below starts each pass without a touch held down.
    view->touchesCancelledWithEvent({}, nullptr);

    // Let go before the end, the haptic is disarmed; while editing it is never armed.
    for (const bool editing : {false, true}) {
        view->setIsEditing(editing);
        const auto touch = touchOnImage();
        view->touchesBeganWithEvent({touch}, nullptr);
        // 0.4 s is past the arming point but short of 0.75 s, so without editing the haptic is
        // armed and no long press has yet used it up. That leaves the release as the reason it is
        // disarmed.
        RunLoop::advance(0.4);
        EXPECT_EQ(feedback->isActive(), !editing) << editing;
        view->touchesEndedWithEvent({touch}, nullptr);
        EXPECT_FALSE(feedback->isActive()) << editing;
    }
}

TEST_F(KSIconViewTouchTests, ALongPressOffScreenIsNotReported) {
    view->touchesBeganWithEvent({touchOnImage()}, nullptr);
    // The view leaves the window before any time has passed, so the whole 0.75 s wait would run
    // off screen. The expected list holds only "began": neither a long press nor an end is
    // reported to the delegate.
    view->removeFromSuperview();
    RunLoop::advance(1);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"began"}));
    EXPECT_FALSE(view->isTouchDownInIcon()) << "leaving the window cancels the touch";
}

TEST_F(KSIconViewTouchTests, TapsAreReportedOnlyWhenTheDelegateAndTheEditingStateAllowThem) {
    struct Case {
        const char* name;
        bool allowsTap;
        bool editing;
        bool expectTap;
    };
    const Case cases[] = {
        {"allowed", true, false, true},
        {"refused by the delegate", false, false, false},
        {"while editing", true, true, false},
    };
    for (const Case& tableCase : cases) {
        // One view and one delegate serve all the cases, so events left from the case before would
        // otherwise count as this one's.
        delegate->events.clear();
        delegate->allowsTap = tableCase.allowsTap;
        view->setIsEditing(tableCase.editing);
        // The highlight is set by hand so that its removal can be seen. After a refused tap the
        // view clears it; after a reported one it must still be on.
        view->setHighlighted(true);
        const auto touch = touchOnImage();
        view->touchesBeganWithEvent({touch}, nullptr);
        view->touchesEndedWithEvent({touch}, nullptr);
        // The emptiness check comes first because calling back() on an empty vector is undefined.
        const bool tapped = !delegate->events.empty() && delegate->events.back() == "tapped";
        EXPECT_EQ(tapped, tableCase.expectTap) << tableCase.name;
        EXPECT_EQ(view->isHighlighted(), tableCase.expectTap)
            << tableCase.name << ": a reported tap leaves the highlight to the delegate";
    }
}

TEST_F(KSIconViewTouchTests, IndirectTouchesStartNoLongPress) {
    const auto touch = touchOnImage(TKTouchType::Indirect);
    // The touch is held for a full second and then ended, yet the delegate hears nothing at all,
    // not even "began".
    view->touchesBeganWithEvent({touch}, nullptr);
    RunLoop::advance(1);
    view->touchesEndedWithEvent({touch}, nullptr);
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(view->isTouchDownInIcon());
}

TEST_F(KSIconViewTouchTests, WhileEditingTheGrabWaitsLongestInTheMiddleOfThePage) {
    view->setIsEditing(true);
    // Builds an event with one direct touch at the given x. Only x varies: 0 and 375 are the edges
    // of the screen and 187.5 is its middle.
    const auto eventAt = [&](double x) {
        auto event = std::make_shared<TKEvent>(TKEventType::Touches);
        event->_addTouch(std::make_shared<TKTouch>(Point{x, 100}, TKTouchType::Direct, 1));
        return event;
    };
    EXPECT_DOUBLE_EQ(view->grabDurationForEvent(eventAt(0)), 0.05);
    EXPECT_DOUBLE_EQ(view->grabDurationForEvent(eventAt(375.0 / 2)), 0.1);
    EXPECT_DOUBLE_EQ(view->grabDurationForEvent(eventAt(375)), 0.05);
    // The same middle position that gave 0.1 s on a page gives 0 in the dock, so the location
    // outweighs the position.
    view->setLocation(KSIconLocation::Dock);
    EXPECT_DOUBLE_EQ(view->grabDurationForEvent(eventAt(375.0 / 2)), 0) << "dock icons grab at once";
}

TEST_F(KSIconViewTouchTests, GrabbingScalesAndDimsAndOverlapKeepsTheGrabbedScale) {
    view->setIsEditing(true);
    EXPECT_TRUE(view->isJittering());
    view->setIsGrabbed(true);
    EXPECT_DOUBLE_EQ(view->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(view->transform().a, 1.25);
    EXPECT_DOUBLE_EQ(view->transform().d, 1.25);

    // Overlap hides the grabbed scale without forgetting it. The scale goes from 1.25 to 1 while
    // overlapped, back to 1.25 afterwards, and to 1 only when the grab ends.
    view->setIsOverlapping(true);
    EXPECT_FALSE(view->isJittering()) << "an overlapped icon stops jittering";
    EXPECT_DOUBLE_EQ(view->transform().a, 1);
    view->setIsOverlapping(false);
    EXPECT_TRUE(view->isJittering());
    EXPECT_DOUBLE_EQ(view->transform().a, 1.25) << "still grabbed";

    view->setIsGrabbed(false);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_DOUBLE_EQ(view->transform().a, 1);
}

TEST_F(KSIconViewTouchTests, DropRules) {
    const auto folderView = std::make_shared<KSIconView>();
    // The folder is empty, with one list of up to four icons, so it has room when it is used as
    // the recipient at the end.
    folderView->setIcon(KSFolderIcon::withFolder(KSFolder::withMaxListCountMaxIconCountInLists(1, 4)));
    const auto other = std::make_shared<KSIconView>();
    other->setIcon(app("b"));

    EXPECT_TRUE(view->canReceiveGrabbedIcon(*other));
    EXPECT_FALSE(view->canReceiveGrabbedIcon(*folderView)) << "a folder is never dropped onto an icon";
    delegate->acceptsDrops = false;
    EXPECT_FALSE(view->canReceiveGrabbedIcon(*other)) << "the delegate has the last word";
    // Each refusal is undone before the next is tried, so that every expectation has a single
    // cause.
    delegate->acceptsDrops = true;
    view->setRefusesRecipientStatus(true);
    EXPECT_FALSE(view->canReceiveGrabbedIcon(*other));
    view->setRefusesRecipientStatus(false);

    view->setLocation(KSIconLocation::Dock);
    EXPECT_FALSE(view->canReceiveGrabbedIcon(*other)) << "a dock icon takes drops only when it is a folder";
    // This view was given no delegate, and it accepts the drop all the same.
    folderView->setLocation(KSIconLocation::Dock);
    EXPECT_TRUE(folderView->canReceiveGrabbedIcon(*other));
}

TEST_F(KSIconViewTouchTests, TheCloseBoxShowsWhileEditingWhenTheDelegateWantsIt) {
    view->setIsEditing(true);
    EXPECT_FALSE(KSIconViewTestApi::isShowingCloseBox(*view)) << "the delegate wants none";

    delegate->showsCloseBox = true;
    // The value does not change here. The view must ask the delegate again even so, because its
    // answer may differ from the last time.
    view->setIsEditing(true);
    ASSERT_TRUE(KSIconViewTestApi::isShowingCloseBox(*view)) << "asked again while still editing";
    const auto box = view->closeBox();
    EXPECT_EQ(box->bounds().size, (Size{24, 24}));
    // It overhangs the image's top left corner by 10 points.
    const Rect visible = view->_frameForVisibleImage();
    EXPECT_EQ(box->frame().origin, (Point{visible.minX() - 10, visible.minY() - 10}));
    // The bounds run from 0 to 24, and the margin of 9 extends them to -9 on the top and left. The
    // second point fails on x alone, as its y of 12 is halfway down the box.
    EXPECT_TRUE(box->pointInsideWithEvent({-9, -9}, nullptr)) << "touches count 9 points around it";
    EXPECT_FALSE(box->pointInsideWithEvent({-10, 12}, nullptr));

    // Sends the box's action directly, without a touch, so the event list holds the close box
    // entry and nothing else.
    box->sendActionsForControlEvents(TKControlEventTouchUpInside);
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"close box"}));

    view->setIsEditingAnimated(false, true);
    // Editing is already off at this point, but the box counts as showing until its animation has
    // run.
    EXPECT_TRUE(KSIconViewTestApi::isShowingCloseBox(*view)) << "it shrinks away first";
    RunLoop::advance(0.5);
    EXPECT_FALSE(KSIconViewTestApi::isShowingCloseBox(*view));
    view->setIsEditing(true);
    EXPECT_EQ(view->closeBox(), box) << "made once and kept";
}

TEST_F(KSIconViewTouchTests, TheDropGlowSitsUnderTheImageAndSendsTheViewToTheBack) {
    const auto other = std::make_shared<KSIconView>();
    // A second icon view gives the stacking order in the window something to be compared with.
    window->addSubview(other);
    EXPECT_EQ(view->dropGlow(), nullptr);

    view->prepareDropGlow();
    // Held here so that the glow's superview can still be checked after the view has let go of it.
    const auto glow = view->dropGlow();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->superview().get(), view.get());
    EXPECT_DOUBLE_EQ(glow->alpha(), 0);
    EXPECT_EQ(glow->center(), view->_currentImageView()->center());
    const auto subviews = view->subviews();
    const auto at = [&](const std::shared_ptr<TKView>& child) {
        // Gives a child's index among the subviews, where a higher index is drawn further in
        // front. A child that is not found gives the number of subviews.
        return std::find(subviews.begin(), subviews.end(), child) - subviews.begin();
    };
    EXPECT_EQ(at(glow) + 1, at(view->_currentImageView())) << "directly below the image";
    EXPECT_EQ(window->subviews().front(), view) << "the hovering icon is drawn above";

    view->showDropGlow(true);
    EXPECT_DOUBLE_EQ(glow->alpha(), 1);
    EXPECT_DOUBLE_EQ(glow->transform().a, 1.2);
    // Hiding resets both alpha and scale but leaves the glow in place; only removeDropGlow takes
    // it out of the view.
    view->showDropGlow(false);
    EXPECT_DOUBLE_EQ(glow->alpha(), 0);
    EXPECT_TRUE(glow->transform().isIdentity());

    view->removeDropGlow();
    EXPECT_EQ(view->dropGlow(), nullptr);
    EXPECT_EQ(glow->superview(), nullptr);
}
