#pragma once

#include "homescreen/KSIconListView.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSFolderView;
class KSIconListModel;
class KSIconViewMap;
class TKGestureRecognizer;

// The kind of icon list a folder view makes for each of its pages.
struct KSIconListViewClass {
    std::function<std::shared_ptr<KSIconListView>(std::shared_ptr<KSIconListModel>, TKInterfaceOrientation,
                                                  std::shared_ptr<KSIconViewMap>)>
        make;

    template <class ListView> static KSIconListViewClass of() {
        return {[](std::shared_ptr<KSIconListModel> model, TKInterfaceOrientation orientation,
                   std::shared_ptr<KSIconViewMap> viewMap) {
            return std::make_shared<ListView>(std::move(model), orientation, std::move(viewMap));
        }};
    }
};

// What a folder view tells its owner, the folder controller.
class KSFolderViewDelegate {
public:
    virtual ~KSFolderViewDelegate() = default;
    virtual KSIconListViewClass iconListViewClassForFolderView(KSFolderView& folderView) = 0;
    virtual void folderViewCurrentPageIndexDidChange(KSFolderView&, std::int64_t pageIndex) { (void)pageIndex; }
    virtual void folderViewWillBeginScrolling(KSFolderView&) {}
    virtual void folderViewDidEndScrolling(KSFolderView&) {}
    // A tap outside the folder (no recognizer) or a pinch asks it to close.
    virtual void folderViewShouldCloseWithPinchGesture(KSFolderView&, const std::shared_ptr<TKGestureRecognizer>&) {}
    virtual void folderViewShouldBeginEditing(KSFolderView&) {}
    // A tap or a swipe over the moved-down content asks for reachability to end.
    virtual void folderViewDidReceiveCancelReachabilityAction(KSFolderView&) {}
};
