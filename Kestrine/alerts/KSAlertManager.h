#pragma once

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <memory>
#include <vector>

class KSAlert;

// The stack of full-screen alerts of one screen, the active one on top.
// Main thread only.
class KSAlertManager : public Object, public SWDescriptionProviding {
public:
    KSAlertManager() = default;

    // The top alert, or nullptr.
    std::shared_ptr<KSAlert> activeAlert() const;
    bool containsAlert(const std::shared_ptr<KSAlert>& alert) const;
    // Top first.
    std::vector<std::shared_ptr<KSAlert>> allAlerts() const { return _alerts; }
    // Another alert waits beneath the active one.
    bool hasStackedAlerts() const { return _alerts.size() > 1; }

    // Puts the alert on top; one already managed moves there. nullptr is ignored.
    void activate(const std::shared_ptr<KSAlert>& alert);
    // Takes the alert down at once; one not managed is ignored.
    void deactivate(const std::shared_ptr<KSAlert>& alert);

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // The number of alerts and the active one.
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    std::vector<std::shared_ptr<KSAlert>> _alerts;
};
