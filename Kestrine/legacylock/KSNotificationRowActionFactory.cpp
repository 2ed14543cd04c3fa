/*
 * Builds the buttons revealed on a row of a notification list: a bulletin's own supplementary
 * actions first, then a dismiss action at the end. Two presets decide how the dismiss button draws
 * its separators and whether it may be narrow. Each entry point wraps the caller's handler in a
 * closure and passes it to one of two private builders, which pair a row action with a styled
 * button. Alert items and snoozed alarms get the dismiss action alone.
 */
#include "legacylock/KSNotificationRowActionFactory.h"

#include "base/KSShellServices.h"
#include "legacylock/KSTableViewCellActionButton.h"
#include "legacylock/KSTableViewCellDismissActionButton.h"

#include "alerts/KSAlertItem.h"
#include "lock/KSLockStateAggregator.h"

#include "graphics/TKColor.h"
#include "toolkit/TKAccessibilitySettings.h"

namespace {

constexpr std::int64_t kDestructiveAppearance = 1;
// Button styles of the action button class.
constexpr std::uint64_t kDestructiveButtonStyle = 1;
constexpr std::uint64_t kDefaultButtonStyle = 2;

std::shared_ptr<const TKColor> systemRedColor() {
    return TKColor::withRedGreenBlueAlpha(1, 59.0 / 255, 48.0 / 255, 1);
}
std::shared_ptr<const TKColor> systemBlueColor() {
    return TKColor::withRedGreenBlueAlpha(0, 122.0 / 255, 1, 1);
}

// Without a settings instance, contrast counts as not enhanced.
bool enhancesContrast() {
    const auto settings = TKAccessibilitySettings::sharedInstance();
    return settings && settings->isEnhanceBackgroundContrastEnabled();
}

} // namespace

std::shared_ptr<KSNotificationRowActionFactory> KSNotificationRowActionFactory::lockScreenRowActionFactory() {
    auto factory = std::make_shared<KSNotificationRowActionFactory>();
    factory->setSeparatorClass(KSNotificationSeparatorClass::lockScreen());
    factory->setShouldUseNarrowWidthForLonelyDismissAction(false);
    factory->setShouldUseExteriorDismissActionSeparators(true);
    return factory;
}

std::shared_ptr<KSNotificationRowActionFactory>
KSNotificationRowActionFactory::notificationCenterRowActionFactory() {
    auto factory = std::make_shared<KSNotificationRowActionFactory>();
    factory->setSeparatorClass(KSNotificationSeparatorClass::notificationCenter());
    factory->setShouldUseNarrowWidthForLonelyDismissAction(true);
    factory->setShouldUseExteriorDismissActionSeparators(false);
    return factory;
}

// Both conditions are needed: the bulletin asks for privacy and some lock state is active. Only
// the supplementary actions are withheld; the dismiss action is still offered.
bool KSNotificationRowActionFactory::shouldSuppressSupplementaryActionsForPrivacy(
    const TDBulletin& bulletin) {
    if (!bulletin.suppressesMessageForPrivacy)
        return false;
    const auto aggregator = KSShellServices::current().lock().lockStateAggregator();
    return aggregator && aggregator->hasAnyLockState();
}

// A null bulletin gives an empty list; any other gives at least the dismiss action, which comes
// last.
KSNotificationRowActionFactory::RowActions
KSNotificationRowActionFactory::rowActionsForBulletinIsFirstIsLastHandler(const TDBulletinRef& bulletin,
                                                                          bool isFirst, bool isLast,
                                                                          BulletinHandler handler) const {
    RowActions actions;
    if (!bulletin)
        return actions;
    if (!shouldSuppressSupplementaryActionsForPrivacy(*bulletin)) {
        // Turns true at the first plain action, so one action at most is Primary. Plain,
        // destructive, plain becomes Primary, Destructive, Secondary, as destructive and custom
        // actions leave the flag alone.
        bool madePrimary = false;
        std::size_t taken = 0;
        for (const auto& action : bulletin->supplementaryActions) {
            // Counts before the appearance check, so an action without an appearance is skipped
            // but still uses up one of the places.
            if (taken++ == kMaximumSupplementaryActions)
                break;
            if (!action.appearance)
                continue;
            const auto& appearance = *action.appearance;
            ActionStyle style = madePrimary ? ActionStyle::Secondary : ActionStyle::Primary;
            // Tested first, so a destructive action stays Destructive even if it brings its own
            // colour or view class.
            if (appearance.style == kDestructiveAppearance) {
                style = ActionStyle::Destructive;
            } else if (appearance.color || !appearance.viewClassName.empty() || appearance.style != 0) {
                style = ActionStyle::Custom;
            } else {
                madePrimary = true;
            }
            actions.push_back(_rowActionForBulletinAction(action, style, handler));
        }
    }
    // Works on a copy, so the bulletin stays unchanged. A bulletin without a dismiss action gets a
    // default one, and the three fields are set either way, so the handler receives a background
    // action that dismisses without authentication.
    TDBulletinAction dismiss = bulletin->dismissAction.value_or(TDBulletinAction{});
    dismiss.activationMode = TDBulletinAction::ActivationModeBackground;
    dismiss.shouldDismissBulletin = true;
    dismiss.authenticationRequired = false;
    // Read before the dismiss action is added; afterwards the list would never be empty and the
    // narrow width never used.
    const bool narrow = _narrowLonelyDismiss && actions.empty();
    actions.push_back(_dismissRowAction(
        narrow, isFirst, isLast, [handler, dismiss](TKTableViewRowAction&, const TKIndexPath& indexPath) {
            if (handler)
                handler(dismiss, indexPath);
        }));
    return actions;
}

KSNotificationRowActionFactory::RowActions
KSNotificationRowActionFactory::rowActionsForAlertItemIsFirstIsLastHandler(
    const std::shared_ptr<KSAlertItem>& alertItem, bool isFirst, bool isLast, Handler handler) const {
    // An alert that does not allow dismissal on the lock screen gets no actions at all.
    if (!alertItem || !alertItem->allowLockScreenDismissal())
        return {};
    // Dismiss is the only action here, so the preset's narrow setting applies without a further
    // check.
    return {_dismissRowAction(_narrowLonelyDismiss, isFirst, isLast,
                              [handler](TKTableViewRowAction&, const TKIndexPath&) {
                                  if (handler)
                                      handler();
                              })};
}

KSNotificationRowActionFactory::RowActions
KSNotificationRowActionFactory::rowActionsForSnoozedAlarmNotificationRequestIsFirstIsLastHandler(
    const UserNotificationRequestRef& request, bool isFirst, bool isLast, Handler handler) const {
    if (!request)
        return {};
    return {_dismissRowAction(_narrowLonelyDismiss, isFirst, isLast,
                              [handler](TKTableViewRowAction&, const TKIndexPath&) {
                                  if (handler)
                                      handler();
                              })};
}

std::shared_ptr<TKTableViewRowAction>
KSNotificationRowActionFactory::_rowActionForBulletinAction(const TDBulletinAction& action, ActionStyle style,
                                                            const BulletinHandler& handler) const {
    // Needs an action with an appearance, as the optional is read unchecked; the caller skips
    // actions that have none.
    const auto& appearance = *action.appearance;
    // Buttons of other classes cannot be named here: every action gets the shell's button.
    const auto button = KSTableViewCellActionButton::actionButtonWithStyle(
        style == ActionStyle::Destructive ? kDestructiveButtonStyle : kDefaultButtonStyle);
    button->setTitleForState(appearance.title, TKControlStateNormal);
    std::shared_ptr<const TKColor> color;
    // An explicit colour overrides the one the style would give, even for a destructive action,
    // which still keeps its destructive button style.
    if (appearance.color) {
        const auto& rgba = *appearance.color;
        color = TKColor::withRedGreenBlueAlpha(rgba[0], rgba[1], rgba[2], rgba[3]);
    } else {
        switch (style) {
        case ActionStyle::Destructive:
            color = systemRedColor();
            break;
        case ActionStyle::Secondary:
            // Secondary buttons borrow the separator colour, so they match the list they appear
            // in.
            color = enhancesContrast() ? TKColor::clearColor() : _separatorClass.color();
            break;
        case ActionStyle::Primary:
            color = systemBlueColor();
            break;
        case ActionStyle::Custom:
            color = TKColor::clearColor();
            break;
        }
    }
    // The separator's blend mode belongs to the separator's colour, so a secondary action that
    // brings its own colour gets a plain background.
    if (style == ActionStyle::Secondary && !appearance.color) {
        button->setBackgroundColorWithBlendMode(color, _separatorClass.blendMode());
    } else {
        button->setBackgroundColor(color);
    }
    auto rowAction = std::make_shared<TKTableViewRowAction>(
        TKTableViewRowAction::Style::Normal, std::string(),
        [handler, action](TKTableViewRowAction&, const TKIndexPath& indexPath) {
            if (handler)
                handler(action, indexPath);
        });
    rowAction->setButton(button);
    return rowAction;
}

std::shared_ptr<TKTableViewRowAction>
KSNotificationRowActionFactory::_dismissRowAction(bool narrow, bool isFirst, bool isLast,
                                                  TKTableViewRowAction::Handler handler) const {
    const auto button = KSTableViewCellDismissActionButton::withStyle(0);
    button->setShouldUseNarrowWidth(narrow);
    button->setSeparatorClass(_separatorClass);
    // With exterior separators, three rows show four lines: one above the first and one below
    // each. Without them only the two lines between the rows remain, so neighbouring rows never
    // draw the same line twice.
    button->setDrawsTopSeparator(isFirst && _exteriorSeparators);
    button->setDrawsBottomSeparator(!isLast || _exteriorSeparators);
    auto rowAction = std::make_shared<TKTableViewRowAction>(TKTableViewRowAction::Style::Normal,
                                                            std::string(), std::move(handler));
    rowAction->setButton(button);
    return rowAction;
}
