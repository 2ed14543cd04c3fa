#pragma once

#include "kestrineui/KSLockScreenPluginContext.h"
#include "usernotifications/NCNotificationAction.h"

#include <functional>
#include <memory>

class KSSCardItem;

// Reveals a pass card's pass: the lock screen enables the card's plug-in,
// named by its bundle name and given the card's user info. The caller hears
// false once, when the plug-in has been presented (the notification stays).
class NCRevealCardfoldPassActionRunner final : public NCNotificationActionRunner,
                                               public KSLockScreenPluginLifecycleObserver,
                                               public std::enable_shared_from_this<NCRevealCardfoldPassActionRunner> {
public:
    explicit NCRevealCardfoldPassActionRunner(std::shared_ptr<KSSCardItem> cardItem)
        : _cardItem(std::move(cardItem)) {}

    const std::shared_ptr<KSSCardItem>& cardItem() const { return _cardItem; }
    bool shouldForwardAction() const { return _shouldForwardAction; }
    void setShouldForwardAction(bool forward) { _shouldForwardAction = forward; }
    const std::function<void(bool)>& pluginCompletionBlock() const { return _pluginCompletionBlock; }

    void executeAction(const NCNotificationActionRef& action, std::int64_t origin, const Value& parameters,
                       const std::function<void(bool ran)>& completion) override;

    // The other lifecycle steps change nothing.
    void didPresentLockScreenPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) override;

private:
    bool _shouldForwardAction = false;
    std::shared_ptr<KSSCardItem> _cardItem;
    std::function<void(bool)> _pluginCompletionBlock;
};
