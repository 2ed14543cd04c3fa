#include "core/KSStartupTransitionToApp.h"

#include "core/KSLog.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionToHome.h"
#include "core/KSUIStartupFromBlackAnimationController.h"
#include "core/KSUIStartupFromOverlayAnimationController.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "workspace/KSActivationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

KSStartupTransitionToApp::KSStartupTransitionToApp(std::shared_ptr<const KSStartupTransitionContext> context)
    : KSBaseStartupTransition(KSStartupTransitionDestination::Application, std::move(context)) {}

void KSStartupTransitionToApp::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    const auto& url = context()->applicationLaunchURL();
    KS_PARAMETER_ASSERT(url.has_value() && "applicationLaunchURL");
    const std::weak_ptr<KSMainWorkspace> weakWorkspace = mainWorkspace();
    const auto overlay = context()->overlay();
    const bool opened = KSWorkspaceOpenURL(*url, false, [weakWorkspace, overlay, completionBlock](
                                                            const KSMainWorkspace::Request& request) {
        request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& applicationContext) {
            if (const auto application = applicationContext.applicationForLayoutRole(KSLayoutRole::Primary)) {
                application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
                applicationContext.setEntityForLayoutRole(application, KSLayoutRole::Primary);
            }
        });
        request->setTransactionProvider([weakWorkspace, overlay, completionBlock](const KSMainWorkspace::Request& request) {
            std::shared_ptr<KSUIStartupApplicationAnimationController> animation;
            if (overlay) {
                animation = std::make_shared<KSUIStartupFromOverlayAnimationController>(request, overlay);
            } else {
                animation = std::make_shared<KSUIStartupFromBlackAnimationController>(request);
            }
            animation->setWaitsForAppActivation(true);
            animation->setAnimationSettings(SWAnimationSettings::settingsWithDuration(kFadeDuration));
            const auto workspace = weakWorkspace.lock();
            return _transactionWithAnimationCompletion(
                workspace ? workspace->transactionForTransitionRequestDeactivatingAlerts(request) : nullptr, animation,
                completionBlock);
        });
    });
    if (opened) {
        return;
    }
    KSLogCommon().error("No application opens the launch URL at boot; going to the home screen instead");
    if (!KSStartupTransitionToHome::_requestHomeScreen(mainWorkspace(), context(), completionBlock)) {
        completionBlock();
    }
}
