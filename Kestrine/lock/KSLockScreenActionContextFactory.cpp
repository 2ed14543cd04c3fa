#include "lock/KSLockScreenActionContextFactory.h"

#include "alerts/KSAlertItem.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "lock/KSLockScreenActionContext.h"

#include "foundation/SingletonRegistry.h"

#include <cctype>

namespace {
// The unlock asks for the passcode when one is set.
constexpr std::int32_t kIntentDismissWithAuthentication = 3;

std::string lowercased(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// A context for something that can only happen in the unlocked device: the
// lock screen goes, and the passcode is asked for.
std::shared_ptr<KSLockScreenActionContext> unlockingContext(KSLockScreenActionContext::Action action) {
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setIntent(kIntentDismissWithAuthentication);
    context->setAction(std::move(action));
    context->setDeactivateAwayController(true);
    context->setRequiresUIUnlock(true);
    return context;
}
} // namespace

std::shared_ptr<KSLockScreenActionContextFactory> KSLockScreenActionContextFactory::sharedInstance() {
    return SharedInstance<KSLockScreenActionContextFactory>::get(
        [] { return std::make_shared<KSLockScreenActionContextFactory>(); });
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) const {
    const std::weak_ptr<KSAlertItem> weakItem = alertItem;
    auto context = unlockingContext([weakItem] {
        if (const std::shared_ptr<KSAlertItem> item = weakItem.lock()) {
            item->performUnlockAction();
        }
    });
    context->setIdentifier(alertItem->lockLabel());
    // An item without labels of its own gets the default prompt.
    const auto label = [](std::string text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
    };
    context->setLockLabel(label(alertItem->lockLabel()));
    context->setShortLockLabel(label(alertItem->shortLockLabel()));
    return context;
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForFullScreenBulletinViewController(
    const std::shared_ptr<KSLockScreenFullscreenBulletinViewController>& controller) const {
    const std::weak_ptr<KSLockScreenFullscreenBulletinViewController> weakController = controller;
    return unlockingContext([weakController] {
        if (const auto shown = weakController.lock()) {
            shown->performUnlockAction();
        }
    });
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForActivityBlock(std::function<void()> block) const {
    return unlockingContext(std::move(block));
}

std::shared_ptr<KSLockScreenActionContext> KSLockScreenActionContextFactory::lockScreenActionContextForBulletin(
    const std::shared_ptr<const TDBulletin>& bulletin, const std::optional<TDBulletinAction>& action,
    std::int64_t origin, bool pluginActionsAllowed, std::function<void()> completion) const {
    if (!bulletin) {
        return nullptr;
    }
    std::optional<TDBulletinAction> chosen = action;
    const bool isDefault = chosen && bulletin->defaultAction && chosen->identifier == bulletin->defaultAction->identifier;
    if (isDefault && !pluginActionsAllowed && chosen->pluginAction) {
        chosen = bulletin->alternateAction;
    }
    if (!chosen) {
        return nullptr;
    }
    TDBulletin::ActionBlock block = TDBulletin::actionBlockForActionWithOrigin(*chosen, origin);
    if (!block) {
        return nullptr;
    }
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setAction([block = std::move(block), completion = std::move(completion)] {
        block();
        if (completion) {
            completion();
        }
    });
    context->setIdentifier(chosen->identifier);
    const auto& [shortLabel, longLabel] = _unlockLabelsForBulletin(*bulletin);
    context->setShortLockLabel(shortLabel);
    context->setLockLabel(longLabel);
    const bool foreground = chosen->activationMode != TDBulletinAction::ActivationModeBackground;
    context->setCanBypassPinLock(chosen->canBypassPinLock);
    context->setDeactivateAwayController(foreground && !chosen->pluginAction);
    context->setRequiresUIUnlock(foreground && (context->deactivateAwayController() || !chosen->canBypassPinLock));
    context->setRequiresAuthentication(chosen->authenticationRequired);
    context->setBulletin(bulletin);
    return context;
}

std::pair<std::string, std::string> KSLockScreenActionContextFactory::_unlockLabelsForBulletin(const TDBulletin& bulletin) {
    if (bulletin.unlockActionLabel.empty()) {
        // The fallback texts are the shell's own, in their own case.
        return {KSIconLocalizedString("VIEW"), KSIconLocalizedString("REMOTE_NOTIFICATIONS_LOCK_LABEL")};
    }
    std::string shortLabel = bulletin.unlockActionLabel;
    std::string longLabel = bulletin.fullUnlockActionLabel.empty()
                                ? KSIconStringWithName(KSIconLocalizedString("AWAY_LOCK_LABEL_FORMAT"), shortLabel)
                                : bulletin.fullUnlockActionLabel;
    if (!bulletin.preservesUnlockActionCase) {
        shortLabel = lowercased(std::move(shortLabel));
        longLabel = lowercased(std::move(longLabel));
    }
    return {std::move(shortLabel), std::move(longLabel)};
}
