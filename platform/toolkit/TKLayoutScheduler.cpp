#include "toolkit/TKLayoutScheduler.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopObserver.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Among the observers of the loop's waiting point, layout runs late, after
// work that changes the interface, and before anything that draws it.
constexpr long kLayoutObserverOrder = 1'000'000;

} // namespace

std::shared_ptr<TKLayoutScheduler> TKLayoutScheduler::sharedInstance() {
    return SharedInstance<TKLayoutScheduler>::get([] { return std::make_shared<TKLayoutScheduler>(); });
}

std::shared_ptr<TKLayoutScheduler> TKLayoutScheduler::sharedInstanceIfExists() {
    return SharedInstance<TKLayoutScheduler>::ifExists();
}

TKLayoutScheduler::~TKLayoutScheduler() {
    if (_observer) {
        _observer->invalidate();
    }
}

void TKLayoutScheduler::scheduleLayoutForWindow(const std::shared_ptr<TKWindow>& window) {
    KS_ASSERT_MAIN_THREAD();
    const bool scheduled = std::any_of(_scheduledWindows.begin(), _scheduledWindows.end(),
                                       [&](const auto& entry) { return entry.lock() == window; });
    if (!scheduled) {
        _scheduledWindows.push_back(window);
    }
    _registerObserverIfNeeded();
}

void TKLayoutScheduler::commit() {
    for (int pass = 0; pass < kMaximumPasses && !_scheduledWindows.empty(); ++pass) {
        for (const auto& entry : std::exchange(_scheduledWindows, {})) {
            if (std::shared_ptr<TKWindow> window = entry.lock()) {
                window->layoutIfNeeded();
            }
        }
    }
}

void TKLayoutScheduler::_registerObserverIfNeeded() {
    if (_observer) {
        return;
    }
    // The observer lives no longer than this scheduler (the destructor
    // invalidates it), so it may call back through `this`.
    _observer = std::make_shared<RunLoopObserver>(RunLoopActivity::BeforeWaiting | RunLoopActivity::Exit,
                                                  true, kLayoutObserverOrder,
                                                  [this](RunLoopObserver&, RunLoopActivities) { commit(); });
    RunLoop::main().addObserverForMode(_observer, RunLoopMode::Common);
}
