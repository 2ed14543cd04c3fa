#pragma once

#include "alerts/KSAlertManagerDelegate.h"
#include "alerts/KSAlertManagerObserver.h"

#include <memory>
#include <optional>
#include <vector>

class KSMainWorkspace;
class SWUIAnimationFactory;

// The main workspace's side of the main screen's alert manager: its delegate
// and its first observer. The manager holds it; it holds the workspace
// weakly and does nothing once the workspace has gone. Main thread only.
class KSMainWorkspaceAlertManagerDelegate final : public KSAlertManagerDelegate,
                                                  public KSAlertManagerObserver {
public:
    explicit KSMainWorkspaceAlertManagerDelegate(std::weak_ptr<KSMainWorkspace> workspace)
        : _workspace(std::move(workspace)) {}

    // The screen's bounds and the alert window's level; a dismissed alert
    // goes through a "DeactivateAlert" request (directly when that is
    // refused); "UnlockedAlerts" windows.
    Rect sceneFrameForAlerts(const std::shared_ptr<TKScreen>& screen) const override;
    double sceneLevelForAlerts() const override;
    std::optional<bool>
    alertManagerShouldDeactivateDismissedAlert(const std::shared_ptr<KSAlertManager>& manager,
                                               const std::shared_ptr<KSAlert>& alert) override;
    std::shared_ptr<KSAlertWindow>
    alertManagerNewAlertWindowForScene(const std::shared_ptr<KSAlertManager>& manager,
                                       const std::shared_ptr<WKScene>& scene) override;
    // Alerts turn only where the home screen turns: in any orientation
    // (tablets), all but upside down (phones), else portrait only.
    std::optional<bool> alertManagerDefaultShouldAutorotateForAlert(const KSAlertManager& manager,
                                                                    const KSAlert* alert) const override;
    std::optional<TKInterfaceOrientation>
    alertManagerDefaultInterfaceOrientationForPresentationOfAlert(const KSAlertManager& manager,
                                                                  const KSAlert* alert) const override;
    std::optional<TKInterfaceOrientationMask>
    alertManagerDefaultSupportedInterfaceOrientationsForAlert(const KSAlertManager& manager,
                                                              const KSAlert* alert) const override;

    // What the alerts' coming and going changes in the rest of the shell:
    // alert items held back while an alert that wants it shows, the
    // orientation, the status bar's time, the backlight, the front-most
    // event port and the wallpaper's style.
    void
    alertManagerWillActivateAlertOverAlerts(const std::shared_ptr<KSAlertManager>& manager,
                                            const std::shared_ptr<KSAlert>& alert,
                                            const std::vector<std::shared_ptr<KSAlert>>& overAlerts) override;
    void
    alertManagerDidActivateAlertOverAlerts(const std::shared_ptr<KSAlertManager>& manager,
                                           const std::shared_ptr<KSAlert>& alert,
                                           const std::vector<std::shared_ptr<KSAlert>>& overAlerts) override;
    void alertManagerWillDeactivateAlertTop(const std::shared_ptr<KSAlertManager>& manager,
                                            const std::shared_ptr<KSAlert>& alert, bool top) override;
    void alertManagerDidDeactivateAlertTop(const std::shared_ptr<KSAlertManager>& manager,
                                           const std::shared_ptr<KSAlert>& alert, bool top) override;
    void alertManagerDidChangeTopAlertFromAlertToAlert(const std::shared_ptr<KSAlertManager>& manager,
                                                       const std::shared_ptr<KSAlert>& from,
                                                       const std::shared_ptr<KSAlert>& to) override;
    void alertManagerTopAlertRequestsWallpaperStyleChangeWithAnimationFactory(
        const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<KSAlert>& alert,
        const std::shared_ptr<SWUIAnimationFactory>& factory) override;
    void
    alertManagerTopAlertDidChangeOrientationEventsEnabled(const std::shared_ptr<KSAlertManager>& manager,
                                                          const std::shared_ptr<KSAlert>& alert) override;
    void alertManagerDidRemoveAlertFromWindow(const std::shared_ptr<KSAlertManager>& manager,
                                              const std::shared_ptr<KSAlert>& alert,
                                              const std::shared_ptr<KSAlertWindow>& window) override;
    // The status bar lies over the alert window while there is one, and just
    // under its own level once the last one has gone.
    void alertManagerDidTearDownAlertWindow(const std::shared_ptr<KSAlertManager>& manager,
                                            const std::shared_ptr<KSAlertWindow>& window) override;

    // true from the start of a lock alert's activation to its end.
    bool isActivatingLockAlert() const { return _isActivatingLockAlert; }

private:
    const std::weak_ptr<KSMainWorkspace> _workspace;
    bool _isDeactivatingAlert = false;
    bool _isActivatingLockAlert = false;
};
