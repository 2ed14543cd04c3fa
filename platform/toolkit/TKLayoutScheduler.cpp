/*
 * Collects windows that need layout, without owning them, and lays them out when the layer
 * transaction commits. Scheduling also opens that transaction, so a commit is sure to follow.
 */
#include "toolkit/TKLayoutScheduler.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <utility>

std::shared_ptr<TKLayoutScheduler> TKLayoutScheduler::sharedInstance() {
    return SharedInstance<TKLayoutScheduler>::get([] { return std::make_shared<TKLayoutScheduler>(); });
}

std::shared_ptr<TKLayoutScheduler> TKLayoutScheduler::sharedInstanceIfExists() {
    return SharedInstance<TKLayoutScheduler>::ifExists();
}

void TKLayoutScheduler::scheduleLayoutForWindow(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    // Keeps a window from being listed twice, however many of its views are marked.
    const bool scheduled = std::any_of(_scheduledWindows.begin(), _scheduledWindows.end(),
                                       [&](const auto& entry) { return entry.lock() == window; });
    if (!scheduled) {
        _scheduledWindows.push_back(window);
    }
    TKLayerTransaction::activate();
}

void TKLayoutScheduler::commit() {
    for (int pass = 0; pass < kMaximumPasses && !_scheduledWindows.empty(); ++pass) {
        // The list is swapped out first: a window scheduled during layout goes into the new list
        // for the next pass, and the loop's iterators stay valid.
        for (const auto& entry : std::exchange(_scheduledWindows, {})) {
            if (std::shared_ptr<TKWindow> window = entry.lock()) {
                window->layoutIfNeeded();
            }
        }
    }
}
