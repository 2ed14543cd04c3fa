#include "assistant/KSAssistantController.h"

#include "assistant/KSPolicyAggregator.h"
#include "core/KSDefaults.h"
#include "scenes/KSSceneManagerCoordinator.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"

std::shared_ptr<KSAssistantController> KSAssistantController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSAssistantController>::get(
        [] { return std::make_shared<KSAssistantController>(); });
}

std::shared_ptr<KSAssistantController> KSAssistantController::sharedInstanceIfExists() {
    return SharedInstance<KSAssistantController>::ifExists();
}

bool KSAssistantController::supportedAndEnabled() const {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    return sceneManager &&
           sceneManager->policyAggregator()->allowsCapability(
               KSPolicyAggregatorCapability::AssistantEnabled) &&
           pluginSupportedAndEnabled();
}

bool KSAssistantController::pluginSupportedAndEnabled() const {
    return _pluginSupportedAndEnabled &&
           !KSDefaults::localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock();
}
