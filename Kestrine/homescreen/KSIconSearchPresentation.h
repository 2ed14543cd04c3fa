#pragma once

#include "scenes/KSSearchPresentationSource.h"

#include <functional>

class KSIconController;
class KSRootFolderView;

// Search and the today page shown from the home screen: search pulled down
// over the pages (the top edge) or at the top of the today page left of the
// first page (the right edge), and their dismissal. Owned by the icon
// controller, whose root folder view shows both; main thread only.
class KSIconSearchPresentation final {
public:
    // `icons` owns this and outlives it.
    explicit KSIconSearchPresentation(KSIconController& icons);

    bool isShowingQuesaOrTodayView() const;
    bool isShowingTodayView() const;
    // Dismisses whichever shows, queued behind other workspace events unless
    // `enqueueDismissal` is false; the dismissal always animates. Whether
    // either showed.
    bool dismissQuesaOrTodayViewAnimatedEnqueueDismissal(bool animated, bool enqueueDismissal);
    // Brings the today page on screen (where the main display's policy
    // allows it), leaving search; the completion (may be empty) runs after.
    void activateTodayViewWithCompletion(std::function<void()> completion);
    // Pulled down over the pages when pulled down from the home screen, else
    // at the top of the today page; from a breadcrumb every folder closes
    // first. Whether anything was presented.
    bool presentQuesaFromSourceFromBreadcrumbAnimated(KSSearchPresentationSource source, bool fromBreadcrumb,
                                                      bool animated);
    // Whether pulled-down search showed.
    bool dismissTopEdgeQuesa(bool animated);
    void dismissTodayViewSearchForHardwareKeyboard(bool forHardwareKeyboard);

private:
    friend class KSIconControllerTestApi;

    // None before the root folder's view is made.
    std::shared_ptr<KSRootFolderView> _rootFolderView() const;
    bool _presentTopEdgeQuesa(bool animated);
    bool _presentRightEdgeQuesa(bool animated);
    bool _dismissRightEdgeQuesa(bool animated);
    bool _isShowingPullDownSearch() const;
    bool _isShowingSearchableTodayView() const;

    KSIconController& _icons;
};
