#pragma once

#include "applications/KSApplicationRestrictionController.h"
#include "car/KSCorvidIconControllerDelegate.h"
#include "homescreen/KSFolderControllerDelegate.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModelDelegate.h"
#include "icons/KSIconViewDelegate.h"
#include "icons/KSIconViewMapDelegate.h"
#include "icons/KSLeafIconDataSource.h"

#include "foundation/Value.h"
#include "toolkit/TKFocusSystem.h"
#include "toolkit/TKViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

class KSCorvidFakeIconOperationController;
class KSCorvidFolderController;
class KSCorvidRootFolderController;
class KSCorvidSessionConfiguration;
class KSFMappedImageCache;
class KSFolderController;
class KSIconContentView;
class KSIconLayoutOverrideStrategy;
class KSIconView;
class KSIconViewMap;
class KSLeafIcon;
class KSRootFolder;
class KSRoadlinkIconModel;
class Notification;
class SWUIAnimationFactory;
class TKLegibilitySettings;

// The car display's launcher: one vehicle's icon model shown as pages of car
// icons, with the built-in now-playing icon and, when the car asks for it,
// the car maker's own icon. It launches what the driver taps (an application
// through the workspace, a built-in icon through its operations table) and
// reads, replaces or resets the vehicle's layout for vehicle settings. It has
// no editing, dock, folders or drag and drop.
//
// The controller is not loaded until the application restriction controller
// first posts its tags: before that its view is empty and every operation
// that needs the model raises. Main thread only.
class KSCorvidIconController final : public TKViewController,
                                     public KSIconModelDelegate,
                                     public KSApplicationRestrictionObserver,
                                     public KSFolderControllerDelegate,
                                     public KSIconViewMapDelegate,
                                     public KSIconViewDelegate,
                                     public KSLeafIconDataSource,
                                     public TKFocusEnvironment {
public:
    static constexpr const char* kLaunchIconEventName = "launchIcon";
    static constexpr const char* kIconImageCacheName = "RoadlinkIconCache";
    static constexpr double kTerminationLaunchDelay = 1.0;
    static constexpr double kHighlightClearDelay = 1.5;
    static constexpr std::size_t kMaxListCountForFolders = 15;
    static constexpr std::size_t kMaxRecycledViews = 8;

    // The configuration is required; the delegate (held weakly) may be missing.
    static std::shared_ptr<KSCorvidIconController>
    make(std::shared_ptr<KSCorvidSessionConfiguration> configuration,
         const std::shared_ptr<KSCorvidIconControllerDelegate>& delegate);
    // Use make.
    KSCorvidIconController(std::shared_ptr<KSCorvidSessionConfiguration> configuration,
                           const std::shared_ptr<KSCorvidIconControllerDelegate>& delegate);
    ~KSCorvidIconController() override;

    const std::shared_ptr<KSCorvidSessionConfiguration>& configuration() const { return _configuration; }
    std::shared_ptr<TKView> iconsView() { return view(); }
    bool isLoaded() const { return _loaded; }
    bool isInvalidated() const { return _invalidated; }
    // The model of the vehicle's layout; raises before loading.
    const std::shared_ptr<KSRoadlinkIconModel>& iconModel() const;
    std::shared_ptr<KSRootFolder> rootFolder() const;
    std::shared_ptr<KSFolderController> currentFolderController() const;
    std::shared_ptr<KSCorvidRootFolderController> rootFolderController() const;
    std::shared_ptr<KSLeafIcon> leafIconForIdentifier(const std::string& identifier) const;
    const std::shared_ptr<KSIconViewMap>& iconViewMap() const { return _iconViewMap; }

    // The model lays its state out again (nothing before loading or after invalidation).
    void relayout();
    // A fresh model, view map and pages, then a layout.
    void rebuildIconsAndLayout();
    void invalidate();

    // The layout override a zoom installs: handed to the icons view.
    const std::shared_ptr<const KSIconLayoutOverrideStrategy>& iconLayoutOverrideStrategy() const {
        return _iconLayoutOverrideStrategy;
    }
    void setIconLayoutOverrideStrategy(std::shared_ptr<const KSIconLayoutOverrideStrategy> strategy);

    bool isHidden() const { return _hidden; }
    void setHiddenWithAnimationFactory(bool hidden, const std::shared_ptr<SWUIAnimationFactory>& factory);
    void scrollToIconListAtIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                   std::function<void()> completion);

    // Vehicle settings' form of the layout (icon order and hidden icons).
    void importIconState(const Value& representation);
    void resetIconModelState();
    Value exportIconStateForDrivekit() const;

    // The car images of this vehicle, by bundle identifier (also of the built-in icons).
    std::shared_ptr<const TKImage> iconImageForBundleIdentifier(const std::string& bundleIdentifier) const;
    // An absent image is ignored.
    void setIconImageForBundleIdentifier(std::shared_ptr<const TKImage> image,
                                         const std::string& bundleIdentifier);

    const std::shared_ptr<KSCorvidFakeIconOperationController>& fakeIconOperationController() const {
        return _fakeIconOperationController;
    }
    void setFakeIconOperationController(std::shared_ptr<KSCorvidFakeIconOperationController> controller) {
        _fakeIconOperationController = std::move(controller);
    }

    // The icon shown highlighted after a tap; the one whose launch waits for a
    // termination to end.
    const std::shared_ptr<KSIcon>& highlightedIcon() const { return _highlightedIcon; }
    const std::shared_ptr<KSIcon>& launchingIcon() const { return _launchingIcon; }
    // The icon that had the focus last (or the first of the page it goes to).
    const std::optional<KSIndexPath>& lastFocusedIndex() const { return _lastFocusedIndex; }
    // The focus moved onto the icon view.
    void didUpdateFocusToIconView(const std::shared_ptr<KSIconView>& iconView);
    // TKFocusEnvironment: the focus goes to the preferred item when there is
    // one; where it lands on an icon becomes the last focused index.
    std::shared_ptr<TKView> preferredFocusedView() const override;
    void didUpdateFocusToView(const std::shared_ptr<TKView>& view) override;

    // --- TKViewController / TKResponder
    void loadView() override;
    // The car's back button (press type 7) goes to the delegate, the rest to the base.
    void pressesBeganWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesChangedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesEndedWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;
    void pressesCancelledWithEvent(const TKPressSet& presses, const std::shared_ptr<TKEvent>& event) override;

    // --- KSApplicationRestrictionObserver
    void applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
        const std::shared_ptr<KSApplicationRestrictionController>& controller,
        const std::set<std::string>& visibleTags, const std::set<std::string>& hiddenTags) override;

    // --- KSIconModelDelegate
    std::size_t maxListCountForFolders() const override { return kMaxListCountForFolders; }
    std::size_t maxIconCountForListInFolderClass(KSIconModelFolderClass folderClass) const override;
    std::size_t maxIconCountForDock() const override { return 0; }
    std::size_t maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const override;
    std::size_t maxColCountForListInRootFolderWithInterfaceOrientation(int orientation) const override;
    bool supportsDock() const override { return false; }
    bool canAddWebClip(const TKWebClip&) const override { return false; }
    bool canAddDownloadingIconForApplication(const std::shared_ptr<KSApplication>&) const override {
        return false;
    }
    std::shared_ptr<KSApplication>
    iconModelApplicationWithBundleIdentifier(KSIconModel& model,
                                             const std::string& bundleIdentifier) const override;
    void willUnarchiveIconModelWithMetadata(KSIconModel& model, const Value& metadata) override;
    // Refused (and logged) while a restore from backup runs.
    bool canSaveIconState(KSIconModel& model) override;

    // --- KSFolderControllerDelegate: no drags; the end of a scroll moves the focus.
    void folderControllerDidEndScrolling(KSFolderController& controller) override;

    // --- KSIconViewMapDelegate
    KSViewClass iconViewClassForIconLocation(const KSIcon& icon, KSIconLocation location) override;
    KSIconLocation viewMapLocationForIcon(KSIconViewMap& map, const KSIcon& icon) override;
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap& map, std::type_index viewClass) override;
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap&) override { return nullptr; }

    // --- KSIconViewDelegate
    void iconTouchBegan(KSIconView& iconView) override;
    bool respondsToIconTouchMoved() const override { return true; }
    void iconTouchMoved(KSIconView& iconView, const std::shared_ptr<TKTouch>& touch) override;
    bool iconShouldAllowTap(KSIconView&) override { return true; }
    bool respondsToIconTapped() const override { return true; }
    void iconTapped(KSIconView& iconView) override;
    bool respondsToIconViewDisplaysBadges() const override { return true; }
    bool iconViewDisplaysBadges(const KSIconView& iconView) override;
    // Car labels are drawn at the car screen's scale.
    std::optional<double> scale() const override;
    // The launch of an icon as the tap would make it (tests and the tap itself).
    void tapIcon(const std::shared_ptr<KSIcon>& icon);

    // --- KSLeafIconDataSource of the built-in icons
    std::uint64_t iconPriority(const KSLeafIcon&) const override { return 1; }
    std::shared_ptr<TKImage> iconImageWithFormat(const KSLeafIcon& icon, int format) const override;
    std::shared_ptr<TKImage> iconDefaultImageWithFormat(const KSLeafIcon&, int) const override {
        return nullptr;
    }
    std::optional<std::string> iconDisplayNameForLocation(const KSLeafIcon& icon,
                                                          KSIconLocation location) const override;
    bool iconCanEllipsizeLabel(const KSLeafIcon&) const override { return true; }
    bool iconCanTightenLabel(const KSLeafIcon&) const override { return true; }
    KSIconProgressState iconProgressState(const KSLeafIcon&) const override {
        return KSIconProgressState::None;
    }
    double iconProgressPercent(const KSLeafIcon&) const override { return 0; }
    bool iconProgressIsPaused(const KSLeafIcon&) const override { return false; }
    Value iconBadgeNumberOrString(const KSLeafIcon&) const override { return Value(); }
    std::optional<std::string> iconFormattedAccessoryString(const KSLeafIcon&) const override {
        return std::nullopt;
    }
    KSIconAccessoryType iconAccessoryType(const KSLeafIcon&) const override {
        return KSIconAccessoryType::None;
    }
    bool iconIsRecentlyUpdated(const KSLeafIcon&) const override { return false; }
    bool iconIsBeta(const KSLeafIcon&) const override { return false; }
    bool iconSupportsUninstall(const KSLeafIcon&) const override { return false; }
    bool iconCompleteUninstall(const KSLeafIcon&) override { return true; }
    bool iconAllowsLaunch(const KSLeafIcon&) const override { return true; }
    bool iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation location,
                                       const std::shared_ptr<Object>& context) override;

    std::string description() const override;

private:
    void _initWithConfiguration();
    void _assertLoaded(const char* function) const;
    void _rebuildIconStore();
    void _observeModel(const std::shared_ptr<KSRoadlinkIconModel>& model, bool observe);
    void _prepareToResetRootIconLists();
    void _resetRootIconLists();
    void _iconModelWillLayout();
    void _iconModelDidLayout();
    void _iconModelDidReloadIcons();
    void _iconVisibilityChanged();
    void _installedAppsDidChange();
    void _launchIcon(const std::shared_ptr<KSIcon>& icon);
    void _clearHighlightedIcon();
    void _cancelDelayedLaunch() { ++_delayedLaunchGeneration; }
    void _persistBuiltInIconImages();
    std::string _iconImageCacheKey(const std::string& bundleIdentifier) const;
    std::shared_ptr<KSIconView> _mappedIconView(const std::shared_ptr<KSIcon>& icon) const;
    // The presses without the car's back button.
    static TKPressSet _pressesWithoutBack(const TKPressSet& presses, bool* hadBack);

    const std::shared_ptr<KSCorvidSessionConfiguration> _configuration;
    std::weak_ptr<KSCorvidIconControllerDelegate> _delegate;
    std::shared_ptr<KSRoadlinkIconModel> _iconModel;
    std::shared_ptr<KSIconViewMap> _iconViewMap;
    std::shared_ptr<KSCorvidRootFolderController> _rootFolderController;
    std::shared_ptr<const KSIconLayoutOverrideStrategy> _iconLayoutOverrideStrategy;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<KSIcon> _highlightedIcon;
    std::shared_ptr<KSIcon> _launchingIcon;
    std::optional<std::int64_t> _pageIndexToResetTo;
    std::shared_ptr<KSCorvidFakeIconOperationController> _fakeIconOperationController;
    std::set<std::string> _visibleTags;
    std::set<std::string> _hiddenTags;
    bool _loaded = false;
    bool _invalidated = false;
    bool _hidden = false;
    std::optional<KSIndexPath> _lastFocusedIndex;
    std::size_t _cachedIconsPerHomeScreenPage = 0;
    // Delayed launches and highlight clears are cancelled by moving on the generation.
    std::uint64_t _delayedLaunchGeneration = 0;
    std::uint64_t _highlightClearGeneration = 0;

    static std::shared_ptr<KSFMappedImageCache> _iconImageCache();
    std::shared_ptr<KSIconView> _preferredFocusedItem() const;
};
