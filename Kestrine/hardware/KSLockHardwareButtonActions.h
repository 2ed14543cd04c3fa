#pragma once

#include "foundation/Object.h"

#include <functional>

// What the lock button does: on press-down it lets a front-most alert take
// the press and wakes or locks a dimmed screen; on a single press it locks
// with a fade to black and the lock sound (or only undims); on a long press it
// asks for the power-down screen, and the release does not lock; the
// emergency press sequence starts an emergency call, and no press of it
// locks. The lock button drives it in press order: down pre-actions, down
// actions, up pre-actions, then the single press or (while still down) the
// long press. Every decision is logged in "Lock".
// Main thread only.
class KSLockHardwareButtonActions : public Object {
public:
    KSLockHardwareButtonActions();

    // true when the press-down goes on to forwarding and the down actions.
    bool performButtonDownPreActions();
    void performButtonDownActions();
    // Clears the button-down state; always true.
    bool performButtonUpPreActions();
    void performSinglePressAction();
    void performLongPressActions();
    // Undoes a lock fade-out that began while unlocked; true when it did.
    bool reverseFadeOutIfNeeded();

    // The emergency press sequence became active or inactive.
    void performSOSGestureBeganActions() { _sosGestureIsActive = true; }
    void performSOSGestureEndedActions();
    // Starts the emergency call; `completion` runs when its attempt ends.
    void performSOSActionsWithCompletion(std::function<void()> completion);
    bool isSOSGestureActive() const { return _sosGestureIsActive; }

    bool isButtonDown() const { return _isButtonDown; }

private:
    void _lock();
    void _playLockSound();
    void _fadeOutCompleted();

    // The cover pages were the lock screen when the actions were made: their
    // own idle timer then answers an ignored press, not the backlight's.
    const bool _useFoyer;
    bool _didPlayLockSound = false;
    bool _dontLockOnNextLockUp = false;
    bool _fadeOutInProgressFromLockButtonWhileUnlocked = false;
    bool _undidFadeOutFromLockButton = false;
    bool _isButtonDown = false;
    bool _sosGestureIsActive = false;
};
