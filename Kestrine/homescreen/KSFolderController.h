#pragma once

#include "homescreen/KSFolderControllerDelegate.h"
#include "homescreen/KSFolderViewDelegate.h"
#include "icons/KSFolderObserver.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KSDockIconListView;
class KSFolder;
class KSFolderContainerView;
class KSFolderView;
class KSIcon;
class KSIconListView;
class KSIconPageIndicatorImageSetCache;
class KSIconViewMap;
class TKLegibilitySettings;

// The controller of one folder of the home screen: it owns the folder's view,
// keeps it in step with the folder model, and brings a tapped icon's page on
// screen before the icon launches. The root folder controller shows the
// home-screen pages. Main thread only.
class KSFolderController : public TKViewController, public KSFolderViewDelegate, public KSFolderObserver {
public:
    using Completion = std::function<void()>;

    // Use make: the folder and the content view come once the controller is shared.
    KSFolderController(TKInterfaceOrientation orientation, std::shared_ptr<KSIconViewMap> viewMap);
    ~KSFolderController() override;
    static std::shared_ptr<KSFolderController> make(std::shared_ptr<KSFolder> folder,
                                                    TKInterfaceOrientation orientation,
                                                    std::shared_ptr<KSIconViewMap> viewMap);

    void loadView() override;

    const std::shared_ptr<KSFolder>& folder() const { return _folder; }
    virtual void setFolder(std::shared_ptr<KSFolder> folder);
    const std::shared_ptr<KSFolderView>& contentView() const { return _contentView; }
    const std::shared_ptr<KSIconViewMap>& viewMap() const { return _viewMap; }
    std::shared_ptr<KSFolderControllerDelegate> folderDelegate() const { return _folderDelegate.lock(); }
    void setFolderDelegate(const std::shared_ptr<KSFolderControllerDelegate>& delegate) { _folderDelegate = delegate; }
    TKInterfaceOrientation orientation() const { return _orientation; }

    bool isOpen() const { return _isOpen; }
    void setOpen(bool open);
    bool isEditing() const { return _isEditing; }
    void setEditingAnimated(bool editing, bool animated);
    bool isRotating() const { return _rotating; }

    // --- Pages
    std::int64_t currentPageIndex() const;
    bool isScrolling() const;
    bool setCurrentPageIndexAnimated(std::int64_t index, bool animated) {
        return setCurrentPageIndexAnimatedCompletion(index, animated, nullptr);
    }
    virtual bool setCurrentPageIndexAnimatedCompletion(std::int64_t index, bool animated, Completion completion);
    void setCurrentPageIndexToListContainingIconAnimatedCompletion(const std::shared_ptr<KSIcon>& icon, bool animated,
                                                                  Completion completion);
    std::vector<std::shared_ptr<KSIconListView>> iconListViews() const;
    std::size_t iconListViewCount() const;
    std::shared_ptr<KSIconListView> currentIconListView() const;
    std::shared_ptr<KSIconListView> iconListViewAtIndex(std::size_t index) const;
    std::shared_ptr<KSIconListView> iconListViewContainingIcon(const KSIcon* icon) const;
    virtual bool isDisplayingIcon(const std::shared_ptr<KSIcon>& icon) const;
    virtual std::shared_ptr<KSDockIconListView> dockListView() const { return nullptr; }
    void layoutIconListsDominoForceRelayout(double duration, bool domino, bool force);
    virtual void prepareToOpen();
    virtual void prepareToClose() {}

    // Runs the handler at once when the icon's page shows, else after an
    // animated scroll to that page.
    void prepareToLaunchTappedIcon(const std::shared_ptr<KSIcon>& icon, Completion completionHandler);

    // The chain of open folders: none inside this one yet.
    std::shared_ptr<KSFolderController> innerFolderController() const { return nullptr; }
    std::shared_ptr<KSFolderController> deepestFolderController() const { return nullptr; }

    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const { return _legibilitySettings; }

    void willRotateToInterfaceOrientation(TKInterfaceOrientation orientation);
    void willAnimateRotationToInterfaceOrientation(TKInterfaceOrientation orientation, double duration);
    void didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation);

    // Takes the list views down and leaves the parent controller.
    void prepareToTearDown();
    void invalidate() { setFolder(nullptr); }

    // --- KSFolderViewDelegate
    KSIconListViewClass iconListViewClassForFolderView(KSFolderView& folderView) override;
    void folderViewDidEndScrolling(KSFolderView& folderView) override;
    // --- KSFolderObserver
    void folderDidAddList(KSFolder& folder, const std::shared_ptr<KSIconListModel>& list) override;
    void folderDidRemoveListsAtIndexes(KSFolder& folder, const std::vector<std::shared_ptr<KSIconListModel>>& lists,
                                       const std::set<std::size_t>& indexes) override;

protected:
    virtual std::shared_ptr<KSFolderView> _makeContentView();
    virtual KSIconListViewClass listViewClass() const;
    virtual std::shared_ptr<KSIconPageIndicatorImageSetCache> _iconPageIndicatorImageSetCache() const;
    virtual bool _listIndexIsVisible(std::size_t index) const;
    // Once shared: the folder, then the content and container views.
    void _setUpWithFolder(std::shared_ptr<KSFolder> folder);

private:
    void _setUp();

    std::shared_ptr<KSIconViewMap> _viewMap;
    std::shared_ptr<KSFolderContainerView> _containerView;
    std::shared_ptr<KSFolderView> _contentView;
    bool _isOpen = false;
    bool _isEditing = false;
    bool _rotating = false;
    std::weak_ptr<KSFolderControllerDelegate> _folderDelegate;
    std::shared_ptr<KSFolder> _folder;
    TKInterfaceOrientation _orientation;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
};
