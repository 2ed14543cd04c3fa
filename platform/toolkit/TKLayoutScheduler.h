#pragma once

#include <memory>
#include <vector>

class TKWindow;

// The layout pass of views, once per turn of the main run loop: the first
// step of the layer transaction's commit (TKLayerTransaction), where every
// window that had a view marked since lays out its marked views, parents
// before children. Scheduling a window begins the turn's implicit
// transaction, so that the commit comes. A singleton of the registry (a new
// clock brings a new run loop, and the test harness resets both together);
// main-thread only.
class TKLayoutScheduler {
public:
    static std::shared_ptr<TKLayoutScheduler> sharedInstance();
    static std::shared_ptr<TKLayoutScheduler> sharedInstanceIfExists();

    TKLayoutScheduler() = default;
    TKLayoutScheduler(const TKLayoutScheduler&) = delete;
    TKLayoutScheduler& operator=(const TKLayoutScheduler&) = delete;

    // Lays `window` out at the next commit.
    void scheduleLayoutForWindow(const std::shared_ptr<TKWindow>& window);
    // Lays out every scheduled window now. A view marked during the pass is
    // laid out in it when the pass has yet to reach it, else in a further pass
    // of the same commit (up to kMaximumPasses; what is still marked after
    // that waits for the next turn, so a view that marks itself on every
    // layout cannot hang the loop).
    static constexpr int kMaximumPasses = 4;
    void commit();
    bool hasScheduledWindows() const { return !_scheduledWindows.empty(); }

private:
    std::vector<std::weak_ptr<TKWindow>> _scheduledWindows;
};
