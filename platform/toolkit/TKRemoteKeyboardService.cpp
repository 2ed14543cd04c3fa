/*
 * Remembers the last application the user selected in one shared service object and logs each
 * selection, accepted or refused.
 */
#include "toolkit/TKRemoteKeyboardService.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

namespace {

Logger& remoteKeyboardLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "RemoteKeyboard");
    return logger;
}

} // namespace

std::shared_ptr<TKRemoteKeyboardService> TKRemoteKeyboardService::sharedInstance() {
    return SharedInstance<TKRemoteKeyboardService>::get([] { return std::make_shared<TKRemoteKeyboardService>(); });
}

void TKRemoteKeyboardService::userSelectedApplication(const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    // Returning before the assignment keeps the previous choice, so an empty stored identifier
    // still means that none has been made.
    if (bundleIdentifier.empty()) {
        remoteKeyboardLog().error("Refusing a selected application without a bundle identifier");
        return;
    }
    _lastSelectedApplication = bundleIdentifier;
    remoteKeyboardLog().info("User selected application %{public}@", bundleIdentifier);
}
