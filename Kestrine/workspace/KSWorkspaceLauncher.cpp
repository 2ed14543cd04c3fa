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
#include "foundation/Value.h"
#include "kestrineservices/KSLoggingSubsystem.h"

#include <optional>

namespace {

// What a source asks of the request: the activation setting that tells the
// application where the launch comes from (none for the roads that name no
// place), and whether the launch waits for the home screen to be idle.
struct SourcePolicy {
    std::optional<std::uint32_t> fromSetting;
    bool needsIdleHomeScreen = false;
};

SourcePolicy policyOfSource(KSLaunchSource source) {
    switch (source) {
    case KSLaunchSource::HomeScreen:
    case KSLaunchSource::Search:
        // A search result launches as its icon does.
        return {kKSAppActivationSettingFromHomeScreen, true};
    case KSLaunchSource::ControlCenter:
        return {kKSAppActivationSettingFromCC, false};
    case KSLaunchSource::LockScreenCorner:
        return {kKSAppActivationSettingFromLockScreenBottomCorner, false};
    case KSLaunchSource::CorvidScreen:
        // The car's launcher asks whether its home screen is idle itself.
        return {kKSAppActivationSettingFromCorvid, false};
    case KSLaunchSource::QuickAction:
    case KSLaunchSource::TodayView:
    case KSLaunchSource::Notification:
    case KSLaunchSource::Banner:
    case KSLaunchSource::LockScreen:
    case KSLaunchSource::Cover:
    case KSLaunchSource::Switcher:
    case KSLaunchSource::StatusBar:
    case KSLaunchSource::Breadcrumb:
    case KSLaunchSource::ServicesPort:
    case KSLaunchSource::Assistant:
    case KSLaunchSource::PlugIn:
    case KSLaunchSource::Setup:
    case KSLaunchSource::Demo:
    case KSLaunchSource::Alert:
    case KSLaunchSource::Background:
    case KSLaunchSource::Restart:
        break;
    }
    return {};
}

// The application's entity starts with what is pending on its record and
// what its bundle asks for; the intent adds the rest. A background launch
// left pending on the record does not make this one a background launch.
KSMainWorkspace::Request requestForIntent(KSMainWorkspace& workspace, const std::shared_ptr<KSApplication>& application,
                                          const KSLaunchIntent& intent, std::uint64_t options) {
    const SourcePolicy policy = policyOfSource(intent.source);
    const auto entity = KSWorkspaceApplication::entityForApplicationActions(application, intent.actions);
    if (policy.fromSetting) {
        entity->setFlagForActivationSetting(SWSettingFlagYes, *policy.fromSetting);
    }
    if (intent.leafIdentifier) {
        entity->setObjectForActivationSetting(Value(*intent.leafIdentifier),
                                              kKSAppActivationSettingFromIconWithLeafIdentifier);
    }
    if (intent.url) {
        entity->setObjectForActivationSetting(Value(*intent.url), kKSAppActivationSettingURL);
    }
    if (!intent.animated) {
        entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingNoAnimate);
    }
    const bool suspended = intent.background || application->info()->alwaysLaunchesSuspended();
    entity->setFlagForActivationSetting(suspended ? SWSettingFlagYes : SWSettingFlagNotSet,
                                        kKSAppActivationSettingSuspended);
    return workspace.createRequestForApplicationActivationOptions(entity, options);
}

} // namespace

KSMainWorkspace::Request KSWorkspaceLauncher::requestForLaunch(const std::shared_ptr<const KSLaunchIntent>& intent,
                                                               std::uint64_t options) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(intent != nullptr);
    const std::shared_ptr<KSApplication> application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            intent->bundleIdentifier);
    if (!application) {
        KSLogCommon().error("Not launching %{public}@: no application has that identifier",
                            intent->bundleIdentifier);
        return nullptr;
    }
    KSMainWorkspace::Request request = requestForIntent(_workspace, application, *intent, options);
    request->setLaunchIntent(intent);
    return request;
}

bool KSWorkspaceLauncher::launch(const std::shared_ptr<const KSLaunchIntent>& intent, Result result) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(intent != nullptr);
    if (policyOfSource(intent->source).needsIdleHomeScreen && !KSWorkspaceIsIdleOnHomeScreen(false)) {
        KSLogCommon().info("Dropping the launch of %@ from its icon: the home screen is busy",
                           intent->bundleIdentifier);
        return false;
    }
    const KSMainWorkspace::Request request = requestForLaunch(intent);
    if (!request) {
        return false;
    }
    request->applicationContext()->setResultBlock(std::move(result));
    return _workspace.executeTransitionRequest(request);
}
