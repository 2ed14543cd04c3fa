#pragma once

// Whether the interface counts as locked in the device's aggregate lock
// state, for the scene-layout transactions, which keep the scenes behind a
// locked interface in the background. The shell registers it when it starts
// (the shell's tests before each test); without one the interface is
// unlocked.
class KSLockStateProvider {
public:
    virtual ~KSLockStateProvider() = default;

    virtual bool isUILocked() = 0;
};
