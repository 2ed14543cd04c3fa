#pragma once

#include "foundation/Object.h"

#include <memory>

class WKSAction;

// The simulated event and display server as a whole, inside the shell's
// process. The program starts it before the application launches; starting
// connects it to the process: it becomes the receiver of the actions the
// application sends it (WKSystemApp::sendActionsToRearward), and it records
// each change of the simulated device's power source in its history
// ("powerSource", with the status the shell reads). A singleton of the
// registry, so each test starts with no server; main thread only.
class RWSServer final : public Object {
public:
    // Starts the server, once; answers it.
    static std::shared_ptr<RWSServer> start();
    static std::shared_ptr<RWSServer> sharedInstanceIfExists();

    RWSServer() = default;

    // Takes one action of the application: a restart action is carried out
    // (RWSRestartAction), any other is logged and ignored. Either way the
    // action is over then.
    void receiveAction(const std::shared_ptr<WKSAction>& action);

private:
    void _connect();
};
