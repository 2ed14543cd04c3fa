#include "lock/KSLockScreenActionContextFactory.h"

#include "alerts/KSAlertItem.h"
#include "lock/KSLockScreenActionContext.h"

#include "foundation/SingletonRegistry.h"

namespace {
// The unlock asks for the passcode when one is set.
constexpr std::int32_t kIntentDismissWithAuthentication = 3;
} // namespace

std::shared_ptr<KSLockScreenActionContextFactory> KSLockScreenActionContextFactory::sharedInstance() {
    return SharedInstance<KSLockScreenActionContextFactory>::get(
        [] { return std::make_shared<KSLockScreenActionContextFactory>(); });
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) const {
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setIdentifier(alertItem->lockLabel());
    context->setIntent(kIntentDismissWithAuthentication);
    const std::weak_ptr<KSAlertItem> weakItem = alertItem;
    context->setAction([weakItem] {
        if (const std::shared_ptr<KSAlertItem> item = weakItem.lock()) {
            item->performUnlockAction();
        }
    });
    return context;
}
