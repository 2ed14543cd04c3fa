#pragma once

#include "graphics/Geometry.h"

#include <memory>

class KSFolderController;
class KSIconListView;
class TKGestureRecognizer;

// What a folder controller tells the controller outside it (for the root,
// the home-screen controller). The drag reports come from the innermost open
// folder while an icon is dragged; a true asks the reporting controller to lay
// its lists out again.
class KSFolderControllerDelegate {
public:
    virtual ~KSFolderControllerDelegate() = default;
    virtual void folderControllerDidEndScrolling(KSFolderController&) {}
    // The dragged icon rested at `location` (list coordinates) over `listView`.
    virtual bool folderControllerDraggedIconDidPauseAtLocationInListView(KSFolderController&, const Point& location,
                                                                         const std::shared_ptr<KSIconListView>& listView) {
        (void)location;
        (void)listView;
        return false;
    }
    // An auto-scroll step took the drag from one page to the next.
    virtual bool folderControllerDraggedIconDidMoveFromListViewToListView(KSFolderController&,
                                                                          const std::shared_ptr<KSIconListView>& from,
                                                                          const std::shared_ptr<KSIconListView>& to) {
        (void)from;
        (void)to;
        return false;
    }
    // The dragged icon is outside a folder that can give icons up.
    virtual bool folderControllerDraggedIconMightDropFromListView(KSFolderController&,
                                                                  const std::shared_ptr<KSIconListView>& listView) {
        (void)listView;
        return false;
    }
    // The dragged icon stayed outside the folder: it leaves it.
    virtual void folderControllerDraggedIconShouldDropFromListView(KSFolderController&,
                                                                   const std::shared_ptr<KSIconListView>& listView) {
        (void)listView;
    }
    virtual void folderControllerShouldBeginEditing(KSFolderController&) {}
    // The folder's view was touched to end reachability.
    virtual void folderControllerDidReceiveCancelReachabilityAction(KSFolderController&) {}
    // The folder view asked to close: a tap outside it (no recognizer) or a pinch.
    virtual void folderControllerShouldCloseWithPinchGesture(KSFolderController&,
                                                             const std::shared_ptr<TKGestureRecognizer>&) {}
};
