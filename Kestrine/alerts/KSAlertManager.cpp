#include "alerts/KSAlertManager.h"

#include "alerts/KSAlert.h"

#include <algorithm>

std::shared_ptr<KSAlert> KSAlertManager::activeAlert() const {
    return _alerts.empty() ? nullptr : _alerts.front();
}

bool KSAlertManager::containsAlert(const std::shared_ptr<KSAlert>& alert) const {
    return alert && std::ranges::find(_alerts, alert) != _alerts.end();
}

void KSAlertManager::activate(const std::shared_ptr<KSAlert>& alert) {
    if (!alert) {
        return;
    }
    deactivate(alert);
    _alerts.insert(_alerts.begin(), alert);
}

void KSAlertManager::deactivate(const std::shared_ptr<KSAlert>& alert) {
    std::erase(_alerts, alert);
}

SWDescriptionBuilder KSAlertManager::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_alerts.size(), "alerts");
    builder.appendObjectWithNameSkipIfNil(activeAlert(), "activeAlert", true);
    return builder;
}
