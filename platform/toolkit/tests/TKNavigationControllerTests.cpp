/*
 * Drives a navigation controller through pushes, pops and layout, and checks its stack, parent
 * links, delegate calls and frames. The first test installs a delegate that logs each call and
 * compares the whole log at the end. The second needs no delegate: it changes the edges the root
 * may extend under and reads the frames before and after.
 */
#include "toolkit/TKNavigationController.h"

// The edge pan names the same edges: a source may include both headers.
#include "toolkit/TKScreenEdgePanGestureRecognizer.h"
#include "toolkit/TKView.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class RecordingDelegate : public TKNavigationControllerDelegate {
public:
    void navigationControllerWillShowViewControllerAnimated(TKNavigationController& navigationController,
                                                            const std::shared_ptr<TKViewController>& viewController,
                                                            bool animated) override {
        shown.push_back(viewController);
        // Read inside the call, so the log shows the stack as it stands when the delegate is told,
        // not as it ends up.
        stackSizes.push_back(navigationController.viewControllers().size());
        lastAnimated = animated;
    }
    std::vector<std::shared_ptr<TKViewController>> shown;
    std::vector<std::size_t> stackSizes;
    bool lastAnimated = false;
};

TEST(TKNavigationController, PushAndPopTellTheDelegateAndKeepTheRoot) {
    const auto navigation = std::make_shared<TKNavigationController>();
    const auto delegate = std::make_shared<RecordingDelegate>();
    navigation->setDelegate(delegate);
    const auto root = std::make_shared<TKViewController>();
    const auto pushed = std::make_shared<TKViewController>();

    navigation->pushViewControllerAnimated(root, false);
    navigation->pushViewControllerAnimated(pushed, true);
    EXPECT_EQ(navigation->topViewController(), pushed);
    EXPECT_EQ(pushed->parentViewController(), navigation);
    // A controller already on the stack cannot be pushed again.
    EXPECT_THROW(navigation->pushViewControllerAnimated(root, false), InternalInconsistencyException);

    EXPECT_EQ(navigation->popViewControllerAnimated(false), pushed);
    EXPECT_EQ(pushed->parentViewController(), nullptr);
    // Only the root is left, so the pop returns null and changes nothing.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr);
    EXPECT_EQ(navigation->topViewController(), root);

    // The stack already holds the controller about to show.
    EXPECT_EQ(delegate->shown, (std::vector<std::shared_ptr<TKViewController>>{root, pushed, root}));
    EXPECT_EQ(delegate->stackSizes, (std::vector<std::size_t>{1, 2, 1}));
    // The animated push had set this to true, so false shows that the later pop passed its own
    // value.
    EXPECT_FALSE(delegate->lastAnimated);
}

TEST(TKNavigationController, TopControllerRunsUnderTheBarOnlyWithTheTopEdge) {
    const auto navigation = std::make_shared<TKNavigationController>();
    const auto root = std::make_shared<TKViewController>();
    navigation->pushViewControllerAnimated(root, false);
    navigation->view()->setFrame(Rect{{0, 0}, {320, 480}});
    navigation->view()->layoutIfNeeded();

    EXPECT_EQ(navigation->edgesForExtendedLayoutOfViewController(root), unsigned(TKRectEdgeAll));
    EXPECT_EQ(root->view()->frame(), (Rect{{0, 0}, {320, 480}}));
    const double bar = TKNavigationController::kDefaultNavigationBarHeight;
    EXPECT_EQ(navigation->navigationBar()->frame(), (Rect{{0, 0}, {320, bar}}));

    // Without the top edge the content starts below the bar and still ends at 480. No
    // layoutIfNeeded() follows, so the new frame must be in place without one.
    navigation->setEdgesForExtendedLayoutOfViewController(root, TKRectEdgeBottom);
    EXPECT_EQ(root->view()->frame(), (Rect{{0, bar}, {320, 480 - bar}}));
    // The bar stays above the content.
    EXPECT_EQ(navigation->view()->subviews().back(), navigation->navigationBar());
    // A controller that is not on this stack has no edges, unlike the root, which began with all
    // of them.
    EXPECT_EQ(navigation->edgesForExtendedLayoutOfViewController(std::make_shared<TKViewController>()),
              unsigned(TKRectEdgeNone));
}

} // namespace
