#pragma once

#include "bluetooth/BluetoothRadio.h"
#include "foundation/Date.h"
#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string_view>


// Posted by the application object's testing hook with an array of audio
// file paths as user info: the recordings the next recognitions listen to.
inline constexpr std::string_view KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification =
    "KSTestingConfigureNextVoiceRecognitionAudioInputPathsNotification";

// Chooses, for a hold of the wired headset's button and for a Bluetooth
// hands-free device asking for voice input, between the voice assistant and
// voice control, and enters voice control for a home-button hold that the
// assistant did not take. It keeps voice control's command cache running
// only while the assistant is off. Configured at start-up after the first
// screen and again once setup is over, so configuring is safe to repeat.
// A registry singleton; main thread only.
class KSVoiceControlController final : public Object {
public:
    // How long the headset button must be held.
    static constexpr double kHeadsetHoldInterval = 1.3;

    static std::shared_ptr<KSVoiceControlController> create();
    // The active full-screen alert is a voice-control alert.
    static bool isVoiceControlVisible();

    // Use sharedInstance, which also starts the observing.
    KSVoiceControlController() = default;
    ~KSVoiceControlController() override;

    // Follows the assistant plug-in's activation settings from now on and
    // applies them once.
    void configureVoiceControl();
    bool isConfigured() const { return _settingsToken != nullptr; }

    // The home-button code tells of a coming hold; nothing is done with it.
    void preheatForMenuButtonWithFireDate(const std::optional<Date>& /*fireDate*/) {}
    // A home-button hold no plug-in took: restarts a listening voice control,
    // or brings voice control up. true when it was handled.
    bool handleHomeButtonHeld();

    // The wired headset's button: the down with the clicks counted before
    // it, and the up (true: the press was consumed here).
    void handleHeadsetButtonDownWithClickCount(unsigned clickCount);
    bool handleHeadsetButtonUp();
    bool handleHeadsetButtonUpNotInCall();
    void headsetAvailabilityChanged() { _cancelDelayedHeadsetAction(); }

    void bluetoothDeviceInitiatedVoiceControl(const std::optional<BluetoothDevice>& device);
    void bluetoothDeviceEndedVoiceControl(const std::optional<BluetoothDevice>& device);

    bool delayedAssistantActivationPending() const { return _delayedAssistantActivationPending; }
    bool headsetDownDelayedActionPerformed() const { return _headsetDownDelayedActionPerformed; }

    void _startObserving();

private:
    void _assistantActivationSettingsDidChange();
    void _prepareDelayedHeadsetAction();
    void _cancelDelayedHeadsetAction();
    void _performDelayedHeadsetActionForAssistant();
    void _performDelayedHeadsetActionForVoiceControl();

    bool _delayedAssistantActivationPending = false;
    bool _headsetDownDelayedActionPerformed = false;
    std::shared_ptr<Object> _settingsToken;
    std::shared_ptr<Object> _languageToken;
    std::shared_ptr<Object> _testingToken;
};
