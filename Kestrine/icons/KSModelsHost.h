#pragma once

#include "applications/KSStatusBarStyleOverridesAssertionTable.h"
#include "base/KSShellServices.h"
#include "icons/KSReusableViewMap.h"

#include "graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCUIControlCenterObserver;
class KSApplicationModalAlertPresenting;
class Object;
class KSApplication;
class KSIconBadgeViewClass;
class KSIconModel;
class KSIconView;
class KSLeafIcon;
class KSUIActiveOrientationObserver;
struct KSLaunchIntent;
class VGSnapshotImageStore;
class KSWindow;
class TKView;
enum class KSIconLocation : std::int32_t;
enum class WKSApplicationTerminationReason : int;

// What the icons and applications ask of the shell above them: the home
// screen knows whether it is editing, the car display draws icon images with
// its own view, the switcher sizes the snapshots, telephony knows about
// calls, the control centre tells of its transitions, the workspace knows
// what is in front and the home screen how it rotates. Without a host every
// icon image takes the home screen's view, snapshots are scaled by 0.75, no
// call is up, nothing is edited, no control centre moves, no application is
// in front and the home screen never rotates.
class KSModelsHost {
public:
    virtual ~KSModelsHost() = default;

    // The view class of icon images on the car display.
    virtual KSViewClass carDisplayIconImageViewClass() = 0;
    // The badge class of the car display's icons.
    virtual std::shared_ptr<const KSIconBadgeViewClass> carDisplayIconBadgeViewClass() = 0;

    // The scale of the downscaled snapshots the switcher shows.
    virtual double snapshotScale() = 0;
    // Where every application's snapshots keep their pictures, within one
    // budget; nullptr: each application's snapshots keep their own.
    virtual std::shared_ptr<VGSnapshotImageStore> snapshotImages() { return nullptr; }

    // Whether a telephony manager exists and has a call up; none is made.
    virtual bool isInCall() = 0;

    // The applications that own foreground scenes on the main display.
    virtual std::vector<std::shared_ptr<KSApplication>> mainDisplayForegroundApplications() = 0;

    // 0 when the home screen never rotates, 1 on tablets, 2 on the larger phones.
    virtual int homeScreenRotationStyle() = 0;

    // Whether the home screen is in editing mode.
    virtual bool isIconEditing() = 0;

    // Whether the lock screen covers the shell now.
    virtual bool isUILocked() = 0;

    // The control centre's observers (held weakly).
    virtual void addControlCenterObserver(const std::shared_ptr<CCUIControlCenterObserver>& observer) = 0;
    virtual void removeControlCenterObserver(const CCUIControlCenterObserver* observer) = 0;

    // The wallpaper settings' previews: a new still lock-screen or home-screen
    // preview of `frame` showing the current wallpapers (none by default), and,
    // once a home-screen preview has been drawn, the live home screen's icon
    // lists made again (the preview borrowed their icons).
    virtual std::shared_ptr<TKView> newLockScreenPreviewViewWithFrame(const Rect&) { return nullptr; }
    virtual std::shared_ptr<TKView> newHomeScreenPreviewViewWithFrame(const Rect&) { return nullptr; }
    virtual void resetHomeScreenIconListViews() {}

    // The home screen's window and the view its icons stand in (none before
    // the home screen is built), and the home screen's icon model.
    virtual std::shared_ptr<KSWindow> homeScreenWindow() { return nullptr; }
    virtual std::shared_ptr<TKView> homeScreenContentView() { return nullptr; }
    virtual std::shared_ptr<KSIconModel> homeScreenIconModel() { return nullptr; }
    // Whether the home screen shows badges on this icon view (yes without a home screen).
    virtual bool iconViewDisplaysBadges(const KSIconView&) { return true; }
    // Who decides how many badge and label accessory views the home screen keeps for reuse.
    virtual std::shared_ptr<KSReusableViewMapDelegate> homeScreenAccessoryViewMapDelegate() { return nullptr; }

    // --- What the application records ask of the shell (by default: nothing
    // happens, nothing is in front, playing, recording or connected, the shell
    // is not leaving).
    // The idle timer restarted and the screen lit, as a programmatic change does.
    virtual void resetIdleTimerAndUndim() {}
    // The application's process ended: its sheets go and its remote views are
    // forgotten; it no longer takes the home, volume or lock buttons, nor keeps
    // the now-playing HUD away.
    virtual void applicationDidExit(const std::shared_ptr<KSApplication>&) {}
    // The application came to the front: among those taking the volume or
    // lock buttons' events, it is now the latest.
    virtual void applicationDidActivate(const std::shared_ptr<KSApplication>&) {}
    // The main display's side application put back to none when it is this one.
    virtual void resetSideApplicationIfShown(const std::string& /*bundleIdentifier*/) {}
    virtual bool isShellPendingExit() { return false; }
    // Whether the placeholder controller has downloads of applications under way.
    virtual bool hasApplicationDownloads() { return false; }
    // Reachability ends on the main display.
    virtual void deactivateReachability() {}
    // The status bar's location arrow counts the application, or stops counting it.
    virtual void setApplicationNowLocating(const std::shared_ptr<KSApplication>&, bool /*locating*/) {}
    virtual void invalidateStatusBarStyleOverridesAssertions(const KSStatusBarStyleOverridesAssertionSet&) {}
    virtual std::int32_t nowPlayingProcessPID() { return 0; }
    virtual bool isNowPlayingApplicationPlaying() { return false; }
    virtual std::shared_ptr<KSApplication> nowRecordingApplication() { return nullptr; }
    virtual bool isApplicationRecordingAudio(const std::shared_ptr<KSApplication>&) { return false; }
    virtual void setApplicationNowPlayingWithAudio(const std::shared_ptr<KSApplication>&, bool /*withAudio*/) {}
    virtual bool isApplicationConnectedToAccessory(const std::shared_ptr<KSApplication>&) { return false; }
    // Quits the application's process as the workspace does for the user or the system.
    virtual void quitApplication(const std::shared_ptr<KSApplication>&, bool /*userInitiated*/,
                                 const std::string& /*reason*/) {}
    // Ends the application's processes for `reason`, as the workspace does.
    virtual void terminateApplication(const std::shared_ptr<KSApplication>&, WKSApplicationTerminationReason,
                                      bool /*report*/, const std::string& /*description*/) {}
    // Hands the launch to the workspace's launcher; the second does nothing
    // when the application already has a process.
    virtual void launch(const KSLaunchIntent&) {}
    virtual void launchIfNotRunning(const KSLaunchIntent&) {}
    // The shell goes home when the application is in the foreground.
    virtual void returnHomeIfApplicationIsForeground(const std::shared_ptr<KSApplication>&) {}
    // The ringer's HUD shows, silent, for a moment.
    virtual void presentSilentRingerHUD() {}
    // What an application's launch alerts go by: airplane mode, the type of
    // the data connection, whether Wi-Fi is powered, the telephone calls up.
    struct NetworkConditions {
        bool airplaneMode = false;
        std::int32_t dataConnectionType = 0;
        bool wiFiPowered = true;
        std::uint32_t telephonyCallCount = 0;
    };
    virtual NetworkConditions networkConditions() { return {}; }
    // Raises the application's launch alert of `type` unless it was shown
    // already; whether it was raised.
    virtual bool showLaunchAlertForApplicationType(const std::shared_ptr<KSApplication>&, std::int32_t /*type*/) {
        return false;
    }

    // A video call is up.
    virtual bool isInVidlink() { return false; }
    // The interface orientation the device's orientation gives now.
    virtual std::int64_t interfaceOrientationForCurrentDeviceOrientation() { return 1; }
    // The presenter that counts the application's modal alerts over its main
    // scene; nullptr without one.
    virtual std::shared_ptr<KSApplicationModalAlertPresenting>
    modalAlertPresenterForApplication(const std::shared_ptr<KSApplication>&) {
        return nullptr;
    }
    // Raises the application's 32-bit deprecation alert; `dismissed` runs when
    // the user dismisses it. Whether it was raised.
    virtual bool show32BitDeprecationAlertForApplication(const std::shared_ptr<KSApplication>&,
                                                         std::function<void()> /*dismissed*/) {
        return false;
    }
    // How the car session `context` (an icon's launch context on the car
    // display; a session's configuration) launches the application: through
    // the voice assistant, on the car screen, through the media service.
    // Nothing when it has no policy for it.
    struct CarLaunchPolicy {
        bool launchUsingAssistant = false;
        bool canDisplayOnCarScreen = false;
        bool launchUsingMusicUIService = false;
    };
    virtual std::optional<CarLaunchPolicy> carLaunchPolicyForApplicationContext(const KSApplication&,
                                                                               const std::shared_ptr<Object>&) {
        return std::nullopt;
    }
    // Hands a car launch to the voice assistant; false when the assistant is
    // not supported and enabled.
    virtual bool activateAssistantForCarLaunch(const std::shared_ptr<KSApplication>&, const CarLaunchPolicy&) {
        return false;
    }
    // --- What the wallpaper asks of the shell (by default the screen is lit
    // and not blanked, no battery saver, no layout, no orientation observed).
    virtual bool isScreenOn() { return true; }
    virtual bool isScreenBlanked() { return false; }
    virtual bool isBatterySaverModeActive() { return false; }
    virtual void addActiveOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>&) {}
    // The identifiers of the main display's layout elements, and the primary one's.
    struct MainDisplayLayout {
        std::optional<std::string> primaryIdentifier;
        std::vector<std::string> identifiers;
    };
    virtual MainDisplayLayout mainDisplayLayout() { return {}; }
};

// A shared home-screen accessory map takes the host's delegate once there is
// one, so that its views are kept for reuse from then on.
inline void KSAdoptHomeScreenAccessoryViewMapDelegate(KSReusableViewMap& map) {
    if (map.delegate()) return;
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        if (const auto delegate = host->homeScreenAccessoryViewMapDelegate()) map.setDelegate(delegate);
    }
}
