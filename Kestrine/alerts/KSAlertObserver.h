#pragma once

#include <memory>

class KSAlert;

// Hears of a full-screen alert's deactivation and of changes to its banner
// suppression. Both are optional. Held weakly. Main thread only.
class KSAlertObserver {
public:
    virtual ~KSAlertObserver() = default;

    virtual void alertDidDeactivate(const std::shared_ptr<KSAlert>& /*alert*/) {}
    virtual void alertBannerSuppressionChanged(const std::shared_ptr<KSAlert>& /*alert*/) {}
};
