#include "dispatch/RunLoop.h"
#include "toolkit/TKControl.h"
#include "toolkit/TKEventInjector.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::vector<std::pair<TKControlEvents, std::string>>& eventNames() {
    static const std::vector<std::pair<TKControlEvents, std::string>> names = {
        {TKControlEventTouchDown, "down"},
        {TKControlEventTouchDownRepeat, "down repeat"},
        {TKControlEventTouchDragInside, "drag inside"},
        {TKControlEventTouchDragOutside, "drag outside"},
        {TKControlEventTouchDragEnter, "drag enter"},
        {TKControlEventTouchDragExit, "drag exit"},
        {TKControlEventTouchUpInside, "up inside"},
        {TKControlEventTouchUpOutside, "up outside"},
        {TKControlEventTouchCancel, "cancel"},
        {TKControlEventValueChanged, "value changed"},
        {TKControlEventPrimaryActionTriggered, "primary action"},
    };
    return names;
}

// A view that notes the touches that reach it up the responder chain.
class TouchCountingView : public TKView {
public:
    using TKView::TKView;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) override {
        began += touches.size();
    }
    std::size_t began = 0;
};

// A 100 x 50 control at (100, 100) in a window filling the main screen; an
// action per event writes its name, with the highlight at that moment.
class TKControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(container);
        container->addSubview(control);
        for (const auto& [event, name] : eventNames()) {
            control->addTargetActionForControlEvents(
                target,
                [this, name = name](TKControl& sender, TKEvent*) {
                    log.push_back(name + (sender.isHighlighted() ? " (highlighted)" : ""));
                },
                event);
        }
    }

    static TKEventInjector& injector() { return *TKEventInjector::sharedInstance(); }

    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    std::shared_ptr<TouchCountingView> container =
        std::make_shared<TouchCountingView>(Rect::make(0, 0, 375, 667));
    std::shared_ptr<TKControl> control = std::make_shared<TKControl>(Rect::make(100, 100, 100, 50));
    std::shared_ptr<Object> target = std::make_shared<Object>();
    std::vector<std::string> log;
};

} // namespace

TEST_F(TKControlTest, TouchEvents) {
    struct Case {
        const char* name;
        std::vector<Point> moves; // after going down at (150, 125)
        bool cancel;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a tap", {}, false, {"down (highlighted)", "up inside"}},
        {"a move within the control",
         {{160, 130}},
         false,
         {"down (highlighted)", "drag inside (highlighted)", "up inside"}},
        {"a finger that strays within the slop still counts",
         {{260, 190}},
         false,
         {"down (highlighted)", "drag inside (highlighted)", "up inside"}},
        {"a finger that leaves the slop",
         {{300, 125}, {320, 125}},
         false,
         {"down (highlighted)", "drag exit", "drag outside", "up outside"}},
        {"out and back in",
         {{150, 300}, {150, 140}},
         false,
         {"down (highlighted)", "drag exit", "drag enter (highlighted)", "up inside"}},
        {"a cancel", {{160, 130}}, true, {"down (highlighted)", "drag inside (highlighted)", "cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Far enough apart in time that no tap continues the one before.
        RunLoop::advance(1);
        ASSERT_TRUE(injector().touchDown({150, 125}));
        for (const Point& point : c.moves) {
            injector().touchMove(0, point);
        }
        if (c.cancel) {
            injector().cancelAllTouches();
        } else {
            injector().touchUp(0);
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(control->isTracking());
    }
    EXPECT_EQ(container->began, 0u);
}

TEST_F(TKControlTest, QuickSecondTapRepeats) {
    injector().tap({150, 125});
    RunLoop::advance(0.1);
    injector().tap({150, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"down (highlighted)", "up inside", "down (highlighted)",
                                             "down repeat (highlighted)", "up inside"}));
}

TEST_F(TKControlTest, DisabledControlSendsNothing) {
    control->setEnabled(false);
    EXPECT_EQ(control->state(), TKControlStateDisabled);
    injector().tap({150, 125});
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(control->isHighlighted());
    // Its touches go on up the responder chain.
    EXPECT_EQ(container->began, 1u);

    // Disabled mid-touch: the tracking stops there, without a further event.
    control->setEnabled(true);
    RunLoop::advance(1);
    ASSERT_TRUE(injector().touchDown({150, 125}));
    control->setEnabled(false);
    EXPECT_FALSE(control->isHighlighted());
    injector().touchMove(0, {160, 125});
    injector().touchUp(0);
    EXPECT_EQ(log, (std::vector<std::string>{"down (highlighted)"}));
    EXPECT_EQ(container->began, 1u);
}

TEST_F(TKControlTest, SecondFingerGoesUpTheChain) {
    ASSERT_TRUE(injector().touchDown({150, 125}));
    ASSERT_TRUE(injector().touchDown({120, 110}));
    injector().touchUp(1);
    injector().touchUp(0);
    EXPECT_EQ(log, (std::vector<std::string>{"down (highlighted)", "up inside"}));
    EXPECT_EQ(container->began, 1u);
}

TEST_F(TKControlTest, TargetsAndRemoval) {
    // In the order the actions were added.
    control->sendActionsForControlEvents(TKControlEventValueChanged | TKControlEventTouchUpInside);
    EXPECT_EQ(log, (std::vector<std::string>{"up inside", "value changed"}));

    // One action for several events runs once for a send of them all.
    int both = 0;
    control->addTargetActionForControlEvents(
        nullptr, [&](TKControl&, TKEvent*) { ++both; },
        TKControlEventValueChanged | TKControlEventPrimaryActionTriggered);
    control->sendActionsForControlEvents(TKControlEventValueChanged | TKControlEventPrimaryActionTriggered);
    EXPECT_EQ(both, 1);

    // Removing some events of a target keeps its others.
    log.clear();
    control->removeTargetForControlEvents(target, TKControlEventValueChanged);
    control->sendActionsForControlEvents(TKControlEventValueChanged | TKControlEventTouchDown);
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    EXPECT_EQ(both, 2);

    // A target that has gone takes its actions with it; the one without a target stays.
    log.clear();
    target.reset();
    control->sendActionsForControlEvents(TKControlEventAllTouchEvents | TKControlEventValueChanged);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(both, 3);

    // nullptr removes every target's actions for the events.
    control->removeTargetForControlEvents(nullptr, TKControlEventValueChanged);
    control->sendActionsForControlEvents(TKControlEventValueChanged);
    EXPECT_EQ(both, 3);
    control->sendActionsForControlEvents(TKControlEventPrimaryActionTriggered);
    EXPECT_EQ(both, 4);
}

TEST_F(TKControlTest, ActionMayRemoveActions) {
    control->addTargetActionForControlEvents(
        nullptr, [](TKControl& sender, TKEvent*) { sender.removeTargetForControlEvents(nullptr, ~0ul); },
        TKControlEventTouchDown);
    injector().tap({150, 125});
    // Every action of the touch-down round ran; nothing was left for touch up.
    EXPECT_EQ(log, (std::vector<std::string>{"down (highlighted)"}));
}

TEST_F(TKControlTest, States) {
    EXPECT_EQ(control->state(), TKControlStateNormal);
    control->setSelected(true);
    control->setHighlighted(true);
    EXPECT_EQ(control->state(), TKControlStateSelected | TKControlStateHighlighted);
}

TEST_F(TKControlTest, ScrollViewTakingTheTouchCancelsIt) {
    auto scrollView = std::make_shared<TKScrollView>(Rect::make(0, 0, 375, 667));
    scrollView->setContentSize({750, 667});
    window->addSubview(scrollView);
    scrollView->addSubview(control);

    // The control follows the finger until the drag begins past the pan's hysteresis.
    ASSERT_TRUE(injector().swipe({150, 125}, {50, 125}, 0.2, 10));
    RunLoop::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"down (highlighted)", "drag inside (highlighted)", "cancel"}));
    EXPECT_FALSE(control->isTracking());

    // A tap still reaches it: the scroll view's pan fails and lets the touch's end through.
    log.clear();
    RunLoop::advance(5);
    scrollView->setContentOffset({0, 0});
    const Point onControl = control->convertPointToView({50, 25}, nullptr);
    injector().tap(onControl);
    EXPECT_EQ(log, (std::vector<std::string>{"down (highlighted)", "up inside"}));
}
