// What the applications' client settings on the main display change in the shell.
#include "scenes/KSMainDisplaySceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "core/Kestrine.h"
#include "scenes/KSAppClientSettingObserverContext.h"

#include "welkin/WKProcess.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKTKApplicationSceneClientSettingsDiffInspector.h"

namespace {

std::shared_ptr<KSAppClientSettingObserverContext> appContextOf(const std::shared_ptr<Object>& context) {
    return std::dynamic_pointer_cast<KSAppClientSettingObserverContext>(context);
}

} // namespace

const std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector>&
KSMainDisplaySceneManager::_appClientSettingsDiffInspector() {
    if (_appClientSettingsInspector) {
        return _appClientSettingsInspector;
    }
    _appClientSettingsInspector = std::make_shared<WKTKApplicationSceneClientSettingsDiffInspector>();
    const std::weak_ptr<KSMainDisplaySceneManager> weakSelf = sharedFromThis<KSMainDisplaySceneManager>();
    _appClientSettingsInspector->observeDeviceOrientationEventsEnabledWithBlock([](const std::shared_ptr<Object>&) {
        if (const auto app = KSApp()) {
            app->updateOrientationDetectionSettings();
        }
    });
    _appClientSettingsInspector->observeInterfaceOrientationWithBlock(
        [weakSelf](const std::shared_ptr<Object>& object) {
            const auto self = weakSelf.lock();
            const auto context = appContextOf(object);
            if (!self || !context || !context->updatedClientSettings) {
                return;
            }
            self->_applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
                context->app,
                context->oldClientSettings ? context->oldClientSettings->interfaceOrientation()
                                           : TKInterfaceOrientation::Unknown,
                context->updatedClientSettings->interfaceOrientation(), context->scene, context->settings,
                context->transition);
        });
    return _appClientSettingsInspector;
}

void KSMainDisplaySceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    const auto& process = scene ? scene->clientProcess() : nullptr;
    if (!process || !process->isApplicationProcess() || process->isSystemApplicationProcess()) {
        return;
    }
    auto context = std::make_shared<KSAppClientSettingObserverContext>();
    context->scene = scene;
    if (const auto registry = KSApplicationController::sharedInstanceIfExists()) {
        context->app = registry->applicationWithBundleIdentifier(process->bundleIdentifier());
    }
    context->settings = scene->settings();
    context->oldClientSettings = oldClientSettings;
    context->updatedClientSettings = scene->clientSettings();
    context->transition = transitionContext;
    _appClientSettingsDiffInspector()->inspectDiffWithContext(diff, context);
}
