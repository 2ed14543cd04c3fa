#include "assistant/KSVoiceDisabledBundles.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

#include <set>

namespace {

// The registry's set, kept with the singletons so that every test starts
// without one.
struct DisabledBundles {
    std::set<std::string> identifiers;
};

std::set<std::string>& disabledBundleIdentifiers() {
    return SharedInstance<DisabledBundles>::get([] { return std::make_shared<DisabledBundles>(); })
        ->identifiers;
}

} // namespace

void KSVoiceDisabledBundles::setAppDisabledVoiceControlBundleIdentifier(bool disabled,
                                                                        const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    if (bundleIdentifier.empty()) {
        return;
    }
    if (disabled) {
        disabledBundleIdentifiers().insert(bundleIdentifier);
    } else {
        disabledBundleIdentifiers().erase(bundleIdentifier);
    }
}

bool KSVoiceDisabledBundles::voiceControlDisabledByCurrentlyRunningApp() {
    KS_ASSERT_MAIN_THREAD();
    const auto applicationController = KSShellServices::current().applications().applicationControllerIfExists();
    bool disabled = false;
    for (const auto& identifier : std::set<std::string>(disabledBundleIdentifiers())) {
        const auto application = applicationController
                                     ? applicationController->applicationWithBundleIdentifier(identifier)
                                     : nullptr;
        if (application && application->isRunning()) {
            disabled = true;
        } else {
            setAppDisabledVoiceControlBundleIdentifier(false, identifier);
        }
    }
    return disabled;
}
