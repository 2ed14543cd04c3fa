#pragma once

#include <memory>

class KSIcon;
class KSIconController;

// Taking applications off the home screen: whether an icon may be
// uninstalled (the profile's app-removal setting, and the platform's own
// applications while a managed account is signed in), and the uninstall
// itself, its view shrinking away and its folder closing or going when left
// empty. Owned by the icon controller, which passes on the setting and
// account changes it hears; main thread only.
class KSIconUninstalling final {
public:
    // `icons` owns this and outlives it.
    explicit KSIconUninstalling(KSIconController& icons);
    KSIconUninstalling(const KSIconUninstalling&) = delete;
    KSIconUninstalling& operator=(const KSIconUninstalling&) = delete;

    bool allowsUninstall() const { return _allowsUninstall; }
    // While the primary account or the store's is a managed one, the
    // platform's own applications stay.
    bool isUninstallingSystemAppsRestricted() const { return _uninstallingSystemAppsRestricted; }
    void setUninstallingSystemAppsRestricted(bool restricted) {
        _uninstallingSystemAppsRestricted = restricted;
    }
    bool isUninstallSupportedForIcon(const std::shared_ptr<KSIcon>& icon) const;
    void uninstallIcon(const std::shared_ptr<KSIcon>& icon) { uninstallIconAnimate(icon, true); }
    // Marks the icon uninstalled, shrinks its view away (0.2 s) and removes
    // it from its list and the model; a folder left empty closes when open,
    // else goes the same way.
    void uninstallIconAnimate(const std::shared_ptr<KSIcon>& icon, bool animate);
    void uninstallIconAnimationCompletedForIcon(const std::shared_ptr<KSIcon>& icon);
    // The profile's effective settings changed.
    void updateAllowsUninstall();
    // The primary account or the store's changed.
    void updateUninstallingSystemAppsRestricted();

private:
    KSIconController& _icons;
    bool _allowsUninstall = true;
    bool _uninstallingSystemAppsRestricted = false;
};
