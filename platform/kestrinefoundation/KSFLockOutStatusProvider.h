#pragma once

// Answers whether the device lets anyone unlock it now.
class KSFLockOutStatusProvider {
public:
    virtual ~KSFLockOutStatusProvider() = default;

    // Too many wrong passcodes: every attempt is refused until the block ends
    // (or, after the last step, until the owner frees the device).
    virtual bool isBlocked() const = 0;
    // Blocked because the device is too hot (also counts as blocked).
    virtual bool isThermallyBlocked() const = 0;
    // An unlock needs the user to prove who they are first.
    virtual bool isLockedOut() const = 0;
    // Wrong passcodes in a row so far (a provider that does not count: 0).
    virtual int failedAttemptCount() const { return 0; }
};
