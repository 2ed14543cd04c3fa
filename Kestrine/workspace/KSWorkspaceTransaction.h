#pragma once

#include "workspace/KSTransaction.h"

#include <functional>
#include <memory>
#include <vector>

class KSAlertManager;
class KSFullScreenAlertManager;
class KSSceneLayoutViewController;
class KSUIAnimationController;
class KSWorkspaceTransitionRequest;
class WKSDisplay;

// The base of every transaction that carries out one transition request. It
// finalizes the request when made, may take slave transactions for other
// displays (it completes after them), and at its end makes sure that a device
// that is not authenticated is not left showing something it may not show.
// Main thread only.
class KSWorkspaceTransaction : public KSTransaction {
public:
    static constexpr std::string_view kKeepAliveMilestone = "keepAliveForAsyncBlock";

    // The request is required; it is finalized here.
    explicit KSWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request);

    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const std::shared_ptr<KSWorkspaceTransitionRequest>& transitionRequest() const { return _transitionRequest; }
    // The request's alert manager when the transaction was made.
    const std::shared_ptr<KSFullScreenAlertManager>& fullScreenAlertManager() const { return _alertManager; }
    // The same manager as the alerts' own kind of it, for a caller that sees
    // that kind's definition: the workspace's own transactions ask the one above.
    template <class Manager = KSAlertManager> std::shared_ptr<Manager> alertManager() const {
        return std::dynamic_pointer_cast<Manager>(_alertManager);
    }
    // The layout controller of the request's display; nullptr when the
    // display has no scene manager.
    const std::shared_ptr<KSSceneLayoutViewController>& layoutController() const { return _layoutController; }

    // An animation a caller prepared for this transition.
    const std::shared_ptr<KSUIAnimationController>& suggestedAnimationController() const {
        return _suggestedAnimationController;
    }
    void setSuggestedAnimationController(std::shared_ptr<KSUIAnimationController> controller) {
        _suggestedAnimationController = std::move(controller);
    }
    // true: the workspace clears this transaction on the next turn of the main
    // queue after it completes; false: inside the completion.
    bool clearsCompletionAsynchronously() const { return _clearsCompletionAsynchronously; }
    void setClearsCompletionAsynchronously(bool clears) { _clearsCompletionAsynchronously = clears; }

    // Runs `block` on a later turn of the main queue; the transaction cannot
    // complete before it has run. Every call shares one milestone. An empty
    // block does nothing.
    void keepAliveForAsyncBlock(std::function<void()> block);

    // Hooks for a further request that arrives while this transaction runs:
    // whether it can absorb one (false), that its event was made, that it was
    // refused after all, and that it is to be carried out now.
    virtual bool canPerformAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    virtual void prepareToPerformAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    virtual void cancelAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    virtual void performAdditionalTransition(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);

    // Also a child transaction, so this one completes after it. nullptr is ignored.
    virtual void addSlaveTransaction(const std::shared_ptr<KSWorkspaceTransaction>& transaction);
    std::vector<std::shared_ptr<KSWorkspaceTransaction>> slaveTransactions() const { return _slaveTransactions; }

protected:
    // A root transaction adds its request's succinct description as "Request".
    Value::Dictionary _customizedDescriptionProperties() const override;

    // The coherency check, then the base's.
    void _didComplete() override;
    // A device that is not authenticated, with no alert up and nothing on top
    // that may be used while locked out, is locked again (source 15).
    void _performDeviceCoherencyCheck();

private:
    std::vector<std::shared_ptr<KSWorkspaceTransaction>> _slaveTransactions;
    std::shared_ptr<KSUIAnimationController> _suggestedAnimationController;
    bool _clearsCompletionAsynchronously = true;
    const std::shared_ptr<WKSDisplay> _display;
    const std::shared_ptr<KSWorkspaceTransitionRequest> _transitionRequest;
    const std::shared_ptr<KSFullScreenAlertManager> _alertManager;
    std::shared_ptr<KSSceneLayoutViewController> _layoutController;
};
