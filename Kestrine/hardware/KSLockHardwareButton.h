#pragma once

#include "foundation/Object.h"
#include "toolkit/TKGestureRecognizerDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>

class KSApplication;
class KSButtonDownGestureRecognizer;
class KSLockHardwareButtonActions;
class KSLongPressGestureRecognizer;
class KSTapGestureRecognizer;
class TKGestureRecognizer;

// The lock (sleep/wake) button: its press recognizers, registered with the
// main display's system gesture manager, turn the button's presses into a
// press-down, a single press and a long press (2.5 s). Each goes to a
// front-most application that registered for lock-button events (as raw HID
// events) or else to the actions. No press is taken during the start-up
// transition or a pending restart, nor in a call with the face near the
// proximity sensor on devices that give the volume and power buttons that
// priority. One per process, made at start-up; main thread only.
class KSLockHardwareButton final : public Object, public TKGestureRecognizerDelegate {
public:
    static constexpr double kLongPressDuration = 2.5;
    static constexpr const char* kLockPressDurationKey = "com.orvane.kestrine.lockButton.lockPressDuration";

    // `actions` nullptr: new actions. With `createGestures` the recognizers are
    // built and registered.
    static std::shared_ptr<KSLockHardwareButton>
    lockHardwareButton(std::shared_ptr<KSLockHardwareButtonActions> actions = nullptr, bool createGestures = true);

    const std::shared_ptr<KSLockHardwareButtonActions>& buttonActions() const { return _buttonActions; }
    const std::shared_ptr<KSButtonDownGestureRecognizer>& buttonDownGestureRecognizer() const {
        return _buttonDownGestureRecognizer;
    }
    const std::shared_ptr<KSTapGestureRecognizer>& singlePressGestureRecognizer() const {
        return _singlePressGestureRecognizer;
    }
    const std::shared_ptr<KSLongPressGestureRecognizer>& longPressGestureRecognizer() const {
        return _longPressGestureRecognizer;
    }
    const std::set<std::shared_ptr<TKGestureRecognizer>>& gestureRecognizers() const { return _gestureRecognizers; }

    bool isButtonDown() const;
    bool reverseFadeOutIfNeeded();
    // Resets the long-press recognizer unless it has finished.
    void cancelLongPress();

    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) override {
        return true;
    }

    // Use lockHardwareButton.
    explicit KSLockHardwareButton(std::shared_ptr<KSLockHardwareButtonActions> actions);

private:
    void _createGestureRecognizers();
    void _buttonDown(TKGestureRecognizer& recognizer);
    void _singlePress(TKGestureRecognizer& recognizer);
    void _longPress(TKGestureRecognizer& recognizer);
    bool _tryToSendButtonDownEventsToAppForRecognizer(TKGestureRecognizer& recognizer);
    void _sendButtonUpEventToAppForRecognizer(TKGestureRecognizer& recognizer);
    void _reportPressDurationForButtonEventIsDownEvent(bool isDownEvent);

    std::shared_ptr<KSApplication> _lastLockButtonEventRecipient;
    // Media time of the press-down being measured.
    std::optional<double> _pressStartTime;
    std::shared_ptr<KSLockHardwareButtonActions> _buttonActions;
    std::set<std::shared_ptr<TKGestureRecognizer>> _gestureRecognizers;
    std::shared_ptr<KSButtonDownGestureRecognizer> _buttonDownGestureRecognizer;
    std::shared_ptr<KSTapGestureRecognizer> _singlePressGestureRecognizer;
    std::shared_ptr<KSLongPressGestureRecognizer> _longPressGestureRecognizer;
};
