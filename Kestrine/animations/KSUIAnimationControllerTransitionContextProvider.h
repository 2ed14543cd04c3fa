#pragma once

#include <memory>
#include <vector>

class KSWorkspaceApplication;

// Where an animation controller takes its activating and deactivating applications from.
class KSUIAnimationControllerTransitionContextProvider {
public:
    virtual ~KSUIAnimationControllerTransitionContextProvider() = default;

    virtual std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const = 0;
    virtual std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const = 0;
};
