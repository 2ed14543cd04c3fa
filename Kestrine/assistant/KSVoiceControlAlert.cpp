#include "assistant/KSVoiceControlAlert.h"

#include "assistant/KSVoiceControlController.h"

#include "dispatch/DispatchQueue.h"

std::shared_ptr<KSVoiceControlAlert> KSVoiceControlAlert::pendingOrActiveAlert() {
    KS_ASSERT_MAIN_THREAD();
    const auto controller = KSVoiceControlController::sharedInstanceIfExists();
    return controller ? controller->pendingOrActiveAlert() : nullptr;
}

void KSVoiceControlAlert::cancelIfNotActivated() {
    KS_ASSERT_MAIN_THREAD();
    if (!_activated) {
        _forget();
    }
}

void KSVoiceControlAlert::activate() {
    _activated = true;
    KSAlert::activate();
}

void KSVoiceControlAlert::deactivate() {
    KSAlert::deactivate();
    _forget();
}

void KSVoiceControlAlert::_forget() {
    if (const auto controller = KSVoiceControlController::sharedInstanceIfExists();
        controller && controller->pendingOrActiveAlert().get() == this) {
        controller->_setPendingOrActiveAlert(nullptr);
    }
}
