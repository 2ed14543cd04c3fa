/*
 * Checks the order in which view controllers hear about loading, appearance, containment, rotation
 * and presentation, along with the links and views they are left with. Recording controllers
 * append each callback to a log held by a Stage, and a test drives the window or the controllers,
 * then compares the log as a whole, so an extra, missing or swapped callback fails. The
 * table-driven sequences run first, each on a fresh Stage; the single tests after them add checks
 * on state, exceptions and refusals. Animated transitions are ended either by advancing the
 * RunLoop or by a held animator whose context the test completes itself. The last two tests use a
 * transition context alone, without a window or controllers.
 */
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"
#include "toolkit/TKViewControllerTransitionContext.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using CallbackLog = std::vector<std::string>;

// Gives an empty suffix for false, so an expected line without "(animated)" also asserts that the
// flag was false.
std::string animatedSuffix(bool animated) {
    return animated ? "(animated)" : "";
}

// Writes what it hears to a shared log as "name callback".
class RecordingViewController : public TKViewController {
public:
    RecordingViewController(std::string name, std::shared_ptr<CallbackLog> log)
        : name(std::move(name)), log(std::move(log)) {}

    void loadView() override {
        // Recorded before the base call, which supplies the view. An override that left no view
        // set would make view() throw, as the Viewless test shows.
        record("loadView");
        TKViewController::loadView();
    }
    void viewDidLoad() override { record("viewDidLoad"); }

    void viewWillAppear(bool animated) override {
        // The parent records before it forwards, so with forwarding by hand its own line stands
        // ahead of the child's.
        record("viewWillAppear" + animatedSuffix(animated));
        forwardByHand(
            [&](TKViewController& child) { child.beginAppearanceTransitionAnimated(true, animated); });
    }
    void viewDidAppear(bool animated) override {
        record("viewDidAppear" + animatedSuffix(animated));
        // Ends the child transition that viewWillAppear began; the will and did overrides must
        // stay paired, or a child would be left halfway in state 1 or 3.
        forwardByHand([](TKViewController& child) { child.endAppearanceTransition(); });
    }
    void viewWillDisappear(bool animated) override {
        record("viewWillDisappear" + animatedSuffix(animated));
        forwardByHand(
            [&](TKViewController& child) { child.beginAppearanceTransitionAnimated(false, animated); });
    }
    void viewDidDisappear(bool animated) override {
        record("viewDidDisappear" + animatedSuffix(animated));
        forwardByHand([](TKViewController& child) { child.endAppearanceTransition(); });
    }
    // Read from the field at call time, so a test can switch forwarding off after the controller
    // is already on screen.
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return forwardsAutomatically; }

    void willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override {
        record("willMoveToParentViewController " + nameOf(parent));
    }
    void didMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override {
        record("didMoveToParentViewController " + nameOf(parent));
    }

    void viewWillLayoutSubviews() override {
        // Layout passes are left out unless a test asks for them, since an unexpected layout line
        // would break the exact log comparisons.
        if (recordsLayout) {
            record("viewWillLayoutSubviews");
        }
    }
    void viewDidLayoutSubviews() override {
        if (recordsLayout) {
            record("viewDidLayoutSubviews");
        }
    }

    bool shouldAutomaticallyForwardRotationMethods() const override { return forwardsRotation; }
    void willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                  TimeInterval duration) override {
        // Orientations are logged by their enum number: LandscapeRight appears as 3 and Portrait
        // as 1.
        record("willRotateToInterfaceOrientationDuration " + std::to_string(int(orientation)));
        // The base implementation is what passes the step on to the children, so it has to be
        // called, and calling it after record puts the parent's line first.
        TKViewController::willRotateToInterfaceOrientationDuration(orientation, duration);
    }
    void willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                           TimeInterval duration) override {
        record("willAnimateRotationToInterfaceOrientationDuration " + std::to_string(int(orientation)));
        TKViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    }
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation fromOrientation) override {
        record("didRotateFromInterfaceOrientation " + std::to_string(int(fromOrientation)));
        TKViewController::didRotateFromInterfaceOrientation(fromOrientation);
    }
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size,
        const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override {
        // Width and height are cut to whole numbers, so {667, 375} is logged as "667x375".
        record("viewWillTransitionToSize " + std::to_string(int(size.width)) + "x" +
               std::to_string(int(size.height)));
        TKViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    }

    // Can be const because only the pointer is a member; the vector it points to stays writable.
    void record(const std::string& event) const { log->push_back(name + " " + event); }

    // Yields "none" for a null parent, which is how a removal shows up in the log, and also for a
    // controller that is not a RecordingViewController.
    static std::string nameOf(const std::shared_ptr<TKViewController>& controller) {
        auto recording = std::dynamic_pointer_cast<RecordingViewController>(controller);
        return recording ? recording->name : "none";
    }

    std::string name;
    // Shared by the controllers of one Stage, which is what gives their callbacks a single common
    // order.
    std::shared_ptr<CallbackLog> log;
    bool forwardsAutomatically = true;
    // With automatic forwarding off: pass every appearance step to the children by hand.
    bool forwardsByHand = false;
    // Governs the rotation callbacks separately from the appearance ones.
    bool forwardsRotation = true;
    bool recordsLayout = false;

private:
    // Runs the step on the children only when automatic forwarding is off and forwardsByHand is
    // on. The two flags thus give three modes: automatic, by hand, and none at all when both are
    // false. If both are true, automatic forwarding wins and this does nothing.
    void forwardByHand(const std::function<void(TKViewController&)>& step) {
        if (forwardsAutomatically || !forwardsByHand) {
            return;
        }
        for (const auto& child : childViewControllers()) {
            step(*child);
        }
    }
};

// A window and the view controllers of one scenario, all writing to one log.
struct Stage {
    std::shared_ptr<CallbackLog> log = std::make_shared<CallbackLog>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();

    // The new controller has no view yet; loading is logged later, when something first asks for
    // the view.
    std::shared_ptr<RecordingViewController> make(const std::string& name) const {
        return std::make_shared<RecordingViewController>(name, log);
    }
    // A root view controller on screen, its loading and appearance left out of the log.
    std::shared_ptr<RecordingViewController> shownRoot(const std::string& name = "root") {
        // Setting the root loads its view and showing the window makes it appear, so the log may
        // be cleared only after both. Anything noted on the Stage before this call is dropped as
        // well.
        auto root = make(name);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        log->clear();
        return root;
    }
    void note(const std::string& line) const { log->push_back(line); }
    // Logs the numeric appearance state: 0 when off screen, 1 while appearing, 2 once appeared, 3
    // while disappearing.
    void noteState(const std::shared_ptr<RecordingViewController>& controller) const {
        note(controller->name + " state " + std::to_string(int(controller->appearState())));
    }
    std::function<void()> noting(const std::string& line) const {
        // Captures a copy of the shared pointer rather than the Stage, so a completion block that
        // outlives the Stage still has a log to write to.
        return [log = log, line] { log->push_back(line); };
    }
};

// Adds `child` the way the callers do: add child, add view, did move.
void addChild(const std::shared_ptr<TKViewController>& parent,
              const std::shared_ptr<TKViewController>& child) {
    // addChildViewController sends willMoveToParentViewController itself but not the matching
    // didMove, which the caller has to send at the end.
    parent->addChildViewController(child);
    // parent->view() is evaluated before the argument, so a parent not yet loaded loads ahead of
    // its child. If the parent is already on screen, the child's appearance callbacks run inside
    // addSubview, before didMove.
    parent->view()->addSubview(child->view());
    child->didMoveToParentViewController(parent);
}

void removeChild(const std::shared_ptr<TKViewController>& child) {
    // Mirror image of addChild: here the caller sends willMove with null, and
    // removeFromParentViewController sends the didMove. Taking the view out in between puts the
    // disappearance callbacks between the two.
    child->willMoveToParentViewController(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParentViewController();
}

// One row of the sequence table: `run` plays the scenario on a fresh Stage, and `expected` is the
// complete log it must leave, including lines written by note and noteState.
struct SequenceCase {
    std::string name;
    std::function<void(Stage&)> run;
    std::vector<std::string> expected;
};

// Found by GoogleTest through argument-dependent lookup; without it a failing case would be
// printed as raw bytes instead of by name.
void PrintTo(const SequenceCase& sequenceCase, std::ostream* out) {
    *out << sequenceCase.name;
}

class TKViewControllerSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(TKViewControllerSequenceTest, CallbacksInOrder) {
    Stage stage;
    GetParam().run(stage);
    EXPECT_EQ(*stage.log, GetParam().expected);
}

// Must stay above the INSTANTIATE_TEST_SUITE_P line, because both are set up during static
// initialization and in one source file that runs from top to bottom. The names become test names,
// so they have to be unique and made of letters, digits or underscores.
const std::vector<SequenceCase> kSequenceCases = {
    {"RootOfWindowShownAndHidden",
     [](Stage& stage) {
         auto root = stage.make("root");
         // Assigning the root already loads its view, though the window is not visible yet;
         // appearance waits for makeKeyAndVisible. That is why the load lines come before "shown".
         stage.window->setRootViewController(root);
         stage.note("shown");
         stage.window->makeKeyAndVisible();
         stage.noteState(root);
         stage.note("hidden");
         stage.window->setHidden(true);
         stage.noteState(root);
     },
     {"root loadView", "root viewDidLoad", "shown", "root viewWillAppear", "root viewDidAppear",
      "root state 2", "hidden", "root viewWillDisappear", "root viewDidDisappear", "root state 0"}},

    {"RootReplacedInShownWindow",
     [](Stage& stage) {
         stage.shownRoot("old");
         // The old root disappears completely before the view of the new one is even loaded. The
         // window is already visible, so the new root appears without a further call.
         stage.window->setRootViewController(stage.make("new"));
     },
     {"old viewWillDisappear", "old viewDidDisappear", "new loadView", "new viewDidLoad",
      "new viewWillAppear", "new viewDidAppear"}},

    {"BeginTwiceWithTheSameDirection",
     [](Stage& stage) {
         auto controller = stage.make("vc");
         controller->beginAppearanceTransitionAnimated(true, true);
         // A second begin in the same direction is ignored along with its flag: the later
         // viewDidAppear still says "(animated)" from the first call, although this one passes
         // false.
         controller->beginAppearanceTransitionAnimated(true, false);
         stage.noteState(controller);
         controller->endAppearanceTransition();
         // With no transition open, an extra end does nothing and the state stays 2.
         controller->endAppearanceTransition();
         stage.noteState(controller);
         // The controller has already appeared, so beginning to appear again logs nothing. The
         // next call starts the disappearance, and the one after it is again a repeat whose
         // animated flag is dropped.
         controller->beginAppearanceTransitionAnimated(true, false);
         controller->beginAppearanceTransitionAnimated(false, false);
         controller->beginAppearanceTransitionAnimated(false, true);
         stage.noteState(controller);
         controller->endAppearanceTransition();
         stage.noteState(controller);
     },
     {"vc viewWillAppear(animated)", "vc state 1", "vc viewDidAppear(animated)", "vc state 2",
      "vc viewWillDisappear", "vc state 3", "vc viewDidDisappear", "vc state 0"}},

    {"BeginAppearThenDisappearMidway",
     [](Stage& stage) {
         auto controller = stage.make("vc");
         controller->beginAppearanceTransitionAnimated(true, true);
         // Turning round midway goes straight from state 1 to 3, so viewDidAppear is never sent.
         // One end closes the pair and the second finds nothing open.
         controller->beginAppearanceTransitionAnimated(false, true);
         stage.noteState(controller);
         controller->endAppearanceTransition();
         stage.noteState(controller);
         controller->endAppearanceTransition();
     },
     {"vc viewWillAppear(animated)", "vc viewWillDisappear(animated)", "vc state 3",
      "vc viewDidDisappear(animated)", "vc state 0"}},

    {"CancelledBegin",
     [](Stage& stage) {
         auto controller = stage.make("vc");
         controller->beginAppearanceTransitionAnimated(true, true);
         // Cancelling an appearance under way sends both disappearance callbacks with the animated
         // flag of the begin, leaving state 0 without a separate end. The second cancel has
         // nothing to undo and logs nothing.
         controller->cancelBeginAppearanceTransition();
         stage.noteState(controller);
         controller->cancelBeginAppearanceTransition();
     },
     {"vc viewWillAppear(animated)", "vc viewWillDisappear(animated)", "vc viewDidDisappear(animated)",
      "vc state 0"}},

    {"ChildAddedAndRemoved",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         auto child = stage.make("child");
         addChild(root, child);
         stage.note("removing");
         removeChild(child);
     },
     {"child willMoveToParentViewController root", "child loadView", "child viewDidLoad",
      "child viewWillAppear", "child viewDidAppear", "child didMoveToParentViewController root", "removing",
      "child willMoveToParentViewController none", "child viewWillDisappear", "child viewDidDisappear",
      "child didMoveToParentViewController none"}},

    {"ChildRemovedInsideAnAppearanceTransition",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         auto child = stage.make("child");
         addChild(root, child);
         stage.log->clear();
         // An explicit begin makes the caller responsible for the matching end. Removing the view
         // inside the pair therefore sends no appearance callbacks of its own, and
         // viewDidDisappear arrives only with the end, when the parent link is already gone.
         child->beginAppearanceTransitionAnimated(false, false);
         removeChild(child);
         child->endAppearanceTransition();
     },
     {"child viewWillDisappear", "child willMoveToParentViewController none",
      "child didMoveToParentViewController none", "child viewDidDisappear"}},

    {"ChildOfContainerNotInWindowAppearsWhenTheWindowShows",
     [](Stage& stage) {
         auto container = stage.make("container");
         auto child = stage.make("child");
         // The child's view is loaded and in place, but the container is in no window, so the
         // child stays at state 0. Showing the window then interleaves the two: both will
         // callbacks, container first, then both did callbacks.
         addChild(container, child);
         stage.window->setRootViewController(container);
         stage.noteState(child);
         stage.window->makeKeyAndVisible();
         stage.noteState(child);
     },
     {"child willMoveToParentViewController container", "container loadView", "container viewDidLoad",
      "child loadView", "child viewDidLoad", "child didMoveToParentViewController container", "child state 0",
      "container viewWillAppear", "child viewWillAppear", "container viewDidAppear", "child viewDidAppear",
      "child state 2"}},

    {"ChildComesAlongWhenTheContainerViewEntersAndLeavesAWindow",
     [](Stage& stage) {
         auto container = stage.make("container");
         addChild(container, stage.make("child"));
         stage.window->makeKeyAndVisible();
         stage.log->clear();
         // The container is not the window's root here; its view entering and leaving the window
         // as a plain subview is enough to drive the callbacks.
         stage.window->addSubview(container->view());
         container->view()->removeFromSuperview();
     },
     {"container viewWillAppear", "child viewWillAppear", "container viewDidAppear", "child viewDidAppear",
      "container viewWillDisappear", "child viewWillDisappear", "container viewDidDisappear",
      "child viewDidDisappear"}},

    {"ChildViewNotInTheContainerViewStaysAway",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         auto child = stage.make("child");
         // The child's view is never asked for or added, so it is not loaded either: the log holds
         // no loadView for it, and hiding and showing the window reaches only the root.
         root->addChildViewController(child);
         child->didMoveToParentViewController(root);
         stage.window->setHidden(true);
         stage.window->setHidden(false);
     },
     {"child willMoveToParentViewController root", "child didMoveToParentViewController root",
      "root viewWillDisappear", "root viewDidDisappear", "root viewWillAppear", "root viewDidAppear"}},

    {"ContainerThatDoesNotForward",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         // Switched off before the child is added, which also silences the appearance that
         // addSubview would otherwise cause in a visible parent. The child keeps state 0
         // throughout.
         root->forwardsAutomatically = false;
         auto child = stage.make("child");
         addChild(root, child);
         stage.window->setHidden(true);
         stage.noteState(child);
     },
     {"child willMoveToParentViewController root", "child loadView", "child viewDidLoad",
      "child didMoveToParentViewController root", "root viewWillDisappear", "root viewDidDisappear",
      "child state 0"}},

    {"ContainerForwardingByHand",
     [](Stage& stage) {
         auto container = stage.make("container");
         // Both flags are set before the container is shown. The resulting order is the same as
         // with automatic forwarding, since each container callback passes its step on before
         // returning.
         container->forwardsAutomatically = false;
         container->forwardsByHand = true;
         addChild(container, stage.make("child"));
         stage.window->setRootViewController(container);
         stage.log->clear();
         stage.window->makeKeyAndVisible();
         stage.window->setHidden(true);
     },
     {"container viewWillAppear", "child viewWillAppear", "container viewDidAppear", "child viewDidAppear",
      "container viewWillDisappear", "child viewWillDisappear", "container viewDidDisappear",
      "child viewDidDisappear"}},

    {"PresentAndDismissWithoutAnimation",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         // Without animation the whole presentation ends inside the call, so "presented" lands
         // before "dismissing". The controller that leaves gets its will and its did ahead of the
         // one that arrives, in both directions, and the completion runs last.
         root->presentViewControllerAnimatedCompletion(stage.make("modal"), false, stage.noting("presented"));
         stage.note("dismissing");
         root->dismissViewControllerAnimatedCompletion(false, stage.noting("dismissed"));
     },
     {"modal loadView", "modal viewDidLoad", "root viewWillDisappear", "modal viewWillAppear",
      "root viewDidDisappear", "modal viewDidAppear", "presented", "dismissing", "modal viewWillDisappear",
      "root viewWillAppear", "modal viewDidDisappear", "root viewDidAppear", "dismissed"}},

    {"CustomPresentationLeavesThePresenterOnScreen",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         auto modal = stage.make("modal");
         // With the Custom style the presenter stays visible beneath, so the root gets no
         // appearance callbacks either way.
         modal->setModalPresentationStyle(TKModalPresentationStyle::Custom);
         root->presentViewControllerAnimatedCompletion(modal, false, nullptr);
         // Called on the presented controller itself, which presents nothing, so the dismissal
         // applies to the presentation that brought it up.
         modal->dismissViewControllerAnimatedCompletion(false, nullptr);
     },
     {"modal loadView", "modal viewDidLoad", "modal viewWillAppear", "modal viewDidAppear",
      "modal viewWillDisappear", "modal viewDidDisappear"}},

    {"WindowHiddenAndShownDuringAFullScreenPresentation",
     [](Stage& stage) {
         auto root = stage.shownRoot();
         auto modal = stage.make("modal");
         root->presentViewControllerAnimatedCompletion(modal, false, nullptr);
         stage.log->clear();
         // Only the controller on screen follows the window. The root is covered by the modal, so
         // it hears neither change and stays at state 0 after the window returns.
         stage.window->setHidden(true);
         stage.window->setHidden(false);
         stage.noteState(root);
     },
     {"modal viewWillDisappear", "modal viewDidDisappear", "modal viewWillAppear", "modal viewDidAppear",
      "root state 0"}},
};

// Uses the case name as the test name, so that one sequence can be picked out with a filter.
INSTANTIATE_TEST_SUITE_P(Sequences, TKViewControllerSequenceTest, testing::ValuesIn(kSequenceCases),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

// An animation controller that leaves the ending to the test.
class HeldAnimator : public TKViewControllerAnimatedTransitioning {
public:
    TimeInterval transitionDuration(const std::shared_ptr<TKViewControllerContextTransitioning>&) override {
        // The tests that use this animator never wait for this time; they complete the context by
        // hand.
        return 0.5;
    }
    void animateTransition(
        const std::shared_ptr<TKViewControllerContextTransitioning>& transitionContext) override {
        // Starts nothing and only keeps the context, so the presenting call returns with the
        // transition still open until a test calls completeTransition.
        context = transitionContext;
    }
    void animationEnded(bool transitionCompleted) override { ended.push_back(transitionCompleted); }

    std::shared_ptr<TKViewControllerContextTransitioning> context;
    // Keeps one entry per call rather than a single flag, so a repeated animationEnded would show
    // up as a second element.
    std::vector<bool> ended;
};

class HeldTransitioningDelegate : public TKViewControllerTransitioningDelegate {
public:
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForPresentedControllerPresentingControllerSourceController(
        const std::shared_ptr<TKViewController>&, const std::shared_ptr<TKViewController>&,
        const std::shared_ptr<TKViewController>&) override {
        return animator;
    }
    std::shared_ptr<TKViewControllerAnimatedTransitioning>
    animationControllerForDismissedController(const std::shared_ptr<TKViewController>&) override {
        return animator;
    }

    // The same animator serves presentation and dismissal, so its context is that of the latest
    // transition to start.
    std::shared_ptr<HeldAnimator> animator = std::make_shared<HeldAnimator>();
};

} // namespace

TEST(TKViewControllerTest, ViewLoadsOnceOnFirstUse) {
    Stage stage;
    auto controller = stage.make("vc");
    // Neither isViewLoaded nor viewIfLoaded may trigger loading; the log comparison below would
    // not catch it, since it holds one load whichever call caused it.
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(controller->viewIfLoaded(), nullptr);
    std::shared_ptr<TKView> view = controller->view();
    // The second call must return the same view; the log confirms that loading ran once.
    EXPECT_EQ(controller->view(), view);
    EXPECT_EQ(*stage.log, (CallbackLog{"vc loadView", "vc viewDidLoad"}));
    EXPECT_EQ(view->frame(), TKScreen::mainScreen()->bounds());
    EXPECT_EQ(view->_viewDelegate(), controller);
    EXPECT_EQ(view->nextResponder(), controller);
}

TEST(TKViewControllerTest, SetViewMovesTheManagedView) {
    auto controller = std::make_shared<TKViewController>();
    auto first = std::make_shared<TKView>();
    auto second = std::make_shared<TKView>();
    controller->setView(first);
    // Replacing the view also clears the old view's link to the controller, leaving it free for
    // another one.
    controller->setView(second);
    EXPECT_EQ(first->_viewDelegate(), nullptr);
    EXPECT_EQ(second->_viewDelegate(), controller);

    auto other = std::make_shared<TKViewController>();
    // A view can be managed by one controller at a time, and `second` still belongs to
    // `controller`. Setting null below gives it up and returns the controller to the not loaded
    // state.
    EXPECT_THROW(other->setView(second), InternalInconsistencyException);
    controller->setView(nullptr);
    EXPECT_FALSE(controller->isViewLoaded());
    EXPECT_EQ(second->_viewDelegate(), nullptr);
}

TEST(TKViewControllerTest, LoadViewThatSetsNoViewIsAProgrammingError) {
    struct Viewless : TKViewController {
        // Leaves the controller without a view, which makes view() throw instead of returning
        // null.
        void loadView() override {}
    };
    auto controller = std::make_shared<Viewless>();
    EXPECT_THROW(controller->view(), InternalInconsistencyException);
}

TEST(TKViewControllerTest, LayoutCallbacksSurroundLayoutSubviews) {
    struct LoggingView : TKView {
        explicit LoggingView(std::shared_ptr<CallbackLog> log) : log(std::move(log)) {}
        void layoutSubviews() override { log->push_back("view layoutSubviews"); }
        std::shared_ptr<CallbackLog> log;
    };
    Stage stage;
    auto controller = stage.make("vc");
    controller->recordsLayout = true;
    // Setting the view directly bypasses loadView and viewDidLoad, which is why the expected log
    // begins with the layout callbacks.
    controller->setView(std::make_shared<LoggingView>(stage.log));
    // Marks the layout as due, so that layoutIfNeeded has a pass to run.
    controller->view()->setNeedsLayout();
    controller->view()->layoutIfNeeded();
    EXPECT_EQ(*stage.log,
              (CallbackLog{"vc viewWillLayoutSubviews", "view layoutSubviews", "vc viewDidLayoutSubviews"}));
}

TEST(TKViewControllerTest, ContainmentLinksAndMisuse) {
    Stage stage;
    auto parent = stage.make("parent");
    auto other = stage.make("other");
    auto child = stage.make("child");
    parent->addChildViewController(child);
    // Adding the same child to the same parent again leaves one entry, not two.
    parent->addChildViewController(child);
    EXPECT_EQ(parent->childViewControllers(), (std::vector<std::shared_ptr<TKViewController>>{child}));
    EXPECT_EQ(child->parentViewController(), parent);

    // Both calls would close a loop in the parent chain, the first through the existing parent and
    // the second through the controller itself, so they throw.
    EXPECT_THROW(child->addChildViewController(parent), InternalInconsistencyException);
    EXPECT_THROW(child->addChildViewController(child), InternalInconsistencyException);

    stage.log->clear();
    // Adding a child that already has a parent moves it: the old parent lets go first, giving
    // didMove with none, and then willMove names the new one. The final didMove is missing from
    // the log because it is up to the caller.
    other->addChildViewController(child);
    EXPECT_TRUE(parent->childViewControllers().empty());
    EXPECT_EQ(child->parentViewController(), other);
    EXPECT_EQ(*stage.log, (CallbackLog{"child didMoveToParentViewController none",
                                       "child willMoveToParentViewController other"}));
}

TEST(TKViewControllerTest, RotationAndSizeChangesReachTheChildren) {
    Stage stage;
    auto root = stage.make("root");
    auto child = stage.make("child");
    root->addChildViewController(child);
    stage.log->clear();

    root->willRotateToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeRight, 0.4);
    root->willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation::LandscapeRight, 0.4);
    root->didRotateFromInterfaceOrientation(TKInterfaceOrientation::Portrait);
    // The coordinator may be null here, and the size still reaches the child.
    root->viewWillTransitionToSizeWithTransitionCoordinator({667, 375}, nullptr);
    // From here the root still hears the rotation itself but no longer passes it on, so the last
    // expected line has no child counterpart.
    root->forwardsRotation = false;
    root->didRotateFromInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(*stage.log, (CallbackLog{
                              "root willRotateToInterfaceOrientationDuration 3",
                              "child willRotateToInterfaceOrientationDuration 3",
                              "root willAnimateRotationToInterfaceOrientationDuration 3",
                              "child willAnimateRotationToInterfaceOrientationDuration 3",
                              "root didRotateFromInterfaceOrientation 1",
                              "child didRotateFromInterfaceOrientation 1",
                              "root viewWillTransitionToSize 667x375",
                              "child viewWillTransitionToSize 667x375",
                              "root didRotateFromInterfaceOrientation 3",
                          }));
}

TEST(TKViewControllerTest, SupportedOrientationsFollowTheIdiom) {
    auto controller = std::make_shared<TKViewController>();
    EXPECT_EQ(controller->supportedInterfaceOrientations(), TKInterfaceOrientationMaskAllButUpsideDown);
    EXPECT_TRUE(controller->shouldAutorotate());
    EXPECT_EQ(controller->preferredInterfaceOrientationForPresentation(), TKInterfaceOrientation::Portrait);

    // The same controller is asked again after the switch to the Pad idiom, which shows that the
    // default mask depends on the current main screen and is not fixed at construction.
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({768, 1024}, 2, TKUserInterfaceIdiom::Pad));
    EXPECT_EQ(controller->supportedInterfaceOrientations(), TKInterfaceOrientationMaskAll);

    struct LandscapeOnly : TKViewController {
        TKInterfaceOrientationMask supportedInterfaceOrientations() const override {
            return TKInterfaceOrientationMaskLandscapeLeft;
        }
    };
    // The preferred orientation is derived from the supported mask: with LandscapeLeft as the only
    // bit it cannot be the Portrait returned for the default mask above.
    EXPECT_EQ(std::make_shared<LandscapeOnly>()->preferredInterfaceOrientationForPresentation(),
              TKInterfaceOrientation::LandscapeLeft);
}

TEST(TKViewControllerTest, PresentationPlacesThePresentedViewInTheWindow) {
    Stage stage;
    auto root = stage.shownRoot();
    auto modal = stage.make("modal");
    root->presentViewControllerAnimatedCompletion(modal, false, nullptr);
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    // The presented view is a direct subview of the window, not of the presenter's view, and comes
    // last among the subviews, so it lies on top.
    EXPECT_EQ(modal->view()->superview(), stage.window);
    EXPECT_EQ(stage.window->subviews().back(), modal->view());
    EXPECT_EQ(modal->view()->frame(), stage.window->bounds());

    root->dismissViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
}

TEST(TKViewControllerTest, AnimatedPresentationWithoutAnimatorCompletesAfterTheDefaultDuration) {
    Stage stage;
    auto root = stage.shownRoot();
    auto modal = stage.make("modal");
    root->presentViewControllerAnimatedCompletion(modal, true, stage.noting("presented"));
    EXPECT_EQ(modal->view()->superview(), stage.window);
    // Stops 0.01 short of the default duration to show that the presentation is still open, then
    // covers the remaining 0.01 to end it. An end that came too early or too late would fail one
    // of the two checks.
    RunLoop::advance(TKViewController::kDefaultPresentationTransitionDuration - 0.01);
    EXPECT_EQ(modal->appearState(), TKViewControllerAppearState::Appearing);
    RunLoop::advance(0.01);
    EXPECT_EQ(*stage.log,
              (CallbackLog{"modal loadView", "modal viewDidLoad", "root viewWillDisappear(animated)",
                           "modal viewWillAppear(animated)", "root viewDidDisappear(animated)",
                           "modal viewDidAppear(animated)", "presented"}));
}

TEST(TKViewControllerTest, AnimationControllerRunsThePresentation) {
    Stage stage;
    auto root = stage.shownRoot();
    auto modal = stage.make("modal");
    auto delegate = std::make_shared<HeldTransitioningDelegate>();
    // Has to be set before presenting, because the animation controller is fetched when the
    // transition starts.
    modal->setTransitioningDelegate(delegate);
    root->presentViewControllerAnimatedCompletion(modal, true, stage.noting("presented"));

    const std::shared_ptr<TKViewControllerContextTransitioning> context = delegate->animator->context;
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->isAnimated());
    EXPECT_EQ(context->containerView(), stage.window);
    EXPECT_EQ(context->viewControllerForKey(TKTransitionContextFromViewControllerKey), root);
    EXPECT_EQ(context->viewControllerForKey(TKTransitionContextToViewControllerKey), modal);
    EXPECT_EQ(context->viewForKey(TKTransitionContextToViewKey), modal->view());
    EXPECT_EQ(context->finalFrameForViewController(modal), stage.window->bounds());
    // The modal was not on screen before, so its initial frame is empty, while its final frame
    // fills the window.
    EXPECT_EQ(context->initialFrameForViewController(modal), Rect{});
    // The animation controller places the view itself.
    EXPECT_EQ(modal->view()->superview(), nullptr);
    EXPECT_EQ(modal->appearState(), TKViewControllerAppearState::Appearing);

    // Another presentation or a dismissal waits for this one.
    root->presentViewControllerAnimatedCompletion(stage.make("other"), false, nullptr);
    root->dismissViewControllerAnimatedCompletion(false, nullptr);
    // The first modal is still the presented one, so neither call took effect while the transition
    // was open.
    EXPECT_EQ(root->presentedViewController(), modal);

    stage.log->clear();
    // Plays the animator's part: put the view in place, then report the end. The second
    // completeTransition is ignored, leaving one "presented" in the log and one entry in `ended`.
    context->containerView()->addSubview(modal->view());
    context->completeTransition(true);
    context->completeTransition(true);
    EXPECT_EQ(*stage.log,
              (CallbackLog{"root viewDidDisappear(animated)", "modal viewDidAppear(animated)", "presented"}));
    EXPECT_EQ(delegate->animator->ended, std::vector<bool>{true});
}

TEST(TKViewControllerTest, CancelledPresentationIsUndone) {
    Stage stage;
    auto root = stage.shownRoot();
    auto modal = stage.make("modal");
    auto delegate = std::make_shared<HeldTransitioningDelegate>();
    modal->setTransitioningDelegate(delegate);
    root->presentViewControllerAnimatedCompletion(modal, true, stage.noting("presented"));
    // Puts the view on screen as an animator would, so that the check at the end can show the
    // cancellation taking it out again.
    stage.window->addSubview(modal->view());
    stage.log->clear();

    // Completing with false rolls the presentation back: the modal goes through both disappearance
    // callbacks, then the root comes back. The "presented" completion is absent from the log, so
    // it is not called for a cancelled presentation.
    delegate->animator->context->completeTransition(false);
    EXPECT_EQ(*stage.log,
              (CallbackLog{"modal viewWillDisappear(animated)", "modal viewDidDisappear(animated)",
                           "root viewWillAppear(animated)", "root viewDidAppear(animated)"}));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    EXPECT_EQ(delegate->animator->ended, std::vector<bool>{false});
}

TEST(TKViewControllerTest, PresentationMisuseIsRefused) {
    Stage stage;
    auto offscreen = stage.make("offscreen");
    auto modal = stage.make("modal");
    // The presenter is in no window, so the request is refused: no link is made and the completion
    // is not called.
    offscreen->presentViewControllerAnimatedCompletion(modal, false, stage.noting("presented"));
    EXPECT_EQ(offscreen->presentedViewController(), nullptr);

    auto root = stage.shownRoot();
    // A controller cannot present itself. This is the second refusal; the ordinary presentation on
    // the next line succeeds.
    root->presentViewControllerAnimatedCompletion(root, false, stage.noting("presented"));
    root->presentViewControllerAnimatedCompletion(modal, false, nullptr);
    stage.log->clear();
    // The root already presents `modal`. The empty log shows that the refused controller's view
    // was not even loaded and that its completion did not run.
    root->presentViewControllerAnimatedCompletion(stage.make("second"), false, stage.noting("presented"));
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_TRUE(stage.log->empty());
    // Counts the three refused calls: the presenter off screen, the one presenting itself and the
    // one already presenting.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing to present").size(), 3u);

    // Nothing to dismiss: done at once.
    offscreen->dismissViewControllerAnimatedCompletion(false, stage.noting("nothing to dismiss"));
    EXPECT_EQ(*stage.log, CallbackLog{"nothing to dismiss"});
}

TEST(TKViewControllerTest, DismissingTakesThePresentationsAboveAlong) {
    Stage stage;
    auto root = stage.shownRoot();
    auto first = stage.make("first");
    auto second = stage.make("second");
    root->presentViewControllerAnimatedCompletion(first, false, nullptr);
    first->presentViewControllerAnimatedCompletion(second, false, nullptr);
    stage.log->clear();

    // `second` presents nothing itself, so only its own presentation ends and `first` stays up,
    // able to present it again on the next line.
    second->dismissViewControllerAnimatedCompletion(false, nullptr);
    first->presentViewControllerAnimatedCompletion(second, false, nullptr);
    stage.log->clear();
    // Called at the bottom of the stack, this removes both presentations in one step and runs the
    // completion once.
    root->dismissViewControllerAnimatedCompletion(false, stage.noting("dismissed"));
    // The first, covered by the second, stays off screen.
    EXPECT_EQ(*stage.log, (CallbackLog{"second viewWillDisappear", "second viewDidDisappear",
                                       "root viewWillAppear", "root viewDidAppear", "dismissed"}));
    EXPECT_EQ(first->presentedViewController(), nullptr);
    EXPECT_EQ(second->view()->superview(), nullptr);
}

TEST(TKViewControllerTest, APresentationStillRunningWhenItsWindowGoesKeepsNothing) {
    // Weak pointers declared outside the block, so they can tell after the Stage and the local
    // controllers are gone whether anything else still holds the objects.
    std::weak_ptr<TKWindow> window;
    std::weak_ptr<TKViewController> root;
    std::weak_ptr<TKViewController> presented;
    {
        Stage stage;
        auto shown = stage.shownRoot();
        auto arriving = stage.make("arriving");
        // Animated, and the RunLoop is never advanced here, so the transition is still under way
        // when the block ends.
        shown->presentViewControllerAnimatedCompletion(arriving, true, nullptr);
        ASSERT_EQ(shown->presentedViewController(), arriving);
        window = stage.window;
        root = shown;
        presented = arriving;
        stage.window->setHidden(true);
    }
    // Nothing ran the transition to its end; its window, its presenter and
    // the controller coming up are let go all the same.
    EXPECT_TRUE(window.expired());
    EXPECT_TRUE(root.expired());
    EXPECT_TRUE(presented.expired());
}

TEST(TKViewControllerTransitionContextTest, CompletingRunsTheHandlerThenAnimationEndedOnce) {
    auto context = std::make_shared<TKViewControllerTransitionContext>();
    auto animator = std::make_shared<HeldAnimator>();
    std::vector<std::string> calls;
    context->setAnimator(animator);
    context->setCompletionHandler([&](bool didComplete) {
        calls.push_back(std::string("handler ") + (didComplete ? "YES" : "NO"));
        // Checked inside the handler to prove the order: the animator must not have heard of the
        // end yet.
        EXPECT_TRUE(animator->ended.empty());
    });
    context->completeTransition(false);
    // The first result stands. This later call with true changes nothing, so the handler and
    // animationEnded each ran once, both with false.
    context->completeTransition(true);
    EXPECT_EQ(calls, std::vector<std::string>{"handler NO"});
    EXPECT_EQ(animator->ended, std::vector<bool>{false});
    EXPECT_TRUE(context->isCompleted());
}

TEST(TKViewControllerTransitionContextTest, InteractiveSteps) {
    auto context = std::make_shared<TKViewControllerTransitionContext>();
    // Progress is ignored until the context is interactive, so the value stays 0.
    context->updateInteractiveTransition(0.5);
    EXPECT_EQ(context->percentComplete(), 0);

    context->setInteractive(true);
    // Values above 1 are clamped: 1.5 becomes 1. The later 0.25 shows that progress may also go
    // back.
    context->updateInteractiveTransition(1.5);
    EXPECT_EQ(context->percentComplete(), 1);
    context->updateInteractiveTransition(0.25);
    // Cancelling ends the interactive phase and marks the transition as cancelled but keeps the
    // progress reached, here 0.25.
    context->cancelInteractiveTransition();
    EXPECT_FALSE(context->isInteractive());
    EXPECT_TRUE(context->transitionWasCancelled());
    EXPECT_EQ(context->percentComplete(), 0.25);

    auto finished = std::make_shared<TKViewControllerTransitionContext>();
    finished->setInteractive(true);
    // Finishing also ends the interactive phase but leaves the cancelled mark unset, which is what
    // tells the two endings apart.
    finished->finishInteractiveTransition();
    EXPECT_FALSE(finished->isInteractive());
    EXPECT_FALSE(finished->transitionWasCancelled());
}
