#pragma once

#include <memory>

class Kestrine;
class KSApplication;
class KSSStatusBarStyleOverridesAssertion;
class Notification;

// The application recording audio now, as the audio system reports it, and
// the status bar's recording band while it records in the background. It
// follows the audio system's notifications for as long as the audio server
// lives (observed anew when it goes away), and hands on to the hardware
// events the changes of who plays that decide the buttons' precedence.
// Owned by the application object, which stands as the observer; what
// waits holds it weakly through its owner. Main thread only.
class KSShellRecording {
public:
    explicit KSShellRecording(Kestrine& application) : _application(application) {}
    KSShellRecording(const KSShellRecording&) = delete;
    KSShellRecording& operator=(const KSShellRecording&) = delete;

    // nullptr when none records.
    const std::shared_ptr<KSApplication>& nowRecordingApp() const { return _nowRecordingApp; }
    void registerForAudioSystemControllerNotifications();

private:
    std::weak_ptr<KSShellRecording> weakHandle();
    void unregisterForAudioSystemControllerNotifications();
    // The audio server went away: its notifications are observed anew.
    void mediaServerConnectionDied();
    void recordingStateChanged(const Notification& notification);
    void removeRecordingStatusBarStyleOverrideAssertion();

    Kestrine& _application;
    std::shared_ptr<KSApplication> _nowRecordingApp;
    std::shared_ptr<KSSStatusBarStyleOverridesAssertion> _recordingStatusBarStyleOverrideAssertion;
};
