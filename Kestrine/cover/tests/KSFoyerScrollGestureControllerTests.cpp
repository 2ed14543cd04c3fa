/*
 * Checks where the cover's paging gestures live and when a drag stops counting as horizontal. The
 * controller moves its recognizers between the cover's scroll view and the system gesture manager
 * as the scrolling strategy changes, and the first fixture watches both places. The second fixture
 * puts the failure recognizer alone on a window and sends it touches through the event dispatcher,
 * recording its states. The run loop has to be drained after touches before the results are read.
 * The device class and the settings are shared by the whole process, so tests that change them set
 * them back.
 */
#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerScrollGestureController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSHorizontalScrollFailureRecognizer.h"
#include "cover/KSHorizontalScrollFailureTriangleView.h"
#include "workspace/KSFoyerEvent.h"

#include "hardware/KSScreenEdgePanGestureRecognizer.h"
#include "hardware/KSSwallowingGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "settings/KSHorizontalScrollFailureRecognizerSettings.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/RunLoop.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a test decide whether paging is allowed, through a flag that can change while the
// controller is in use, and notes the cancel callbacks in the order they come.
class AllowingDelegate final : public KSFoyerScrollGestureControllerDelegate {
public:
    bool controllerShouldAllowPanScrollingWithSystemGestureRecognizer(KSFoyerScrollGestureController&,
                                                                      const std::shared_ptr<TKGestureRecognizer>&) override {
        return allow;
    }
    void controllerWillCancelHorizontalScrolling(KSFoyerScrollGestureController&) override { calls.push_back("will"); }
    void controllerDidCancelHorizontalScrolling(KSFoyerScrollGestureController&) override { calls.push_back("did"); }
    bool allow = true;
    std::vector<std::string> calls;
};

class KSFoyerScrollGestureControllerTests : public ::testing::Test {
protected:
    // The manager comes from the shell services and is not made here, so gestures installed by a
    // test have to be taken out again at its end.
    void SetUp() override {
        view = KSFoyerView::withFrame(TKScreen::mainScreen()->bounds());
        manager = KSShellServices::current().hardware().mainDisplaySystemGestureManager();
        controller = KSFoyerScrollGestureController::withFoyerViewSystemGestureManager(view, manager);
        controller->setDelegate(delegate);
    }
    // Runs even after a test that has invalidated the controller itself, so a second call has to
    // be harmless.
    void TearDown() override { controller->invalidate(); }

    // Asks by gesture type, whichever recognizer stands behind it.
    bool installed(KSSystemGestureType type) const { return manager->isGestureTypeInstalled(type); }
    // Compares pointers: it looks for this very recognizer, not for another of the same class.
    bool inScrollView(const std::shared_ptr<TKGestureRecognizer>& recognizer) const {
        const auto recognizers = view->scrollView()->gestureRecognizers();
        return std::find(recognizers.begin(), recognizers.end(), recognizer) != recognizers.end();
    }

    std::shared_ptr<KSFoyerView> view;
    std::shared_ptr<KSSystemGestureManager> manager;
    std::shared_ptr<AllowingDelegate> delegate = std::make_shared<AllowingDelegate>();
    std::shared_ptr<KSFoyerScrollGestureController> controller;
};

// Steps one controller through the strategies in turn, so each check depends on the state the one
// before left behind. Gestures wanted by both the old and the new strategy must still be installed
// after the change.
TEST_F(KSFoyerScrollGestureControllerTests, StrategiesMoveOnlyTheDifferenceOfTheirGestures) {
    const auto pan = controller->scrollViewGestureRecognizer();
    const auto failure = std::static_pointer_cast<TKGestureRecognizer>(controller->horizontalFailureGestureRecognizer());
    // Before a strategy is set, both recognizers sit in the scroll view and work as ordinary
    // gestures.
    EXPECT_TRUE(inScrollView(pan));
    EXPECT_TRUE(inScrollView(failure));

    // Paging by regions needs all four system gestures. The pan and the failure recognizer leave
    // the scroll view for the manager, so that they are not in both places at once.
    controller->setScrollingStrategy(KSFoyerScrollingStrategy::RegionDefined);
    for (const KSSystemGestureType type : {KSSystemGestureTypeScrollFoyer, KSSystemGestureTypeContentCancelScrollFoyer,
                                           KSSystemGestureTypeHorizontalCancelScrollFoyer,
                                           KSSystemGestureTypeEdgeScrollFoyer}) {
        EXPECT_TRUE(installed(type)) << KSSystemGestureTypeDescription(type);
    }
    EXPECT_FALSE(inScrollView(pan));
    EXPECT_FALSE(inScrollView(failure));
    EXPECT_TRUE(controller->horizontalFailureGestureRecognizer()->isRunningAsSystemGesture());

    // Always drops the edge gesture and the content cancel gesture, since paging no longer depends
    // on where the finger starts, and keeps the other two.
    controller->setScrollingStrategy(KSFoyerScrollingStrategy::Always);
    EXPECT_TRUE(installed(KSSystemGestureTypeScrollFoyer));
    EXPECT_TRUE(installed(KSSystemGestureTypeHorizontalCancelScrollFoyer));
    EXPECT_FALSE(installed(KSSystemGestureTypeEdgeScrollFoyer));
    EXPECT_FALSE(installed(KSSystemGestureTypeContentCancelScrollFoyer));

    // Disabled hands the recognizers back to the scroll view but switches scrolling off there;
    // returning them alone would leave the pages movable.
    controller->setScrollingStrategy(KSFoyerScrollingStrategy::Disabled);
    EXPECT_FALSE(installed(KSSystemGestureTypeScrollFoyer));
    EXPECT_TRUE(inScrollView(pan));
    EXPECT_TRUE(inScrollView(failure));
    EXPECT_FALSE(view->scrollView()->isScrollEnabled());

    // Inherit has to undo the switch that Disabled left behind.
    controller->setScrollingStrategy(KSFoyerScrollingStrategy::Inherit);
    EXPECT_TRUE(view->scrollView()->isScrollEnabled());
}

TEST_F(KSFoyerScrollGestureControllerTests, ATabletPagesRegionsWithoutTheEdgeGesture) {
    // The platform object is shared, so the class is saved and put back within the test. The
    // checks in between are EXPECT and not ASSERT, so a failure does not skip the restoring line.
    const std::int64_t phoneClass = SWPlatform::sharedInstance()->deviceClass();
    SWPlatform::sharedInstance()->setDeviceClass(2);
    // The set is a bit mask: 15 is 8 + 4 + 2 + 1 and 13 is 8 + 4 + 1, so the tablet lacks the bit
    // worth 2, the edge gesture. Default gives 0, which means no system gesture.
    EXPECT_EQ(KSFoyerScrollGestureController::gestureSetForStrategy(KSFoyerScrollingStrategy::RegionDefined), 13u);
    SWPlatform::sharedInstance()->setDeviceClass(phoneClass);
    EXPECT_EQ(KSFoyerScrollGestureController::gestureSetForStrategy(KSFoyerScrollingStrategy::RegionDefined), 15u);
    EXPECT_EQ(KSFoyerScrollGestureController::gestureSetForStrategy(KSFoyerScrollingStrategy::Default), 0u);
}

TEST_F(KSFoyerScrollGestureControllerTests, ResigningActiveAndInvalidatingTakeEverythingOut) {
    controller->setScrollingStrategy(KSFoyerScrollingStrategy::RegionDefined);
    // Resigning active is an event the controller acts on, and it answers true; it falls back to
    // Default, which removes the system gestures. An event it does not act on gives false.
    EXPECT_TRUE(controller->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::DidResignActive)));
    EXPECT_EQ(controller->scrollingStrategy(), KSFoyerScrollingStrategy::Default);
    EXPECT_FALSE(installed(KSSystemGestureTypeScrollFoyer));
    EXPECT_FALSE(controller->handleEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::WillActivate)));

    // The event above has already emptied the manager, so a strategy is set again to give
    // invalidate something to remove.
    controller->setScrollingStrategy(KSFoyerScrollingStrategy::Always);
    controller->invalidate();
    EXPECT_FALSE(controller->delegate());
    EXPECT_FALSE(installed(KSSystemGestureTypeScrollFoyer));
}

// Asks the controller as the recognizers' delegate. The waiting chain is: swallowing waits for the
// edge gesture to fail, and both the failure recognizer and the pan wait for swallowing to fail.
TEST_F(KSFoyerScrollGestureControllerTests, GestureRelationsLetTheEdgeWinOverSwallowingAndSwallowingOverPaging) {
    // Held as the base type, which is what the delegate methods and their comparisons work with.
    const std::shared_ptr<TKGestureRecognizer> edge = controller->screenEdgeGestureRecognizer();
    const std::shared_ptr<TKGestureRecognizer> swallow = controller->swallowGestureRecognizer();
    const std::shared_ptr<TKGestureRecognizer> failure = controller->horizontalFailureGestureRecognizer();
    const std::shared_ptr<TKGestureRecognizer> pan = controller->scrollViewGestureRecognizer();
    EXPECT_TRUE(controller->gestureRecognizerShouldRequireFailureOfGestureRecognizer(swallow, edge));
    EXPECT_TRUE(controller->gestureRecognizerShouldRequireFailureOfGestureRecognizer(failure, swallow));
    // The same kind of relation asked from the other side: here the second recognizer is the one
    // that waits for the first.
    EXPECT_TRUE(controller->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(swallow, pan));
    // The edge gesture and swallowing exclude each other, whereas the edge gesture may run along
    // with the pan.
    EXPECT_FALSE(controller->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(edge, swallow));
    EXPECT_TRUE(controller->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(edge, pan));
    EXPECT_FALSE(controller->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(swallow, failure));

    // Swallowing eats a touch that must not page, so it may begin just when the delegate refuses
    // paging. The flag is read at the time of the call, so changing it takes effect without a new
    // strategy.
    EXPECT_FALSE(controller->gestureRecognizerShouldBegin(swallow)) << "paging is allowed here";
    delegate->allow = false;
    EXPECT_TRUE(controller->gestureRecognizerShouldBegin(swallow));
    EXPECT_TRUE(controller->gestureRecognizerShouldBegin(failure));
    // The failure recognizer is measured in the cover view; for the pan the controller names no
    // view.
    EXPECT_EQ(controller->viewForSystemGestureRecognizer(failure), view);
    EXPECT_EQ(controller->viewForSystemGestureRecognizer(pan), nullptr);
}

// Measures the failure recognizer in one view.
class MeasuringDelegate final : public KSSystemGestureRecognizerDelegate {
public:
    std::shared_ptr<TKView> viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>&) override {
        return view.lock();
    }
    // Weak, so that the delegate does not keep the window alive. Once the window is gone the
    // recognizer is told null.
    std::weak_ptr<TKView> view;
};

// A drag on a window that carries only the failure recognizer, measured in that window.
class KSHorizontalScrollFailureRecognizerTests : public ::testing::Test {
protected:
    // The action gets no target and notes each reported state. It captures the fixture by address,
    // which is fine as long as the recognizer reports nothing after the fixture has gone.
    void SetUp() override {
        window = std::make_shared<TKWindow>();
        window->setFrame(TKScreen::mainScreen()->bounds());
        // The touches are sent to screen points without naming a window, so the window has to be
        // showing to receive them.
        window->setHidden(false);
        recognizer = KSHorizontalScrollFailureRecognizer::withTargetAction(
            nullptr, [this](TKGestureRecognizer& changed) { states.push_back(changed.state()); });
        measuring->view = window;
        recognizer->setDelegate(measuring);
        window->addGestureRecognizer(recognizer);
        RunLoop::runUntilIdle();
    }
    // A window left showing could take the touches of the tests that follow.
    void TearDown() override { window->setHidden(true); }

    // Drags one finger from `start` by `offset`, in steps, and lifts it.
    void drag(const Point& start, const Point& offset) {
        const auto dispatcher = TKEventDispatcher::sharedInstance();
        const auto touch = dispatcher->touchDown(start, nullptr, TKTouchType::Direct);
        // Moves in quarters, as a real drag arrives in pieces: an offset of 40, 50 passes 10,
        // 12.5, then 20, 25, then 30, 37.5. The recognizer can therefore begin before the last
        // step.
        for (int step = 1; step <= 4; ++step) {
            dispatcher->touchMove(touch, {start.x + offset.x * step / 4, start.y + offset.y * step / 4});
        }
        dispatcher->touchUp(touch);
        RunLoop::runUntilIdle();
    }
    // Searches the whole record, because by the time a drag is over the last state is no longer
    // Began.
    bool began() const {
        return std::find(states.begin(), states.end(), TKGestureRecognizerState::Began) != states.end();
    }

    std::shared_ptr<TKWindow> window;
    std::shared_ptr<MeasuringDelegate> measuring = std::make_shared<MeasuringDelegate>();
    std::shared_ptr<KSHorizontalScrollFailureRecognizer> recognizer;
    std::vector<TKGestureRecognizerState> states;
};

// The drag fails as a horizontal one when its vertical travel, less the allowance of 15, exceeds
// its horizontal travel times the tangent of 34 degrees. For 100, 60 that is 45 against 67.45. The
// upward drag shows that the sign does not matter, and the drag of exactly 15 that the comparison
// is strict.
TEST_F(KSHorizontalScrollFailureRecognizerTests, BeginsOnlyWhenADragTurnsTooVertical) {
    ASSERT_EQ(recognizer->maxAllowableVerticalOffset(), 15u);
    const struct {
        Point offset;
        bool begins;
    } cases[] = {
        {{100, 60}, false}, // 45 beyond the allowance is not above 100 * tan 34
        {{40, 50}, true},   // 35 is above 40 * tan 34 = 26.98
        {{0, 15}, false},   // exactly the allowance
        {{0, -40}, true},
    };
    for (const auto& c : cases) {
        // The record would otherwise still hold the Began of an earlier case.
        states.clear();
        drag({150, 300}, c.offset);
        EXPECT_EQ(began(), c.begins) << c.offset.x << "," << c.offset.y;
        if (c.begins) {
            EXPECT_EQ(states.back(), TKGestureRecognizerState::Ended) << "lifting the finger ends it";
        }
    }
}

// Both fingers stay where they land, at the same height, so the number of touches is the one thing
// that can start the recognizer.
TEST_F(KSHorizontalScrollFailureRecognizerTests, ASecondFingerBeginsItUnlessMultiTouchIsAllowed) {
    const auto dispatcher = TKEventDispatcher::sharedInstance();
    auto first = dispatcher->touchDown({100, 300}, nullptr, TKTouchType::Direct);
    auto second = dispatcher->touchDown({200, 300}, nullptr, TKTouchType::Direct);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(began());
    // Both fingers have to be lifted and the run loop drained, so that the recognizer resets
    // before the second half.
    dispatcher->touchUp(first);
    dispatcher->touchUp(second);
    RunLoop::runUntilIdle();

    states.clear();
    recognizer->setAllowMultiTouch(true);
    first = dispatcher->touchDown({100, 300}, nullptr, TKTouchType::Direct);
    second = dispatcher->touchDown({200, 300}, nullptr, TKTouchType::Direct);
    dispatcher->touchUp(first);
    dispatcher->touchUp(second);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(began());
}

// On a tablet the allowance shrinks from the full 130 at mid-height to a third of it, 43.33, at
// the top edge. On a phone it is 130 at the edge too, which the last check shows after the device
// class is put back.
TEST_F(KSHorizontalScrollFailureRecognizerTests, ATabletAllowsMostAtTheScreensMiddle) {
    const std::int64_t phoneClass = SWPlatform::sharedInstance()->deviceClass();
    SWPlatform::sharedInstance()->setDeviceClass(2);
    recognizer->setMaxAllowableVerticalOffset(130);
    const double height = TKScreen::mainScreen()->bounds().size.height;
    EXPECT_NEAR(recognizer->allowedVerticalOffsetAtPoint({0, height / 2}), 130, 1e-9);
    EXPECT_NEAR(recognizer->allowedVerticalOffsetAtPoint({0, 0}), 130.0 / 3, 1e-9);
    SWPlatform::sharedInstance()->setDeviceClass(phoneClass);
    EXPECT_NEAR(recognizer->allowedVerticalOffsetAtPoint({0, 0}), 130, 1e-9);
}

} // namespace

// The drawn area shows the rule the recognizer measures by: a flat band around the touch, with
// sloping triangles to its left and right, above and below.
TEST_F(KSHorizontalScrollFailureRecognizerTests, TheDebugAreaDrawsTheCorridorFromTouchDownUntilReset) {
    const auto settings = KSShellServices::current()
                              .settings().prototypeController()
                              ->rootSettings()
                              ->lockScreenSettings()
                              ->horizontalScrollFailureRecognizerSettings();
    // Writing the field does not tell the recognizer, so the change is announced by hand, here and
    // again when the setting is put back.
    settings->viewDebugArea = true;
    recognizer->settingsChangedValueForKey(settings, "viewDebugArea");
    ASSERT_TRUE(recognizer->viewDebugArea());

    const auto dispatcher = TKEventDispatcher::sharedInstance();
    const auto touch = dispatcher->touchDown({150, 300}, nullptr, TKTouchType::Direct);
    RunLoop::runUntilIdle();
    // The list is copied, which keeps the views alive after the recognizer drops them; the check
    // after the touch is lifted relies on this.
    const auto views = recognizer->debugViews();
    // One band and four triangles. Their order matters below: the band comes first, the upper
    // right triangle second and the lower left one last.
    ASSERT_EQ(views.size(), 5u);
    const double width = window->bounds().size.width;
    // The touch is at y 300 and the allowance is 15 each way, so the band runs from 285 to 315
    // over the full width.
    EXPECT_EQ(views[0]->frame(), Rect::make(0, 285, width, 30)) << "the band of free vertical travel";
    // The slope starts at the touch and climbs to the right edge, so its height is the remaining
    // width times the tangent of the limit angle. The triangle's top therefore lies that far above
    // 285, and the lower triangles start at 315.
    const double rise = (width - 150) * std::tan(34 * std::numbers::pi / 180);
    const auto topRight = std::dynamic_pointer_cast<KSHorizontalScrollFailureTriangleView>(views[1]);
    ASSERT_TRUE(topRight);
    EXPECT_EQ(topRight->style(), KSHorizontalScrollFailureTriangleView::Top);
    EXPECT_TRUE(topRight->isPointingRight());
    EXPECT_NEAR(topRight->frame().origin.x, 150, 1e-9);
    EXPECT_NEAR(topRight->frame().origin.y, 285 - rise, 1e-9);
    EXPECT_NEAR(topRight->frame().size.width, width - 150, 1e-9);
    const auto bottomLeft = std::dynamic_pointer_cast<KSHorizontalScrollFailureTriangleView>(views[4]);
    ASSERT_TRUE(bottomLeft);
    EXPECT_EQ(bottomLeft->frame().origin, (Point{0, 315}));
    // The views lie over the window being touched, so they must let touches through and be half
    // transparent.
    for (const auto& view : views) {
        EXPECT_EQ(view->superview(), window);
        EXPECT_EQ(view->alpha(), 0.5);
        EXPECT_FALSE(view->isUserInteractionEnabled());
    }

    dispatcher->touchUp(touch);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(recognizer->debugViews().empty());
    EXPECT_EQ(views[0]->superview(), nullptr) << "reset takes the area down";
    settings->viewDebugArea = false;
    recognizer->settingsChangedValueForKey(settings, "viewDebugArea");
}
