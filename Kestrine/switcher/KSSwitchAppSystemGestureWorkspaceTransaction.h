#pragma once

#include "switcher/KSSwitchAppSwipeTransaction.h"
#include "workspace/KSSystemGestureWorkspaceTransaction.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

class KSSwitchAppList;
class KSWorkspaceApplicationTransitionContext;
class TKApplicationSceneDeactivationAssertion;

// The whole run of the sideways multi-finger gesture that walks from the
// application on screen along the switch-app list, one swipe after another.
// Each swipe is a child swipe transaction that starts where the last one
// ended; a swipe begun while the last one still runs waits for it (and
// interrupts it as soon as it may, once its animation has finished). While it
// runs, the applications stay resigned from active, the interface orientation
// is held and the wallpaper kept. It ends after the last swipe, and cannot be
// stopped by the watchdog while fingers are down. Main thread only.
class KSSwitchAppSystemGestureWorkspaceTransaction final : public KSSystemGestureWorkspaceTransaction,
                                                           public KSSwitchAppSwipeTransactionDelegate {
public:
    static constexpr std::string_view kGestureReason = "KSSwitchAppGesture";
    static constexpr std::string_view kStartingNewGestureMilestone = "StartingNewGesture";
    static constexpr std::string_view kSwipeEventLabel = "SwitchAppSwipe";
    static constexpr std::string_view kInterruptionReason = "New gesture starting";

    // A request without an application context is a programming error.
    explicit KSSwitchAppSystemGestureWorkspaceTransaction(std::shared_ptr<KSMainWorkspaceTransitionRequest> request);
    ~KSSwitchAppSystemGestureWorkspaceTransaction() override;

    const std::shared_ptr<KSSwitchAppList>& switchAppList() const { return _switchAppList; }
    // Keeps a copy.
    void setSwitchAppList(const std::shared_ptr<KSSwitchAppList>& list);
    // Handed to every swipe.
    void setAutoPiPTransactionProvider(KSSwitchAppSwipeTransaction::AutoPiPTransactionProvider provider) {
        _autoPiPTransactionProvider = std::move(provider);
    }
    const std::shared_ptr<KSSwitchAppSwipeTransaction>& trackingSwipeTransaction() const {
        return _trackingSwipeTransaction;
    }
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& currentTransitionContext() const {
        return _currentTransitionContext;
    }
    bool isNewGesturePending() const { return _newGesturePending; }

    void systemGestureStateChanged(TKGestureRecognizer& recognizer) override;
    // Only the tracking swipe reports here.
    void swipeTransactionFinishedAnimating(const std::shared_ptr<KSSwitchAppSwipeTransaction>& transaction) override;

    // Not while a finger drives the tracking swipe.
    bool shouldWatchdog(std::string* reason) const override;

protected:
    void _begin() override;
    void _didComplete() override;
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override;

private:
    void _beginNextSwipeTransaction();
    void _interruptGestureIfAppropriate();
    std::shared_ptr<KSWorkspaceApplicationTransitionContext>
    _transitionContextForBundleIdentifier(const std::optional<std::string>& bundleIdentifier,
                                          const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) const;

    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> _currentTransitionContext;
    bool _newGesturePending = false;
    std::shared_ptr<KSSwitchAppSwipeTransaction> _trackingSwipeTransaction;
    std::shared_ptr<KSSwitchAppList> _switchAppList;
    KSSwitchAppSwipeTransaction::AutoPiPTransactionProvider _autoPiPTransactionProvider;
};
