#pragma once

#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include "sillwork/SWTransactionObserver.h"

#include <memory>
#include <string_view>

// Runs while the user pulls the side application, or the side switcher, in
// from the screen edge. It opens a layout-state transition at once, brings
// the side application up as soon as the gesture passes its activation
// threshold (or when a successful gesture ends, at the latest), and when a
// gesture is abandoned after the threshold lets that activation finish and
// then takes the side role away again without animation. Main thread only.
class KSSideAppSlideGestureWorkspaceTransaction final : public KSSystemGestureWorkspaceTransaction,
                                                        public SWTransactionObserver {
public:
    static constexpr std::string_view kGestureCompletedMilestone = "KSSideAppGestureCompletedMilestone";
    static constexpr std::string_view kWaitingToCleanupMilestone =
        "KSWaitingToCleanupSideAppAfterAppLaunchTransactionMilestone";
    static constexpr std::string_view kAnimationFinishedMilestone = "animationFinished";

    explicit KSSideAppSlideGestureWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);

    // From the beginning (before the observers hear of it) until the gesture's end has been handled.
    bool waitingForGestureToComplete() const { return _waitingForGestureToComplete; }
    // Acts once.
    void notePassedSideAppActivationThreshold();
    const std::shared_ptr<KSMainWorkspaceTransaction>& activateSideAppTransaction() const {
        return _activateSideAppTransaction;
    }

protected:
    void _willBegin() override;
    // Finishing twice, or before the beginning, is a programming error.
    void _finishWithCompletionType(std::int64_t completionType) override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;
    void _didComplete() override;

private:
    void _activateSideApp();
    void _removeSideApp();
    void _setSideAppContainerDisplayMode(bool automatic);

    bool _waitingForGestureToComplete = false;
    std::shared_ptr<KSMainWorkspaceTransaction> _activateSideAppTransaction;
    bool _activatedSideApp = false;
    bool _updateWhitePointAdaptationStrengthOnComplete = false;
};
