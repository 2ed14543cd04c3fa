#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"

#include "applications/KSApplication.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "dispatch/DispatchQueue.h"

void KSUIController::_activateApplicationFromAccessibility(const std::shared_ptr<KSApplication>& application) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithBuilder(
        [application](const KSMainWorkspace::Request& request) {
            request->setSource(KSActivationSource::Accessibility);
            request->modifyApplicationContext([application](
                                                  KSWorkspaceApplicationTransitionContext& context) {
                context.setActivatingApplication(KSWorkspaceApplication::entityForApplication(application));
            });
        });
}
