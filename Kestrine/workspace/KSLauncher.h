#pragma once

#include <functional>
#include <memory>

struct KSLaunchIntent;
class WKSOpenApplicationError;

// Who opens what a launch intent asks for. The main workspace owns the one
// launcher (KSWorkspaceLauncher); whoever launches is handed it when it is
// made, or reaches it through the workspace's launch function.
class KSLauncher {
public:
    // Hears once how the launch ended: nullptr when the application came up,
    // else why it did not.
    using Result = std::function<void(const std::shared_ptr<const WKSOpenApplicationError>& error)>;

    virtual ~KSLauncher() = default;

    // Requests the launch; false, logged, when it is refused and nothing
    // opens (`result` then hears nothing). Main thread only.
    virtual bool launch(const std::shared_ptr<const KSLaunchIntent>& intent, Result result = nullptr) = 0;
};
