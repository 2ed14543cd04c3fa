#pragma once

// What the lock screen asks of the main display's policy: whether a
// lock-screen plug-in may unlock to the application it names. The shell
// registers it when it starts (KSInstallShellHosts); without a host, or
// without a main display, it may not. Main thread only.
class KSLockScreenPolicyHost {
public:
    virtual ~KSLockScreenPolicyHost() = default;

    virtual bool mainDisplayAllowsUnlockToPluginSpecifiedApplication() = 0;
};
