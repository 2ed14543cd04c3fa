#pragma once

#include "workspace/KSWorkspaceTransitionContext.h"

#include <memory>
#include <string_view>

class KSWorkspaceAlert;

// The alert side of a transition request: the alert that comes up, the one
// that goes, and whether the transition is an alert's activation.
class KSWorkspaceAlertTransitionContext : public KSWorkspaceTransitionContext {
public:
    KSWorkspaceAlertTransitionContext() = default;

    const std::shared_ptr<KSWorkspaceAlert>& alertToActivate() const { return _alertToActivate; }
    void setAlertToActivate(std::shared_ptr<KSWorkspaceAlert> alert) { _alertToActivate = std::move(alert); }
    const std::shared_ptr<KSWorkspaceAlert>& alertToDeactivate() const { return _alertToDeactivate; }
    void setAlertToDeactivate(std::shared_ptr<KSWorkspaceAlert> alert) {
        _alertToDeactivate = std::move(alert);
    }
    bool transitionIsAlertActivation() const { return _transitionIsAlertActivation; }
    void setTransitionIsAlertActivation(bool activation) { _transitionIsAlertActivation = activation; }

    // The base's, then "alertToActivate" and "alertToDeactivate" when set.
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    std::shared_ptr<KSWorkspaceAlert> _alertToActivate;
    std::shared_ptr<KSWorkspaceAlert> _alertToDeactivate;
    bool _transitionIsAlertActivation = false;
};
