#pragma once

#include <functional>

// What the alert items controller asks of setup and of the user session, which
// live above the alerts (update/): the shell registers it when it starts
// (KSInstallShellHosts). Without a host setup never runs and the session is
// never the login window's. Main thread only.
class KSAlertItemsSessionHost {
public:
    virtual ~KSAlertItemsSessionHost() = default;

    // Setup runs now.
    virtual bool isInSetupMode() = 0;
    // Asked once, as the controller is made: whether the user session of that
    // moment is the login window's, asked anew at each call.
    virtual std::function<bool()> loginSessionQuery() = 0;
};
