#pragma once

#include "foundation/Object.h"

#include <memory>

class KSRestartManager;
class KSWorkspaceTransitionRequest;

// The capability policy for the display's transition requests. It refuses
// every request while the shell is about to exit, except one that brings up
// an alert (the exit's own notices must still show). A registry singleton;
// main thread only.
class KSPolicyAggregator final : public Object {
public:
    static std::shared_ptr<KSPolicyAggregator> sharedInstance();
    static std::shared_ptr<KSPolicyAggregator> sharedInstanceIfExists();

    KSPolicyAggregator() = default;

    // The restart manager that says whether an exit is pending; held weakly.
    void setRestartManager(const std::shared_ptr<KSRestartManager>& restartManager) {
        _restartManager = restartManager;
    }

    bool allowsTransitionRequest(const KSWorkspaceTransitionRequest& request) const;

private:
    std::weak_ptr<KSRestartManager> _restartManager;
};
