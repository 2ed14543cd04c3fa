#pragma once

#include "legacylock/KSNotificationSeparatorClass.h"

#include "foundation/Object.h"
#include "tidings/TDBulletin.h"
#include "toolkit/TKTableView.h"
#include "usernotifications/UserNotificationCenter.h"

#include <functional>
#include <memory>
#include <vector>

class KSAlertItem;

// Builds the swipe actions of notification rows: for a bulletin up to three
// of its supplementary actions as coloured buttons, then a dismiss button;
// for a system alert or a snoozed alarm, a dismiss button alone. Presets
// for the lock screen and for the notification centre.
class KSNotificationRowActionFactory final : public Object {
public:
    using RowActions = std::vector<std::shared_ptr<TKTableViewRowAction>>;
    using BulletinHandler = std::function<void(const TDBulletinAction& action, const TKIndexPath& indexPath)>;
    using Handler = std::function<void()>;
    // Bulletin action styles.
    enum class ActionStyle : std::int64_t { Primary = 0, Secondary = 1, Destructive = 2, Custom = 3 };
    static constexpr std::size_t kMaximumSupplementaryActions = 3;

    static std::shared_ptr<KSNotificationRowActionFactory> lockScreenRowActionFactory();
    static std::shared_ptr<KSNotificationRowActionFactory> notificationCenterRowActionFactory();

    // Empty for a null bulletin.
    RowActions rowActionsForBulletinIsFirstIsLastHandler(const TDBulletinRef& bulletin, bool isFirst,
                                                         bool isLast, BulletinHandler handler) const;
    // Empty unless the alert may be dismissed from the lock screen.
    RowActions rowActionsForAlertItemIsFirstIsLastHandler(const std::shared_ptr<KSAlertItem>& alertItem,
                                                          bool isFirst, bool isLast, Handler handler) const;
    RowActions rowActionsForSnoozedAlarmNotificationRequestIsFirstIsLastHandler(
        const UserNotificationRequestRef& request, bool isFirst, bool isLast, Handler handler) const;
    // A bulletin that hides its message while the device holds any lock state shows no actions.
    static bool shouldSuppressSupplementaryActionsForPrivacy(const TDBulletin& bulletin);

    const KSNotificationSeparatorClass& separatorClass() const { return _separatorClass; }
    void setSeparatorClass(const KSNotificationSeparatorClass& separatorClass) {
        _separatorClass = separatorClass;
    }
    bool shouldUseNarrowWidthForLonelyDismissAction() const { return _narrowLonelyDismiss; }
    void setShouldUseNarrowWidthForLonelyDismissAction(bool narrow) { _narrowLonelyDismiss = narrow; }
    bool shouldUseExteriorDismissActionSeparators() const { return _exteriorSeparators; }
    void setShouldUseExteriorDismissActionSeparators(bool exterior) { _exteriorSeparators = exterior; }

private:
    std::shared_ptr<TKTableViewRowAction> _rowActionForBulletinAction(const TDBulletinAction& action,
                                                                      ActionStyle style,
                                                                      const BulletinHandler& handler) const;
    std::shared_ptr<TKTableViewRowAction> _dismissRowAction(bool narrow, bool isFirst, bool isLast,
                                                            TKTableViewRowAction::Handler handler) const;

    KSNotificationSeparatorClass _separatorClass = KSNotificationSeparatorClass::notificationCenter();
    bool _narrowLonelyDismiss = false;
    bool _exteriorSeparators = false;
};
