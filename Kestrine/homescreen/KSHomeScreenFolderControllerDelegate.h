#pragma once

#include "homescreen/KSFolderControllerDelegate.h"

#include <memory>

class KSIconController;

// What the home screen's root folder controller reports (and through it
// every open folder's): a dragged icon's pauses, page changes and drops go
// to the drag and drop, a long press in a folder begins editing, a tap
// outside the open folder or a pinch closes it, a touch that ends
// reachability ends it, and the end of the root pages' scroll to the icon
// to reveal ends its install. Owned by the icon controller; main thread only.
class KSHomeScreenFolderControllerDelegate final : public KSFolderControllerDelegate {
public:
    // `icons` owns this and outlives it.
    explicit KSHomeScreenFolderControllerDelegate(KSIconController& icons) : _icons(icons) {}
    KSHomeScreenFolderControllerDelegate(const KSHomeScreenFolderControllerDelegate&) = delete;
    KSHomeScreenFolderControllerDelegate& operator=(const KSHomeScreenFolderControllerDelegate&) = delete;

    bool folderControllerDraggedIconDidPauseAtLocationInListView(KSFolderController& controller, const Point& location,
                                                                 const std::shared_ptr<KSIconListView>& listView) override;
    bool folderControllerDraggedIconDidMoveFromListViewToListView(KSFolderController& controller,
                                                                  const std::shared_ptr<KSIconListView>& from,
                                                                  const std::shared_ptr<KSIconListView>& to) override;
    bool folderControllerDraggedIconMightDropFromListView(KSFolderController& controller,
                                                          const std::shared_ptr<KSIconListView>& listView) override;
    void folderControllerDraggedIconShouldDropFromListView(KSFolderController& controller,
                                                           const std::shared_ptr<KSIconListView>& listView) override;
    void folderControllerShouldBeginEditing(KSFolderController& controller) override;
    void folderControllerDidReceiveCancelReachabilityAction(KSFolderController& controller) override;
    void folderControllerDidEndScrolling(KSFolderController& controller) override;
    void folderControllerShouldCloseWithPinchGesture(KSFolderController& controller,
                                                     const std::shared_ptr<TKGestureRecognizer>& pinch) override;

private:
    KSIconController& _icons;
};
