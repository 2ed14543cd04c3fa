#pragma once

#include "workspace/KSMainWorkspaceTransaction.h"

#include "welkin/WKSynchronizedTransactionDelegate.h"

#include <memory>

class KSMainWorkspaceTransitionRequest;

// The workspace transaction of one slide-up from the legacy lock screen to an
// application. It holds the workspace while the finger is down, puts the
// target layout in place at once so the application shows under the sliding
// lock screen, and holds back the commits of the transactions synchronized
// with it until the gesture's outcome is noted. It can carry an early launch
// under the lock screen (the camera) and, on success, the final launch, which
// waits for the early one. Main thread, inside the workspace's event queue.
class KSLockScreenSlideUpToAppWorkspaceTransaction final : public KSMainWorkspaceTransaction,
                                                           public WKSynchronizedTransactionDelegate {
public:
    static constexpr const char* kGestureCompletedMilestone = "KSSlideUpAppGestureCompletedMilestone";
    static constexpr const char* kLaunchCompletedMilestone = "KSSlideUpAppLaunchCompletedMilestone";

    // Marks every application of the request as opened from a handed-over
    // activity from the lock screen's bottom corner.
    explicit KSLockScreenSlideUpToAppWorkspaceTransaction(
        std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    bool isGestureCompleted() const { return _gestureCompleted; }
    // Once, after the transaction began. On success `cleanupTransaction` (may
    // be nullptr) is the final launch.
    void noteGestureCompletedSuccessfullyCleanupTransaction(
        bool successfully, const std::shared_ptr<KSWorkspaceTransaction>& cleanupTransaction);
    // The launch of the application under the lock screen; after the begin.
    void launchAppUnderLockScreenWithTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction);

    // A synchronized transaction waits for the gesture's outcome to commit.
    void addSlaveTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction) override;

protected:
    void _begin() override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

private:
    void _assertDidBegin() const;
    // Releases the held commits, once.
    void _notifySlavesOnce();

    bool _launchedApp = false;
    std::shared_ptr<KSWorkspaceTransaction> _earlyLaunchTransaction;
    std::shared_ptr<KSWorkspaceTransaction> _deferredFinalLaunchTransaction;
    bool _gestureCompleted = false;
    bool _didBegin = false;
    bool _notifiedSlaves = false;
};
