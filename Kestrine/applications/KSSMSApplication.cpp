/*
 * Picks the launch image of a messages application that is not running from its unread count, and
 * leaves other settings, and the cases it does not decide, to KSApplication.
 */
#include "applications/KSSMSApplication.h"

#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalSMSDefaults.h"
#include "base/KSShellServices.h"

Value KSSMSApplication::objectForActivationSetting(std::uint32_t setting) const {
    if (setting == kKSAppActivationSettingLaunchImageName && !isRunning()) {
        const std::shared_ptr<KSExternalSMSDefaults> smsDefaults =
            KSShellServices::current().base().externalDefaults()->smsDefaults();
        if (!smsDefaults->isComposingNewMessage()) {
            const std::uint64_t unread = smsDefaults->unreadConversationCount();
            if (unread == 1 || (unread == 0 && smsDefaults->suspendedGroupId())) {
                return Value("Default-sms");
            }
            // With 0 unread and no suspended group neither branch returns, so the stored launch
            // image is used.
            if (unread > 1) {
                return Value("Default");
            }
        }
    }
    return KSApplication::objectForActivationSetting(setting);
}
