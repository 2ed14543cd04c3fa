#pragma once

#include "applications/KSApplicationController.h"
#include "workspace/KSFoyerExternalEventHandling.h"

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

class KSSoftwareUpdateController;

// Decides whether the device is in setup mode: the first-run setup
// application must run before the device can be used. The decision changes
// only through updateInSetupMode. After an over-the-air update it hears the
// cover's events and notes the upgrade on the lock screen once. A registry
// singleton; main thread only.
class KSSetupManager final : public Object, public KSFoyerExternalEventHandling {
public:
    // The setup application; setup mode needs it installed.
    static constexpr std::string_view kSetupApplicationBundleIdentifier =
        KSApplicationController::kSetupApplicationBundleIdentifier;

    // Made on first use, between the trace points 730083400 and 730083404.
    static std::shared_ptr<KSSetupManager> create();

    // Prepares the setup launch check (once per process) and takes the
    // software-update controller, so that it exists early.
    KSSetupManager();

    // The setup application's launch check, prepared once per process by
    // whichever needs it first (this manager or the cloud data synchronisation).
    static void prepareSetupLaunchSentinelOnce();

    // The last decision; false until the first updateInSetupMode.
    bool isInSetupMode() const;
    // Re-evaluates and answers the decision: setup mode while the setup
    // application is installed on the device and the setup application's
    // preferences do not record the device as set up, unless the device is
    // lost with a passcode set or this is the login session of a shared
    // device. A change posts KSInGreetelModeDidChangeNotification; leaving
    // setup mode clears the over-the-air update flag of the boot preferences.
    // After an over-the-air update the manager registers with the cover.
    bool updateInSetupMode();
    // The setup application restored the device from a host-computer backup.
    bool setupHasFinishedRestoringFromBackup() const;
    // Posts the system-wide "com.orvane.kestrine.setupsnapshotremoved".
    void postLaunchCompleteNotificationForSetup();
    // Whether this boot follows an over-the-air update (read at creation).
    bool fromOTASoftwareUpdate() const;
    // Posts KSWorkspaceDidShowSetupLogoNotification.
    void showSetupLogoForSetupLaunch();

    // --- The cover's events: as the cover is about to show, the upgrade
    // alert (once); as it goes outside setup mode, the over-the-air flag.
    std::string foyerIdentifier() const override { return "KSSetupManager"; }
    KSFoyerParticipantState participantState() const override { return KSFoyerParticipantState::Active; }
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>&) const override { return false; }
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

private:
    void _showUpgradeAlertIfNeeded();
    void _setInSetupMode(bool inSetupMode);
    void _clearFromOTASoftwareUpdate();

    std::shared_ptr<KSSoftwareUpdateController> _softwareUpdateController;
    bool _registeredWithCover = false;
    bool _inSetupMode = false;
    bool _fromOTASoftwareUpdate = false;
};
