/*
 * Turns a notification action into a request for a lock screen plug-in, keeps the caller's
 * completion, and answers it when the plug-in reports that it was presented.
 */
#include "notifications/NCRevealCardfoldPassActionRunner.h"

#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"

#include "kestrineservices/KSSCardItem.h"

void NCRevealCardfoldPassActionRunner::executeAction(const NCNotificationActionRef&, std::int64_t, const Value&,
                                                     const std::function<void(bool ran)>& completion) {
    auto context = KSLockScreenPluginContext::contextWithName(_cardItem->bundleName());
    context->setUserInfo(_cardItem->userInfo());
    // shared_from_this needs the runner to be owned by a shared_ptr already.
    context->setObserver(shared_from_this());
    // Stored before the plug-in is enabled, so a presentation reported during that call finds it.
    if (completion) {
        _pluginCompletionBlock = completion;
    }
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (const auto lockScreen = manager ? manager->lockScreenViewController() : nullptr) {
        lockScreen->enableLockScreenPluginWithContext(context);
    }
}

void NCRevealCardfoldPassActionRunner::didPresentLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>&) {
    // Emptied before the call, so a second presentation finds nothing to answer.
    if (const auto completion = std::exchange(_pluginCompletionBlock, nullptr)) {
        completion(false);
    }
}
