/*
 * Exercises the view tree through its public calls: geometry, subview order, move hooks,
 * autoresizing, layout, coordinate conversion and descriptions, with a short check of colours at
 * the end. Hook and layout tests build a tree, clear the shared log so that setup leaves no lines,
 * do one step and compare the log, so an extra, missing or reordered call fails. Layout in a
 * window is deferred, so those tests call RunLoop::runUntilIdle to make the commit happen before
 * they look.
 */
#include "TKViewTestDoubles.h"

#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayoutScheduler.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <utility>

namespace {

// Reads the tags from back to front, the order of subviews(). A view that was given no tag shows
// up as 0.
std::vector<long> tagsOf(const std::shared_ptr<TKView>& view) {
    std::vector<long> tags;
    for (const auto& subview : view->subviews()) {
        tags.push_back(subview->tag());
    }
    return tags;
}

// Makes a new view. The member function of the same name on TKView searches a tree instead.
std::shared_ptr<TKView> viewWithTag(long tag, const Rect& frame = {}) {
    auto view = std::make_shared<TKView>(frame);
    view->setTag(tag);
    return view;
}

} // namespace

// Frame, bounds and centre are views of the same state, so each setter must show in the others.
// The starting centre is the origin plus half the size: (10 + 50, 20 + 25) = (60, 45).
TEST(TKViewTest, FrameBoundsAndCenterDescribeOnePlace) {
    auto view = std::make_shared<TKView>(Rect::make(10, 20, 100, 50));
    EXPECT_EQ(view->bounds(), Rect::make(0, 0, 100, 50));
    EXPECT_EQ(view->center(), (Point{60, 45}));

    // Around the centre (60, 45) a 40 x 30 box starts at (60 - 20, 45 - 15) = (40, 30). The new
    // bounds origin (5, 5) moves the content only, not the frame.
    view->setBounds(Rect::make(5, 5, 40, 30));
    EXPECT_EQ(view->frame(), Rect::make(40, 30, 40, 30)) << "the centre stays, the size changes";

    // The 40 x 30 bounds now cover a box 30 wide and 40 high around the same centre, so its corner
    // is (60 - 15, 45 - 20) = (45, 25).
    view->setTransform(AffineTransform::makeRotation(std::numbers::pi / 2));
    EXPECT_EQ(view->frame(), Rect::make(45, 25, 30, 40)) << "the frame is the box of the turned bounds";
    // With a transform set, the frame has to be mapped back through it: 20 across and 60 down
    // outside is 60 across and 20 down inside.
    view->setFrame(Rect::make(0, 0, 20, 60));
    EXPECT_EQ(view->bounds().size, (Size{60, 20})) << "a quarter turn swaps the sizes back";
    EXPECT_EQ(view->frame(), Rect::make(0, 0, 20, 60));
}

TEST(TKViewTest, ABackdropOverlayBlendsItsLayerAndAnUnknownModeIsRefused) {
    const auto view = std::make_shared<TKView>();
    EXPECT_FALSE(view->_drawsAsBackdropOverlay());
    struct Case {
        std::int64_t mode;
        std::string filter;
    };
    // One view goes through the modes in turn. None comes last, so it is checked as switching an
    // overlay off, not as the state of a fresh view.
    for (const Case& c : {Case{TKBackdropOverlaySourceOver, TKCompositingFilterSourceOver},
                          Case{TKBackdropOverlayPlusDarker, TKCompositingFilterPlusDarker},
                          Case{TKBackdropOverlayPlusLighter, TKCompositingFilterPlusLighter},
                          Case{TKBackdropOverlayNone, ""}}) {
        SCOPED_TRACE(c.mode);
        view->_setDrawsAsBackdropOverlayWithBlendMode(c.mode);
        EXPECT_EQ(view->_backdropOverlayBlendMode(), c.mode);
        EXPECT_EQ(view->_drawsAsBackdropOverlay(), c.mode != TKBackdropOverlayNone);
        EXPECT_EQ(view->layer()->compositingFilter(), c.filter);
    }
    // A mode other than None is set first, so a refused value that reset the overlay would be
    // noticed.
    view->_setDrawsAsBackdropOverlayWithBlendMode(TKBackdropOverlayPlusLighter);
    // These lie just outside the accepted modes at either end. A refused mode raises nothing and
    // leaves both the stored mode and the layer's filter as they were.
    for (const std::int64_t refused : {-1, 4}) {
        view->_setDrawsAsBackdropOverlayWithBlendMode(refused);
        EXPECT_EQ(view->_backdropOverlayBlendMode(), TKBackdropOverlayPlusLighter) << refused;
        EXPECT_EQ(view->layer()->compositingFilter(), TKCompositingFilterPlusLighter);
    }
}

TEST(TKViewTest, SubviewOrderOperations) {
    struct Case {
        const char* name;
        // The children arrive in the order they were added, so children[0] has tag 1 and
        // children[2] has tag 3.
        std::function<void(TKView& parent, std::vector<std::shared_ptr<TKView>>& children)> operation;
        std::vector<long> expected;
    };
    // Moving a view that is already a subview takes it out before its new place is worked out. For
    // "existing above a later sibling", {1, 2, 3} becomes {2, 3} and 1 then goes right after 2,
    // giving {2, 1, 3}; an index taken before the removal would give {2, 3, 1}. Inserting clamps
    // an index that is out of range, unlike exchanging, which throws.
    const std::vector<Case> cases = {
        {"add keeps order", [](TKView&, auto&) {}, {1, 2, 3}},
        {"re-adding moves to the front", [](TKView& p, auto& c) { p.addSubview(c[0]); }, {2, 3, 1}},
        {"insert at index",
         [](TKView& p, auto&) { p.insertSubviewAtIndex(viewWithTag(9), 1); },
         {1, 9, 2, 3}},
        {"index past the end adds in front",
         [](TKView& p, auto&) { p.insertSubviewAtIndex(viewWithTag(9), 99); },
         {1, 2, 3, 9}},
        {"negative index adds at the back",
         [](TKView& p, auto&) { p.insertSubviewAtIndex(viewWithTag(9), -4); },
         {9, 1, 2, 3}},
        {"move within to an index", [](TKView& p, auto& c) { p.insertSubviewAtIndex(c[2], 0); }, {3, 1, 2}},
        {"above",
         [](TKView& p, auto& c) { p.insertSubviewAboveSubview(viewWithTag(9), c[0]); },
         {1, 9, 2, 3}},
        {"below",
         [](TKView& p, auto& c) { p.insertSubviewBelowSubview(viewWithTag(9), c[2]); },
         {1, 2, 9, 3}},
        {"existing above a later sibling",
         [](TKView& p, auto& c) { p.insertSubviewAboveSubview(c[0], c[1]); },
         {2, 1, 3}},
        {"existing below an earlier sibling",
         [](TKView& p, auto& c) { p.insertSubviewBelowSubview(c[2], c[0]); },
         {3, 1, 2}},
        {"bring to front", [](TKView& p, auto& c) { p.bringSubviewToFront(c[0]); }, {2, 3, 1}},
        {"send to back", [](TKView& p, auto& c) { p.sendSubviewToBack(c[2]); }, {3, 1, 2}},
        {"exchange", [](TKView& p, auto&) { p.exchangeSubviewAtIndexWithSubviewAtIndex(0, 2); }, {3, 2, 1}},
        {"remove", [](TKView&, auto& c) { c[1]->removeFromSuperview(); }, {1, 3}},
        {"bring a stranger to front does nothing",
         [](TKView& p, auto&) { p.bringSubviewToFront(viewWithTag(9)); },
         {1, 2, 3}},
    };
    // Each case gets a new parent and new children, so no operation sees the order another one
    // left.
    for (const Case& test : cases) {
        auto parent = std::make_shared<TKView>();
        std::vector<std::shared_ptr<TKView>> children = {viewWithTag(1), viewWithTag(2), viewWithTag(3)};
        for (const auto& child : children) {
            parent->addSubview(child);
        }
        test.operation(*parent, children);
        EXPECT_EQ(tagsOf(parent), test.expected) << test.name;
        // A view must point back to its parent after any of these operations, including a view
        // that was only inserted by the case.
        for (const auto& child : parent->subviews()) {
            EXPECT_EQ(child->superview(), parent) << test.name;
        }
    }
}

TEST(TKViewTest, MovingTakesTheViewFromItsOldSuperview) {
    auto first = std::make_shared<TKView>();
    auto second = std::make_shared<TKView>();
    auto child = viewWithTag(1);
    first->addSubview(child);
    // No removal comes first: adding to a second parent must itself detach the view from the
    // first, or it would be listed in two places.
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second);
    child->removeFromSuperview();
    EXPECT_EQ(child->superview(), nullptr);
    EXPECT_TRUE(second->subviews().empty());
}

// Refused are a view under itself, an ancestor under its descendant, a window as a subview, null,
// a sibling that is not in this parent, and an index past the last subview (1 when there is just
// one).
TEST(TKViewTest, CyclesAndWindowsAreRefused) {
    auto parent = std::make_shared<TKView>();
    auto child = std::make_shared<TKView>();
    parent->addSubview(child);
    EXPECT_THROW(child->addSubview(child), InternalInconsistencyException);
    EXPECT_THROW(child->addSubview(parent), InternalInconsistencyException);
    EXPECT_THROW(parent->addSubview(std::make_shared<TKWindow>()), InternalInconsistencyException);
    EXPECT_THROW(parent->addSubview(nullptr), InternalInconsistencyException);
    EXPECT_THROW(parent->insertSubviewAboveSubview(std::make_shared<TKView>(), std::make_shared<TKView>()),
                 InternalInconsistencyException);
    EXPECT_THROW(parent->exchangeSubviewAtIndexWithSubviewAtIndex(0, 1), InternalInconsistencyException);
    // The untagged child reads as 0. A single entry shows that the refused calls left the list
    // unchanged.
    EXPECT_EQ(tagsOf(parent), std::vector<long>{0});
}

TEST(TKViewTest, MoveHooksRunInOrder) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKRecordingWindow>("window", log);
    auto first = std::make_shared<TKRecordingView>("first", log);
    auto second = std::make_shared<TKRecordingView>("second", log);
    auto detached = std::make_shared<TKRecordingView>("detached", log);
    auto child = std::make_shared<TKRecordingView>("child", log);
    auto grandchild = std::make_shared<TKRecordingView>("grandchild", log);
    window->addSubview(first);
    window->addSubview(second);
    child->addSubview(grandchild);
    log->clear();

    // Entering a window: the will hooks run before the did hooks, the window hooks go from the
    // parent down to its descendants, and they sit inside the superview hooks. The grandchild gets
    // no superview hook, since its own superview stays the same.
    first->addSubview(child);
    EXPECT_EQ(*log, (TKEventLog{"child: willMoveToSuperview first", "child: willMoveToWindow window",
                                "grandchild: willMoveToWindow window", "child: didMoveToWindow",
                                "grandchild: didMoveToWindow", "child: didMoveToSuperview",
                                "first: didAddSubview child"}));

    log->clear();
    second->addSubview(child);
    EXPECT_EQ(*log, (TKEventLog{"first: willRemoveSubview child", "child: willMoveToSuperview second",
                                "child: didMoveToSuperview", "second: didAddSubview child"}))
        << "within one window the window hooks do not run";

    log->clear();
    // The old parent hears first, while the new one hears last. Leaving the window reaches the
    // grandchild too, with "none" as the new window.
    detached->addSubview(child);
    EXPECT_EQ(*log, (TKEventLog{"second: willRemoveSubview child", "child: willMoveToSuperview detached",
                                "child: willMoveToWindow none", "grandchild: willMoveToWindow none",
                                "child: didMoveToWindow", "grandchild: didMoveToWindow",
                                "child: didMoveToSuperview", "detached: didAddSubview child"}));
    EXPECT_EQ(child->window(), nullptr);
    EXPECT_EQ(grandchild->window(), nullptr);

    // Adding the root of a detached branch must give a window to views two levels further down.
    window->addSubview(detached);
    EXPECT_EQ(grandchild->window(), window);
    log->clear();
    // The same order as a move out of the window, but with no new parent there is no didAddSubview
    // line at the end.
    child->removeFromSuperview();
    EXPECT_EQ(*log, (TKEventLog{"detached: willRemoveSubview child", "child: willMoveToSuperview none",
                                "child: willMoveToWindow none", "grandchild: willMoveToWindow none",
                                "child: didMoveToWindow", "grandchild: didMoveToWindow",
                                "child: didMoveToSuperview"}));
}

TEST(TKViewTest, TagsAndDescendants) {
    auto root = viewWithTag(1);
    auto middle = viewWithTag(2);
    auto leaf = viewWithTag(3);
    // Shares tag 3 with leaf on purpose, so the search order decides which one is found.
    auto sibling = viewWithTag(3);
    root->addSubview(middle);
    middle->addSubview(leaf);
    root->addSubview(sibling);

    // The search starts with the receiver itself and goes only downwards, which is why middle does
    // not find the root's tag below.
    EXPECT_EQ(root->viewWithTag(1), root);
    EXPECT_EQ(root->viewWithTag(3), leaf) << "depth first: the leaf under the earlier subview";
    EXPECT_EQ(middle->viewWithTag(1), nullptr);
    EXPECT_TRUE(leaf->isDescendantOfView(root));
    // A view counts as its own descendant. Null is answered with false, not refused.
    EXPECT_TRUE(leaf->isDescendantOfView(leaf));
    EXPECT_FALSE(root->isDescendantOfView(leaf));
    EXPECT_FALSE(leaf->isDescendantOfView(sibling));
    EXPECT_FALSE(leaf->isDescendantOfView(nullptr));
}

TEST(TKViewTest, AutoresizingMasks) {
    // A 40 x 20 child at (10, 30) in a 100 x 100 parent that grows to 160 x 300:
    // 60 more across (margins 10 and 50), 200 more down (margins 30 and 50).
    struct Case {
        TKViewAutoresizing mask;
        Rect expected;
    };
    // One flexible part takes the whole change; several share it in proportion to their old sizes.
    // Left margin, width and right margin are 10, 40 and 50 of 100, so the 60 splits into 6, 24
    // and 30: x = 16, width 64. Top margin and height are 30 and 20 of 50, so the 200 splits into
    // 120 and 80: y = 150, height 100. With no flexible part the view keeps its place and size.
    const std::vector<Case> cases = {
        {TKViewAutoresizingNone, Rect::make(10, 30, 40, 20)},
        {TKViewAutoresizingFlexibleLeftMargin, Rect::make(70, 30, 40, 20)},
        {TKViewAutoresizingFlexibleRightMargin, Rect::make(10, 30, 40, 20)},
        {TKViewAutoresizingFlexibleWidth, Rect::make(10, 30, 100, 20)},
        {TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleRightMargin,
         Rect::make(20, 30, 40, 20)},
        {TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleWidth |
             TKViewAutoresizingFlexibleRightMargin,
         Rect::make(16, 30, 64, 20)},
        {TKViewAutoresizingFlexibleTopMargin | TKViewAutoresizingFlexibleHeight,
         Rect::make(10, 150, 40, 100)},
        {TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight, Rect::make(10, 30, 100, 220)},
        {TKViewAutoresizingFlexibleBottomMargin, Rect::make(10, 30, 40, 20)},
    };
    for (const Case& test : cases) {
        auto parent = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
        auto child = std::make_shared<TKView>(Rect::make(10, 30, 40, 20));
        child->setAutoresizingMask(test.mask);
        parent->addSubview(child);
        // Resizing applies the masks at once: this parent is in no window and no run loop turns
        // before the check.
        parent->setFrame(Rect::make(0, 0, 160, 300));
        EXPECT_EQ(child->frame(), test.expected) << "mask " << test.mask;
    }
}

// Both flexible margins are 0 wide, so there is no proportion to share by. The 60 is halved
// instead, which puts the child at x = 30 with its width unchanged.
TEST(TKViewTest, EmptyFlexibleMarginsShareTheChangeEqually) {
    auto parent = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
    auto child = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
    child->setAutoresizingMask(TKViewAutoresizingFlexibleLeftMargin | TKViewAutoresizingFlexibleRightMargin);
    parent->addSubview(child);
    parent->setBounds(Rect::make(0, 0, 160, 100));
    EXPECT_EQ(child->frame(), Rect::make(30, 0, 100, 100));
}

TEST(TKViewTest, AutoresizingShrinksNoFurtherThanNothingAndCanBeOff) {
    auto parent = std::make_shared<TKView>(Rect::make(0, 0, 100, 100));
    auto child = std::make_shared<TKView>(Rect::make(0, 0, 40, 40));
    child->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    parent->addSubview(child);
    // The parent loses 90 but the child has only 40 to give, so its width stops at 0 and does not
    // become -50.
    parent->setBounds(Rect::make(0, 0, 10, 100));
    EXPECT_EQ(child->frame().size, (Size{0, 40}));

    // With the switch off, even a parent that grows by 290 leaves the flexible child alone.
    parent->setAutoresizesSubviews(false);
    parent->setBounds(Rect::make(0, 0, 300, 100));
    EXPECT_EQ(child->frame().size, (Size{0, 40}));
}

namespace {

// Records, when it lays out, the frame its first subview has then.
class FrameRecordingView : public TKView {
public:
    using TKView::TKView;
    // Needs at least one subview, as front() on an empty list is undefined.
    void layoutSubviews() override { seen.push_back(subviews().front()->frame()); }
    std::vector<Rect> seen;
};

} // namespace

TEST(TKViewTest, AutoresizingRunsBeforeTheParentLaysOut) {
    auto window = std::make_shared<TKWindow>();
    auto parent = std::make_shared<FrameRecordingView>(Rect::make(0, 0, 100, 100));
    auto child = std::make_shared<TKView>(Rect::make(0, 0, 100, 10));
    child->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    parent->addSubview(child);
    window->addSubview(parent);
    RunLoop::runUntilIdle();
    // Drops the layout that came from joining the window, so that what follows belongs to the
    // resize alone.
    parent->seen.clear();

    // The child is resized during this call, while the parent is only marked. The recorded width
    // of 250, not 100, shows that the parent lays out with the child's new frame.
    parent->setFrame(Rect::make(0, 0, 250, 100));
    EXPECT_TRUE(parent->needsLayout());
    EXPECT_TRUE(parent->seen.empty()) << "layout waits for the commit";
    RunLoop::runUntilIdle();
    EXPECT_EQ(parent->seen, std::vector<Rect>{Rect::make(0, 0, 250, 10)});
    EXPECT_FALSE(parent->needsLayout());
}

TEST(TKViewTest, TheCommitLaysOutParentsBeforeChildrenOncePerTurn) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKWindow>();
    auto parent = std::make_shared<TKRecordingView>("parent", log);
    auto child = std::make_shared<TKRecordingView>("child", log);
    auto untouched = std::make_shared<TKRecordingView>("untouched", log);
    parent->addSubview(child);
    window->addSubview(parent);
    window->addSubview(untouched);
    RunLoop::runUntilIdle();
    log->clear();

    // The child is marked first and twice, yet the parent must lay out first and each view once:
    // order comes from the tree, and repeated marks merge. The untouched view shares the window
    // but has no mark, so it must not appear.
    child->setNeedsLayout();
    parent->setNeedsLayout();
    child->setNeedsLayout();
    RunLoop::runUntilIdle();
    EXPECT_EQ(*log, (TKEventLog{"parent: layoutSubviews", "child: layoutSubviews"}));

    log->clear();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(log->empty()) << "nothing marked, nothing laid out";
}

TEST(TKViewTest, ViewsOutsideWindowsWaitForLayoutIfNeeded) {
    auto log = std::make_shared<TKEventLog>();
    auto parent = std::make_shared<TKRecordingView>("parent", log);
    auto child = std::make_shared<TKRecordingView>("child", log);
    parent->addSubview(child);
    log->clear();
    // The views are already marked from being set up, but they have no window, so the commit
    // passes them by.
    RunLoop::runUntilIdle();
    EXPECT_TRUE(log->empty());

    // Called on the child, this must start at the marked parent, since the parent's layout may
    // change the child's frame. It works at once, without a run loop turn.
    child->layoutIfNeeded();
    EXPECT_EQ(*log, (TKEventLog{"parent: layoutSubviews", "child: layoutSubviews"}))
        << "a marked ancestor lays out first";
    log->clear();
    child->layoutIfNeeded();
    EXPECT_TRUE(log->empty());
}

namespace {

// Marks its parent again while laying out, once.
class ParentMarkingView : public TKRecordingView {
public:
    using TKRecordingView::TKRecordingView;
    // The flag limits this to one extra mark, so that layout can settle. It needs a superview,
    // which is used without a check.
    void layoutSubviews() override {
        TKRecordingView::layoutSubviews();
        if (!marked) {
            marked = true;
            superview()->setNeedsLayout();
        }
    }
    bool marked = false;
};

// Marks itself on every layout.
class RestlessView : public TKRecordingView {
public:
    using TKRecordingView::TKRecordingView;
    // Calls the base first for the log line, then marks itself again, so the view is never settled
    // when its layout ends.
    void layoutSubviews() override {
        TKRecordingView::layoutSubviews();
        setNeedsLayout();
    }
};

} // namespace

// The parent has already been laid out when the child marks it, so it takes another pass. That
// pass logs only the parent, as the child is not marked again.
TEST(TKViewTest, AViewMarkedBehindThePassIsLaidOutInTheSameCommit) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKWindow>();
    auto parent = std::make_shared<TKRecordingView>("parent", log);
    auto child = std::make_shared<ParentMarkingView>("child", log);
    parent->addSubview(child);
    window->addSubview(parent);
    log->clear();
    RunLoop::runUntilIdle();
    EXPECT_EQ(*log,
              (TKEventLog{"parent: layoutSubviews", "child: layoutSubviews", "parent: layoutSubviews"}));
}

namespace {

// Marks another view, deeper in the tree, while laying out, once.
class OtherMarkingView : public TKRecordingView {
public:
    using TKRecordingView::TKRecordingView;
    void layoutSubviews() override {
        TKRecordingView::layoutSubviews();
        // Empties the field before marking, so a second layout marks no view and the reference is
        // given up.
        if (const auto marked = std::exchange(other, nullptr)) {
            marked->setNeedsLayout();
        }
    }
    std::shared_ptr<TKView> other;
};

} // namespace

TEST(TKViewTest, AViewMarkedUnderAPassedBranchIsLaidOutInTheSameCommit) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKWindow>();
    auto parent = std::make_shared<TKRecordingView>("parent", log);
    auto first = std::make_shared<TKRecordingView>("first", log);
    auto leaf = std::make_shared<TKRecordingView>("leaf", log);
    auto second = std::make_shared<OtherMarkingView>("second", log);
    first->addSubview(leaf);
    parent->addSubview(first);
    parent->addSubview(second);
    window->addSubview(parent);
    RunLoop::runUntilIdle();
    log->clear();

    // The first branch is behind the pass when the second marks its leaf.
    second->other = leaf;
    // The first view is left unmarked and so must not be logged, though the pass has to go through
    // it to reach the leaf. A pass that skipped a whole branch because its top is clean would lose
    // the leaf's mark.
    parent->setNeedsLayout();
    second->setNeedsLayout();
    RunLoop::runUntilIdle();
    EXPECT_EQ(*log, (TKEventLog{"parent: layoutSubviews", "second: layoutSubviews", "leaf: layoutSubviews"}));
}

TEST(TKViewTest, AMarkedViewInABranchOutOfTheTreeIsLaidOutOnceTheBranchIsBack) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKWindow>();
    auto holder = std::make_shared<TKRecordingView>("holder", log);
    auto branch = std::make_shared<TKRecordingView>("branch", log);
    auto leaf = std::make_shared<TKRecordingView>("leaf", log);
    branch->addSubview(leaf);
    window->addSubview(holder);
    RunLoop::runUntilIdle();
    // Marked while its branch is in no tree.
    leaf->setNeedsLayout();

    // The holder had settled in the run above, so it is joining that marks it again. The mark set
    // on the leaf while detached must survive and be found from the window.
    holder->addSubview(branch);
    log->clear();
    RunLoop::runUntilIdle();
    EXPECT_EQ(*log, (TKEventLog{"holder: layoutSubviews", "branch: layoutSubviews", "leaf: layoutSubviews"}));
}

TEST(TKViewTest, AViewThatAlwaysMarksItselfCannotHangTheLoop) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKWindow>();
    auto restless = std::make_shared<RestlessView>("restless", log);
    window->addSubview(restless);
    log->clear();
    RunLoop::runUntilIdle();
    // A run of the loop commits before it waits and again as it ends.
    EXPECT_GE(log->size(), 1u);
    // This view logs one line per pass, so two commits of at most kMaximumPasses each give the
    // upper limit. Without a cap on passes, runUntilIdle would not return.
    EXPECT_LE(log->size(), static_cast<std::size_t>(TKLayoutScheduler::kMaximumPasses) * 2);
}

TEST(TKViewTest, AControllerHearsAroundLayoutAndWindowMoves) {
    auto log = std::make_shared<TKEventLog>();
    auto controller = std::make_shared<TKFakeViewController>(log);
    auto window = std::make_shared<TKWindow>();
    auto container = std::make_shared<TKView>();
    window->addSubview(container);
    // The first call of view() links the controller as delegate before the view joins the window,
    // so the controller hears this move.
    container->addSubview(controller->view());
    EXPECT_EQ(*log,
              (TKEventLog{"controller: _viewWillMoveToWindow window", "controller: _viewDidMoveToWindow"}));

    log->clear();
    RunLoop::runUntilIdle();
    EXPECT_EQ(*log, (TKEventLog{"controller: viewWillLayoutSubviews", "controller: viewDidLayoutSubviews"}));

    log->clear();
    controller->view()->removeFromSuperview();
    EXPECT_EQ(*log,
              (TKEventLog{"controller: _viewWillMoveToWindow none", "controller: _viewDidMoveToWindow"}));
    // The controller stays the next responder of its view even when the view has no superview.
    EXPECT_EQ(controller->view()->nextResponder(), controller);
}

TEST(TKViewTest, ConversionWithinATree) {
    auto window = std::make_shared<TKWindow>();
    auto scroller = std::make_shared<TKView>(Rect::make(10, 20, 100, 100));
    // Moves the bounds origin, as scrolling does: the frame stays at (10, 20), but its top left
    // now shows the point (0, 50).
    scroller->setBounds(Rect::make(0, 50, 100, 100));
    auto scaled = std::make_shared<TKView>(Rect::make(0, 0, 20, 20));
    scaled->setTransform(AffineTransform::makeScale(2, 2));
    scaled->setCenter({50, 100});
    window->addSubview(scroller);
    scroller->addSubview(scaled);

    // scaled's bounds centre (10, 10) sits at (50, 100) in the scroller, which
    // shows its y = 50 at its top, 20 points down the window.
    EXPECT_EQ(scaled->convertPointToView({10, 10}, nullptr), (Point{60, 70}));
    // The corner is 10 from the bounds centre each way, doubled to 20 by the scale: (50 - 20, 100
    // - 20) = (30, 80) in the scroller. Taking off its bounds origin and adding its frame origin
    // gives (30 - 0 + 10, 80 - 50 + 20) = (40, 50). A null view, as in the line above, stands for
    // the window.
    EXPECT_EQ(scaled->convertPointToView({0, 0}, window), (Point{40, 50}));
    EXPECT_EQ(window->convertPointToView({40, 50}, scaled), (Point{0, 0}));
    EXPECT_EQ(scaled->convertPointFromView({60, 70}, nullptr), (Point{10, 10}));
    EXPECT_EQ(scaled->convertRectToView(Rect::make(0, 0, 20, 20), scroller), Rect::make(30, 80, 40, 40));
    // Converting from a view must agree with converting to one, so both directions expect the same
    // rectangle, with the sides doubled to 40.
    EXPECT_EQ(scroller->convertRectFromView(Rect::make(0, 0, 20, 20), scaled), Rect::make(30, 80, 40, 40));
}

namespace {

class FixedSizeView : public TKView {
public:
    using TKView::TKView;
    // Ignores the size it is offered, so the test knows the result in advance.
    Size sizeThatFits(const Size&) const override { return {30, 12}; }
};

} // namespace

// The origin stays at (5, 6), so the centre has to move, from (55, 56) to (20, 12). A plain view,
// asked for its fitting size, answers with its own current size whatever it is offered.
TEST(TKViewTest, SizeToFitKeepsTheTopLeft) {
    auto view = std::make_shared<FixedSizeView>(Rect::make(5, 6, 100, 100));
    view->sizeToFit();
    EXPECT_EQ(view->frame(), Rect::make(5, 6, 30, 12));
    EXPECT_EQ(std::make_shared<TKView>(Rect::make(0, 0, 7, 8))->sizeThatFits({100, 100}), (Size{7, 8}));
}

TEST(TKViewTest, NeedsDisplayIsAMark) {
    auto view = std::make_shared<TKView>();
    EXPECT_FALSE(view->needsDisplay());
    view->setNeedsDisplay();
    EXPECT_TRUE(view->needsDisplay());
}

TEST(TKViewTest, DescriptionShowsWhatIsNotDefault) {
    auto view = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    // The closing bracket right after the frame is part of the match: it shows that a default tag
    // and visibility are left out.
    EXPECT_NE(view->description().find("; frame = {{0, 0}, {10, 10}}>"), std::string::npos)
        << view->description();
    view->setTag(4);
    view->setHidden(true);
    EXPECT_NE(view->description().find("; tag = 4; hidden = YES>"), std::string::npos) << view->description();
}

// Colours are compared through the pointers, since separate objects with equal components must be
// equal and have equal hashes. White with alpha and red, green, blue with alpha are two ways to
// write the same kind of value.
TEST(TKColorTest, ComponentsCompareByValue) {
    EXPECT_EQ(*TKColor::withWhiteAlpha(1, 1), *TKColor::whiteColor());
    EXPECT_TRUE(TKColor::withRedGreenBlueAlpha(0, 0, 0, 0)->isEqual(*TKColor::clearColor()));
    EXPECT_EQ(TKColor::blackColor()->hash(), TKColor(0, 1).hash());
    EXPECT_FALSE(TKColor::blackColor()->isEqual(*TKColor::whiteColor()));
    // Each component is limited on its own: 2 becomes 1, -1 becomes 0, and 0.5 is kept.
    EXPECT_EQ(*TKColor::withRedGreenBlueAlpha(2, -1, 0.5, 1), TKColor(1, 0, 0.5, 1)) << "clamped to 0...1";
    EXPECT_EQ(TKColor::whiteColor()->colorWithAlphaComponent(0.5)->alpha(), 0.5);
    EXPECT_EQ(TKColor(1, 0.5, 0, 1).description(), "TKColor RGBA 1 0.5 0 1");

    auto view = std::make_shared<TKView>();
    // An unset background is null, which is different from having a clear colour.
    EXPECT_EQ(view->backgroundColor(), nullptr);
    view->setBackgroundColor(TKColor::whiteColor());
    EXPECT_EQ(*view->backgroundColor(), *TKColor::whiteColor());
}
