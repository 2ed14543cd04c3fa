/*
 * Keeps the books on open wallpaper tunnels and applies their effects. Opening one records the
 * alert in _tunnellingAlerts and the alerts it hides in _hiderToHideeMap; closing works from those
 * records alone. An alert is hidden while at least one tunnel lists it, and _adjustHiddenAlerts
 * turns changes in that union into alpha changes. The alert manager's observer callbacks edit the
 * same records when an alert comes back to the front or is deactivated.
 */
#include "alerts/KSAlertWallpaperTunnelManager.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertView.h"
#include "alerts/KSAlertWindow.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "scenes/KSWindowHidingManager.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKScreen.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

std::string hexAddress(const void* pointer) {
    return fmt::format("{}", pointer);
}

std::string listedAddresses(const std::set<std::shared_ptr<KSAlert>>& alerts) {
    std::string text;
    for (const auto& alert : alerts) {
        text += fmt::format("{}{}", text.empty() ? "" : ", ", hexAddress(alert.get()));
    }
    return text;
}

} // namespace

std::shared_ptr<KSAlertWallpaperTunnelManager> KSAlertWallpaperTunnelManager::create() {
    return std::make_shared<KSAlertWallpaperTunnelManager>();
}

std::shared_ptr<KSAlertWallpaperTunnelManager> KSAlertServices::alertWallpaperTunnelManager() {
    return _made(_alertWallpaperTunnelManager, &KSAlertWallpaperTunnelManager::create);
}

void KSAlertWallpaperTunnelManager::registerAlertManagerForScreen(
    const std::shared_ptr<KSAlertManager>& manager, const std::shared_ptr<TKScreen>& screen) {
    if (screen == TKScreen::mainScreen()) {
        KSShellServices::current().alerts().alertWallpaperTunnelManager()->_setAlertManager(manager);
    }
}

KSAlertWallpaperTunnelManager::KSAlertWallpaperTunnelManager() {
    KSWindowHidingManager::start();
}

void KSAlertWallpaperTunnelManager::_setAlertManager(const std::shared_ptr<KSAlertManager>& manager) {
    if (_alertManager) {
        KSLogCommon().debug("KSAlertWallpaperTunnelManager's alertManager can be set only once!");
    }
    _alertManager = manager;
    _alertManager->addObserver(sharedFromThis<KSAlertWallpaperTunnelManager>());
}

// A manager without a window counts as off the main screen, so pushTunnelToWallpaperForAlert can
// read the window's level after this check without testing for null.
bool KSAlertWallpaperTunnelManager::_isOnMainScreen(const KSAlertManager& manager) {
    const auto& window = manager.alertWindow();
    return window && window->screen() == TKScreen::mainScreen();
}

void KSAlertWallpaperTunnelManager::pushTunnelToWallpaperForAlert(const std::shared_ptr<KSAlert>& alert) {
    // The checks that refuse a tunnel all come before the first record is made, so a refused alert
    // leaves nothing for popTunnelToWallpaperForAlert to undo.
    const auto manager = alert->alertManager();
    if (!manager) {
        KSLogCommon().debug("Can't setup a tunnel to the wallpaper from a detached alert");
        return;
    }
    if (!alert->display()) {
        KSLogCommon().debug("Can't setup a tunnel to the wallpaper for a view-less alert");
        return;
    }
    if (!_isOnMainScreen(*manager)) {
        return;
    }
    if (manager != _alertManager) {
        KSLogCommon().debug("Multiple KSAlertManagers for the main screen are not supported");
    }
    // With A, B and C stacked and B opening the tunnel, this becomes {A, C}: the place in the
    // stack does not matter, only that the alert is another one.
    std::set<std::shared_ptr<KSAlert>> hidees;
    for (const auto& stacked : manager->stackedAlertsIncludingActiveAlert(true)) {
        if (stacked != alert) {
            hidees.insert(stacked);
        }
    }
    if (!hidees.empty()) {
        // A renewed push replaces the alert's earlier set instead of adding to it. If the set was
        // {A} and is now {C}, the adjustment shows A again, unless another tunnel hides it, and
        // hides C.
        _hiderToHideeMap[alert] = std::move(hidees);
        _adjustHiddenAlerts();
    }
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    const double wallpaperLevel = wallpaper->windowLevel();
    const double alertLevel = manager->alertWindow()->windowLevel();
    _tunnellingAlerts.insert(alert);
    wallpaper->beginRequiringWithReason(kWallpaperRequirementReason);
    // The alert itself is the context of this hiding. The pop must hand over the same alert to end
    // it.
    KSShellServices::current()
        .scenes().windowHidingManager()
        ->startHidingWindowsExclusivelyFromLevelToLevelForContextReason(wallpaperLevel, alertLevel, alert,
                                                                        alert->className());
}

void KSAlertWallpaperTunnelManager::popTunnelToWallpaperForAlert(const std::shared_ptr<KSAlert>& alert) {
    // Closed from what the tunnel recorded when it opened, not from the alert's manager: an alert
    // leaves its view after its manager let it go, and its tunnel must close all the same.
    if (!_tunnellingAlerts.erase(alert)) {
        if (!alert->alertManager()) {
            KSLogCommon().debug("Can't tear down a tunnel to the wallpaper from a detached alert");
        }
        // A second pop, or one after a refused push, ends here, so it can't take the wallpaper or
        // the window hiding away from tunnels that are still open.
        return;
    }
    // The entry must go before the adjustment, which rebuilds the hidden set from the map. Alerts
    // that another open tunnel also lists stay hidden.
    _hiderToHideeMap.erase(alert);
    _adjustHiddenAlerts();
    // Every open tunnel needs the wallpaper, whether or not it hides another alert.
    if (_tunnellingAlerts.empty()) {
        KSShellServices::current().wallpaper().wallpaperController()->endRequiringWithReason(kWallpaperRequirementReason);
    }
    // Unlike the wallpaper requirement, which all tunnels share, window hiding is kept per alert
    // and ends with each tunnel that closes.
    KSShellServices::current().scenes().windowHidingManager()->stopHidingWindowsForContext(alert);
}

void KSAlertWallpaperTunnelManager::_setAlertVisible(const std::shared_ptr<KSAlert>& alert, bool visible) {
    // The view may already be gone when its alert is to be shown again; then there is no alpha to
    // set.
    if (const auto display = alert->display()) {
        display->setAlpha(visible ? 1.0 : 0.0);
    }
}

// Builds the union of all hidee sets and applies only its difference from _hiddenAlerts. With {A,
// B} hidden before and {B, C} now, A goes to alpha 1, C goes to 0 and B is not touched.
void KSAlertWallpaperTunnelManager::_adjustHiddenAlerts() {
    std::set<std::shared_ptr<KSAlert>> hidden;
    for (const auto& [hider, hidees] : _hiderToHideeMap) {
        hidden.insert(hidees.begin(), hidees.end());
    }
    for (const auto& alert : _hiddenAlerts) {
        if (!hidden.contains(alert)) {
            _setAlertVisible(alert, true);
        }
    }
    for (const auto& alert : hidden) {
        if (!_hiddenAlerts.contains(alert)) {
            _setAlertVisible(alert, false);
        }
    }
    // Stored last, because both loops above compare against the previous set.
    _hiddenAlerts = std::move(hidden);
}

void KSAlertWallpaperTunnelManager::alertManagerWillActivateAlertOverAlerts(const Manager& /*manager*/,
                                                                            const Alert& alert,
                                                                            const Alerts& /*overAlerts*/) {
    if (!_hiddenAlerts.contains(alert)) {
        return;
    }
    KSLogCommon().info("Previously hidden alert has been reactivated; unhiding it");
    // The alert must leave every set, not just _hiddenAlerts, or the next adjustment would find it
    // in the union and hide it again. A set emptied this way keeps its map entry, which adds
    // nothing to the union, and the tunnels stay open.
    for (auto& [hider, hidees] : _hiderToHideeMap) {
        hidees.erase(alert);
    }
    _hiddenAlerts.erase(alert);
    _setAlertVisible(alert, true);
}

void KSAlertWallpaperTunnelManager::alertManagerDidDeactivateAlertTop(const Manager& /*manager*/,
                                                                      const Alert& alert, bool /*top*/) {
    // An event-only deactivation leaves the records as they are, so whatever this alert hides
    // stays hidden.
    if (alert->boolForDeactivationSetting(kKSDeactivationSettingAlertEventOnly)) {
        return;
    }
    _hiddenAlerts.erase(alert);
    // Only the alerts hidden by this one come back here. Its tunnel stays in _tunnellingAlerts
    // until it is popped, and so do the wallpaper requirement and the window hiding.
    if (_hiderToHideeMap.erase(alert) > 0) {
        _adjustHiddenAlerts();
    }
}

std::string KSAlertWallpaperTunnelManager::dumpTunnelState() const {
    if (_hiddenAlerts.empty()) {
        return "There are currently no hidden alerts; tunnel is not active\n";
    }
    std::string state = fmt::format("There {} currently {} hidden alert(s):\n",
                                    _hiddenAlerts.size() == 1 ? "is" : "are", _hiddenAlerts.size());
    for (const auto& alert : _hiddenAlerts) {
        state +=
            fmt::format("  {}: [{}] {}\n", hexAddress(alert.get()), alert->className(), alert->description());
    }
    state += "Alerts hiding other alerts:\n";
    for (const auto& [hider, hidees] : _hiderToHideeMap) {
        state += fmt::format("  {} [{}] is hiding alerts: {}\n", hexAddress(hider.get()), hider->className(),
                             listedAddresses(hidees));
    }
    state += "Alerts hidden by other alerts:\n";
    // The map runs from hider to hidees, so this reverse listing searches every set for each
    // hidden alert. If A and B both hide C, the line for C names both addresses.
    for (const auto& alert : _hiddenAlerts) {
        std::set<std::shared_ptr<KSAlert>> hiders;
        for (const auto& [hider, hidees] : _hiderToHideeMap) {
            if (hidees.contains(alert)) {
                hiders.insert(hider);
            }
        }
        state += fmt::format("  {} [{}] is hidden by alerts: {}\n", hexAddress(alert.get()),
                             alert->className(), listedAddresses(hiders));
    }
    return state;
}

SWDescriptionBuilder KSAlertWallpaperTunnelManager::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_hiddenAlerts.size(), "hiddenAlerts");
    return builder;
}
