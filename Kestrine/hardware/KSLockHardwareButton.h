#pragma once

#include "hardware/KSSOSTriggerObserver.h"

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
class KSPressSequenceQMXLogger;
class KSTapGestureRecognizer;
class TKGestureRecognizer;
class UserDefaultsObservation;

// The lock (sleep/wake) button: its press recognizers, registered with the
// main display's system gesture manager, turn the button's presses into a
// press-down, a single press and a long press (2.5 s). Each goes to a
// front-most application that registered for lock-button events (as raw HID
// events) or else to the actions. No press is taken during the start-up
// transition or a pending restart, nor in a call with the face near the
// proximity sensor on devices that give the volume and power buttons that
// priority. Every press also goes to the emergency sequence's observer
// (which starts an emergency call through the actions) and to the
// press-sequence logger, which takes presses even during the start-up
// transition. One per process, made at start-up; main thread only.
class KSLockHardwareButton final : public Object,
                                   public TKGestureRecognizerDelegate,
                                   public KSSOSTriggerObserverDelegate {
public:
    static constexpr double kLongPressDuration = 2.5;
    static constexpr const char* kLockPressDurationKey = "com.orvane.kestrine.lockButton.lockPressDuration";

    // `screenshotGestureRecognizer`: the home and lock chord the single press
    // waits for (nullptr: none). `actions` nullptr: new actions. With
    // `createGestures` the recognizers are built and registered.
    static std::shared_ptr<KSLockHardwareButton>
    lockHardwareButton(const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer = nullptr,
                       std::shared_ptr<KSLockHardwareButtonActions> actions = nullptr, bool createGestures = true);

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
    const std::shared_ptr<KSLongPressGestureRecognizer>& sosGestureRecognizer() const { return _sosGestureRecognizer; }
    const std::shared_ptr<KSLongPressGestureRecognizer>& loggingGestureRecognizer() const {
        return _loggingGestureRecognizer;
    }
    const std::shared_ptr<KSSOSTriggerObserver>& sosTriggerObserver() const { return _sosTriggerObserver; }
    const std::shared_ptr<KSPressSequenceQMXLogger>& lockPressSequenceLogger() const {
        return _lockPressSequenceLogger;
    }
    // The button-down, single-press, long-press and emergency recognizers.
    const std::set<std::shared_ptr<TKGestureRecognizer>>& gestureRecognizers() const { return _gestureRecognizers; }

    bool isButtonDown() const;
    bool reverseFadeOutIfNeeded();
    // Resets the long-press recognizer unless it has finished.
    void cancelLongPress();
    // The screenshot chord's action: a recognized chord ends this press.
    void screenshotRecognizerDidRecognize(TKGestureRecognizer& recognizer);

    bool gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<TKGestureRecognizer>&, const std::shared_ptr<TKGestureRecognizer>&) override {
        return true;
    }

    void sosDidTrigger(KSSOSTriggerObserver& observer, std::function<void()> completion) override;
    void sosTriggerDidBecomeActive(KSSOSTriggerObserver& observer) override;
    void sosTriggerDidBecomeInactive(KSSOSTriggerObserver& observer) override;

    // Use lockHardwareButton.
    KSLockHardwareButton(const std::shared_ptr<TKGestureRecognizer>& screenshotGestureRecognizer,
                         std::shared_ptr<KSLockHardwareButtonActions> actions);

private:
    void _createGestureRecognizers();
    void _buttonDown(TKGestureRecognizer& recognizer);
    void _singlePress(TKGestureRecognizer& recognizer);
    void _longPress(TKGestureRecognizer& recognizer);
    void _sosGesture(TKGestureRecognizer& recognizer);
    void _loggingGesture(TKGestureRecognizer& recognizer);
    void _resetSOSConfiguration();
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
    std::shared_ptr<KSPressSequenceQMXLogger> _lockPressSequenceLogger;
    std::shared_ptr<KSSOSTriggerObserver> _sosTriggerObserver;
    std::shared_ptr<KSLongPressGestureRecognizer> _sosGestureRecognizer;
    std::shared_ptr<KSLongPressGestureRecognizer> _loggingGestureRecognizer;
    std::shared_ptr<UserDefaultsObservation> _sosPressCountObservation;
    std::weak_ptr<TKGestureRecognizer> _screenshotGestureRecognizer;
};
