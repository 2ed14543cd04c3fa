#include "assistant/KSVoiceControlController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSVoiceControlController> KSVoiceControlController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSVoiceControlController>::get(
        [] { return std::make_shared<KSVoiceControlController>(); });
}

std::shared_ptr<KSVoiceControlController> KSVoiceControlController::sharedInstanceIfExists() {
    return SharedInstance<KSVoiceControlController>::ifExists();
}
