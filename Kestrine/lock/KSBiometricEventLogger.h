#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The steps of a fingerprint unlock, as the legacy lock screen, the pass-card
// recognizer and the platform post them.
inline constexpr std::string_view KSBiometricEventTimestampNotificationFingerOn =
    "KSBiometricEventTimestampNotificationFingerOn";
inline constexpr std::string_view KSBiometricEventTimestampNotificationTryAgain =
    "KSBiometricEventTimestampNotificationTryAgain";
inline constexpr std::string_view KSBiometricEventTimestampNotificationKeybagUnlock =
    "KSBiometricEventTimestampNotificationKeybagUnlock";
inline constexpr std::string_view KSBiometricEventTimestampNotificationPrearmMatch =
    "KSBiometricEventTimestampNotificationPrearmMatch";
inline constexpr std::string_view KSLockScreenWillAnimateDeactivationNotification =
    "KSLockScreenWillAnimateDeactivation";

// Timestamps the steps of a fingerprint unlock for performance tracing and
// counts fingerprint unlocks ("com.orvane.fingerprint.ks.fingerprintUnlocks").
// The trace points (of the first four events) and the timestamp lines are
// made only when the fingerprint preferences ask for them (read once, when
// the logger is made). One per process, made on
// first use; main thread only.
class KSBiometricEventLogger final : public Object {
public:
    enum Event : int {
        ScreenWillTurnOn = 0,
        FingerOn = 1,
        TryAgain = 2,
        KeybagUnlock = 3,
        UnlockAnimationStart = 4,
        PrearmMatch = 5,
    };

    static std::shared_ptr<KSBiometricEventLogger> create();

    // Use sharedInstance: it also starts the observers.
    KSBiometricEventLogger();

    // Events 0-3 mark trace point 0x2B841770 + 4 x event, and every event
    // logs "<seconds> TesselPerf <event name> (ticks: <seconds>)", each when enabled.
    void timestampEvent(int event) const;

    // Monotonic nanoseconds of the last finger-on and key-bag unlock; 0 when none.
    std::uint64_t fingerOnTime() const { return _fingerOnTime; }
    void setFingerOnTime(std::uint64_t time) { _fingerOnTime = time; }
    bool fingerOnWithScreenOn() const { return _fingerOnWithScreenOn; }
    void setFingerOnWithScreenOn(bool screenOn) { _fingerOnWithScreenOn = screenOn; }
    std::uint64_t keybagUnlockTime() const { return _keybagUnlockTime; }
    void setKeybagUnlockTime(std::uint64_t time) { _keybagUnlockTime = time; }

private:
    void _startObserving();
    void _fingerOn();
    void _keybagUnlock();
    void _unlockAnimationWillStart();

    bool _emitTracePoints = false;
    bool _logTimestamps = false;
    bool _isScreenOn = false;
    bool _fingerOnWithScreenOn = false;
    std::uint64_t _fingerOnTime = 0;
    std::uint64_t _keybagUnlockTime = 0;
};
