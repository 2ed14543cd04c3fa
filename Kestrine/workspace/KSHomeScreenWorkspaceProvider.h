#pragma once

#include "animations/KSUIAnimationZoomApp.h"

#include <functional>
#include <memory>
#include <string>

class KSIcon;
class KSIconModel;
class KSSearchableIcons;
class KSWorkspaceTransitionRequest;
class TKView;

// The home screen as the workspace reaches it: the zoom between it and an
// application, its icons and its UI. Its controllers are made during
// start-up, after the workspace; a call said to make them makes the one it
// needs, the others find nothing and do nothing while it is not there. The
// home screen implements it (`KSHomeScreenWorkspaceSide`); the locator hands
// it to the workspace as it makes it. Main queue only.
class KSHomeScreenWorkspaceProvider {
public:
    virtual ~KSHomeScreenWorkspaceProvider() = default;

    // The launch (up) or return (down) zoom for `request`.
    virtual std::shared_ptr<KSUIAnimationZoomApp>
    makeZoomAnimation(std::shared_ptr<KSWorkspaceTransitionRequest> request,
                      KSUIAnimationZoomApp::ZoomDirection direction) = 0;

    // The icons, their controller made if need be: the model, the folder or
    // icon expanded now, the way back to the root list, the lists' view.
    virtual std::shared_ptr<KSIconModel> iconModel() = 0;
    virtual std::shared_ptr<KSIcon> expandedIcon() = 0;
    virtual void popToCurrentRootIconList() = 0;
    virtual std::shared_ptr<TKView> iconListView() = 0;

    // The icons, when their controller is there: the model, the list
    // scrolled to an icon, reachability, a folder closing in an animation,
    // the share sheet an icon put up.
    virtual std::shared_ptr<KSIconModel> existingIconModel() = 0;
    virtual void scrollToIconListContainingIcon(const std::shared_ptr<KSIcon>& icon, bool animate) = 0;
    virtual void disableReachabilityImmediately(bool immediately) = 0;
    virtual bool isClosingFolder() const = 0;
    virtual void dismissApplicationShareSheet() = 0;
    // The icons as search reads and opens them, whether they are being
    // edited, and how far the first page's icons start below the top of the
    // root list's view beyond the status bar's default height (none, false
    // and 0 without them); the dock's default height.
    virtual std::shared_ptr<KSSearchableIcons> existingSearchableIcons() = 0;
    virtual bool isEditingIcons() const = 0;
    virtual double firstIconListTopOffset() const = 0;
    virtual double dockDefaultHeight() const = 0;

    // The icons turn with the interface unless some reason holds them still;
    // nothing without a UI.
    virtual void setAllowIconRotationForReason(bool allow, const std::string& reason) = 0;
    // The UI, made if need be: its content comes back, with the icons
    // unscattered when asked.
    virtual void restoreContent() = 0;
    virtual void restoreContentAndUnscatterIconsAnimatedWithCompletion(bool animated,
                                                                       std::function<void(bool finished)> completion) = 0;

    // The UI, when it is there: whether it is, its icon list and bar torn
    // down, the list of applications the sideways swipe walks cleared, the
    // switcher showing, the battery's charge (0 to 1; 0 without the UI).
    virtual bool isUIMade() const = 0;
    virtual void tearDownIconListAndBar() = 0;
    virtual void clearSwitchAppList() = 0;
    virtual bool isAppSwitcherShowing() const = 0;
    virtual float batteryCapacity() const = 0;

    // The today page, for a widget being debugged: whether the root list is
    // there and has one, and the way to it (search over the home screen goes,
    // then the pages scroll to it; the completion hears whether it shows).
    virtual bool hasTodayPage() const = 0;
    virtual void scrollToTodayPage(std::function<void(bool shown)> completion) = 0;
};
