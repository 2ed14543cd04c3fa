#pragma once

#include <memory>

struct KSLaunchIntent;

// Who opens what a launch intent asks for. The workspace answers it
// (KSWorkspaceLauncher); whoever launches is handed one when it is made.
class KSLauncher {
public:
    virtual ~KSLauncher() = default;

    // Requests the launch; false, logged, when it is refused and nothing
    // opens. Main thread only.
    virtual bool launch(const std::shared_ptr<const KSLaunchIntent>& intent) = 0;
};
