#pragma once

#include "alerts/KSAlertManager.h"

#include <memory>

// The main screen's alert manager: the main workspace makes exactly one,
// with itself as delegate. Beside the base's work it keeps the status bar's
// alert layout layer active while alerts are shown. Main thread only.
class KSMainAlertManager : public KSAlertManager {
public:
    // The status bar's layout layer of full-screen alerts.
    static constexpr unsigned kAlertStatusBarLayoutLayer = 2;
    static constexpr double kStatusBarLayerAnimationDuration = 0.3;

    using KSAlertManager::KSAlertManager;

    // The base's; a deactivation that leaves no alert on top removes the
    // alert layout layer at once.
    bool deactivate(const std::shared_ptr<KSAlert>& alert) override;

protected:
    // The base's, then the alert layout layer is added in an animation.
    void _noteWillDisplayAlert(const std::shared_ptr<KSAlert>& alert) override;
    // Dismissing the only alert removes the layer in an animation.
    void _noteAlertWillDismiss(const std::shared_ptr<KSAlert>& alert) override;

private:
    static void _setAlertLayoutLayerActiveAnimated(bool active, bool animated);
};
