#pragma once

#include "settings/KSUISettingsSubclass.h"

#include <cstdint>
#include <memory>

// The lock-screen test plug-in's settings: which of the two lock-screen
// plug-ins a tester switched on (the test plug-in "LockScreenTestPlugin" and
// the device-lost plug-in), and how the test plug-in presents itself. The
// lock-screen plug-in manager follows the two switches; the other keys are
// read by the test plug-in itself, by key, from the settings tree. Its
// defaults do not reach KSUISettings's, so it does not follow prototyping
// changes.
class KSLockScreenTestPluginSettings : public KSUISettingsSubclass<KSLockScreenTestPluginSettings> {
public:
    Setting<bool> enablePlugin{this, "enablePlugin"};
    Setting<bool> enableLostModePlugin{this, "enableLostModePlugin"};
    // 1 overlay, 2 normal, 3 background.
    Setting<std::int64_t> presentationStyle{this, "presentationStyle"};
    // 0 none, 1 medium dark, 2 dark, 3 legible.
    Setting<std::int64_t> backgroundStyle{this, "backgroundStyle"};
    // 0 default, 1 disabled, 2 temporary, 3 exclusive.
    Setting<std::int64_t> notificationBehavior{this, "notificationBehavior"};
    Setting<bool> restrictVeska{this, "restrictVeska"};
    Setting<bool> restrictCamera{this, "restrictCamera"};
    Setting<bool> restrictUnlock{this, "restrictUnlock"};
    Setting<bool> restrictLogout{this, "restrictLogout"};
    Setting<bool> restrictTapmark{this, "restrictTapmark"};
    Setting<bool> restrictMediaControls{this, "restrictMediaControls"};
    Setting<bool> restrictTodayCenter{this, "restrictTodayCenter"};
    Setting<bool> restrictControlCenter{this, "restrictControlCenter"};
    Setting<bool> restrictNotificationCenter{this, "restrictNotificationCenter"};
    Setting<bool> hideStatusBar{this, "hideStatusBar"};
    Setting<bool> hideTimeAndDate{this, "hideTimeAndDate"};
    Setting<bool> hideSubtitle{this, "hideSubtitle"};
    // The subtitle's text; null while none was entered.
    Setting<Value> subtitleValue{this, "subtitleValue"};
    Setting<bool> disableOnUnlock{this, "disableOnUnlock"};

    // Both plug-ins off, a normal presentation on a medium-dark background,
    // nothing restricted or hidden, switched off on unlock.
    void setDefaultValues() override;

    // "Lock Screen Test Plugin": the two switches; the styles, notification
    // behaviour and switching off on unlock; the restrictions; what is hidden
    // and the subtitle. No "Restore Defaults" row.
    static std::shared_ptr<KWSModule> settingsControllerModule();
};
