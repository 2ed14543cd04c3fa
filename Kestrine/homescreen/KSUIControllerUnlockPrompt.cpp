/*
 * Hands an app activation's unlock prompt to the assistant's plug-in and reports the outcome
 * through a completion. The method's own early exits return false without calling that completion;
 * otherwise the plug-in's answer is returned.
 */
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"

#include "dispatch/DispatchQueue.h"

bool KSUIController::promptUnlockForAppActivationWithCompletion(const std::string& bundleIdentifier,
                                                                const std::function<void(bool unlocked)>& completion) {
    KS_ASSERT_MAIN_THREAD();
    if (!completion) {
        return false;
    }
    const auto assistant = KSShellServices::current().assistant().assistantController();
    if (!assistant) {
        return false;
    }
    // Captured weakly so that a waiting prompt does not keep the assistant alive.
    const std::weak_ptr<KSAssistantController> weakAssistant = assistant;
    // The plug-in answers whether the unlock was given up.
    return assistant->pluginHandledPasscodeUnlockWithCompletion(
        [weakAssistant, bundleIdentifier, completion](bool cancelled) {
            if (cancelled) {
                completion(false);
                return;
            }
            const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
            const auto application = registry ? registry->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
            const auto assistant = weakAssistant.lock();
            // A missing application or assistant only skips the activation settings; the
            // completion still reports true, because the unlock itself went through.
            if (application && assistant) {
                application->applyActivationSettings(assistant->activationSettings());
            }
            completion(true);
        });
}
