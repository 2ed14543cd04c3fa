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
    context->setLockLabel(alertItem->lockLabel());
    context->setIntent(kIntentDismissWithAuthentication);
    const std::weak_ptr<KSAlertItem> weakItem = alertItem;
    context->setAction([weakItem] {
        if (const std::shared_ptr<KSAlertItem> item = weakItem.lock()) {
            item->performUnlockAction();
        }
    });
    return context;
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForActivityBlock(std::function<void()> block) const {
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setIntent(kIntentDismissWithAuthentication);
    context->setAction(std::move(block));
    return context;
}

std::shared_ptr<KSLockScreenActionContext> KSLockScreenActionContextFactory::lockScreenActionContextForBulletin(
    const std::shared_ptr<const TDBulletin>& bulletin, const std::optional<TDBulletinAction>& action,
    std::int64_t origin, bool pluginActionsAllowed, std::function<void()> completion) const {
    if (!bulletin) return nullptr;
    std::optional<TDBulletinAction> chosen = action;
    const bool isDefault = chosen && bulletin->defaultAction && chosen->identifier == bulletin->defaultAction->identifier;
    if (isDefault && !pluginActionsAllowed && chosen->pluginAction) chosen = bulletin->alternateAction;
    if (!chosen) return nullptr;
    TDBulletin::ActionBlock block = TDBulletin::actionBlockForActionWithOrigin(*chosen, origin);
    if (!block) return nullptr;
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setAction([block = std::move(block), completion = std::move(completion)] {
        block();
        if (completion) completion();
    });
    context->setIdentifier(chosen->identifier);
    context->setLockLabel(bulletin->unlockActionLabel);
    const bool foreground = chosen->activationMode != TDBulletinAction::ActivationModeBackground;
    context->setCanBypassPinLock(chosen->canBypassPinLock);
    context->setDeactivateAwayController(foreground && !chosen->pluginAction);
    context->setRequiresUIUnlock(foreground && (context->deactivateAwayController() || !chosen->canBypassPinLock));
    context->setRequiresAuthentication(chosen->authenticationRequired);
    context->setBulletin(bulletin);
    return context;
}
