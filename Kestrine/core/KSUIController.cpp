#include "core/KSUIController.h"

#include "applications/KSApplication.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "icons/KSLeafIcon.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKProcessManager.h"
#include "workspace/KSActivationSettings.h"

std::shared_ptr<KSUIController> KSUIController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSUIController>::get([] { return std::make_shared<KSUIController>(); });
}

std::shared_ptr<KSUIController> KSUIController::sharedInstanceIfExists() {
    return SharedInstance<KSUIController>::ifExists();
}

void KSUIController::activateApplicationFromIconLocation(const std::shared_ptr<KSApplication>& application,
                                                         const KSLeafIcon& icon, KSIconLocation location) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(application != nullptr);
    KSLogCommon().log("Activating %@ from %@ at icon location %d (url: %@)", application->bundleIdentifier(),
                      icon.leafIdentifier().value_or(""), static_cast<int>(location),
                      application->objectForActivationSetting(kKSAppActivationSettingURL));
    auto context = std::make_shared<WKMutableProcessExecutionContext>();
    context->setLaunchIntent(WKProcessLaunchIntent::Foreground);
    const auto process =
        WKProcessManager::sharedInstance()->createApplicationProcessForBundleIDWithExecutionContext(
            application->bundleIdentifier(), context);
    if (process && !process->isRunning()) {
        process->launch();
    }
}
