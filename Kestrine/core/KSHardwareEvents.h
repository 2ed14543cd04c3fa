#pragma once

#include "base/KSVolumePressBandit.h"
#include "workspace/KSLockSource.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DispatchQueue;
class Kestrine;
class KSApplication;
class RWSHIDEvent;
class TKEvent;

// The keys, buttons and switches the event server sends the shell, but the
// home and lock buttons' own recognizers: media and brightness keys, the
// headset button, the side switch, the volume buttons (and who takes their
// presses: bandits, alerts, applications registered for them), the cover
// latch, the precedence of the volume buttons over the power button, and the
// keys of a keyboard held back while it wakes the device. Owned by the
// application object, whose platform overrides hand it the events; it
// reaches back for the start-up's state, the buttons and the loggers the
// shell made, and the power-down screen. Its deferred work holds it weakly:
// once it is gone it does nothing. Main thread only.
class KSHardwareEvents final : public Object {
public:
    explicit KSHardwareEvents(Kestrine& application);

    static constexpr const char* kApplicationsRegisteredForVolumeButtonEventsChangedNotification =
        "KSApplicationsRegisteredForVolumeButtonEventsChangedNotification";
    static constexpr const char* kApplicationsRegisteredForLockButtonEventsChangedNotification =
        "KSApplicationsRegisteredForLockButtonEventsChangedNotification";

    // The side switch's and the cover's state at start-up.
    void readStartupState();

    // Routes a key by its usage page and usage, after launch and unless it is
    // swallowed, counting it for the reliability statistics first; true when
    // it was handled.
    bool handleHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // The device's own home and lock buttons: counted for the reliability
    // statistics after launch. Always true: the toolkit's recognizers go on.
    bool handlePhysicalButtonEvent(const std::shared_ptr<TKEvent>& event);
    // A key of a hardware keyboard pressed while the screen is off (or dim,
    // without the screen reader) wakes the device and asks for an unlock;
    // from then on the keys are held back from everyone until all are up,
    // unless it was a media or volume key. true for a key held back.
    bool shouldSwallowHIDEvent(const std::shared_ptr<const RWSHIDEvent>& event);
    // The last hardware keyboard went: a held seek ends, held-back keys are
    // forgotten, and held brightness and volume keys are dropped.
    void keyboardAvailabilityChanged();
    // Shows search, or hides it, as the keyboard's search key asks; nothing
    // while locked or while the policy refuses search or the notification
    // centre.
    void toggleSearch();

    // Applies the switch's `state` on a device that has the switch: as the
    // rotation lock (locked while off) or as the ringer (muted while off), as
    // the user chose; with `visuals` the HUD shows a change. With
    // `updatePreferenceRegister` the use is written where the client services
    // read it. When the use changed since the last call (not the first since
    // launch), the other use is undone and
    // KSUIRingerSwitchBehaviorDidChangeNotification posted.
    void updateRingerStateWithVisualsUpdatePreferenceRegister(std::int32_t state, bool visuals,
                                                              bool updatePreferenceRegister);
    // The side switch's last state (1 on, 0 off).
    std::int32_t ringerSwitchState() const { return _ringerSwitchState; }
    // The volume HUD shows for audio of `category`, or never does.
    void setSystemVolumeHUDEnabledForAudioCategory(bool enabled, const std::string& category);

    // Volume-press bandits, held weakly: while there is one, volume presses go
    // to each of them instead of the volume.
    void addVolumePressBandit(const std::shared_ptr<KSVolumePressBandit>& bandit);
    void removeVolumePressBandit(const KSVolumePressBandit* bandit);
    bool hasVolumeBandits() const { return _volumePressBandits.count() > 0; }

    // The applications that asked for the volume (lock) buttons' events, the
    // latest first; each change is posted in-process with the application.
    void setAppRegisteredForVolumeEventsIsActive(const std::shared_ptr<KSApplication>& application,
                                                 bool active);
    void setAppRegisteredForLockButtonEventsIsActive(const std::shared_ptr<KSApplication>& application,
                                                     bool active);
    const std::vector<std::shared_ptr<KSApplication>>& appsRegisteredForVolumeEvents() const {
        return _appsRegisteredForVolumeEvents;
    }
    const std::vector<std::shared_ptr<KSApplication>>& appsRegisteredForLockButtonEvents() const {
        return _appsRegisteredForLockButtonEvents;
    }

    // The application that takes the home button's presses instead of the
    // shell: once, or for good while it is in front.
    const std::shared_ptr<KSApplication>& menuButtonInterceptApp() const { return _menuButtonInterceptApp; }
    bool menuButtonInterceptAppEnabledForever() const { return _menuButtonInterceptAppEnabledForever; }
    void setMenuButtonInterceptAppForever(std::shared_ptr<KSApplication> application, bool forever) {
        _menuButtonInterceptApp = std::move(application);
        _menuButtonInterceptAppEnabledForever = forever;
    }

    std::int32_t headsetClickCount() const { return _headsetClickCount; }
    bool isSeekingInMedia() const { return _isSeekingInMedia; }

    // Whether this device model has the event server weigh the volume buttons
    // against the power button.
    static bool shouldHandleVolumeAndPowerButtonPriorities();
    // Once at start-up: waits for the queue's answer and applies it.
    void initializeVolumeAndPowerButtonPriorities();
    // Something the precedence follows changed: a new value is applied on the
    // main queue.
    void updateVolumeAndPowerButtonPrioritiesForNotification();
    std::uint64_t volumeAndLockButtonPrecedence() const { return _volumeAndLockButtonPrecedence; }
    // "com.orvane.Kestrine.volumePowerQueue".
    const std::shared_ptr<DispatchQueue>& volumePowerQueue() const { return _volumePowerQueue; }

    // The cover accessory is closed (the last cover event; read at start-up).
    bool lidfoldIsClosed() const { return _lidfoldClosed; }
    // The user lets a latching case lock and unlock the device.
    bool allowCaseLatchLockAndUnlock() const;
    // Whether a case cover is closed while case-latch lock and unlock is allowed.
    bool caseIsEnabledAndLatched() const { return _lidfoldClosed && allowCaseLatchLockAndUnlock(); }
    // The first closed cover ever is remembered and announced system-wide.
    void noteCaseHardwarePresent();

private:
    void logReliabilityInfoForEvent(const RWSHIDEvent& event) const;
    // The backlight factor last asked for is below full.
    bool isDim() const;
    // The side switch moved. While a test recipe runs with prototyping on it
    // shows or hides the settings window instead.
    void ringerChanged(const std::shared_ptr<const RWSHIDEvent>& event);

    // A volume key's press or release; always consumed. Nothing happens during
    // the start-up transition or a pending exit. Otherwise the release of a
    // press sent to an application goes to that application; while there are
    // volume-press bandits a press goes to them only; else the active alert,
    // then the latest foreground application registered for volume events,
    // may take a press; everything else goes to the UI controller, the locked
    // alert items hear of it and KSVolumeChangedNotification is posted.
    bool volumeChanged(const std::shared_ptr<const RWSHIDEvent>& event);
    void sendBanditsVolumeIncreased() const;
    void sendBanditsVolumeDecreased() const;
    // A volume key's press or release is counted: its press-sequence logger
    // registers it, and a press held longer than 2.5 s has its length sent to
    // the analytics distribution of its key.
    void reportVolumeEventToLogger(const RWSHIDEvent& event);
    void reportTallydLoggingForVolumeChangedEvent(const RWSHIDEvent& event);

    // The headset button: clicks are counted in a 0.3 s window; the first
    // press of a window is held back until its release is known. What the
    // shell leaves goes to the process with event focus.
    void headsetButtonDown(const std::shared_ptr<const RWSHIDEvent>& event);
    void headsetButtonUp(const std::shared_ptr<const RWSHIDEvent>& event);
    void setDeferredHeadsetButtonDownEvent(std::shared_ptr<const RWSHIDEvent> event) {
        _headsetDownEvent = std::move(event);
    }
    void performDelayedHeadsetClickTimeout() { _headsetClickCount = 0; }
    // A seek key held 0.6 s seeks; a shorter press changes the track.
    void startSeekWithDirection(std::int32_t direction);

    // Takes the inputs here, then works the precedence out on the volume and
    // power queue and hands it to `handler` there: unlocked, 0 when the
    // application first registered for both the lock and the volume buttons
    // is in the foreground, else 1; locked, 2 unless audio plays, then 1 with
    // the screen on, and with it off 1 only under an alert that is not the
    // lock screen.
    void computeVolumeButtonsHavePrecedenceWithHandler(std::function<void(std::uint64_t precedence)> handler);
    void mainQueue_applyVolumeAndPowerButtonPriorities(std::uint64_t precedence);

    // The cover accessory opened or closed: the case latch unlocks or locks
    // through the workspace events "UnlockFromLidfold" and "LockFromLidfold",
    // each cancelling the other while queued.
    void lidfoldDidOpen(const std::shared_ptr<const RWSHIDEvent>& event);
    void lidfoldDidClose(const std::shared_ptr<const RWSHIDEvent>& event);
    void keyboardOrCaseLatchWantsToAttemptUnlock(KSUnlockSource source);
    void caseLatchWantsToAttemptLock();
    // Runs `handler` as the workspace event `name`, holding the event queue,
    // when `condition` holds now; queued events of `cancelledNames` go.
    void enqueueWorkspaceEventWithNameIfSatisfiesConditionCancelingEventsWithNames(
        std::function<void()> handler, const std::string& name, const std::function<bool()>& condition,
        const std::vector<std::string>& cancelledNames);

    friend class KestrineTestApi;

    Kestrine& _application;
    double _headsetButtonDownTime = 0;
    std::shared_ptr<const RWSHIDEvent> _headsetDownEvent;
    std::int32_t _headsetClickCount = 0;
    std::uint64_t _headsetClickTimeoutToken = 0;
    // Asked of the device on first use.
    std::optional<bool> _shouldDelaySleepForHeadsetClick;
    std::int32_t _ringerSwitchState = 0;
    // The side switch's state was applied once since launch.
    bool _ringerStateAppliedOnce = false;
    bool _isSeekingInMedia = false;
    std::int32_t _mediaSeekDirection = 0;
    // The seek that a held key starts 0.6 s in, while it waits: its direction
    // (0 none) and the token that lets a later press or release cancel it.
    std::int32_t _pendingSeekDirection = 0;
    std::uint64_t _pendingSeekToken = 0;
    // Keyboard keys held since swallowing could begin, and whether it has.
    std::int32_t _keysDownCount = 0;
    bool _swallowingKeyEvents = false;
    bool _lidfoldClosed = false;
    // The applications the held volume-up and volume-down presses went to;
    // nullptr when none.
    std::shared_ptr<KSApplication> _volumeUpButtonEventRecipient;
    std::shared_ptr<KSApplication> _volumeDownButtonEventRecipient;
    // The shell itself handles the volume press being held.
    bool _shellHandlesVolumePress = false;
    std::uint64_t _volumeUpTallydStartTime = 0;
    std::uint64_t _volumeDownTallydStartTime = 0;
    ObserverList<KSVolumePressBandit> _volumePressBandits;
    std::vector<std::shared_ptr<KSApplication>> _appsRegisteredForVolumeEvents;
    std::vector<std::shared_ptr<KSApplication>> _appsRegisteredForLockButtonEvents;
    std::uint64_t _volumeAndLockButtonPrecedence = 0;
    std::shared_ptr<KSApplication> _menuButtonInterceptApp;
    bool _menuButtonInterceptAppEnabledForever = false;
    const std::shared_ptr<DispatchQueue> _volumePowerQueue;
};
