#include "TKViewTestDoubles.h"

#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <memory>

TEST(TKDrawingFence, AFenceCommitsThePendingDrawingNowAndNoFenceWaitsForTheTurn) {
    auto log = std::make_shared<TKEventLog>();
    auto window = std::make_shared<TKWindow>();
    auto view = std::make_shared<TKRecordingView>("view", log, Rect{{0, 0}, {10, 10}});
    window->addSubview(view);
    window->setHidden(false);
    TKWindow::synchronizeDrawing();
    log->clear();

    view->setNeedsLayout();
    TKWindowSynchronizeDrawingWithFence(nullptr);
    EXPECT_TRUE(log->empty()) << "nothing to wait for";
    TKWindowSynchronizeDrawingWithFence(std::make_shared<Object>());
    EXPECT_EQ(*log, TKEventLog{"view: layoutSubviews"});
}
