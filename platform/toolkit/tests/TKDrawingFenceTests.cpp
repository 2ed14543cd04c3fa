/*
 * Checks how drawing fences tie pending layout to a commit, using a window whose view logs its
 * layouts. A fence passed to the window call makes the pending drawing commit at once, while the
 * system fence is shared by the callers of one run loop turn and ends with that turn's commit. The
 * fixture commits and clears the log first, so what a test reads there comes from its own
 * setNeedsLayout.
 */
#include "TKViewTestDoubles.h"

#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKWindow.h"

#include "dispatch/RunLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A shown window with one view whose layouts are written down, all committed.
class TKDrawingFenceTests : public ::testing::Test {
protected:
    void SetUp() override {
        window->addSubview(view);
        window->setHidden(false);
        // Showing the window leaves a first layout pending. It has to go out before the log is
        // cleared, or it would turn up in a test's expectations.
        TKWindow::synchronizeDrawing();
        log->clear();
    }
    std::shared_ptr<TKEventLog> log = std::make_shared<TKEventLog>();
    std::shared_ptr<TKWindow> window = std::make_shared<TKWindow>();
    // The view is built from the log, so the log has to be declared before it.
    std::shared_ptr<TKRecordingView> view = std::make_shared<TKRecordingView>("view", log, Rect{{0, 0}, {10, 10}});
};

} // namespace

TEST_F(TKDrawingFenceTests, AFenceCommitsThePendingDrawingNowAndNoFenceWaitsForTheTurn) {
    view->setNeedsLayout();
    TKWindowSynchronizeDrawingWithFence(nullptr);
    EXPECT_TRUE(log->empty()) << "nothing to wait for";
    const auto fence = std::make_shared<TKDrawingFence>();
    EXPECT_EQ(fence->synchronizedCommitCount(), 0u);
    TKWindowSynchronizeDrawingWithFence(fence);
    EXPECT_EQ(*log, TKEventLog{"view: layoutSubviews"});
    // The fence takes on the running commit number, which counts commits of earlier tests too, so
    // it is compared with the counter and not with 1.
    EXPECT_EQ(fence->synchronizedCommitCount(), TKLayerTransaction::commitCount());
}

TEST_F(TKDrawingFenceTests, EveryAskOfATurnGetsTheOneSystemFenceAndTheTurnsCommitLetsGoOfIt) {
    EXPECT_EQ(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false), nullptr);
    const auto fence = TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true);
    ASSERT_NE(fence, nullptr);
    EXPECT_TRUE(fence->isValid());
    EXPECT_EQ(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true), fence);
    EXPECT_EQ(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false), fence);

    // Letting the loop run ends the turn and commits it, which invalidates the fence; the next
    // request that may create one then gets a new object.
    RunLoop::advance(0.01);
    EXPECT_FALSE(fence->isValid()) << "the turn's drawing went out with its commit";
    EXPECT_EQ(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false), nullptr);
    const auto next = TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true);
    EXPECT_NE(next, fence);
    EXPECT_TRUE(next->isValid());
}

TEST_F(TKDrawingFenceTests, AFenceItsMakerLetGoOfIsNoLongerTheTurnsSystemFence) {
    const auto fence = TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true);
    fence->invalidate();
    EXPECT_FALSE(fence->isValid());
    const auto next = TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true);
    EXPECT_NE(next, fence);
    EXPECT_TRUE(next->isValid());
}

TEST_F(TKDrawingFenceTests, TheSynchronizedDrawingFenceCommitsFirstAndIsTheTurnsSystemFence) {
    view->setNeedsLayout();
    const auto fence = TKDrawingFence::synchronizedDrawingFence();
    // The pending layout is out by the time the fence is returned, yet the fence is still valid:
    // that commit did not use it up.
    EXPECT_EQ(*log, TKEventLog{"view: layoutSubviews"});
    ASSERT_NE(fence, nullptr);
    EXPECT_TRUE(fence->isValid());
    EXPECT_EQ(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(false), fence);
}
