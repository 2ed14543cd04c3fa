/*
 * Turns the screen controller's now-playing answer into a milestone: true meets it, false fails
 * the transaction. The answer holds only a weak reference and does nothing once the transaction is
 * gone or complete.
 */
#include "car/KSWaitForCarNowPlayingActiveTransaction.h"

#include "car/KSCorvidScreenController.h"

#include "dispatch/DispatchQueue.h"

KSWaitForCarNowPlayingActiveTransaction::KSWaitForCarNowPlayingActiveTransaction(
    std::shared_ptr<KSCorvidScreenController> screenController, double timeout)
    : _screenController(std::move(screenController)), _timeout(timeout > 0 ? timeout : kDefaultTimeout) {}

void KSWaitForCarNowPlayingActiveTransaction::_begin() {
    addMilestone(kMilestone);
    const std::weak_ptr<KSWaitForCarNowPlayingActiveTransaction> weakSelf =
        sharedFromThis<KSWaitForCarNowPlayingActiveTransaction>();
    const auto answer = [weakSelf](bool active) {
        // Queued even when the answer comes at once, so it is handled after _begin has returned.
        DispatchQueue::main()->async([weakSelf, active] {
            const auto transaction = weakSelf.lock();
            if (!transaction || transaction->isComplete()) {
                return;
            }
            if (active) {
                transaction->evaluateMilestoneWithEvaluator(kMilestone, [] { return true; });
            } else {
                transaction->failWithReason("Timed out");
            }
        });
    };
    // Without a controller the wait fails as if timed out, but without spending the timeout.
    if (_screenController) {
        _screenController->notifyWhenNowPlayingIsActiveWithTimeout(answer, _timeout);
    } else {
        answer(false);
    }
    KSTransaction::_begin();
}
