#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>

// Posted in-process (no object, no user info) when setup mode changes.
inline constexpr std::string_view KSInGreetelModeDidChangeNotification =
    "KSInGreetelModeDidChangeNotification";
// Posted in-process (no object) when the start-up shows the setup logo.
inline constexpr std::string_view KSWorkspaceDidShowSetupLogoNotification =
    "KSWorkspaceDidShowSetupLogoNotification";
// Heard in-process when the setup logo goes (nothing in the shell posts it yet).
inline constexpr std::string_view KSWorkspaceDidHideSetupLogoNotification =
    "KSWorkspaceDidHideSetupLogoNotification";

// Decides whether the device is in setup mode: the first-run setup
// application must run before the device can be used. The decision changes
// only through updateInSetupMode. A registry singleton; main thread only.
class KSSetupManager final : public Object {
public:
    // The setup application; setup mode needs it installed.
    static constexpr std::string_view kSetupApplicationBundleIdentifier = "com.orvane.mauvelgreetel";

    // Made on first use, between the trace points 730083400 and 730083404.
    static std::shared_ptr<KSSetupManager> sharedInstance();
    static std::shared_ptr<KSSetupManager> sharedInstanceIfExists();

    KSSetupManager();

    // The last decision; NO until the first updateInSetupMode.
    bool isInSetupMode() const;
    // Re-evaluates and answers the decision: setup mode while the setup
    // application is installed on the device and the setup application's
    // preferences do not record the device as set up. A change posts
    // KSInGreetelModeDidChangeNotification; leaving setup mode clears the
    // over-the-air update flag of the boot preferences.
    bool updateInSetupMode();
    // Whether this boot follows an over-the-air update (read at creation).
    bool fromOTASoftwareUpdate() const;
    // Posts KSWorkspaceDidShowSetupLogoNotification.
    void showSetupLogoForSetupLaunch();

private:
    void _setInSetupMode(bool inSetupMode);
    void _clearFromOTASoftwareUpdate();

    bool _inSetupMode = false;
    bool _fromOTASoftwareUpdate = false;
};
