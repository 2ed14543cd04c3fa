#pragma once

#include "base/KSShellServices.h"
#include "settings/KSUISettingsSubclass.h"

#include <memory>
#include <string>

class KSAlertItemsSettings;
class KSAmbrelSettings;
class KSAnimationFactorySettings;
class KSAppIconFirmpressSettings;
class KSAppParallaxSettings;
class KSAppSwitcherSettings;
class KSCarDisplaySettings;
class KSControlCenterSettings;
class KSFadeAnimationSettings;
class KSFolderSettings;
class KSFWallpaperSettings;
class KSHomeButtonSettings;
class KSIconColorSettings;
class KSLegibilitySettings;
class KSLockScreenSettings;
class KSLockScreenSlideUpAppSettings;
class KSLockScreenTestPluginSettings;
class KSNotificationAndCCMaterialSettings;
class KSNotificationCenterSettings;
class KSPrototypeControllerSettings;
class KSReachabilitySettings;
class KSRootAnimationSettings;
class KSShimraWallpaperSettings;
class KSSoftwareUpdateSettings;
class KSStatusBarStyleOverridesSettings;
class KSTrellisSettings;

// The root of the tunable settings tree: the settings of every area of the
// shell, as children archived under their property names, and the top-level
// module of the settings window. The prototype controller makes and owns it;
// everybody else reaches it as KSShellServices::current().settings().prototypeController()->rootSettings().
// Its values all live in the children; it follows prototyping changes.
class KSRootSettings : public KSUISettingsSubclass<KSRootSettings> {
public:
    KSRootSettings();
    ~KSRootSettings() override;

    const std::shared_ptr<KSAppParallaxSettings>& parallaxSettings() const;
    const std::shared_ptr<KSFolderSettings>& folderSettings() const;
    const std::shared_ptr<KSRootAnimationSettings>& rootAnimationSettings() const;
    const std::shared_ptr<KSControlCenterSettings>& controlCenterSettings() const;
    const std::shared_ptr<KSAppSwitcherSettings>& appSwitcherSettings() const;
    const std::shared_ptr<KSLockScreenSettings>& lockScreenSettings() const;
    const std::shared_ptr<KSCarDisplaySettings>& carDisplaySettings() const;
    const std::shared_ptr<KSLockScreenTestPluginSettings>& lockScreenTestPluginSettings() const;
    const std::shared_ptr<KSIconColorSettings>& iconColorSettings() const;
    const std::shared_ptr<KSFadeAnimationSettings>& fadeAnimationSettings() const;
    const std::shared_ptr<KSAlertItemsSettings>& alertItemsSettings() const;
    const std::shared_ptr<KSNotificationCenterSettings>& notificationCenterSettings() const;
    const std::shared_ptr<KSLegibilitySettings>& legibilitySettings() const;
    const std::shared_ptr<KSFWallpaperSettings>& wallpaperSettings() const;
    const std::shared_ptr<KSShimraWallpaperSettings>& shimraWallpaperSettings() const;
    const std::shared_ptr<KSAnimationFactorySettings>& animationSettings() const;
    const std::shared_ptr<KSHomeButtonSettings>& homeButtonSettings() const;
    const std::shared_ptr<KSLockScreenSlideUpAppSettings>& lockScreenSlideUpAppSettings() const;
    const std::shared_ptr<KSReachabilitySettings>& reachabilitySettings() const;
    const std::shared_ptr<KSTrellisSettings>& trellisSettings() const;
    const std::shared_ptr<KSStatusBarStyleOverridesSettings>& statusBarStyleOverridesSettings() const;
    const std::shared_ptr<KSSoftwareUpdateSettings>& softwareUpdateSettings() const;
    const std::shared_ptr<KSPrototypeControllerSettings>& prototypeControllerSettings() const;
    const std::shared_ptr<KSAmbrelSettings>& ambrelSettings() const;
    const std::shared_ptr<KSAppIconFirmpressSettings>& appIconFirmpressSettings() const;
    const std::shared_ptr<KSNotificationAndCCMaterialSettings>& notificationAndCCMaterialSettings() const;

    Value valueForKey(const std::string& key) const override;

    // "Kestrine": the volume, the test recipe and a drill-down row per area,
    // the prototype controller's own rows, then "Restore Defaults" and
    // "Restore Previous Settings".
    static std::shared_ptr<KWSModule> settingsControllerModule();

private:
    // The children, declared where their classes are complete.
    struct Children;
    std::unique_ptr<Children> _children;
    // Whether the prototype controller could read the previous tree when it
    // was made; also readable under the key "_hasPreviousSettings", which the
    // "Restore Previous Settings" row's condition names.
    bool _hasPreviousSettings() const;

    friend class KSRootSettingsTestApi;
};
