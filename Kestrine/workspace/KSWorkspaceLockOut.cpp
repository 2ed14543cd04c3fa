/*
 * Decides whether a launch is refused during lock-out, from a fixed list of bundle identifiers,
 * the launch's activation settings and the shared lock-out and authentication controllers.
 */
#include "workspace/KSWorkspaceLockOut.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"

#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> kLockOutApplications = {
    "com.orvane.calculator",
    "com.orvane.clock",
    "com.orvane.camera",
    "com.orvane.magnifier",
};

} // namespace

bool KSWorkspaceIsApplicationAllowedDuringLockOut(const KSApplication& application) {
    return std::ranges::find(kLockOutApplications, application.bundleIdentifier()) !=
           kLockOutApplications.end();
}

bool KSWorkspaceShouldPreventLaunchDuringLockOut(const KSApplication* application, const std::string& url) {
    // The telephony library's dial requests, which decide for the phone
    // application's URLs, do not exist yet; its launches follow the last rule.
    (void)url;
    const auto authentication = KSFUserAuthenticationController::sharedInstance();
    // The null test must stay first, since the setup test and everything below dereference the
    // application.
    if (!application || !KSFLockOutController::sharedInstance()->isLockedOut() ||
        application->isSetup()) {
        return false;
    }
    if (application->boolForActivationSetting(kKSAppActivationSettingSuspended) ||
        application->boolForActivationSetting(kKSAppActivationSettingFromLockScreenBottomCorner)) {
        return false;
    }
    // Reached only while locked out: the calculator opens for a user who has not authenticated and
    // is refused for one who has, while an application outside the list is refused either way.
    return authentication->isAuthenticated() || !KSWorkspaceIsApplicationAllowedDuringLockOut(*application);
}
