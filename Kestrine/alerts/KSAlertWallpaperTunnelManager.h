#pragma once

#include "alerts/KSAlertManagerObserver.h"

#include "foundation/Object.h"
#include "sillwork/SWDescriptionProviding.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class KSAlert;
class KSAlertManager;
class TKScreen;

// Opens tunnels to the wallpaper through the main screen's alerts. While an
// alert holds a tunnel, the other alerts stacked in the alert window are made
// invisible (alpha 0), the wallpaper is required, and every shell window whose
// level lies strictly between the wallpaper window and the alert window is
// hidden. Alerts open and close their tunnel with setWallpaperTunnelActive.
// Main thread only.
class KSAlertWallpaperTunnelManager final : public Object,
                                            public KSAlertManagerObserver,
                                            public SWDescriptionProviding {
public:
    static constexpr const char* kWallpaperRequirementReason = "KSAlertWallpaperTunnelManager";

    static std::shared_ptr<KSAlertWallpaperTunnelManager> create();
    // The shared instance adopts the main screen's manager; others are ignored.
    static void registerAlertManagerForScreen(const std::shared_ptr<KSAlertManager>& manager,
                                              const std::shared_ptr<TKScreen>& screen);

    // Use sharedInstance. Starts the window hiding manager.
    KSAlertWallpaperTunnelManager();

    const std::shared_ptr<KSAlertManager>& alertManager() const { return _alertManager; }

    // Opens (or renews) the alert's tunnel: detached, view-less and
    // other-screen alerts open none.
    void pushTunnelToWallpaperForAlert(const std::shared_ptr<KSAlert>& alert);
    // Closes the alert's tunnel, also once the alert has left its manager.
    void popTunnelToWallpaperForAlert(const std::shared_ptr<KSAlert>& alert);
    bool isHidingAlert(const std::shared_ptr<KSAlert>& alert) const { return _hiddenAlerts.contains(alert); }

    // KSAlertManagerObserver
    void alertManagerWillActivateAlertOverAlerts(const Manager& manager, const Alert& alert,
                                                 const Alerts& overAlerts) override;
    void alertManagerDidDeactivateAlertTop(const Manager& manager, const Alert& alert, bool top) override;

    // Which alerts are hidden, and by whom.
    std::string dumpTunnelState() const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    void _setAlertManager(const std::shared_ptr<KSAlertManager>& manager);
    // The manager's alert window is on the main screen.
    static bool _isOnMainScreen(const KSAlertManager& manager);
    void _adjustHiddenAlerts();
    static void _setAlertVisible(const std::shared_ptr<KSAlert>& alert, bool visible);

    std::shared_ptr<KSAlertManager> _alertManager;
    std::map<std::shared_ptr<KSAlert>, std::set<std::shared_ptr<KSAlert>>> _hiderToHideeMap;
    std::set<std::shared_ptr<KSAlert>> _hiddenAlerts;
    // The alerts whose tunnel is open, those that hide nothing among them.
    std::set<std::shared_ptr<KSAlert>> _tunnellingAlerts;
};
