/*
 * Keeps the call view's presentation style in step with live call and authentication state. Once
 * initialised, the plug-in listens for notifications that lead to one path: work out the wanted
 * style afresh, compare it with the current appearance, and send the plug-in's controller an
 * edited copy if the two differ. No style is cached here, so repeated notifications do no harm.
 */
#include "legacylock/KSCallLockScreenPlugin.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSUserAuthenticationController.h"
#include "telephony/KSConferenceManager.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"

#include <string_view>

namespace {

// The contents of these notifications are ignored; they just trigger a fresh look at the state.
constexpr std::string_view kCallNotifications[] = {
    "KSLockScreenHidingPasscodeViewDuringCallChangedNotification",
    "KSLockScreenTelephoneCallUINeedsUpdateNotification",
    "KSLockScreenVidlinkCallUINeedsUpdateNotification",
};

} // namespace

bool KSCallLockScreenPlugin::initWithBundleActivationContext(
    const std::shared_ptr<SWPluginBundle>& bundle, const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    if (!KSLockScreenPlugin::initWithBundleActivationContext(bundle, context))
        return false;
    const auto center = NotificationCenter::defaultCenter();
    // The observers hold the plug-in weakly, so its registration does not keep it alive. Taking
    // this reference needs an existing shared_ptr owner, which is why it happens here and not in
    // the constructor.
    std::weak_ptr<KSCallLockScreenPlugin> weakSelf = sharedFromThis<KSCallLockScreenPlugin>();
    for (const auto name : kCallNotifications) {
        _observerTokens.push_back(center->addObserverForName(std::string(name), nullptr, nullptr, [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock())
                self->_updateCallPluginPresentationStyle();
        }));
    }
    _observerTokens.push_back(center->addObserverForName(
        std::string(KSFUserAuthenticationStateDidChangeNotification), nullptr, nullptr,
        [weakSelf](const Notification& notification) {
            if (const auto self = weakSelf.lock())
                self->_passcodeLockedStateChanged(
                    notification.userInfo()[KSFUserAuthenticationStateWasAuthenticatedKey].boolValue());
        }));
    return true;
}

KSCallLockScreenPlugin::~KSCallLockScreenPlugin() {
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& token : _observerTokens)
        center->removeObserver(token);
}

// An active Vidlink call wins over everything else: the style is 2 even for an authenticated user.
// Otherwise authentication alone gives 4, and after that the hidden passcode view decides. With no
// manager or no lock screen the result is 2.
std::int64_t KSCallLockScreenPlugin::_effectivePresentationStyle() const {
    const auto conferences = KSShellServices::current().telephony().conferenceManager();
    if (conferences && conferences->activeVidlinkCallExists())
        return kPresentationInLockContent;
    const auto authentication = KSUserAuthenticationController::sharedInstanceIfExists();
    if (authentication && authentication->isAuthenticated())
        return kPresentationAboveScrollView;
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    return lockScreen && lockScreen->isHidingPasscodeViewDuringCall() ? kPresentationAboveScrollView
                                                                      : kPresentationInLockContent;
}

void KSCallLockScreenPlugin::_updateCallPluginPresentationStyle() {
    const auto style = _effectivePresentationStyle();
    if (appearance()->presentationStyle() == style)
        return;
    const auto updated = appearance()->mutableCopy();
    updated->setPresentationStyle(style);
    pluginControllerUpdateAppearance(controller(), updated);
}

// Acts on the change into the authenticated state. If the user was authenticated before, the style
// stays as it is until a call notification arrives.
void KSCallLockScreenPlugin::_passcodeLockedStateChanged(bool wasAuthenticated) {
    if (!wasAuthenticated)
        _updateCallPluginPresentationStyle();
}
