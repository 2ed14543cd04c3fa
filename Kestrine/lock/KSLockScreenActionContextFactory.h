#pragma once

#include "foundation/Object.h"

#include "tidings/TDBulletin.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class KSAlertItem;
class KSSCardItem;
class KSSnoozedAlarmListItem;
class KSLockScreenFullscreenBulletinViewController;
class KSLockScreenActionContext;
class KSLockScreenPlugin;
class KSLockScreenPluginAction;

// Makes the lock-screen action contexts of the things shown over the lock
// screen. One per process.
class KSLockScreenActionContextFactory final : public Object {
public:
    static std::shared_ptr<KSLockScreenActionContextFactory> create();

    // The action of a modal alert item over the lock screen: after a real
    // unlock (no passcode bypass) it calls the item's performUnlockAction.
    // Named by the item's lock label.
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForAlertItem(const std::shared_ptr<KSAlertItem>& alertItem) const;

    // The action of a bulletin shown full screen over the older lock screen:
    // after the unlock the controller performs its unlock action (the
    // bulletin's dismissal, which it sends at most once). Default prompts.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContextForFullScreenBulletinViewController(
        const std::shared_ptr<KSLockScreenFullscreenBulletinViewController>& controller) const;

    // Shows a lock-screen card's pass: in the contactless payment interface
    // when the card asks for it and the interface can come up, else in the
    // card's lock-screen plug-in. It needs the passcode unless the card does
    // not and the device management explicitly allows cards while locked.
    // "view" prompts.
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForCardItem(const std::shared_ptr<KSSCardItem>& cardItem) const;

    // Opens the clock application on its alarms once the UI has unlocked,
    // whichever alarm is snoozing. "view" prompts.
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForSnoozedAlarmItem(const KSSnoozedAlarmListItem& snoozedAlarmItem) const;

    // Runs the block once the UI has unlocked.
    std::shared_ptr<KSLockScreenActionContext> lockScreenActionContextForActivityBlock(std::function<void()> block) const;

    // The action of a bulletin: its block for `action` (the alternate action
    // instead of a default one that a plug-in carries out, where plug-in
    // actions are not allowed), then `completion`. nullptr when the bulletin
    // has no block for it. Named by the action's identifier.
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForBulletin(const std::shared_ptr<const TDBulletin>& bulletin,
                                       const std::optional<TDBulletinAction>& action, std::int64_t origin,
                                       bool pluginActionsAllowed, std::function<void()> completion) const;

    // What a lock-screen plug-in's action does, from source 8; nullptr
    // without an action or a plug-in, and for an action of no kind the shell
    // carries out. An application action (by bundle identifier or address)
    // needs the main display's leave to unlock to a plug-in's application;
    // its context asks for the passcode, takes the lock screen away and then
    // activates the application. The emergency-dialer, call and in-call
    // actions run on the lock screen as it is.
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForAction(const std::shared_ptr<const KSLockScreenPluginAction>& action,
                                     const std::shared_ptr<KSLockScreenPlugin>& plugin) const;
    // The context of the plug-in's own unlock action (nullptr without a plug-in).
    std::shared_ptr<KSLockScreenActionContext>
    lockScreenActionContextForPlugin(const std::shared_ptr<KSLockScreenPlugin>& plugin) const;

private:
    // The short and long unlock prompts of a bulletin's action: its own
    // (the long one made from the short one when it has none), lower-cased
    // unless it keeps their case; without one, "view" and the shell's
    // notification prompt.
    static std::pair<std::string, std::string> _unlockLabelsForBulletin(const TDBulletin& bulletin);
};
