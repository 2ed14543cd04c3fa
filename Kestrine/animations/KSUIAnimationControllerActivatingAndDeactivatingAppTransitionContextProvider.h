#pragma once

#include "animations/KSUIAnimationControllerTransitionContextProvider.h"
#include "foundation/Object.h"

#include <memory>
#include <vector>

// A fixed pair of applications, for an animation made without a workspace
// request. Either may be none.
class KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider final
    : public Object,
      public KSUIAnimationControllerTransitionContextProvider {
public:
    KSUIAnimationControllerActivatingAndDeactivatingAppTransitionContextProvider(
        std::shared_ptr<KSWorkspaceApplication> activatingApp, std::shared_ptr<KSWorkspaceApplication> deactivatingApp)
        : _activatingApp(std::move(activatingApp)), _deactivatingApp(std::move(deactivatingApp)) {}

    const std::shared_ptr<KSWorkspaceApplication>& activatingApp() const { return _activatingApp; }
    void setActivatingApp(std::shared_ptr<KSWorkspaceApplication> app) { _activatingApp = std::move(app); }
    const std::shared_ptr<KSWorkspaceApplication>& deactivatingApp() const { return _deactivatingApp; }
    void setDeactivatingApp(std::shared_ptr<KSWorkspaceApplication> app) { _deactivatingApp = std::move(app); }

    // The one application, or none.
    std::vector<std::shared_ptr<KSWorkspaceApplication>> activatingApps() const override {
        return _activatingApp ? std::vector{_activatingApp} : std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
    }
    std::vector<std::shared_ptr<KSWorkspaceApplication>> deactivatingApps() const override {
        return _deactivatingApp ? std::vector{_deactivatingApp}
                                : std::vector<std::shared_ptr<KSWorkspaceApplication>>{};
    }

private:
    std::shared_ptr<KSWorkspaceApplication> _activatingApp;
    std::shared_ptr<KSWorkspaceApplication> _deactivatingApp;
};
