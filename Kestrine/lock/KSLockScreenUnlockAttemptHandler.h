#pragma once

// What the lock manager asks, around an unlock attempt, of the corvid screen,
// whose connection prompt may take the attempt over: told before a passcode
// check, so that its prompt waits for the outcome, and asked at the attempt,
// true dropping it. The corvid screen manager implements it; the lock manager
// reaches it through the car's services, only once it is made. Main thread
// only.
class KSLockScreenUnlockAttemptHandler {
public:
    virtual ~KSLockScreenUnlockAttemptHandler() = default;

    virtual void prepareToHandleUnlockAttempt() = 0;
    virtual bool handleUnlockAttempt() = 0;
};
