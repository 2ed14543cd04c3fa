#pragma once

#include "controlcenterui/CCUIControlCenterSystemAgent.h"

#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KSAppStatusBarSettingsAssertion;
class KSControlCenterSettings;
class KSNotificationAndCCMaterialSettings;

// What the control-centre panel's modules ask of the shell: its tuning, to
// close the panel, to open an application (asking for the passcode first when
// the device is passcode-locked), the ringer, rotation lock, airplane mode,
// the front applications, the lock and a hidden status bar. No state of its
// own; the control-centre controller makes one. Main thread only.
class KSControlCenterSystemAgent final : public Object, public CCUIControlCenterSystemAgent {
public:
    static constexpr std::string_view kAppLaunchUnlockName = "Unlock For Control Center Initiated App Launch";
    static constexpr std::string_view kAuthenticatedUIUnlockName = "Unlock For Control Center Authenticated UI";
    static constexpr std::string_view kHideStatusBarReason = "Control Center System Agent Client";

    KSControlCenterSystemAgent() = default;

    std::shared_ptr<KSControlCenterSettings> prototypeSettings() const;
    std::shared_ptr<KSNotificationAndCCMaterialSettings> materialSettings() const;
    void dismissAnimatedCompletion(bool animated, std::function<void()> completion) const;

    void activateAppWithDisplayIDURL(const std::string& bundleIdentifier, const std::string& url) const {
        activateAppWithDisplayIDURLUnlockIfNecessary(bundleIdentifier, url, true);
    }
    // While passcode-locked (and asked to): the panel closes, the passcode is
    // asked for, and the application opens only after a successful unlock.
    // Otherwise it opens at once, marked as opened from the control centre.
    void activateAppWithDisplayIDURLUnlockIfNecessary(const std::string& bundleIdentifier, const std::string& url,
                                                      bool unlockIfNecessary) const;
    // While passcode-locked: the panel closes, the passcode is asked for and,
    // on success, the panel comes back before true is reported. Otherwise true at once.
    void promptForUnlockIfNecessary(std::function<void(bool)> completion) const;

    // --- CCUIControlCenterSystemAgent
    bool isRingerMuted() const override;
    void setRingerMuted(bool muted) const override;
    void lockOrientation() const override;
    void unlockOrientation() const override;
    bool isOrientationLocked() const override;
    bool isInAirplaneMode() const override;
    // The cellular radio through telephony, which the device's Wi-Fi follows
    // (off with airplane mode, back as it was after). Logged.
    void setInAirplaneMode(bool enabled) const override;
    void updateWifiDevicePresence() const override;
    void setWifiPowered(bool powered) const override;
    bool wifiDevicePresent() const override;
    bool wifiIsPowered() const override;
    bool handsetRouteIsSelected() const override;
    std::string nameOfPickedRoute() const override;
    bool wirelessDisplayRouteIsPicked() const override;
    bool isMediaPlaying() const override;
    // The user's brightness of the main display.
    float brightness() const override;
    void setBrightness(float brightness) const override;
    // The media volume (0 while the ringer is muted), counting a change that waits.
    float volume() const override;
    void setVolume(float volume) const override;

    // The identifiers of the applications' scenes in front on the main display, in no order.
    std::vector<std::string> getFGSceneIdentifiers() const;
    // The front-most primary application's bundle identifier; empty for none.
    std::string frontmostApplicationDisplayID() const;
    // Only the UI-locked bit of the lock state.
    bool isUILocked() const;
    // A new assertion that hides the status bar (level 9) until it is invalidated.
    std::shared_ptr<KSAppStatusBarSettingsAssertion> hideStatusBarAssertion() const;
};
