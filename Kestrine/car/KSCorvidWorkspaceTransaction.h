#pragma once

#include "workspace/KSWorkspaceTransaction.h"

#include <memory>

class KSAlertManager;
class KSCorvidScreenController;
class KSCorvidWorkspaceTransitionRequest;
class WKDisplayLayoutTransition;

// The base of the transactions that change what a car screen shows. A root
// layout transition of the car display ("KSCorvidTransaction:<class>") is
// open from its start to its completion, so the car's layout is published
// once, at the end. Main thread only.
class KSCorvidWorkspaceTransaction : public KSWorkspaceTransaction {
public:
    explicit KSCorvidWorkspaceTransaction(std::shared_ptr<KSCorvidWorkspaceTransitionRequest> request);

    const std::shared_ptr<KSCorvidScreenController>& corvidScreenController() const {
        return _corvidScreenController;
    }
    const std::shared_ptr<KSAlertManager>& corvidScreenAlertManager() const {
        return _corvidScreenAlertManager;
    }
    const std::shared_ptr<WKDisplayLayoutTransition>& rootLayoutTransition() const {
        return _rootLayoutTransition;
    }

protected:
    void _willBegin() override;
    void _didComplete() override;

private:
    const std::shared_ptr<KSCorvidScreenController> _corvidScreenController;
    const std::shared_ptr<KSAlertManager> _corvidScreenAlertManager;
    std::shared_ptr<WKDisplayLayoutTransition> _rootLayoutTransition;
};
