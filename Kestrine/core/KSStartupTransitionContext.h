#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <memory>
#include <optional>
#include <string>

class KSRebootContext;
class KSRestartTransitionRequest;
class RWSDisplayRenderOverlay;

// What the previous run of the shell left for this one when it restarted or
// rebooted (reason, launch URL, the application in front, whether it was
// locked), and what the event server still shows on the main display.
// Only the first four are stored (representation()); the rest is worked out
// at boot. Main thread.
class KSStartupTransitionContext final : public Object {
public:
    KSStartupTransitionContext() = default;
    // A stored representation (any value: what is not a dictionary, and keys
    // of the wrong kind, read as empty), read for a session whose user is or
    // is not the login user; the render overlay on the main display is read
    // at once.
    static std::shared_ptr<KSStartupTransitionContext> withRepresentation(const Value& representation,
                                                                          bool userIsLoginUser);
    // What a restart leaves for the next run.
    static std::shared_ptr<KSStartupTransitionContext>
    withRestartRequestFromLockedFromApplication(const KSRestartTransitionRequest& request, bool fromLocked,
                                                std::optional<std::string> fromApplicationBundleID);
    // What a reboot leaves: its reason and dark flag.
    static std::shared_ptr<KSStartupTransitionContext> withRebootContext(const KSRebootContext& context);

    const std::optional<std::string>& reason() const { return _reason; }
    void setReason(std::optional<std::string> reason) { _reason = std::move(reason); }
    const std::optional<std::string>& fromApplicationBundleID() const { return _fromApplicationBundleID; }
    void setFromApplicationBundleID(std::optional<std::string> bundleID) {
        _fromApplicationBundleID = std::move(bundleID);
    }
    const std::optional<std::string>& applicationLaunchURL() const { return _applicationLaunchURL; }
    void setApplicationLaunchURL(std::optional<std::string> url) { _applicationLaunchURL = std::move(url); }
    bool fromLocked() const { return _fromLocked; }
    void setFromLocked(bool fromLocked) { _fromLocked = fromLocked; }
    bool isDark() const { return _dark; }
    void setDark(bool dark) { _dark = dark; }
    // The "login" overlay is on screen and this is a user's session.
    bool isLogin() const { return _login; }
    void setLogin(bool login) { _login = login; }
    // The "logout" overlay is on screen and this is the login session.
    bool isLogout() const { return _logout; }
    void setLogout(bool logout) { _logout = logout; }
    const std::shared_ptr<RWSDisplayRenderOverlay>& overlay() const { return _overlay; }
    void setOverlay(std::shared_ptr<RWSDisplayRenderOverlay> overlay) { _overlay = std::move(overlay); }
    // The overlay on screen does not fit the kind of session being started.
    bool hasUserSwitchOverlayMismatch() const { return _userSwitchOverlayMismatch; }
    void setHasUserSwitchOverlayMismatch(bool mismatch) { _userSwitchOverlayMismatch = mismatch; }

    // {"__reason", "__appLaunchURL", "__fromAppBundleID" (each when set), "__fromLocked"}
    Value representation() const;

    bool isEqual(const Object& other) const override;
    std::string description() const override;

private:
    void _reallyInitFromRepresentation(const Value& representation);
    void _parseOverlayInfo();

    std::optional<std::string> _reason;
    std::optional<std::string> _fromApplicationBundleID;
    std::optional<std::string> _applicationLaunchURL;
    bool _fromLocked = false;
    bool _dark = false;
    bool _login = false;
    bool _logout = false;
    std::shared_ptr<RWSDisplayRenderOverlay> _overlay;
    bool _userIsLoginUser = false;
    bool _userSwitchOverlayMismatch = false;
};
