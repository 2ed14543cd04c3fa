#pragma once

#include "lock/KSLockScreenActionHandler.h"

#include "toolkit/TKTableView.h"

#include <memory>

class KSAwayListItem;
class KSLockScreenActionContext;
class KSLockScreenNotificationCell;
class KSLockScreenNotificationListView;
class TKScrollView;

// The rows the lock-screen list view shows.
class KSLockScreenNotificationModel {
public:
    virtual ~KSLockScreenNotificationModel() = default;
    virtual long count() const = 0;
    // nullptr for a row beyond the count.
    virtual std::shared_ptr<KSAwayListItem> listItemAtIndexPath(const TKIndexPath& indexPath) const = 0;
};

// What the lock-screen list view tells its controller: actions the user
// chose, the action unlock will run, scrolling, and the moment the model may
// change inside a table update.
class KSLockScreenNotificationViewDelegate : public KSLockScreenActionHandler {
public:
    virtual void noteUnlockActionChanged(const std::shared_ptr<KSLockScreenActionContext>& context) = 0;
    virtual std::shared_ptr<TKScrollView> lockScreenScrollView() = 0;
    virtual void listViewDidBeginScrolling(KSLockScreenNotificationListView& listView) = 0;
    virtual void listViewDidEndScrolling(KSLockScreenNotificationListView& listView) = 0;
    virtual void listViewCellDidBeginScrolling(KSLockScreenNotificationListView& listView,
                                               const std::shared_ptr<KSLockScreenNotificationCell>& cell) = 0;
    virtual void listViewCellDidEndScrolling(KSLockScreenNotificationListView& listView,
                                             const std::shared_ptr<KSLockScreenNotificationCell>& cell) = 0;
    virtual void noteListViewReadyForModelUpdate() = 0;
};
