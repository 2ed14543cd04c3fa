#pragma once

#include "alerts/KSAlert.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"

#include "bluetooth/BluetoothRadio.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSVoiceControlAlertDisplay;
class SpeechRecognitionSession;

// The full-screen alert in which voice control listens. It owns the speech
// session of one interaction, records how voice control was started (home
// button, wired headset, Bluetooth device) and which audio route it should
// take, and tells the cover pages how to behave while it is up. At most one
// voice-control alert is pending or active at a time; the class keeps it
// from the moment it is made until it is cancelled or resigns. Main thread
// only.
class KSVoiceControlAlert final : public KSAlert, public KSFoyerExternalBehaviorProviding {
public:
    // Entries of the alert's key/value store.
    static constexpr const char* kSessionKey = "KSSession";
    static constexpr const char* kWaitingForButtonUpKey = "KSWaitingForButtonUp";
    static constexpr const char* kAudioRouteTypeKey = "KSAudioRouteType";
    static constexpr const char* kAudioRouteUIDKey = "KSAudioRouteUID";
    static constexpr const char* kHeadsetConnectedKey = "KSHeadsetConnected";
    static constexpr const char* kTriggeringBluetoothDeviceKey = "KSTriggeringBluetoothDevice";
    static constexpr const char* kTriggeredByMenuKey = "KSTriggeredByMenu";
    static constexpr const char* kRotationLockReason = "VoiceControl";

    // --- Class level
    static std::shared_ptr<KSVoiceControlAlert> pendingOrActiveAlert();
    // The policy allows voice control, the speech library and a microphone
    // are there, voice control is not up already, and the spoken language is
    // one the recognizer knows. Every refusal is logged.
    static bool shouldEnterVoiceControl();
    // The active alert is voice control with a display: its session starts
    // over (waiting for the headset button's release when asked); false otherwise.
    static bool resetVoiceControlIfNecessary(bool waitForButtonUp);
    static void bluetoothDeviceRequestedVoiceControl(const std::optional<BluetoothDevice>& device);
    static void bluetoothDeviceTerminatedVoiceControl(const std::optional<BluetoothDevice>& device);
    // Voice control's command cache is kept current only while voice
    // control can be used (the assistant is off).
    static void registerForAlerts();
    static void unregisterForAlerts();
    // Recorded audio for the next recognitions, taken from the back (testing).
    static void setNextRecognitionAudioInputPaths(std::vector<std::string> paths);
    static void setNextRecognitionAudioInputPathForSessionResetting(SpeechRecognitionSession& session,
                                                                    bool resetting);
    static void configureSessionForAlert(SpeechRecognitionSession& session, const KSVoiceControlAlert& alert);

    // --- Making one: each becomes the pending alert, cancelling the one before.
    // nullptr when the headphone jack has no microphone; the alert made on
    // the way then stays pending, with no display, until it is cancelled.
    static std::shared_ptr<KSVoiceControlAlert> makeFromWiredHeadsetButton();
    static std::shared_ptr<KSVoiceControlAlert> makeFromBluetoothDevice(const BluetoothDevice& device);
    static std::shared_ptr<KSVoiceControlAlert> makeFromMenuButton();

    KSVoiceControlAlert();
    ~KSVoiceControlAlert() override;

    // The session of this alert, made and configured on first use.
    std::shared_ptr<SpeechRecognitionSession> _session();
    const std::optional<BluetoothDevice>& triggeringBluetoothDevice() const { return _bluetoothDevice; }

    bool shouldBeActivated() const { return _shouldBeActivated; }
    bool isReadyToBeActivated() const { return _isReadyToBeActivated; }
    bool hasBeenActivated() const { return _hasBeenActivated; }
    // The activation handshake: the alert comes up once both the caller
    // asked for it and its session is ready to recognize.
    void activateWhenReady();
    bool recognitionSessionWillBeginAction(bool recognizing);
    // Drops the alert, unless it has been asked for or brought up already.
    void cancelIfNotActivated();
    void cancel();

    void handleHeadsetButtonUpFromActivation(bool wasHold);

    // --- KSAlert
    // A home-button alert gets the menued display.
    std::shared_ptr<KSAlertView> alertDisplayViewWithSize(const Size& size) override;
    void activate() override;
    void deactivate() override;
    bool handleMenuButtonTap() override;
    bool allowsEventOnlySuspension() const override { return false; }

    // --- KSFoyerExternalBehaviorProviding
    std::string foyerIdentifier() const override { return "KSVoiceControlAlert"; }
    KSFoyerParticipantState participantState() const override;
    KSFoyerScrollingStrategy scrollingStrategy() const override { return KSFoyerScrollingStrategy::Inherit; }
    KSFoyerNotificationBehavior notificationBehavior() const override {
        return KSFoyerNotificationBehavior::Inherit;
    }
    KSFoyerCapability restrictedCapabilities() const override { return 0; }
    KSFoyerProximityDetectionMode proximityDetectionMode() const override {
        return KSFoyerProximityDetectionMode::Inherit;
    }
    KSFoyerIdleTimerDuration idleTimerDuration() const override {
        return KSFoyerIdleTimerDuration::DeepInteraction;
    }
    KSFoyerIdleTimerMode idleTimerMode() const override { return KSFoyerIdleTimerMode::Inherit; }
    KSFoyerIdleWarnMode idleWarnMode() const override { return KSFoyerIdleWarnMode::Inherit; }

private:
    static std::shared_ptr<KSVoiceControlAlert> _make();
    void _makeActive();
    void _resign();
    void _workspaceActivate();
    void _proximityChanged(bool objectNear);
    void _tellCover(bool registering);

    bool _shouldBeActivated = false;
    bool _isReadyToBeActivated = false;
    bool _hasBeenActivated = false;
    std::optional<BluetoothDevice> _bluetoothDevice;
    std::shared_ptr<Object> _proximityToken;
    // Bumped by cancel: a scheduled activation of an earlier round is dropped.
    unsigned _activationGeneration = 0;

    friend class KSVoiceControlAlertTestApi;

    // A wireless route is among the voice-command routes.
    static bool _bluetoothDevicesPickable();
    // The display, a voice-control one (nullptr before the workspace shows the alert).
    std::shared_ptr<KSVoiceControlAlertDisplay> _voiceControlDisplay() const;
};
