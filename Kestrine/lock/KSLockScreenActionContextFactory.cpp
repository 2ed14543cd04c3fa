#include "lock/KSLockScreenActionContextFactory.h"

#include "alerts/KSAlertItem.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "legacylock/KSLockScreenFullscreenBulletinViewController.h"
#include "legacylock/KSLockScreenPlugin.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenPolicyHost.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSURLOpeningHost.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "cardfold/CDPassLibrary.h"
#include "clockservices/ClockTimerManager.h"
#include "foundation/SingletonRegistry.h"
#include "kestrineservices/KSSCardItem.h"
#include "kestrineui/KSLockScreenPluginContext.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWSettingFlag.h"

#include <cctype>

namespace {
// The unlock asks for the passcode when one is set.
constexpr std::int32_t kIntentDismissWithAuthentication = 3;

// The source from which a card item brings up the contactless payment interface.
constexpr std::int64_t kCardItemContactlessSource = 3;

std::string lowercased(std::string text) {
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// The long unlock prompt made of a short one.
std::string lockLabelWithShortLabel(const std::string& shortLabel) {
    return KSIconStringWithName(KSIconLocalizedString("AWAY_LOCK_LABEL_FORMAT"), shortLabel);
}

void setViewLockLabels(KSLockScreenActionContext& context) {
    const std::string shortLabel = lowercased(KSIconLocalizedString("VIEW"));
    context.setShortLockLabel(shortLabel);
    context.setLockLabel(lockLabelWithShortLabel(shortLabel));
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

// The lock screen that is up, if any.
std::shared_ptr<KSLockScreenViewControllerBase> currentLockScreen() {
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    return manager ? manager->lockScreenViewController() : nullptr;
}

bool mainDisplayAllowsUnlockingToPluginApplications() {
    const auto& host = KSShellServices::current().lock().lockScreenPolicyHost();
    return host && host->mainDisplayAllowsUnlockToPluginSpecifiedApplication();
}

// Brings the plug-in's application forward over the lock screen, which goes
// once the application has launched.
void activatePluginApplication(const KSLockScreenPluginAction& action, const std::string& pluginName) {
    std::shared_ptr<KSApplication> application;
    if (action.bundleID()) {
        if (const auto controller = KSShellServices::current().applications().applicationControllerIfExists()) {
            application = controller->applicationWithBundleIdentifier(*action.bundleID());
        }
    }
    if (!application && action.url()) {
        application = KSWorkspaceApplicationForURL(*action.url(), nullptr, false, nullptr);
    }
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (!application || !workspace) {
        KSLogCommon().info("The action of plugin %@ names no application that can be opened", pluginName);
        return;
    }
    const bool animated = action.transitionStyle() != KSLockScreenPluginAction::kTransitionStyleNone;
    const auto request = workspace->launcher().requestForLaunch(
        std::make_shared<const KSLaunchIntent>(KSLaunchIntent{.bundleIdentifier = application->bundleIdentifier(),
                                                              .source = KSLaunchSource::LockScreen,
                                                              .url = action.url(),
                                                              .animated = animated}));
    if (!request) {
        return;
    }
    request->setEventLabelWithFormat("Activate {} from plugin {}", application->bundleIdentifier(), pluginName);
    request->setSource(KSActivationSource::LockScreen);
    request->modifyApplicationContext(
        [animated](KSWorkspaceApplicationTransitionContext& context) { context.setAnimationDisabled(!animated); });
    if (const auto lockScreen = currentLockScreen()) {
        request->modifyAlertContext([&](KSWorkspaceAlertTransitionContext& context) {
            const auto entity = KSWorkspaceAlert::entityForAlert(lockScreen);
            entity->setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
            context.setAlertToDeactivate(entity);
        });
    }
    workspace->executeTransitionRequest(request);
}

// The pass of a card item's seed index; none when the index is past the card's passes.
std::optional<std::string> seededPassUniqueIdentifier(const KSSCardItem& cardItem) {
    const Value& passes = cardItem.userInfo()[KSSCardItem::kUniqueIDsKey];
    const std::uint64_t seed = cardItem.userInfo()[KSSCardItem::kSeedIndexKey].unsignedIntegerValue(0);
    if (seed >= passes.count()) {
        return std::nullopt;
    }
    return passes[static_cast<std::size_t>(seed)].asString();
}

void showCardItem(const KSSCardItem& cardItem) {
    if (cardItem.userInfo()["useContactlessInterface"].boolValue() &&
        CDPassLibrary::canPresentContactlessInterfaceFromSource(kCardItemContactlessSource)) {
        std::make_shared<CDPassLibrary>()->presentContactlessInterfaceForPassWithUniqueIdentifierFromSourceCompletion(
            seededPassUniqueIdentifier(cardItem), kCardItemContactlessSource, nullptr);
        return;
    }
    auto plugin = KSLockScreenPluginContext::contextWithName(cardItem.bundleName());
    plugin->setUserInfo(cardItem.userInfo());
    if (const auto lockScreen = currentLockScreen()) {
        lockScreen->enableLockScreenPluginWithContext(plugin);
    }
}

// A context for something the lock screen itself does: nothing to unlock,
// nothing taken away.
std::shared_ptr<KSLockScreenActionContext> lockScreenContext(KSLockScreenActionContext::Action action) {
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setAction(std::move(action));
    return context;
}
} // namespace

std::shared_ptr<KSLockScreenActionContextFactory> KSLockScreenActionContextFactory::create() {
    return std::make_shared<KSLockScreenActionContextFactory>();
}

std::shared_ptr<KSLockScreenActionContextFactory> KSLockServices::lockScreenActionContextFactory() {
    return _made(_lockScreenActionContextFactory, &KSLockScreenActionContextFactory::create);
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
KSLockScreenActionContextFactory::lockScreenActionContextForCardItem(const std::shared_ptr<KSSCardItem>& cardItem) const {
    if (!cardItem) {
        return nullptr;
    }
    const bool allowedWhileLocked =
        !cardItem->requiresPasscode() && PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(
                                             PWFeatureCardsWhileLockedAllowed) == PWRestrictedBoolValue::Yes;
    auto context = std::make_shared<KSLockScreenActionContext>();
    context->setAction([cardItem] { showCardItem(*cardItem); });
    setViewLockLabels(*context);
    context->setCanBypassPinLock(allowedWhileLocked);
    context->setRequiresUIUnlock(!allowedWhileLocked);
    return context;
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForSnoozedAlarmItem(const KSSnoozedAlarmListItem&) const {
    auto context = unlockingContext([] {
        if (const auto& host = KSShellServices::current().workspace().urlOpeningHost()) {
            host->applicationOpenURL(std::string(kClockAlarmsURL));
        }
    });
    setViewLockLabels(*context);
    return context;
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
    std::string longLabel =
        bulletin.fullUnlockActionLabel.empty() ? lockLabelWithShortLabel(shortLabel) : bulletin.fullUnlockActionLabel;
    if (!bulletin.preservesUnlockActionCase) {
        shortLabel = lowercased(std::move(shortLabel));
        longLabel = lowercased(std::move(longLabel));
    }
    return {std::move(shortLabel), std::move(longLabel)};
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForAction(
    const std::shared_ptr<const KSLockScreenPluginAction>& action, const std::shared_ptr<KSLockScreenPlugin>& plugin) const {
    if (!action || !plugin) {
        return nullptr;
    }
    std::shared_ptr<KSLockScreenActionContext> context;
    if (action->isApplicationAction()) {
        if (!mainDisplayAllowsUnlockingToPluginApplications() || (!action->bundleID() && !action->url())) {
            return nullptr;
        }
        context = unlockingContext([action, name = plugin->name()] { activatePluginApplication(*action, name); });
        context->setLockLabel(action->label());
        context->setRequiresAuthentication(true);
    } else if (action->isEmergencyDialerAction()) {
        context = lockScreenContext([] {
            if (const auto lockScreen = currentLockScreen()) {
                lockScreen->launchEmergencyDialer();
            }
        });
    } else if (action->isCallAction()) {
        context = lockScreenContext([url = action->url().value_or(std::string())] {
            KSWorkspaceOpenURL(url, KSLaunchSource::LockScreen, false, nullptr);
        });
    } else if (action->isInCallAction()) {
        context = lockScreenContext([] {
            if (const auto lockScreen = currentLockScreen()) {
                lockScreen->launchInCallAlert();
            }
        });
    } else {
        return nullptr;
    }
    context->setSource(KSUnlockSource::Plugin);
    return context;
}

std::shared_ptr<KSLockScreenActionContext>
KSLockScreenActionContextFactory::lockScreenActionContextForPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) const {
    return plugin ? lockScreenActionContextForAction(plugin->unlockAction(), plugin) : nullptr;
}
