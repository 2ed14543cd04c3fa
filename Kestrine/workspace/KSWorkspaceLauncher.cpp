#include "workspace/KSWorkspaceLauncher.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSLaunchIntent.h"
#include "base/KSShellServices.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Value.h"
#include "kestrineservices/KSLoggingSubsystem.h"

namespace {

// The activation setting that tells the request where the launch comes from.
std::uint32_t fromSettingOfSource(KSLaunchSource source) {
    switch (source) {
    case KSLaunchSource::HomeScreen:
        return kKSAppActivationSettingFromHomeScreen;
    }
    RaiseInternalInconsistency("a launch source without an activation setting");
}

// The application's entity starts with what is pending on its record and
// what its bundle asks for; the intent adds the rest. A background launch
// left pending on the record does not make this one a background launch.
KSMainWorkspace::Request requestForIntent(KSMainWorkspace& workspace, const std::shared_ptr<KSApplication>& application,
                                          const std::shared_ptr<const KSLaunchIntent>& intent) {
    const auto entity = KSWorkspaceApplication::entityForApplicationActions(application, intent->actions);
    entity->setFlagForActivationSetting(SWSettingFlagYes, fromSettingOfSource(intent->source));
    if (intent->leafIdentifier) {
        entity->setObjectForActivationSetting(Value(*intent->leafIdentifier),
                                              kKSAppActivationSettingFromIconWithLeafIdentifier);
    }
    if (intent->url) {
        entity->setObjectForActivationSetting(Value(*intent->url), kKSAppActivationSettingURL);
    }
    const bool suspended = intent->background || application->shouldLaunchSuspendedAlways();
    entity->setFlagForActivationSetting(suspended ? SWSettingFlagYes : SWSettingFlagNotSet,
                                        kKSAppActivationSettingSuspended);
    auto request = workspace.createRequestForApplicationActivationOptions(entity, 0);
    request->setLaunchIntent(intent);
    return request;
}

} // namespace

bool KSWorkspaceLauncher::launch(const std::shared_ptr<const KSLaunchIntent>& intent) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(intent != nullptr);
    if (!KSWorkspaceIsIdleOnHomeScreen(false)) {
        KSLogCommon().info("Dropping the launch of %@ from its icon: the home screen is busy",
                           intent->bundleIdentifier);
        return false;
    }
    const std::shared_ptr<KSApplication> application =
        KSShellServices::current().applicationController()->applicationWithBundleIdentifier(
            intent->bundleIdentifier);
    if (!application) {
        KSLogCommon().error("Not launching %{public}@: no application has that identifier",
                            intent->bundleIdentifier);
        return false;
    }
    const std::shared_ptr<KSMainWorkspace> workspace = KSShellServices::current().mainWorkspace();
    return workspace->executeTransitionRequest(requestForIntent(*workspace, application, intent));
}
