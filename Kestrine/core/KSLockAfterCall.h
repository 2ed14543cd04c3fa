#pragma once

class Kestrine;
class Notification;

// The screen and the lock around a call: the screen goes dark while an
// object is near the proximity sensor, the device locks once a call ends,
// and a lock-button release right after the screen lit may be told not to
// lock. Owned by the application object, which it asks for the lock button.
// Main thread only.
class KSLockAfterCall {
public:
    explicit KSLockAfterCall(const Kestrine& application) : _application(application) {}
    KSLockAfterCall(const KSLockAfterCall&) = delete;
    KSLockAfterCall& operator=(const KSLockAfterCall&) = delete;

    // Locks the device after a call ended (by a lock-button press when
    // `forLockPress`), unless the network may call back after an emergency call.
    void lockAfterCallDidEndForLockPress(bool forLockPress);
    // The backlight is about to light the screen: the next lock-button
    // release locks again, unless the lock button is held now.
    void noteBacklightControllerUndimming();
    bool dontLockOnNextLockUp() const { return _dontLockOnNextLockUp; }
    void setDontLockOnNextLockUp(bool dontLock) { _dontLockOnNextLockUp = dontLock; }
    // An object came near the proximity sensor or went away: the screen goes
    // dark while it is near.
    void proximityChanged(const Notification& notification);
    // Who gets the proximity sensor's events: the last foreground application
    // of the main display whose scene asks for proximity detection, else the
    // shell while proximity events are enabled, else nobody.
    void setProximityEventsEnabled(bool enabled);
    void updateProximitySettings();

private:
    // In setup, the setup application comes back in front of the lock screen ("ActivateGreetel").
    static void relaunchSetupApplicationUnderLockScreen();

    const Kestrine& _application;
    bool _dontLockOnNextLockUp = false;
    bool _proximityEventsEnabled = false;
};
