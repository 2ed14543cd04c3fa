/*
 * Holds the home screen together: it selects the icon model, builds the root lists from it, and
 * runs the opening and closing of folders and applications. Model notifications drive the lists: a
 * coming layout saves the current page path and takes the lists down, and its end builds them
 * again and restores the path. Expansions go through the tree of folder controllers, which calls
 * back here for animators, while _currentAnimator marks the running step. Flags such as
 * _needsRelayout and _resettingRootIconLists put off or suppress work that would collide with a
 * step. Collaborators made in the constructor handle dragging, placement, launching and the like.
 */
#include "homescreen/KSIconController.h"
#include "homescreen/KSIconQuickActionController.h"
#include "homescreen/KSIconSearchPresentation.h"
#include "homescreen/KSIconBadgeSettings.h"
#include "homescreen/KSIconLaunchController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSDeleteIconAlertItem.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "accounts/AccountStore.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSLaunchIntent.h"
#include "backlight/KSBacklightController.h"
#include "base/KSDefaults.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSLog.h"
#include "base/KSLoginSessionState.h"
#include "base/KSNotifications.h"
#include "base/KSScreenScale.h"
#include "base/KSWindow.h"
#include "hardware/KSForceStageInteractionGestureRecognizer.h"
#include "hardware/KSReachabilityManager.h"
#include "homescreen/KSCenterAppIconZoomAnimator.h"
#include "homescreen/KSCrossfadeIconZoomAnimator.h"
#include "homescreen/KSDockIconListView.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSFolderControllerAnimationContext.h"
#include "homescreen/KSFolderIconListView.h"
#include "homescreen/KSFolderIconZoomAnimator.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSHintInteractor.h"
#include "homescreen/KSHomeScreenCapabilityPolicy.h"
#include "homescreen/KSHomeScreenFolderControllerDelegate.h"
#include "homescreen/KSHomeScreenIconModelDelegate.h"
#include "homescreen/KSHomeScreenIconViewMapDelegate.h"
#include "homescreen/KSHomeScreenRootInterface.h"
#include "homescreen/KSHomeScreenRotationHost.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconFadeAnimator.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSIconPageIndicatorImageSetCache.h"
#include "homescreen/KSLeafIconViewController.h"
#include "homescreen/KSNotificationCenterPresenting.h"
#include "homescreen/KSPinchInteractionProgress.h"
#include "homescreen/KSRootFolderController.h"
#include "homescreen/KSRootFolderView.h"
#include "homescreen/KSValueConvergenceAnimator.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSDefaultIconModelStore.h"
#include "icons/KSFolder.h"
#include "icons/KSFolderIcon.h"
#include "icons/KSFolderIconView.h"
#include "icons/KSIcon.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconModelApplicationDataSource.h"
#include "icons/KSIconModelMemoryStore.h"
#include "icons/KSIconPreviousLocationTracker.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSIconVisibilityService.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSPlaceholderIcon.h"
#include "icons/KSRootFolder.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "search/KSSearchGesture.h"
#include "settings/KSFolderSettings.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSPrototypeController.h"
#include "shopfront/SFAccountStore.h"
#include "shopfront/SFProductShareSheetViewController.h"
#include "telephony/KSTelephonyManager.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKImpactFeedbackBehavior.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKMotionEffects.h"
#include "workspace/KSViewControllerTransitionContext.h"

#include "analytics/AnalyticsCounters.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSPlatformController.h"
#include "assistant/KSAccountStoreManager.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperPreviewSnapshotCache.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceInteractionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKPinchGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKSoftwareKeyboard.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStoreDemoMode.h"
#include "toolkit/TKView.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>
#include <utility>

namespace {

// The home screen's applications: every installed one, the default layout
// that ships for the device, and the platform's own applications that
// belong on the first page. With a layout enforced by device management
// there is neither a default layout nor a first page.
class HomeScreenApplicationDataSource final : public KSIconModelApplicationDataSource {
public:
    explicit HomeScreenApplicationDataSource(bool restricted) : _restricted(restricted) {}

    std::vector<std::shared_ptr<KSApplication>> allApplications() const override {
        return KSShellServices::current().applications().applicationController()->allApplications();
    }
    Value defaultIconState() const override {
        return _restricted ? Value(Value::Dictionary{})
                           : KSShellServices::current().applications().platformController()->defaultIconState();
    }
    std::set<std::string> firstPageLeafIdentifiers() const override {
        static const std::set<std::string> identifiers{
            "com.orvane.VoiceMemos", "com.orvane.camera",    "com.orvane.mobilephone", "com.orvane.gamecenter",
            "com.orvane.Photobooth", "com.orvane.Passbook", "com.orvane.vidlink"};
        return _restricted ? std::set<std::string>{} : identifiers;
    }

private:
    const bool _restricted;
};

// The wallpaper grows behind an application opening out of its icon.
constexpr double kExpandedWallpaperScale = 1.5;
constexpr double kHighlightClearDuration = 0.15;

// Entries that are not strings are dropped and repeats fold together, so callers can test
// membership without looking at the raw list.
std::set<std::string> bundleIdentifiersOf(const Value& userInfo, std::string_view key) {
    std::set<std::string> identifiers;
    for (const Value& identifier : userInfo[std::string(key)].arrayValue()) {
        if (const auto string = identifier.asString()) identifiers.insert(*string);
    }
    return identifiers;
}

} // namespace

// --- Creation

std::shared_ptr<KSIconController> KSHomeScreenServices::iconController() {
    KS_ASSERT_MAIN_THREAD();
    const auto& session = _shellServices().base().loginSessionState();
    // A login session has no home screen: nothing is made and callers get null.
    if (session && session->isLoginSession()) return nullptr;
    // The controller is placed in the services before its observers start. _startObserving()
    // chooses the model and wakes the collaborators, and one of them that looks the icon
    // controller up through the services finds this one and does not begin to make a second.
    return _madeInPlace(_iconController, [this](const Placement<KSIconController>& place) {
        const auto workspace = _shellServices().workspace().mainWorkspace();
        return KSIconController::create(workspace->launcher(), *workspace->providers().setup,
                                        [this, &place](const std::shared_ptr<KSIconController>& controller) {
                                            place(controller);
                                            _shellServices().hardware().setHomeScreenInteraction(controller);
                                        });
    });
}

std::shared_ptr<KSIconController>
KSIconController::create(KSLauncher& launcher, const KSSetupStateProvider& setup,
                         const std::function<void(const std::shared_ptr<KSIconController>&)>& place) {
    // Made in two stages because sharedFromThis() works only once make_shared has handed over
    // ownership. _startObserving() hands out weak and shared pointers to the controller, so it
    // cannot run from the constructor.
    auto made = std::make_shared<KSIconController>(launcher, setup);
    place(made);
    made->_startObserving();
    return made;
}

// The collaborators receive a reference to a controller that is still being constructed. Their
// constructors may keep it but must not call into it, since members initialised later do not exist
// yet.
KSIconController::KSIconController(KSLauncher& launcher, const KSSetupStateProvider& setup)
    : _transitionEventQueue(std::make_shared<SWEventQueue>("com.orvane.Kestrine.iconController.transitions")),
      _convergenceEngine(std::make_shared<KSValueConvergenceAnimatorEngine>()),
      _quickActions(std::make_unique<KSIconQuickActionController>(*this, launcher)),
      _searchPresentation(std::make_unique<KSIconSearchPresentation>(*this)),
      _badgeSettings(std::make_unique<KSIconBadgeSettings>(*this)),
      _launching(std::make_unique<KSIconLaunchController>(*this, launcher)),
      _reachability(std::make_unique<KSIconReachability>(*this)),
      _placement(std::make_unique<KSIconPlacement>(*this)),
      _dragAndDrop(std::make_unique<KSIconDragAndDrop>(*this)),
      _performanceTests(std::make_unique<KSIconPerformanceTests>(*this)),
      _uninstalling(std::make_unique<KSIconUninstalling>(*this)),
      _iconModelDelegate(std::make_unique<KSHomeScreenIconModelDelegate>(*this, setup)),
      _iconViewMapDelegate(std::make_unique<KSHomeScreenIconViewMapDelegate>(*this)),
      _folderControllerDelegate(std::make_unique<KSHomeScreenFolderControllerDelegate>(*this)) {}

bool KSIconController::isShowingQuesaOrTodayView() const { return _searchPresentation->isShowingQuesaOrTodayView(); }

bool KSIconController::dismissQuesaOrTodayViewAnimated(bool animated) {
    return _searchPresentation->dismissQuesaOrTodayViewAnimatedEnqueueDismissal(animated, true);
}

bool KSIconController::presentQuesaFromSourceFromBreadcrumbAnimated(KSSearchPresentationSource source,
                                                                    bool fromBreadcrumb, bool animated) {
    return _searchPresentation->presentQuesaFromSourceFromBreadcrumbAnimated(source, fromBreadcrumb, animated);
}

void KSIconController::dismissTodayViewSearchForHardwareKeyboard(bool forHardwareKeyboard) {
    _searchPresentation->dismissTodayViewSearchForHardwareKeyboard(forHardwareKeyboard);
}

bool KSIconController::iconViewDisplaysBadges(const KSIconView& iconView) {
    const auto icon = iconView.icon();
    // A view without an icon counts as allowed, since there is no section to ask about.
    return !icon || _badgeSettings->iconAllowsBadging(*icon);
}

bool KSIconController::isAppIconFirmpressControllerPeekingOrShowing() const {
    return _quickActions->isPeekingOrShowing();
}

KSIconController::~KSIconController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    // The IfExists getter keeps the end of the home screen from making an application controller
    // merely to unregister from it.
    if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
        if (const auto& restrictions = applications->restrictionController()) restrictions->removeObserver(this);
    }
}

void KSIconController::_startObserving() {
    // Chooses the model without laying it out; the first call of model() does that. The observers
    // below capture the controller weakly, so the notification centre does not keep it alive.
    _selectIconModel(false);
    _sendTunevaleNotification = true;
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSInstalledApplicationsDidChangeNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto self = weakSelf.lock()) self->_installedAppsDidChange(notification);
                        });
    // A profile may bring or lift an enforced layout. That means another store and so another
    // model; with the store unchanged the present model is simply laid out again.
    center->addObserver(weakSelf, std::string(PWProfileListChangedNotification), nullptr, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->_selectIconModel(true);
    });
    center->addObserver(weakSelf, std::string(PWEffectiveSettingsChangedNotification), nullptr,
                        [weakSelf](const auto&) {
                            if (const auto self = weakSelf.lock())
                                self->_uninstalling->updateAllowsUninstall();
                        });
    center->addObserver(weakSelf, std::string(KSLockScreenUIWillLockNotification), nullptr, [weakSelf](const auto&) {
        if (const auto self = weakSelf.lock()) self->_lockScreenUIWillLock();
    });
    // The carrier's idle line came from the old telephony server; the new one sends its own.
    center->addObserver(weakSelf, std::string(KSTelephonyDaemonRestartNotification), nullptr,
                        [weakSelf](const auto&) {
                            if (const auto self = weakSelf.lock())
                                self->setIdleModeText(std::nullopt);
                        });
    for (const std::string_view accountChange :
         {KSAccountStoreManagerPrimaryOrvaneAccountDidChangeNotification, SFAccountStoreDidChangeNotification}) {
        center->addObserver(weakSelf, std::string(accountChange), nullptr, [weakSelf](const auto&) {
            if (const auto self = weakSelf.lock())
                self->_uninstalling->updateUninstallingSystemAppsRestricted();
        });
    }
    _uninstalling->updateAllowsUninstall();
    _badgeSettings->startObserving();
    KSShellServices::current().hardware().reachabilityManager()->addObserver(sharedPart(*_reachability));
    // Registers only with an application controller that already exists. The restriction
    // controller is what later delivers the visible and hidden tags.
    if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
        if (const auto& restrictions = applications->restrictionController()) {
            restrictions->addObserver(sharedFromThis<KSIconController>());
        }
    }
    _uninstalling->updateUninstallingSystemAppsRestricted();
}

// --- View

void KSIconController::loadView() {
    const auto& rotation = KSShellServices::current().homeScreen().homeScreenRotationHost();
    const TKInterfaceOrientation orientation =
        (rotation ? rotation->activeInterfaceOrientation() : std::nullopt).value_or(TKInterfaceOrientation::Portrait);
    // The root interface may not be there yet when the view is first asked for, so the default
    // status bar height serves until updateNumberOfRowsWithDuration() sets the real one.
    const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
    auto view = std::make_shared<KSIconContentView>(
        orientation, ui ? ui->homeScreenStatusBarHeight() : TKStatusBar::kDefaultHeight);
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    // The first layout builds the root lists for the orientation.
    view->setNeedsLayout();
    setView(std::move(view));
}

TKInterfaceOrientationMask KSIconController::supportedInterfaceOrientations() const {
    // A child of the home screen turns with its container, so the parent's answer comes first and
    // the toolkit's default applies just when there is no parent.
    const auto parent = parentViewController();
    return parent ? parent->supportedInterfaceOrientations() : TKViewController::supportedInterfaceOrientations();
}

bool KSIconController::shouldAutorotate() const {
    const auto parent = parentViewController();
    return parent ? parent->shouldAutorotate() : TKViewController::shouldAutorotate();
}

std::shared_ptr<TKView> KSIconController::contentView() {
    KS_ASSERT_MAIN_THREAD();
    return view();
}

std::shared_ptr<KSIconContentView> KSIconController::iconContentView() {
    return std::dynamic_pointer_cast<KSIconContentView>(view());
}

// Tries the window's active orientation, then the content view's own, then portrait. It reads
// viewIfLoaded(), so asking for the orientation does not load the view.
TKInterfaceOrientation KSIconController::_effectiveOrientation() {
    if (!isViewLoaded()) return TKInterfaceOrientation::Portrait;
    const auto content = std::dynamic_pointer_cast<KSIconContentView>(viewIfLoaded());
    TKInterfaceOrientation orientation = TKInterfaceOrientation::Portrait;
    if (const auto window = std::dynamic_pointer_cast<KSWindow>(viewIfLoaded()->window())) {
        orientation = window->activeInterfaceOrientation();
    } else if (content) {
        orientation = content->orientation();
    }
    // An orientation of value 0 names no real direction, and the lists need one to be laid out, so
    // portrait replaces it.
    return static_cast<int>(orientation) == 0 ? TKInterfaceOrientation::Portrait : orientation;
}

// Builds the root lists on the first layout and again when the orientation no longer matches the
// content view's. While a rotation runs it keeps out, because there the root folder controller
// turns the lists it has.
void KSIconController::viewWillLayoutSubviews() {
    const auto content = iconContentView();
    if (!_rotating && content) {
        const TKInterfaceOrientation orientation = _effectiveOrientation();
        // Putting the new lists in lays the content view out again: that
        // layout leaves them alone.
        if (!_resettingRootIconLists && (orientation != content->orientation() || !_rootFolderControllerStorage)) {
            content->setOrientation(orientation);
            prepareToResetRootIconLists();
            resetRootIconLists();
            // Runs once in the controller's life: the first build that succeeds shows the first
            // page, and later builds return to the page that was saved when the old lists were
            // taken down.
            if (!_performedInitialLayout && _rootFolderControllerStorage) {
                _performedInitialLayout = true;
                scrollToIconListAtIndexAnimate(0, false);
            }
        }
    }
    TKViewController::viewWillLayoutSubviews();
}

void KSIconController::_willRotateToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                double duration) {
    // Stays up until _didRotateFromInterfaceOrientation(). Layouts in between build nothing, so
    // each turn that starts here has to end there or later orientation changes would leave the
    // lists alone.
    _rotating = true;
    if (const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists()) {
        // Every observer hears it, this one too: the pages come back up before they turn.
        reachability->deactivateReachabilityModeForObserver(nullptr);
    }
    _quickActions->dismissIfNecessaryAnimatedWithCompletionHandler(true, nullptr);
    if (_rootFolderControllerStorage) _rootFolderControllerStorage->willRotateToInterfaceOrientation(orientation, duration);
    // Cleared before the test, so that a keyboard kept from an earlier turn is not rotated again.
    // Only one that is on screen over an open folder or the search is turned along with the pages,
    // and the weak pointer does not keep it alive.
    _rotatingKeyboard.reset();
    if (const auto keyboard = TKSoftwareKeyboard::sharedInstance();
        (hasOpenFolder() || isShowingQuesaOrTodayView()) && keyboard->isOnScreen()) {
        keyboard->prepareToRotateToInterfaceOrientationDuration(orientation, duration);
        _rotatingKeyboard = keyboard;
    }
}

void KSIconController::_willAnimateRotationToInterfaceOrientationDuration(TKInterfaceOrientation orientation,
                                                                         double duration) {
    // Recorded before the layout that follows the turn: viewWillLayoutSubviews() then sees no
    // difference in orientation and does not throw away lists that have just been rotated.
    if (const auto content = iconContentView()) content->setOrientation(orientation);
    if (_rootFolderControllerStorage) {
        _rootFolderControllerStorage->willAnimateRotationToInterfaceOrientation(orientation, duration);
    }
    if (const auto keyboard = _rotatingKeyboard.lock()) keyboard->rotateToInterfaceOrientation(orientation);
}

void KSIconController::_didRotateFromInterfaceOrientation(TKInterfaceOrientation orientation) {
    if (_rootFolderControllerStorage) _rootFolderControllerStorage->didRotateFromInterfaceOrientation(orientation);
    // The keyboard's turn ended with the animation that moved it.
    _rotatingKeyboard.reset();
    KSShellServices::current().search().searchGesture()->updateForRotation();
    // Lowered last, so that layouts caused by the steps above still count as part of the rotation
    // and do not rebuild the lists.
    _rotating = false;
}

// --- Root lists

namespace {

// Holds a flag up for a scope and puts its old value back.
class FlagScope {
public:
    // Puts back the old value and not plain false, so scopes can nest: an inner one that finds the
    // flag up leaves it up. resetRootIconLists() relies on this when it calls
    // prepareToResetRootIconLists() under its own scope.
    explicit FlagScope(bool& flag) : _flag(flag), _old(std::exchange(flag, true)) {}
    ~FlagScope() { _flag = _old; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& _flag;
    const bool _old;
};

} // namespace

// Remembers what is on show and takes the lists down. Afterwards the root folder controller is
// null, as resetRootIconLists() requires. When there are no lists to begin with, the path saved
// earlier stays as it was, so a second call does not lose the place the first one recorded.
void KSIconController::prepareToResetRootIconLists() {
    // Taking the lists out lays the content view out: that layout builds nothing.
    const FlagScope resetting(_resettingRootIconLists);
    // Turns a page index into one usable in a path: "no page" and negative indices such as -1, the
    // today page, become 0, while page 3 stays 3.
    const auto pageOf = [](const KSFolderController& controller) {
        const std::int64_t page = controller.currentPageIndex();
        return page == KSFolderView::kNoPage ? std::size_t{0} : static_cast<std::size_t>(std::max<std::int64_t>(page, 0));
    };
    if (const auto& root = _rootFolderControllerStorage) {
        // The open folder and its page come back with the new lists, else the root page.
        const auto open = openFolderController();
        const auto openIcon = open && open->folder() ? open->folder()->icon() : nullptr;
        // The place of the open folder's icon is extended by the page the folder shows: a place of
        // {2, 5} and folder page 1 give {2, 5, 1}. When no folder is open, or its icon has no
        // place under the root, only the root page is saved, for instance {2}.
        if (auto path = openIcon && root->folder() ? root->folder()->indexPathForIcon(*openIcon) : std::nullopt) {
            path->push_back(pageOf(*open));
            _indexPathToResetTo = std::move(path);
        } else if (root->folder()) {
            _indexPathToResetTo = _currentRootPageIndexPath();
        }
        // A finger still down on an icon would go on tracking a view that is about to leave the
        // screen, so the touches end first.
        if (const auto view = _mappedIconView(_lastTouchedIcon); view && view->isTouchDownInIcon()) {
            TKEventDispatcher::sharedInstance()->cancelAllTouches();
        }
        root->prepareToTearDown();
    }
    // Open folders close with the lists; the rebuild opens them again.
    if (_expandedIcon && _expandedIcon->isFolderIcon()) _expandedIcon = nullptr;
    _rootFolderControllerStorage = nullptr;
    if (const auto content = iconContentView()) content->setChildFolderContainerView(nullptr);
}

// Gives the path of the root page alone. Restoring it shows that page with no folder open, which
// is how popToCurrentRootIconList() uses it.
KSIndexPath KSIconController::_currentRootPageIndexPath() const {
    const std::int64_t page = _rootFolderControllerStorage ? _rootFolderControllerStorage->currentPageIndex() : 0;
    return KSIndexPath{page == KSFolderView::kNoPage ? 0 : static_cast<std::size_t>(std::max<std::int64_t>(page, 0))};
}

void KSIconController::resetRootIconLists() {
    // Neither a model laid out for the first time here nor the layouts of the
    // content view this causes build the lists a second time.
    const FlagScope resetting(_resettingRootIconLists);
    const std::shared_ptr<KSIconModel> iconModel = model();
    if (_rootFolderControllerStorage) {
        KSLogIcon().info("Trying to reset root icon lists but the root folder controller already exists. Either someone "
                         "forgot to call _prepareToResetRootIconLists or a second set of prepare/reset calls happened "
                         "in the middle.");
        prepareToResetRootIconLists();
    }
    KS_PARAMETER_ASSERT(_rootFolderControllerStorage == nullptr);
    // Pages are laid out in the view on a known screen; the view's first
    // layout builds them when they could not be built before.
    if (!isViewLoaded() || !KSScreenScaleIsKnown()) {
        KSLogIcon().info("Not building the root icon lists before the home screen's view and screen exist");
        return;
    }
    // A model without a root folder builds nothing now. Its first layout ends in
    // _iconModelDidLayout(), which comes back to build the lists.
    const auto root = iconModel ? iconModel->rootFolder() : nullptr;
    if (!root) return;
    _rootFolderControllerStorage = KSRootFolderController::make(root, _effectiveOrientation(), homescreenIconViewMap());
    {
        const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
        _rootFolderControllerStorage->setAnimationContext(
            KSFolderControllerAnimationContext::contextWithScreenAnimationWindowFallbackIconContainer(
                TKScreen::mainScreen(), ui ? ui->homeScreenWindow() : nullptr,
                ui ? ui->homeScreenContentView() : nullptr));
    }
    // The delegates and the legibility settings are in place before the controller's view is asked
    // for below, so the first lists are already made with them.
    _rootFolderControllerStorage->setFolderDelegate(sharedPart(*_folderControllerDelegate));
    _rootFolderControllerStorage->setDelegate(
        std::static_pointer_cast<KSTreeNodeViewControllerDelegate>(sharedFromThis<KSIconController>()));
    _rootFolderControllerStorage->setLegibilitySettings(_legibilitySettings);
    // Follows the toolkit's order for containment: the child is added, its view is put into the
    // hierarchy, and only then is it told that the move is complete.
    addChildViewController(_rootFolderControllerStorage);
    if (const auto content = iconContentView()) {
        content->setChildFolderContainerView(
            std::dynamic_pointer_cast<KSFolderContainerView>(_rootFolderControllerStorage->view()));
    }
    _rootFolderControllerStorage->didMoveToParentViewController(sharedFromThis<KSIconController>());
    // The editing state and the idle text belong to this controller and outlast the lists, so a
    // rebuilt root gets them again. The state is applied without animation, because for the user
    // nothing has changed.
    _rootFolderControllerStorage->setEditingAnimated(_isEditing, false);
    if (_idleModeText) _rootFolderControllerStorage->setIdleText(_idleModeText);
    // Taken out of the member before use, so a path is restored once. A later rebuild without a
    // fresh prepareToResetRootIconLists() then starts with nothing to restore.
    if (const auto path = std::exchange(_indexPathToResetTo, std::nullopt); path && !path->empty()) {
        _restoreExpandedIndexPath(*path);
    }
}

// The root's restore never fails on the paths the controller makes; one that
// does is a programming error, raised with the path under its caller's name.
void KSIconController::_restoreRootExpandedIndexPathNamed(const KSIndexPath& path, const char* name) {
    if (_rootFolderControllerStorage->restoreExpandedIndexPath(path)) return;
    // The indices are joined for the message: a path of 2, 5 and 1 appears as "[2, 5, 1]".
    std::string description;
    for (const std::size_t index : path) description += (description.empty() ? "" : ", ") + std::to_string(index);
    RaiseInternalInconsistency(LogFormat::format(
        "restoreExpandedIndexPath: can fail but we shouldn't ever have that happen to us here : %s=%@",
        {std::string(name), "[" + description + "]"}));
}

// Brings the saved place back without animation. For {2, 5, 1} the root first shows page 2, the
// folder at position 5 is opened there, and that folder is set to page 1. For {2} the work ends
// after the root page, since no folder is open.
void KSIconController::_restoreExpandedIndexPath(const KSIndexPath& path) {
    const auto& root = _rootFolderControllerStorage;
    root->setCurrentPageIndexAnimated(static_cast<std::int64_t>(path.front()), false);
    _restoreRootExpandedIndexPathNamed(path, "_indexPathToResetTo");
    // Each folder of the path is open now; the deepest one shows the page the path ends with.
    const auto open = openFolderController();
    if (!open) return;
    _expandedIcon = open->folder() ? open->folder()->icon() : nullptr;
    // Pages and icon positions alternate in a path, beginning with a page. An odd length therefore
    // ends with a page to show; an even one ends with the position of an icon and says nothing
    // about the page inside it.
    if (path.size() % 2 == 1) open->setCurrentPageIndexAnimated(static_cast<std::int64_t>(path.back()), false);
}

std::shared_ptr<KSFolderController> KSIconController::openFolderController() const {
    return _rootFolderControllerStorage ? _rootFolderControllerStorage->deepestFolderController() : nullptr;
}

std::shared_ptr<KSFolderController> KSIconController::currentFolderController() const {
    // The innermost open folder is the one the user sees; the root stands in when none is open,
    // and the result is null before the lists are built.
    if (auto open = openFolderController()) return open;
    return _rootFolderControllerStorage;
}

std::shared_ptr<KSRootFolder> KSIconController::rootFolder() const {
    return _rootFolderControllerStorage ? _rootFolderControllerStorage->rootFolder() : nullptr;
}

std::int64_t KSIconController::currentIconListIndex() const {
    return _rootFolderControllerStorage ? _rootFolderControllerStorage->currentPageIndex() : 0;
}

// Answers kNoPage when no folder is open, unlike currentIconListIndex(), which answers 0 before
// the lists exist.
std::int64_t KSIconController::currentFolderIconListIndex() const {
    const auto open = openFolderController();
    return open ? open->currentPageIndex() : KSFolderView::kNoPage;
}

std::shared_ptr<KSIconListView> KSIconController::rootIconListAtIndex(std::int64_t index) const {
    // The dock has an index of its own and is looked for before negative indices are turned away.
    // Other negative indices, such as -1 for the today page, have no icon list and give null.
    if (index == KSRootFolderController::kDockListIndex) return dockListView();
    if (!_rootFolderControllerStorage || index < 0) return nullptr;
    return _rootFolderControllerStorage->iconListViewAtIndex(static_cast<std::size_t>(index));
}

std::shared_ptr<KSIconListView> KSIconController::folderIconListAtIndex(std::size_t index) const {
    const auto open = openFolderController();
    return open ? open->iconListViewAtIndex(index) : nullptr;
}

std::shared_ptr<KSIconListView> KSIconController::currentRootIconList() const {
    return rootIconListAtIndex(currentIconListIndex());
}

std::shared_ptr<KSIconListView> KSIconController::currentFolderIconList() const {
    const auto open = openFolderController();
    return open ? open->currentIconListView() : nullptr;
}

std::shared_ptr<KSDockIconListView> KSIconController::dockListView() const {
    return _rootFolderControllerStorage ? _rootFolderControllerStorage->dockListView() : nullptr;
}

std::int64_t KSIconController::dropDestinationIconListIndex() const {
    // The open folder's drag tracking knows the page under the dragged icon,
    // which need not be the page it shows (pages side by side); with no
    // folder open there is none, and the first page is answered.
    const auto open = openFolderController();
    return open ? open->dropDestinationPageIndex() : 0;
}

std::shared_ptr<KSIconListView> KSIconController::dropDestinationIconList() const {
    const std::int64_t index = dropDestinationIconListIndex();
    const auto folder = currentFolderController();
    if (index < 0 || !folder || folder->iconListViewCount() == 0) return nullptr;
    const auto count = static_cast<std::int64_t>(folder->iconListViewCount());
    // The index is held to the last list: index 4 in a folder of 3 lists gives list 2. The check
    // for an empty folder above is needed because count - 1 would be -1 there.
    return folder->iconListViewAtIndex(static_cast<std::size_t>(std::min(index, count - 1)));
}

// The first folder that holds the application wins, in the order the root lists them. An
// application that lies in no folder, or a model not laid out yet, gives no name. The model is
// read as it stands, so asking does not cause a layout.
std::optional<std::string> KSIconController::folderNameForDisplayID(const std::string& displayIdentifier) const {
    const auto root = _iconModel ? _iconModel->rootFolder() : nullptr;
    if (!root) return std::nullopt;
    for (const auto& folderIcon : root->folderIcons()) {
        const auto folder = folderIcon->folder();
        if (!folder) continue;
        for (const auto& leaf : folder->leafIcons()) {
            if (leaf->leafIdentifier() == displayIdentifier) return folder->displayName();
        }
    }
    return std::nullopt;
}

bool KSIconController::isScrolling() const {
    return _rootFolderControllerStorage && _rootFolderControllerStorage->isScrolling();
}

bool KSIconController::isFolderScrolling() const {
    const auto open = openFolderController();
    return open && open->isScrolling();
}

bool KSIconController::scrollToIconListAtIndexAnimate(std::int64_t index, bool animate) {
    return _rootFolderControllerStorage && _rootFolderControllerStorage->setCurrentPageIndexAnimated(index, animate);
}

void KSIconController::scrollToIconListContainingIconAnimate(const std::shared_ptr<KSIcon>& icon, bool animate) {
    const auto root = rootFolder();
    // An icon in the dock is on show beside each root page, so there is nothing to scroll to.
    if (!icon || !root || _isInDock(*icon)) return;
    const auto list = root->listContainingIcon(icon.get());
    if (!list) return;
    scrollToIconListAtIndexAnimate(static_cast<std::int64_t>(root->indexOfList(list.get())), animate);
}

std::string KSIconController::_debugStringForIconOrder(std::int64_t order) {
    switch (order) {
    case 0: return "unchanged";
    case 1: return "before";
    case 2: return "overlapping";
    case 3: return "after";
    case 4: return "move out of the way";
    case 5: return "fill placeholder";
    default: return "unknown";
    }
}

bool KSIconController::_isInDock(const KSIcon& icon) const {
    const auto root = _iconModel ? _iconModel->rootFolder() : nullptr;
    const auto dock = root ? root->dock() : nullptr;
    return dock && dock->containsIcon(&icon);
}

// --- The icon model

std::shared_ptr<KSIconModelStore> KSIconController::_chooseStore(bool& restricted) const {
    const auto connection = PWProfileConnection::sharedConnection();
    const Value& enforced = connection->restrictionEnforcedHomeScreenLayout();
    // An output for the caller: true when device management enforces a layout.
    // HomeScreenApplicationDataSource then offers neither a default layout nor first-page
    // applications, which would compete with the enforced one.
    restricted = !enforced.isNull();
    if (restricted) {
        if (auto store = KSIconModelMemoryStore::withTunevaleRepresentation(enforced)) return store;
    }
    return KSShellServices::current().icons().defaultIconModelStore();
}

// The observers are bound to the given model, so they can be removed only with that same model at
// hand. _selectIconModel() therefore calls this for the old model before letting go of it.
void KSIconController::_observeModel(const std::shared_ptr<KSIconModel>& iconModel, bool observe) {
    const auto center = NotificationCenter::defaultCenter();
    // The order counts: below, names[0] to names[3] are matched by index to the handlers for
    // visibility, reload, coming layout and finished layout.
    const char* const names[] = {KSIconModel::KSIconModelVisibilityDidChangeNotification,
                                 KSIconModel::KSIconModelDidReloadIconsNotification,
                                 KSIconModel::KSIconModelWillLayoutIconStateNotification,
                                 KSIconModel::KSIconModelDidLayoutIconStateNotification};
    if (!observe) {
        for (const char* name : names) center->removeObserver(this, name, iconModel.get());
        return;
    }
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    center->addObserver(weakSelf, names[0], iconModel, [weakSelf](const Notification& notification) {
        if (const auto self = weakSelf.lock()) self->_iconVisibilityChanged(notification);
    });
    center->addObserver(weakSelf, names[1], iconModel, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) self->_iconModelDidReloadIcons();
    });
    center->addObserver(weakSelf, names[2], iconModel, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) self->_iconModelWillLayout();
    });
    center->addObserver(weakSelf, names[3], iconModel, [weakSelf](const Notification&) {
        if (const auto self = weakSelf.lock()) self->_iconModelDidLayout();
    });
}

// Makes sure the model fits the store now in force. With the store unchanged the model is kept and
// at most laid out; otherwise a new model is made and everything tied to the old one is replaced.
// With layOutNow false and no tags known, the layout is left to the first call of model().
void KSIconController::_selectIconModel(bool layOutNow) {
    bool restricted = false;
    const auto store = _chooseStore(restricted);
    if (_iconModel && store == _iconModel->store()) {
        if (layOutNow) _iconModel->layout();
        return;
    }
    _hasRestrictedEnforcedLayout = restricted;
    // The old model is cut off before it is replaced, so that a late notification or delegate call
    // from it cannot rebuild lists that already belong to the new one.
    if (_iconModel) {
        _observeModel(_iconModel, false);
        _iconModel->setDelegate(nullptr);
    }
    _iconModel = std::make_shared<KSIconModel>(store, std::make_shared<HomeScreenApplicationDataSource>(restricted));
    _iconModel->setDelegate(sharedPart(*_iconModelDelegate));
    _iconModel->setSortsIconsAlphabetically(KSShellServices::current()
                                                .settings().prototypeController()
                                                ->rootSettings()
                                                ->folderSettings()
                                                ->sortsIconsAlphabetically());
    _iconModel->loadAllIcons();
    // Starts after the first load, so that loading the icons is not taken for a reload by
    // _iconModelDidReloadIcons().
    _observeModel(_iconModel, true);
    _visibilityService = KSIconVisibilityService::withIconModel(_iconModel);
    // The wallpaper's home-screen preview follows this model's icons.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->previewCache()->setIconModel(_iconModel);
    }
    if (const auto root = _iconModel->rootFolder()) root->setOpen(true);
    // A root controller that is already there is handed the new model's root, which is still null
    // if the model has not been laid out.
    if (_rootFolderControllerStorage) _rootFolderControllerStorage->setFolder(_iconModel->rootFolder());
    // The map's views belong to the old model's icons. homescreenIconViewMap() makes a new map for
    // the new model on its next use.
    if (_homescreenIconViewMap) _homescreenIconViewMap->invalidate();
    _homescreenIconViewMap = nullptr;
    // Tags that arrived for an earlier model hold for this one too. Setting them reports a
    // visibility change, and _iconVisibilityChanged() lays out a model that has no layout yet, so
    // layout() is not called here as well.
    if (_tagsKnown) {
        _iconModel->setVisibilityOfIconsWithVisibleTagsHiddenTags(_visibleTags, _hiddenTags);
    } else if (layOutNow) {
        _iconModel->layout();
    }
}

// The reference names the member itself: after _selectIconModel() has replaced the model, a kept
// reference shows the new one. Take a shared_ptr copy to hold on to a particular model, as
// resetRootIconLists() does.
const std::shared_ptr<KSIconModel>& KSIconController::model() {
    KS_ASSERT_MAIN_THREAD();
    if (!_iconModel) _selectIconModel(false);
    // The first use lays the model out.
    if (_iconModel && !_iconModel->rootFolder()) _iconModel->layout();
    return _iconModel;
}

// Lays the model out now and answers true, or puts the layout off and answers false. It waits
// while a folder moves, an icon is held or dropped icons are still flying, because a layout
// replaces the lists and views those steps are working on.
bool KSIconController::relayout() {
    if (!hasAnimatingFolder() && !_dragAndDrop->grabbedIcon() &&
        _dragAndDrop->droppedIconsAnimatingIntoPlace().empty()) {
        // Not model(): that lays a model without pages out first, and this would lay it out twice.
        if (!_iconModel) _selectIconModel(false);
        _iconModel->layout();
        _needsRelayout = false;
        return true;
    }
    // Honoured later by _noteFolderAnimationStateDidChange(), once the folder has come to rest. A
    // relayout that succeeds in the meantime clears it, so several delayed requests end in one
    // layout.
    _needsRelayout = true;
    KSLogIcon().error("KSIconModel: delaying relayout because folder is animating or icon is dropping");
    // A drag in progress ends: the end of its drop, or of the folder's
    // animation, runs the relayout.
    _dragAndDrop->setGrabbedIcon(nullptr);
    return false;
}

void KSIconController::_iconModelWillLayout() {
    // The lists are rebuilt from the model: a drag in progress ends with them.
    _dragAndDrop->setGrabbedIcon(nullptr);
    // An icon still on its way to its slot changes the lists once it lands:
    // the model is laid out again then.
    if (!_dragAndDrop->droppedIconsAnimatingIntoPlace().empty()) {
        KSLogIcon().error("KSIconModel: enqueuing relayout because icon is dropping when layout occurred (cleanup)");
        _needsRelayout = true;
    }
    // The lists go before the model changes beneath them. _iconModelDidLayout() builds new ones
    // when the layout is done.
    prepareToResetRootIconLists();
}

void KSIconController::_iconModelDidLayout() {
    if (const auto root = _iconModel ? _iconModel->rootFolder() : nullptr) root->setOpen(true);
    // With the flag up, the code that started the layout builds the lists itself afterwards;
    // building them here too would do the work twice.
    if (!_resettingRootIconLists) resetRootIconLists();
}

void KSIconController::_iconModelDidReloadIcons() {
    const auto& toReveal = _placement->iconToReveal();
    if (!toReveal)
        return;
    // A reload makes every icon anew: the one waiting to be revealed is still
    // waiting as the model's icon of the same identifier, and is dropped only
    // once the model no longer knows that identifier.
    const auto identifier = toReveal->leafIdentifier();
    const auto reloaded = identifier ? _iconModel->leafIconForIdentifier(*identifier) : nullptr;
    _placement->setIconToRevealRevealingPrevious(reloaded, PreviousIconToReveal::Forget);
}

std::set<std::string> KSIconController::visibleIconStateDisplayIdentifiers() const {
    const auto identifiers = _visibilityService ? _visibilityService->iconStateDisplayIdentifiers() : nullptr;
    return identifiers ? *identifiers : std::set<std::string>();
}

// Ends in one of three ways: nothing happens, a single icon is placed or taken out on the pages as
// they stand, or the whole model is laid out again. The places of hidden icons are recorded before
// either change, because afterwards an icon no longer knows which folder it came from.
void KSIconController::_iconVisibilityChanged(const Notification& notification) {
    const Value& toHide = notification.userInfo()[KSIconModel::KSIconModelIconsToHideKey];
    const Value& toShow = notification.userInfo()[KSIconModel::KSIconModelIconsToShowKey];
    // Tags that show and hide nothing (the first a model is given may do so)
    // leave a laid-out model as it stands; one not laid out yet, without
    // icons or with a layout waiting to be applied is laid out.
    const auto& modelRoot = _iconModel->rootFolder();
    if (toHide.arrayValue().empty() && toShow.arrayValue().empty() && modelRoot && !modelRoot->isEmpty() &&
        !_iconModel->hasDesiredIconState()) {
        return;
    }
    // A hidden icon remembers the folder it leaves, for when it shows again.
    for (const Value& hidden : toHide.arrayValue()) {
        if (const auto icon = std::dynamic_pointer_cast<KSIcon>(hidden.objectValue())) {
            if (!_previousLocationTracker) _previousLocationTracker = std::make_shared<KSIconPreviousLocationTracker>();
            _previousLocationTracker->captureLocationInfoForIconInModel(icon, *_iconModel);
        }
    }
    if (_canChangeVisibilityIncrementally(toShow, toHide)) {
        // One icon comes or goes: it is placed or taken out where the pages stand.
        for (const Value& shown : toShow.arrayValue()) {
            if (const auto icon = std::dynamic_pointer_cast<KSIcon>(shown.objectValue())) {
                _placement->addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, false, false,
                                                                                           false);
            }
        }
        for (const Value& hidden : toHide.arrayValue()) {
            if (const auto icon = std::dynamic_pointer_cast<KSIcon>(hidden.objectValue())) {
                _placement->removeIconCompactFolder(icon, FolderCompaction::Compact);
                _placement->compactRootIconLists();
            }
        }
        // Runs once after the icon has been placed or removed, so the remaining icons close or
        // open the gap together.
        _placement->layoutIconListsDominoForceRelayout(0, false, false);
        // The placement above was told not to save, so this one save covers the new icon, the
        // removal and the compaction together.
        _iconModel->saveIconStateIfNeeded();
        return;
    }
    KSLogIcon().info("Relaying out icon model due to visibility changes requiring a relayout.");
    relayout();
}

// Decides between changing the pages in place and a full relayout. It needs lists that are built
// and not empty, and no desired state waiting, since that state has to be applied by a whole
// layout anyway.
bool KSIconController::_canChangeVisibilityIncrementally(const Value& toShow, const Value& toHide) const {
    // Only pages on show are changed in place.
    const auto root = rootFolder();
    if (!root || root->isEmpty() || !_iconModel || _iconModel->hasDesiredIconState()) return false;
    // The limit is for both lists together: one icon shown passes, while one shown and one hidden
    // make two and get the full layout.
    if (toShow.arrayValue().size() + toHide.arrayValue().size() > 1) return false;
    // A masquerading icon stands for a group, and a system application has a
    // place of its own in the default layout: either needs the whole layout.
    const auto placedAlone = [](const Value& entry, bool shown) {
        const auto icon = std::dynamic_pointer_cast<KSApplicationIcon>(entry.objectValue());
        const auto application = icon ? icon->application() : nullptr;
        // An entry that is not an application icon passes. An application icon fails when it
        // masquerades; a system application fails only when it comes to show, so hiding one can
        // still be done in place.
        return !icon || (!icon->masqueradeIdentifier() && !(shown && application && application->isSystemApplication()));
    };
    return std::ranges::all_of(toShow.arrayValue(), [&](const Value& entry) { return placedAlone(entry, true); }) &&
           std::ranges::all_of(toHide.arrayValue(), [&](const Value& entry) { return placedAlone(entry, false); });
}

// Brings the icons into line with the applications added, removed or modified. Existing icons
// first get their data sources corrected. A removal that did not come from uninstalling the icon
// reloads the whole model; otherwise icons are made for applications new to the model and placed
// one by one.
void KSIconController::_installedAppsDidChange(const Notification& notification) {
    const Value& info = notification.userInfo();
    const auto added = bundleIdentifiersOf(info, KSInstalledApplicationsAddedBundleIDs);
    const auto removed = bundleIdentifiersOf(info, KSInstalledApplicationsRemovedBundleIDs);
    const auto modified = bundleIdentifiersOf(info, KSInstalledApplicationsModifiedBundleIDs);
    if ((added.empty() && removed.empty() && modified.empty()) || !_iconModel) return;
    const auto applications = std::dynamic_pointer_cast<KSApplicationController>(notification.object());
    // A set, because an icon can turn up both among the model's leaf icons and in the root folder,
    // and its data sources must be changed once.
    KSIconSet icons;
    for (const auto& leaf : _iconModel->leafIcons()) {
        if (leaf->isKindOf<KSApplicationIcon>()) icons.insert(leaf);
    }
    if (const auto root = _iconModel->rootFolder()) {
        for (const auto& icon : root->iconsOfClass<KSApplicationIcon>()) icons.insert(icon);
    }
    // An application new to the model (a first install, or one installed
    // again after it was taken away) gets its icon made and placed; one that
    // was downloading takes its downloading icon's place through the
    // placeholder controller.
    std::vector<std::shared_ptr<KSApplication>> newApplications;
    for (const auto& identifier : added) {
        const auto application = applications ? applications->applicationWithBundleIdentifier(identifier) : nullptr;
        if (application && !_iconModel->applicationIconForBundleIdentifier(identifier) &&
            !_iconModel->downloadingIconForBundleIdentifier(identifier)) {
            newApplications.push_back(application);
        }
    }
    bool reload = false;
    for (const auto& icon : icons) {
        const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(icon);
        const auto identifier = applicationIcon ? applicationIcon->leafIdentifier() : std::nullopt;
        if (!identifier) continue;
        const auto application = applications ? applications->applicationWithBundleIdentifier(*identifier) : nullptr;
        // The old application object is exchanged for the current one. The loop then moves on, so
        // an identifier reported as modified is not treated as removed or added as well.
        if (modified.count(*identifier)) {
            applicationIcon->removeIconDataSourcesOfClass<KSApplication>();
            if (application) applicationIcon->addIconDataSource(application);
            continue;
        }
        // A plain removal just loses its data source here. If the same identifier was also added,
        // the line after this block gives the icon the newly installed application.
        if (removed.count(*identifier)) {
            applicationIcon->removeIconDataSourcesOfClass<KSApplication>();
            reload = reload || !applicationIcon->isUninstalled();
        }
        if (added.count(*identifier) && application) applicationIcon->addIconDataSource(application);
    }
    // An application taken away other than by uninstalling its icon (which
    // removes the icon itself) takes its icon with it, and one installed again
    // brings it back: the model makes its icons again from the applications
    // now installed and lays them out.
    if (reload) {
        KSLogCommon().log("Reloading and rendering all application icons.");
        // Loading replaces the icon objects, so nothing gathered above may be used after this.
        // relayout() may have to wait for a folder or a drag; the return that follows leaves the
        // new applications to that layout.
        _iconModel->loadAllIcons();
        relayout();
        return;
    }
    if (newApplications.empty() || !_iconModel->rootFolder()) return;
    // Each new icon goes where it belongs; the last one shown is revealed. An
    // application whose icon is hidden has nothing to reveal.
    const bool animate = KSWorkspaceIsHomeScreenVisible();
    for (const auto& application : newApplications) {
        _iconModel->addIconForApplication(application);
        const std::shared_ptr<KSIcon> icon = _iconModel->applicationIconForBundleIdentifier(application->bundleIdentifier());
        if (!icon) continue;
        _placement->addNewIconToDesignatedLocationAnimateScrollToListSaveIconState(icon, animate, false,
                                                                                   true);
        if (_iconModel->isIconVisible(icon.get()))
            _placement->setIconToRevealRevealingPrevious(icon, PreviousIconToReveal::Place);
    }
    _placement->tryScrollToIconToRevealAnimated(animate);
}

void KSIconController::applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
    const std::shared_ptr<KSApplicationRestrictionController>&, const std::set<std::string>& visibleTags,
    const std::set<std::string>& hiddenTags) {
    // The tags are kept here although the model receives them too: a model made later by
    // _selectIconModel() starts without tags and needs them again.
    _visibleTags = visibleTags;
    _hiddenTags = hiddenTags;
    _tagsKnown = true;
    // A model not laid out yet is laid out as it stands before the tags hide or
    // show anything, so that a hidden icon keeps its place among the others,
    // but the pages are built once, for the icons the tags leave showing.
    if (_iconModel && !_iconModel->rootFolder()) {
        {
            const FlagScope resetting(_resettingRootIconLists);
            _iconModel->layout();
        }
        _iconModel->setVisibilityOfIconsWithVisibleTagsHiddenTags(visibleTags, hiddenTags);
        // The change of visibility may have built the lists already through a relayout. They are
        // built here only if it did not, because resetRootIconLists() expects to start without
        // any.
        if (!_rootFolderControllerStorage) resetRootIconLists();
        return;
    }
    model()->setVisibilityOfIconsWithVisibleTagsHiddenTags(visibleTags, hiddenTags);
}

bool KSIconController::importIconState(const Value& iconState) {
    KS_ASSERT_MAIN_THREAD();
    // Kept down while the state is imported and laid out. Both ways out raise it again, and a new
    // early return has to do the same.
    _sendTunevaleNotification = false;
    if (!model()->importState(iconState)) {
        _sendTunevaleNotification = true;
        return false;
    }
    relayout();
    _sendTunevaleNotification = true;
    return true;
}

// Starts the home screen over from a layout changed elsewhere. The work is queued, because
// popToCurrentRootIconList() does nothing while a transition runs and the reload must not replace
// icons that are still moving.
void KSIconController::noteIconStateChangedExternally() {
    KS_ASSERT_MAIN_THREAD();
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    _enqueueTransitionNameWithHandler("noteIconStateChangedExternally", [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Editing ends and folders close while the old icons still exist, since both steps work on
        // them and may save or compact. The state waiting to be applied is then cleared so that it
        // does not override the one loaded next, and the first page comes on show once the layout
        // has been asked for.
        self->setIsEditing(false);
        self->popToCurrentRootIconList();
        self->_quickActions->dismissIfNecessaryAnimatedWithCompletionHandler(true, nullptr);
        self->model()->clearDesiredIconState();
        self->_iconModel->loadAllIcons();
        self->relayout();
        self->scrollToIconListAtIndexAnimate(0, false);
    });
}

bool KSIconController::isIconVisiblyRepresented(const std::shared_ptr<KSIcon>& icon) {
    KS_ASSERT_MAIN_THREAD();
    if (!icon) return false;
    // An icon counts as held by a candidate when it is the candidate, or when the candidate is a
    // folder that contains it. Dragging a folder therefore keeps the icons inside it represented,
    // although they may be on no page at that moment.
    const auto holds = [&icon](const std::shared_ptr<KSIcon>& candidate) {
        const auto folder = candidate && candidate->isFolderIcon() ? candidate->folder() : nullptr;
        return candidate == icon || (folder && folder->indexPathForIcon(*icon).has_value());
    };
    if (holds(_dragAndDrop->grabbedIcon()) ||
        std::ranges::any_of(_dragAndDrop->droppedIconsAnimatingIntoPlace(), holds)) {
        return true;
    }
    return model()->rootFolder() && _iconModel->rootFolder()->indexPathForIcon(*icon).has_value();
}

// Made on first use for the model of the moment and dropped by _selectIconModel() together with
// that model. Callers should ask for it each time and not keep the map.
const std::shared_ptr<KSIconViewMap>& KSIconController::homescreenIconViewMap() {
    if (!_homescreenIconViewMap) {
        _homescreenIconViewMap = KSIconViewMap::withIconModelScreenDelegateViewDelegate(
            model(), TKScreen::mainScreen(), sharedPart(*_iconViewMapDelegate), sharedFromThis<KSIconController>());
        // The home screen is first built beneath the lock screen: its labels are
        // made when it is first painted.
        if (_homescreenIconViewMap) _homescreenIconViewMap->setDefersLabelsUntilPainted(true);
        // A map made after the wallpaper's settings arrived (a replaced model's)
        // draws its labels for them from the start.
        if (_homescreenIconViewMap && _legibilitySettings) {
            _homescreenIconViewMap->setLegibilitySettings(_legibilitySettings);
        }
    }
    return _homescreenIconViewMap;
}

// --- Expansion

bool KSIconController::isPerformingExpandTransition() const {
    return _currentAnimator && _currentAnimator->currentOperation() == KSHomeScreenIconTransitionOperation::Opening;
}

// A closing that was turned round has operation() Closing and currentOperation() Opening, and that
// pair alone gives true. An ordinary opening has Opening in both and gives false.
bool KSIconController::isPerformingCancelledCollapseTransition() const {
    // A reversed animator heads for the other end than the one it was made for.
    return _currentAnimator && _currentAnimator->currentOperation() != _currentAnimator->operation() &&
           _currentAnimator->currentOperation() == KSHomeScreenIconTransitionOperation::Opening;
}

// Lets a caller compare the icon behind the running transition with the one it was asked for,
// whether the child is a folder or an application. A child of another kind gives null.
std::shared_ptr<KSIcon> KSIconController::_iconOfChildViewController(
    const std::shared_ptr<KSTreeNodeViewController>& child) {
    if (const auto folderController = std::dynamic_pointer_cast<KSFolderController>(child)) {
        const auto folder = folderController->folder();
        return folder ? folder->icon() : nullptr;
    }
    if (const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(child)) return leaf->leafIcon();
    return nullptr;
}

namespace {
// The workspace events of a folder opening and closing, and their locks.
constexpr const char* kOpenFolderEventName = "Open Folder";
constexpr const char* kCloseFolderEventName = "Close Folder";
// Held by the folder's own open or close animation, inside its event's lock.
constexpr const char* kFolderOpenCloseLockReason = "FolderOpenClose";
} // namespace

// Wraps the caller's completion so that those who joined the running step later hear a result too.
// If an opening is turned back, it ends with finished false: the one who opened and later openers
// hear false, while those who asked for the closing hear true.
KSIconController::ExpansionCompletion KSIconController::_expansionCompletion(ExpansionCompletion completion,
                                                                             bool expanding) {
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    return [weakSelf, completion = std::move(completion), expanding](bool finished) {
        const auto self = weakSelf.lock();
        std::vector<ExpansionCompletion> expands;
        std::vector<ExpansionCompletion> collapses;
        if (self) {
            // The waiting lists are emptied before anything is called. A completion may start the
            // next transition at once, and whoever waits for that one must not be answered with
            // the result of this one.
            expands = std::exchange(self->_currentExpandCompletions, {});
            collapses = std::exchange(self->_currentCollapseCompletions, {});
            self->_currentTransitionRequest = nullptr;
        }
        if (completion) completion(finished);
        // Those who asked for the other end were turned back by a reversal.
        for (const auto& waiting : expands) waiting(expanding ? finished : !finished);
        for (const auto& waiting : collapses) waiting(expanding ? !finished : finished);
    };
}

// Opens a folder or an application from its icon. While a transition runs, the one thing possible
// is to turn the collapse of the same icon back. Otherwise a folder goes through the workspace's
// event queue and an application straight into the tree of controllers. A request that cannot be
// met is answered with false before this returns.
void KSIconController::pushExpandedIconWithTransitionRequestAnimatedCompletion(
    const std::shared_ptr<KSIcon>& icon, const std::shared_ptr<KSWorkspaceTransitionRequest>& request, bool animated,
    const ExpansionCompletion& completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(icon != nullptr);
    const auto refuse = [&completion] {
        if (completion) completion(false);
    };
    if (isTransitioning()) {
        // Only the collapse of this very icon can turn back into its expansion.
        const bool collapsing =
            _currentAnimator->currentOperation() == KSHomeScreenIconTransitionOperation::Closing;
        if (_dragAndDrop->grabbedIcon() || !collapsing ||
            _iconOfChildViewController(_currentAnimator->childViewController()) != icon) {
            return refuse();
        }
        // An empty completion is replaced by one that does nothing, because _expansionCompletion()
        // calls the waiting ones without a check.
        _currentExpandCompletions.push_back(completion ? completion : [](bool) {});
        _currentAnimator->reverse();
        return;
    }
    const auto current = currentFolderController();
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(icon);
    if (folderIcon) {
        if (!current) return refuse();
        // Read again while the tree asks for its animator and interactor. _expansionCompletion()
        // clears it when the step ends.
        _currentTransitionRequest = request;
        const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
        const std::weak_ptr<KSFolderController> weakCurrent = current;
        auto done = _expansionCompletion(completion, true);
        disableReachabilityImmediately(true);
        // The opening holds the workspace's events until it has ended.
        const auto queue = WKWorkspaceEventQueue::sharedInstance();
        const std::weak_ptr<WKWorkspaceEventQueue> weakQueue = queue;
        queue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
            kOpenFolderEventName, [weakSelf, weakCurrent, weakQueue, folderIcon, animated, done] {
                const auto self = weakSelf.lock();
                const auto outer = weakCurrent.lock();
                const auto queue = weakQueue.lock();
                // The event may run long after it was queued, so the controller, the folder
                // outside and the queue are checked again; if one has gone, the caller still gets
                // an answer.
                if (!self || !outer || !queue) return done(false);
                const auto lock = queue->acquireLockForReason(kOpenFolderEventName);
                if (animated) self->_setHasAnimatingFolder(true);
                // Taken inside the event's own lock and given up before it. The completion
                // captures both locks, so the queue stays held until the push has ended, however
                // long its animation takes.
                const auto animationLock = queue->acquireLockForReason(kFolderOpenCloseLockReason);
                outer->pushFolderIconAnimatedCompletion(folderIcon, animated, [weakSelf, folderIcon, done, lock,
                                                                               animationLock](bool finished) {
                    animationLock->relinquish();
                    lock->relinquish();
                    const auto self = weakSelf.lock();
                    // Only an opening that ended makes the folder the expanded icon. One that was
                    // turned back leaves the earlier value, though the flag and the dropped icons
                    // below are settled in both cases.
                    if (self && finished) {
                        self->_expandedIcon = folderIcon;
                    }
                    if (self) {
                        // Lowering the flag can run a relayout that was held back while the folder
                        // moved.
                        self->_setHasAnimatingFolder(false);
                        self->_dragAndDrop->moveDroppedIconsToLocationIfLanded(
                            KSIconDragAndDrop::KSDroppedIconsLocation::IntoOpenFolder);
                    }
                    done(finished);
                });
                // Posted when the push has been started; an animated opening is still under way
                // then.
                NotificationCenter::defaultCenter()->post(kOpenFolderChangedNotification);
            }));
        return;
    }
    // An application expands from its icon on a list of the folder on show
    // into a leaf controller that zooms it open; from anywhere else (a closed
    // folder) it would open that folder first, so it does not expand.
    const auto list = icon->parent();
    const bool onShownFolder = current && list && list->parent() == current->treeNode();
    if (!icon->isLeafIcon() || !onShownFolder) return refuse();
    _currentTransitionRequest = request;
    current->pushExpandedTreeNode(icon, animated, _expansionCompletion(completion, true));
}

// Closes the deepest expansion, an application before a folder, or turns an opening that is still
// running back. Refusals answer false at once. A folder's close goes through the workspace's event
// queue in the same way as its opening, with one lock for the event and one for the animation.
void KSIconController::popExpandedIconWithTransitionRequestAnimatedCompletion(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, bool animated,
    const ExpansionCompletion& completion) {
    KS_ASSERT_MAIN_THREAD();
    const auto refuse = [&completion] {
        if (completion) completion(false);
    };
    if (isTransitioning()) {
        // Only an expansion can turn back into a collapse.
        if (_dragAndDrop->grabbedIcon() ||
            _currentAnimator->currentOperation() != KSHomeScreenIconTransitionOperation::Opening) {
            return refuse();
        }
        _currentCollapseCompletions.push_back(completion ? completion : [](bool) {});
        // Set just around the reversal, so that whatever is asked for while the animator turns
        // sees the closing request and not the one that began the opening.
        _currentTransitionRequest = request;
        // A copy of the pointer keeps the animator alive through reverse(), even if the step
        // should end there and the member be cleared.
        const auto animator = _currentAnimator;
        animator->reverse();
        _currentTransitionRequest = nullptr;
        return;
    }
    // The deepest expansion collapses: an application back into its icon, or the innermost folder.
    const auto& root = _rootFolderController();
    const auto deepest = root ? root->deepestExpandedDescendantViewController() : nullptr;
    if (const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(deepest)) {
        const auto parent = leaf->parentTreeNodeViewController();
        if (!parent) return refuse();
        _currentTransitionRequest = request;
        // Given to the leaf here as well, because an unanimated pop leaves the choice of animator
        // before the request would be set there.
        leaf->setTransitionRequest(request);
        parent->popExpandedTreeNode(animated, _expansionCompletion(completion, false));
        return;
    }
    const auto open = openFolderController();
    const auto outer = open ? open->outerFolderController() : nullptr;
    // With no folder open there is nothing to close. The expanded icon is cleared so that it
    // cannot name a folder that is already shut.
    if (!outer) {
        _expandedIcon = nullptr;
        return refuse();
    }
    // Icons flying into the folder, or a folder still moving, keep it open.
    if (_dragAndDrop->hasDroppedIconsInFlight()) {
        KSLogIcon().info("IGNORING. Controller = %@; animating dropped icons = %d", open->description(), 1);
        return refuse();
    }
    // A busy workspace turns away just an animated close; an unanimated one still goes through. A
    // folder already in motion turns away both.
    if (_animatingFolder || (animated && KSWorkspaceIsBusy())) return refuse();
    _currentTransitionRequest = request;
    // Recorded before the event is queued. If editing ends while the event still waits,
    // setIsEditingWithFeedbackBehavior() sees a closing folder and leaves the compaction of the
    // pages to the close.
    _beginClosingFolder(open->folder());
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    const std::weak_ptr<KSFolderController> weakOuter = outer;
    auto done = _expansionCompletion(completion, false);
    disableReachabilityImmediately(true);
    // The closing holds the workspace's events until it has ended.
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    const std::weak_ptr<WKWorkspaceEventQueue> weakQueue = queue;
    queue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
        kCloseFolderEventName, [weakSelf, weakOuter, weakQueue, animated, done] {
            const auto self = weakSelf.lock();
            const auto outer = weakOuter.lock();
            const auto queue = weakQueue.lock();
            if (!self || !outer || !queue) return done(false);
            const auto lock = queue->acquireLockForReason(kCloseFolderEventName);
            if (animated) self->_setHasAnimatingFolder(true);
            const auto animationLock = queue->acquireLockForReason(kFolderOpenCloseLockReason);
            outer->popFolderAnimatedCompletion(animated, [weakSelf, animated, done, lock, animationLock](bool finished) {
                animationLock->relinquish();
                lock->relinquish();
                if (const auto self = weakSelf.lock()) self->_endClosingFolderAnimated(animated, finished);
                done(finished);
            });
        }));
}

// Pairs with _endClosingFolderAnimated(), which must follow: until it does, _closingFolder stays
// set and other code takes the folder to be on its way out.
void KSIconController::_beginClosingFolder(const std::shared_ptr<KSFolder>& folder) {
    _closingFolder = folder;
    // A grabbed icon's slot leaves the closing folder for the page behind it.
    if (_dragAndDrop->grabbedIcon() && _closingFolder &&
        _closingFolder->indexPathForIcon(*KSPlaceholderIcon::grabbedIconPlaceholder())) {
        _dragAndDrop->moveGrabbedPlaceholderToIconList(currentRootIconList());
    }
}

void KSIconController::_endClosingFolderAnimated(bool animated, bool finished) {
    if (finished) {
        // A finished close tidies the folder and may remove or replace its icon. A close that was
        // turned back leaves the folder as it was, and just the record of it is dropped.
        _cleanupForClosingFolderAnimated(animated);
        if (!_dragAndDrop->isDroppingIconsInOrOutOfFolder())
            _dragAndDrop->compactRootListsAfterFolderCloseWithAnimation(animated);
    } else {
        _closingFolder = nullptr;
    }
    // The folder outside, if any, is the open one now.
    const auto still = openFolderController();
    const auto folder = still ? still->folder() : nullptr;
    // With nested folders the outer one is open again and becomes the expanded icon; after closing
    // a folder on a root page this is null.
    _expandedIcon = folder ? folder->icon() : nullptr;
    _setHasAnimatingFolder(false);
    _dragAndDrop->moveDroppedIconsToLocationIfLanded(
        finished ? KSIconDragAndDrop::KSDroppedIconsLocation::OutOfClosingFolder
                 : KSIconDragAndDrop::KSDroppedIconsLocation::IntoOpenFolder);
    // A drag that rested while the folder closed is taken up on the pages now shown.
    if (finished && _dragAndDrop->grabbedIcon() && _dragAndDrop->lastTouch()) {
        if (_rootFolderControllerStorage) _rootFolderControllerStorage->noteIconsUnderGrabbedIconDidMove();
        _dragAndDrop->noteGrabbedIconLocationChangedWithTouch(_dragAndDrop->lastTouch());
    }
}

// Makes the controller that the tree puts on top for a node: a leaf controller for an
// application's icon, a folder controller for a folder's. A node of another kind, or a folder icon
// without a folder, gives null.
std::shared_ptr<KSTreeNodeViewController> KSIconController::treeNodeViewControllerViewControllerForChildTreeNode(
    const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSTreeNode>& node) {
    if (const auto leafIcon = std::dynamic_pointer_cast<KSLeafIcon>(node)) {
        return std::make_shared<KSLeafIconViewController>(leafIcon, _effectiveOrientation(), homescreenIconViewMap());
    }
    const auto folderIcon = std::dynamic_pointer_cast<KSFolderIcon>(node);
    const auto folder = folderIcon ? folderIcon->folder() : nullptr;
    if (!folder) return nullptr;
    return KSFolderController::make(folder, _effectiveOrientation(), homescreenIconViewMap());
}

namespace {

// The application a leaf controller's request opens (a push) or closes (a pop).
std::shared_ptr<KSWorkspaceApplication> primaryApplicationOfLeaf(const KSLeafIconViewController& leaf, bool push) {
    const auto& request = leaf.transitionRequest();
    const auto& context = request ? request->applicationContext() : nullptr;
    if (!context) return nullptr;
    return std::dynamic_pointer_cast<KSWorkspaceApplication>(
        push ? context->entityForLayoutRole(KSLayoutRole::Primary)
             : context->previousEntityForLayoutRole(KSLayoutRole::Primary));
}

} // namespace

// Chooses the animator for one step of the tree and wraps it with a hint animator, a direction and
// a delay. Null means the step runs without animation; this happens when the caller wants none,
// when the parent is no folder, or when the child offers nothing to animate.
std::shared_ptr<KSViewControllerAnimatedTransitioning> KSIconController::treeNodeViewControllerAnimationControllerForOperation(
    const std::shared_ptr<KSTreeNodeViewController>& viewController, KSTreeNodeOperation operation, bool animated,
    const std::shared_ptr<KSTreeNodeViewController>& fromViewController, const std::shared_ptr<KSTreeNode>&,
    const std::shared_ptr<KSTreeNodeViewController>& toViewController, const std::shared_ptr<KSTreeNode>&) {
    const auto parent = std::dynamic_pointer_cast<KSFolderController>(viewController);
    if (!animated || !parent) return nullptr;
    const bool push = operation == KSTreeNodeOperation::Push;
    // The child is the controller that moves in either direction: the one arriving in a push, the
    // one leaving in a pop.
    const auto& childController = push ? toViewController : fromViewController;
    const auto child = std::dynamic_pointer_cast<KSFolderController>(childController);
    const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(childController);
    if ((!child && !leaf) || childController == parent) return nullptr;
    std::shared_ptr<KSIconAnimator> iconAnimator;
    if (leaf) {
        leaf->setTransitionRequest(_currentTransitionRequest);
        iconAnimator = _iconAnimatorForLeafChild(parent, leaf, operation);
        if (!iconAnimator) return nullptr;
    } else if (TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled()) {
        iconAnimator = std::make_shared<KSIconFadeAnimator>(parent, child->contentView());
    } else {
        const auto folder = child->folder();
        const auto folderIcon = folder ? std::dynamic_pointer_cast<KSFolderIcon>(folder->icon()) : nullptr;
        if (!folderIcon) return nullptr;
        auto zoom = std::make_shared<KSFolderIconZoomAnimator>(parent, child, folderIcon);
        zoom->setCrossfadeType(push ? 3 : 4);
        iconAnimator = std::move(zoom);
    }
    auto hint = std::make_shared<KSValueConvergenceAnimator>(_convergenceEngine);
    // Starts at its target of 1, the zoomed-in end, so it shows no hint until something sets
    // another target. It does not finish on reaching the target, which lets the same animator
    // follow a gesture through many targets.
    hint->setCurrentValue(1);
    hint->setConvergenceFunctionWithConstant(1);
    hint->setFinishesOnValueConvergence(false);
    hint->setTargetValue(1);
    // The icon animator owns the hint animator, so a strong pointer in the applier would make the
    // two keep each other alive.
    const std::weak_ptr<KSIconAnimator> weakAnimator = iconAnimator;
    hint->setApplier([weakAnimator](double current, double) {
        if (const auto animator = weakAnimator.lock()) animator->hintToFraction(current);
    });
    iconAnimator->setHintAnimator(std::move(hint));
    auto transition = KSHomeScreenIconTransitionAnimator::make(
        std::move(iconAnimator), parent, childController,
        push ? KSHomeScreenIconTransitionOperation::Opening : KSHomeScreenIconTransitionOperation::Closing);
    transition->setDelegate(std::static_pointer_cast<KSHomeScreenIconTransitionAnimatorDelegate>(
        sharedFromThis<KSIconController>()));
    // An application waits the delay its request asks for; a folder none.
    double delay = 0;
    // An opening asks the application about to be shown, a closing the one shown before. A setting
    // that is missing or not a number leaves the delay at 0.
    if (const auto app = leaf ? primaryApplicationOfLeaf(*leaf, push) : nullptr) {
        const Value asked = push ? app->objectForActivationSetting(kKSAppActivationSettingAnimationDelay)
                                 : app->objectForDeactivationSetting(kKSDeactivationSettingAppAnimationDelay);
        delay = asked.isNumber() ? asked.asDouble().value_or(0) : 0;
    }
    transition->setInitialDelay(delay);
    // From here on a transition counts as running. The completion registered in
    // treeNodeViewControllerWillPerformOperation() clears this, and until then other requests can
    // only turn it round or be refused.
    _currentAnimator = transition;
    return transition;
}

std::shared_ptr<KSIconAnimator> KSIconController::_iconAnimatorForLeafChild(
    const std::shared_ptr<KSFolderController>& parent, const std::shared_ptr<KSLeafIconViewController>& leaf,
    KSTreeNodeOperation operation) {
    // Without a copy of the application there is nothing to zoom.
    const auto appView = leaf->borrowPrimaryAppView();
    if (!appView || appView->bounds().isEmpty()) return nullptr;
    if (TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled()) {
        return std::make_shared<KSIconFadeAnimator>(parent, appView);
    }
    // The icon on show (on the current page or in the dock) crossfades into
    // the application; one elsewhere lets it come from the grid's centre.
    const auto& icon = leaf->leafIcon();
    const auto page = parent->currentIconListView();
    const auto dock = parent->dockListView();
    // Being in the list is not enough for the crossfade: the icon also needs a mapped view to zoom
    // from. If either is missing, the application comes from the centre.
    const bool shown = (page && page->containsIcon(icon.get())) || (dock && dock->containsIcon(icon.get()));
    if (!shown || !_mappedIconView(icon)) return std::make_shared<KSCenterAppIconZoomAnimator>(parent, appView);
    const bool push = operation == KSTreeNodeOperation::Push;
    auto crossfade = std::make_shared<KSCrossfadeIconZoomAnimator>(parent, appView, icon);
    const auto app = primaryApplicationOfLeaf(*leaf, push);
    const auto& application = app ? app->application() : nullptr;
    crossfade->setPerformsTrueCrossfade(application && application->isTranslucent());
    crossfade->setMasksCorners(false);
    crossfade->setCrossfadeType(push ? 1 : 2);
    return crossfade;
}

std::shared_ptr<KSViewControllerInteractiveTransitioning>
KSIconController::treeNodeViewControllerInteractionControllerForAnimationController(
    const std::shared_ptr<KSTreeNodeViewController>&, const std::shared_ptr<KSViewControllerAnimatedTransitioning>& animator) {
    // Only a step made as a collapse can follow a finger, so an opening gets no interactor. The
    // animator must also be the current one, since the request read below belongs to that step.
    if (!_currentAnimator || animator != _currentAnimator ||
        _currentAnimator->operation() != KSHomeScreenIconTransitionOperation::Closing) {
        return nullptr;
    }
    const auto& context = _currentTransitionRequest ? _currentTransitionRequest->interactionContext() : nullptr;
    if (!context) return nullptr;
    const auto prototypes = KSShellServices::current().settings().prototypeController();
    const auto& settings = prototypes->rootSettings();
    // A progress of its own drives the collapse; else a gesture still under
    // way gives one.
    std::shared_ptr<TKInteractionProgress> progress = context->interactionProgress();
    const auto& gesture = context->gestureRecognizer();
    // A gesture that has ended or was cancelled has no further movement to report, so the step
    // then runs as an ordinary animation.
    if (!progress && gesture &&
        (gesture->state() == TKGestureRecognizerState::Began || gesture->state() == TKGestureRecognizerState::Changed)) {
        if (auto pinch = std::dynamic_pointer_cast<TKPinchGestureRecognizer>(gesture)) {
            progress = KSPinchInteractionProgress::make(std::move(pinch), settings->folderSettings()->minPinchScale());
        } else if (const auto press = std::dynamic_pointer_cast<KSForceStageInteractionGestureRecognizer>(gesture)) {
            progress = press->forceStageInteractionProgress();
        }
    }
    // A progress that is already complete leaves nothing to track, and the step goes straight to
    // its animation.
    if (!progress || progress->percentComplete() >= 1.0) return nullptr;
    const auto& animation = settings->rootAnimationSettings();
    const bool folder = std::dynamic_pointer_cast<KSFolderController>(_currentAnimator->childViewController()) != nullptr;
    // The progress only hints at the close, up to a limit that differs between folders and
    // applications.
    return std::make_shared<KSHintInteractor>(
        std::move(progress), folder ? animation->maxFolderCloseHintProgress() : animation->maxAppSuspendHintProgress());
}

// Called before each step of the tree. It registers what has to move along with the step and what
// must be tidied at its end, and holds the queue of home-screen transitions meanwhile.
void KSIconController::treeNodeViewControllerWillPerformOperation(
    const std::shared_ptr<KSTreeNodeViewController>&, KSTreeNodeOperation operation,
    const std::shared_ptr<KSTreeNodeViewController>& fromViewController, const std::shared_ptr<KSTreeNode>&,
    const std::shared_ptr<KSTreeNodeViewController>& toViewController, const std::shared_ptr<KSTreeNode>&,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    const bool push = operation == KSTreeNodeOperation::Push;
    const auto child = push ? toViewController : fromViewController;
    // While this is held, handlers given to _enqueueTransitionNameWithHandler() wait. The
    // completion below captures the lock and gives it up, so a pop that was asked for in the
    // middle of an animation runs after it.
    const auto lock = _transitionEventQueue->acquireLockForReason("performingTransitionOperation");
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    const bool leafChild = std::dynamic_pointer_cast<KSLeafIconViewController>(child) != nullptr;
    const bool restarted = coordinator && coordinator->transitionWasRestarted();
    const std::weak_ptr<KSViewControllerTransitionContext> weakCoordinator = coordinator;
    const auto alongside = [weakSelf, weakCoordinator, push, leafChild,
                            restarted](const TKViewControllerTransitionCoordinator& context) {
        const auto self = weakSelf.lock();
        const auto transition = weakCoordinator.lock();
        if (!self || !transition) return;
        // A cancelled push is on its way back, so the wallpaper returns to 1.0 instead of growing
        // to the expanded scale.
        const bool expanding = push && !context.isCancelled();
        // The wallpaper moves for applications and not for folders, and takes its timing from the
        // transition itself so that both arrive together. An interactive step leaves it alone.
        if (leafChild && !transition->isInteractive()) {
            if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
                wallpaper->setHomescreenWallpaperScaleWithAnimationFactory(expanding ? kExpandedWallpaperScale : 1.0,
                                                                           transition->transitionAnimationFactory());
            }
        }
        if (expanding && !restarted) {
            TKView::animateWithDurationAnimations(kHighlightClearDuration, [self] { self->_launching->clearHighlightedIcon(); });
        }
    };
    const auto completion = [weakSelf, child, lock](const TKViewControllerTransitionCoordinator&) {
        const auto self = weakSelf.lock();
        if (!self) return;
        self->_launching->clearHighlightedIcon();
        if (const auto folderController = std::dynamic_pointer_cast<KSFolderController>(child)) {
            const auto& content = folderController->contentView();
            const auto& container = folderController->containerView();
            // A transition may have moved the folder's content out of its container; if so it is
            // put back and laid out again. Content that never left is not touched.
            if (content && container && content->superview() != container) {
                container->addSubview(content);
                container->setNeedsLayout();
            }
        } else if (const auto leaf = std::dynamic_pointer_cast<KSLeafIconViewController>(child)) {
            // Ends the loan made in _iconAnimatorForLeafChild(), and drops the request so that the
            // leaf does not carry it into its next step.
            leaf->returnPrimaryAppView();
            leaf->setTransitionRequest(nullptr);
        }
        self->_currentAnimator = nullptr;
        // Queued home-screen transitions wait one more turn, after the step's own clean-up.
        DispatchQueue::main()->async([lock] { lock->invalidate(); });
    };
    // Reached without a coordinator, or when it takes no callbacks. The completion above will not
    // run in that case, so the lock and the current animator have to be released here or the queue
    // would stay blocked.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(alongside, completion)) {
        // A step without a context to follow holds nothing, and is over.
        _currentAnimator = nullptr;
        lock->invalidate();
    }
    _recenterMotionEffectsAndMovePictureInPictureForStep(toViewController, coordinator);
}

void KSIconController::_recenterMotionEffectsAndMovePictureInPictureForStep(
    const std::shared_ptr<KSTreeNodeViewController>& toViewController,
    const std::shared_ptr<KSViewControllerTransitionContext>& coordinator) {
    // The floating video moves in the time of the step itself when that is animated. An unanimated
    // step with the screen on takes 0.5 s on a tablet and 0.4 s elsewhere; with the screen off the
    // duration stays 0 and the move is immediate.
    double duration = 0;
    if (coordinator && coordinator->isAnimated()) {
        duration = coordinator->transitionDuration();
        if (!coordinator->isInteractive()) {
            coordinator->animateAlongsideTransitionCompletion(
                [](const TKViewControllerTransitionCoordinator&) { TKMotionEffects::sharedInstance()->recenter(); },
                nullptr);
        }
    } else if (const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
               backlight && backlight->screenIsOn()) {
        duration = KSDeviceIsTablet() ? 0.5 : 0.4;
    }
    // Floating video keeps clear of the dock only while the root pages show.
    const bool root = toViewController && toViewController == _rootFolderControllerStorage;
    if (const auto& multitasking = KSShellServices::current().workspace().mainWorkspace()->providers().multitasking) {
        multitasking->applyPictureInPictureInsets({0, 0, root ? KSDockIconListView::defaultHeight() : 0, 0},
                                                  KSPIPInsetsSource::Dock, duration);
    }
}

// Picks the settings by the kind of icon animator and by where it heads now. An animator that was
// turned round asks again with the other operation, which is how a reversal can run on different
// settings from the start of the step.
std::shared_ptr<KSIconAnimationSettings> KSIconController::animatorAnimationSettingsForOperation(
    KSHomeScreenIconTransitionAnimator& animator, KSHomeScreenIconTransitionOperation operation,
    const std::shared_ptr<KSFolderController>&, const std::shared_ptr<KSTreeNodeViewController>&) {
    const auto prototypes = KSShellServices::current().settings().prototypeController();
    const auto settings = prototypes ? prototypes->rootSettings()->rootAnimationSettings() : nullptr;
    if (!settings) return nullptr;
    const auto& iconAnimator = animator.iconAnimator();
    const bool opening = operation == KSHomeScreenIconTransitionOperation::Opening;
    // `operation` is where the animator heads now; a reversed one heads back.
    const bool reversed = operation != animator.operation();
    if (std::dynamic_pointer_cast<KSIconFadeAnimator>(iconAnimator)) return settings->reducedMotionSettings();
    if (std::dynamic_pointer_cast<KSFolderIconZoomAnimator>(iconAnimator)) {
        if (opening) return settings->folderOpenSettings();
        return settings->folderCloseSettings();
    }
    if (std::dynamic_pointer_cast<KSCrossfadeIconZoomAnimator>(iconAnimator)) {
        if (!opening) return settings->crossfadeSuspendSettings();
        if (!reversed) return settings->crossfadeLaunchSettings();
        // A collapse turned back opens on the launch springs but keeps the
        // crossfade it started with.
        auto turnedBack = settings->crossfadeLaunchSettings()->copy();
        turnedBack->crossfadeSettings()->setValuesFromModel(settings->crossfadeSuspendSettings()->crossfadeSettings());
        return turnedBack;
    }
    if (std::dynamic_pointer_cast<KSCenterAppIconZoomAnimator>(iconAnimator)) {
        // An opening that is really a collapse turned back stays on the suspend settings it began
        // with, so just a genuine launch gets the launch settings.
        if (opening && !reversed) return settings->centerLaunchSettings();
        return settings->centerSuspendSettings();
    }
    return nullptr;
}

// Runs at once if no step holds the transition queue and otherwise after it ends.
// popToCurrentRootIconList() called directly does nothing during a step, so use this one where the
// pop must still happen.
void KSIconController::popToCurrentRootIconListWhenPossible() {
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    _enqueueTransitionNameWithHandler("popToCurrentRootIconList", [weakSelf] {
        if (const auto self = weakSelf.lock()) self->popToCurrentRootIconList();
    });
}

void KSIconController::_enqueueTransitionNameWithHandler(const std::string& name, std::function<void()> handler) {
    if (name.empty()) RaiseInternalInconsistency("Invalid parameter not satisfying: transitionName");
    if (!handler) RaiseInternalInconsistency("Invalid parameter not satisfying: transitionHandler");
    _transitionEventQueue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(name, std::move(handler)));
}

void KSIconController::popToCurrentRootIconList() {
    const auto& root = _rootFolderControllerStorage;
    if (!root) return;
    // Nothing restores under a running step; the queued callers wait for its end.
    if (isTransitioning()) {
        KSLogIcon().info("Not popping to the current root icon list while a transition runs");
        return;
    }
    // The open folders, innermost first, for the clean-up of their close.
    std::vector<std::shared_ptr<KSFolder>> openFolders;
    // Gathered before the restore, because afterwards the chain of open controllers is gone. The
    // loop stops at the root, which is not a folder to close.
    for (auto open = root->deepestFolderController(); open && open != root; open = open->outerFolderController()) {
        if (const auto& folder = open->folder()) openFolders.push_back(folder);
    }
    // The path holds nothing but the root page, so the restore closes each open folder without
    // animation and stays on that page.
    _restoreRootExpandedIndexPathNamed(_currentRootPageIndexPath(), "path");
    // Each folder goes through the same beginning and end as an animated close. Without that, a
    // folder left empty would stay on the page and its contents would not be compacted.
    for (const auto& folder : openFolders) {
        _beginClosingFolder(folder);
        _endClosingFolderAnimated(false, true);
    }
}

// --- Launch from a tap

std::shared_ptr<KSIconView> KSIconController::_mappedIconView(const std::shared_ptr<KSIcon>& icon) const {
    // Finds a view that exists already and makes neither a map nor a view, so null means that the
    // icon has none at the moment.
    return icon && _homescreenIconViewMap ? _homescreenIconViewMap->mappedIconViewForIcon(icon) : nullptr;
}

void KSIconController::dismissApplicationShareSheetIfPresentedCompletion(bool animated,
                                                                        std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    // Only a share sheet is dismissed; another presented controller stays. The completion runs in
    // both cases, at once when no sheet is up.
    if (std::dynamic_pointer_cast<SFProductShareSheetViewController>(presentedViewController())) {
        dismissViewControllerAnimatedCompletion(animated, std::move(completion));
        return;
    }
    if (completion) completion();
}

void KSIconController::launchIconFromSearch(const std::shared_ptr<KSLeafIcon>& icon) {
    launching().launchIcon(icon, KSLaunchSource::Search);
}

// One press undoes one thing, beginning with what lies on top: reachability, then quick actions,
// then a presented controller, then an open folder. With none of these the pages go back to the
// first, and touches in progress are cancelled even if that page already shows.
void KSIconController::handleHomeButtonTap() {
    KS_ASSERT_MAIN_THREAD();
    const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists();
    // Both the device's manager and this controller's own record must say that the mode is on, so
    // a press does not end a mode that the home screen is not part of.
    if (reachability && reachability->reachabilityModeActive() && _reachability->isReachabilityModeActive()) {
        AnalyticsAddValueForScalarKey("com.orvane.kestrine.reachability.dismissesByHome", 1);
        reachability->deactivateReachabilityModeForObserver(nullptr);
        return;
    }
    if (isAppIconFirmpressControllerPeekingOrShowing()) {
        _quickActions->dismissIfNecessaryAnimatedWithCompletionHandler(true, nullptr);
        return;
    }
    if (presentedViewController()) {
        dismissViewControllerAnimatedCompletion(true, nullptr);
        return;
    }
    // A folder still opening turns back and closes.
    if (hasOpenFolder() || isPerformingExpandTransition()) {
        popExpandedIconWithTransitionRequestAnimatedCompletion(nullptr, true, nullptr);
        return;
    }
    if (currentIconListIndex() != 0) scrollToIconListAtIndexAnimate(0, true);
    TKEventDispatcher::sharedInstance()->cancelAllTouches();
}

void KSIconController::disableReachabilityImmediately(bool immediately) {
    _reachability->disableReachabilityImmediately(immediately);
}

// --- Folder animation

void KSIconController::_setHasAnimatingFolder(bool animating) {
    // Repeats are dropped here, so a step that sets the flag twice, as the two parts of a folder's
    // close do, causes one notice.
    if (animating == _animatingFolder) return;
    _animatingFolder = animating;
    _noteFolderAnimationStateDidChange();
}

void KSIconController::_setAnimatingFolderCreation(bool animating) {
    if (animating == _isAnimatingFolderCreation) return;
    _isAnimatingFolderCreation = animating;
    _noteFolderAnimationStateDidChange();
}

void KSIconController::_noteFolderAnimationStateDidChange() {
    const bool animating = hasAnimatingFolder();
    // Compared with the state last reported, so begin and end notices come in pairs, and so do the
    // suspending and resuming of the wallpaper's colour sampling, even when several changes of the
    // flags add up to one stretch of movement.
    if (animating != _isAnimatingSignficantly) {
        _isAnimatingSignficantly = animating;
        const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
        if (animating) {
            KSNoteSignificantAnimationWillBegin();
            if (wallpaper) wallpaper->suspendColorSamplingForReason(kFolderAnimationColorSamplingReason);
        } else {
            KSNoteSignificantAnimationDidEnd();
            if (wallpaper) wallpaper->resumeColorSamplingForReason(kFolderAnimationColorSamplingReason);
        }
    }
    if (animating) return;
    // The layout was refused while the folder moved. relayout() clears the mark if it can run now
    // and leaves it up if an icon is still held or in flight.
    if (_needsRelayout) {
        KSLogCommon().log("KSIconController: requesting delayed relayout because folder finished animating.");
        relayout();
    }
    // A turn of the device held back while the folder moved takes effect
    // once the step that moved it has ended too.
    DispatchQueue::main()->async([] {
        const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
        const auto window = ui ? ui->homeScreenWindow() : nullptr;
        if (const auto homeScreen = window ? window->homeScreenViewController() : nullptr) {
            homeScreen->_updateInterfaceOrientationFromActiveInterfaceOrientation(true);
        }
    });
}

// Counts the rows that the folder's icons need, with one place more while an icon is held. With 3
// columns and 3 rows, 3 icons need 1 row, the same 3 with one held need (4 - 1) / 3 + 1 = 2, and
// 20 icons are held to 3.
std::size_t KSIconController::_folderRowsForFolderInOrientation(const KSFolder& folder,
                                                                TKInterfaceOrientation orientation) const {
    const std::size_t columns = KSFolderIconListView::iconColumnsForInterfaceOrientation(orientation);
    const std::size_t rows = KSFolderIconListView::iconRowsForInterfaceOrientation(orientation);
    const std::size_t icons = folder.orderedIcons().size() + (_dragAndDrop->grabbedIcon() ? 1 : 0);
    // Keeps the division below from dividing by 0. Zero icons are handled apart for a similar
    // reason: icons - 1 would wrap round to a huge unsigned number.
    if (columns == 0) return std::min<std::size_t>(rows, 1);
    return std::min(rows, icons == 0 ? std::size_t{1} : (icons - 1) / columns + 1);
}

// --- Editing

bool KSIconController::isEditingAllowed() const {
    const auto& policy = KSShellServices::current().homeScreen().homeScreenCapabilityPolicy();
    return policy && policy->allowsHomeScreenEditing();
}

bool KSIconController::_shouldLockItemsInStoreDemoMode() const {
    return KSShellServices::current().base().externalDefaults()->demoDefaults()->shouldLockIconsInStoreDemoMode();
}

// Both must hold: the device runs as a store demo and the demo's own default asks for locked
// icons.
bool KSIconController::_iconsLockedForStoreDemo() const {
    return TKStoreDemoMode::sharedInstance()->isRunningInStoreDemoMode() && _shouldLockItemsInStoreDemoMode();
}

void KSIconController::setIsEditing(bool requested) {
    setIsEditingWithFeedbackBehavior(requested, nullptr);
}

void KSIconController::setIsEditingWithFeedbackBehavior(bool requested,
                                                        const std::shared_ptr<TKImpactFeedbackBehavior>& feedback) {
    KS_ASSERT_MAIN_THREAD();
    // A request to begin is turned into false when editing is not allowed or the icons are locked.
    // Outside editing, such a request then changes nothing and posts nothing; during editing it
    // ends it.
    const bool editing = requested && isEditingAllowed() && !_iconsLockedForStoreDemo();
    if (editing == _isEditing) return;
    _isEditing = editing;
    if (!editing && _expandedIcon) {
        // A cancelable folder that is down to one icon gives way to that icon when it closes.
        // Ending the editing settles the folder, so from now on it stays even with one icon.
        if (const auto folder = _expandedIcon->folder()) folder->setCancelable(false);
    }
    if (_rootFolderControllerStorage) _rootFolderControllerStorage->setEditingAnimated(editing, true);
    if (editing && feedback) feedback->impactOccurredWithIntensity(1.0);
    if (!editing) {
        _dragAndDrop->noteEditingEnded();
        // An open or closing folder compacts the pages itself once it has closed.
        if (!hasOpenFolder() && !_closingFolder)
            _placement->compactRootIconLists();
        if (_iconModel) {
            // Saved before the desired state is cleared, so the user's own arrangement is written
            // out and no older state is left to be applied over it.
            _iconModel->saveIconStateIfNeeded();
            _iconModel->clearDesiredIconState();
        }
    }
    NotificationCenter::defaultCenter()->post(kEditingStateChangedNotification);
}

// Settles what becomes of the folder after it has closed. One that may be removed goes when it is
// empty; if it is also cancelable and holds a single icon, that icon takes its place. Otherwise it
// stays. Without a closing folder on record nothing happens, so a second call does no harm.
void KSIconController::_cleanupForClosingFolderAnimated(bool animated) {
    const std::shared_ptr<KSFolder> folder = _closingFolder;
    if (!folder) return;
    folder->compactIconsAndLists();
    const std::vector<std::shared_ptr<KSIcon>> icons = folder->orderedIcons();
    const std::shared_ptr<KSIcon> folderIcon = folder->icon();
    std::shared_ptr<KSIcon> survivor;
    if (folder->shouldRemoveWhenEmpty() && folderIcon) {
        if (icons.empty()) {
            _uninstalling->uninstallIconAnimate(folderIcon, animated);
        } else if (icons.size() == 1 && folder->isCancelable()) {
            survivor = icons.front();
        }
    }
    // Lowered only after the test above has read it: the offer to undo a new folder ends with its
    // first close.
    folder->setCancelable(false);
    if (hasAnimatingFolder() && _placement->iconToReveal())
        _placement->finishInstallingIconAnimated(true);
    _setHasAnimatingFolder(false);
    if (_homescreenIconViewMap) {
        // The icons' views from inside the folder are released before the survivor is placed, so
        // that it does not come to the page with the view it had in the folder.
        for (const auto& icon : icons) _homescreenIconViewMap->recycleViewForIcon(icon);
    }
    if (survivor) replaceFolderIconByContainedIconAnimated(folderIcon, survivor, animated);
    _closingFolder = nullptr;
}

// Puts an icon from the folder on the page where the folder's icon was, and optionally animates it
// growing from its miniature to full size. The change of the model is done at once; the animation
// works on images laid over the new view.
void KSIconController::replaceFolderIconByContainedIconAnimated(const std::shared_ptr<KSIcon>& folderIcon,
                                                                const std::shared_ptr<KSIcon>& icon, bool animated) {
    if (!folderIcon || !icon) return;
    if (_dragAndDrop->grabbedIcon() == folderIcon)
        _dragAndDrop->setGrabbedIcon(nullptr);
    // The folder's view and the miniature are fetched before the model changes, because placing
    // the icon takes the folder's icon off its list.
    const auto folderView = std::dynamic_pointer_cast<KSFolderIconView>(_mappedIconView(folderIcon));
    const auto folder = folderIcon->folder();
    const auto asFolderIcon = std::dynamic_pointer_cast<KSFolderIcon>(folderIcon);
    const std::shared_ptr<TKImage> miniature = asFolderIcon ? asFolderIcon->miniGridCellImageForIcon(*icon) : nullptr;
    if (const auto path = _placement->indexPathOfIcon(folderIcon)) {
        if (folder) {
            // Taken out of the folder first, so that the icon is not in two places when it is put
            // on the page.
            if (const auto inFolder = folder->indexPathForIcon(*icon)) folder->removeIconAtIndexPath(*inFolder);
        }
        _placement->placeIconAtIndexPathMoveNowLayoutNowPop(icon, *path, true, false, false);
    }
    const auto view = _mappedIconView(icon);
    if (animated && folderView && view) {
        const Rect start = folderView->frameForMiniIconAtIndex(0);
        const auto snapshot = std::make_shared<TKImageView>(view->iconImageSnapshot());
        const auto cell = std::make_shared<TKImageView>(miniature);
        for (const auto& imageView : {snapshot, cell}) {
            imageView->setFrame(start);
            view->addSubview(imageView);
        }
        // Two images travel together from the miniature's frame to the full one: the miniature
        // fades out while the full-size snapshot, which begins invisible, fades in. This hides the
        // difference between the two drawings.
        snapshot->setAlpha(0);
        const auto plate = folderView->iconBackgroundView();
        if (plate) {
            view->insertSubviewAtIndex(plate, 0);
            plate->setCenter(view->iconImageCenter());
        }
        // The view's own image and label stay hidden while the images move. The completion brings
        // the image back; the label has an animation of its own below.
        view->setIconImageAndAccessoryAlpha(0);
        view->setIconLabelAlpha(0);
        view->setRefusesRecipientStatus(true);
        const Rect target = view->iconImageFrame();
        const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kFolderReplacementDuration, 0, 0,
            [snapshot, cell, plate, target] {
                snapshot->setFrame(target);
                cell->setFrame(target);
                snapshot->setAlpha(1);
                cell->setAlpha(0);
                if (plate) {
                    plate->setAlpha(0);
                    // Shrinks to 0.01 and not to 0, since a scale of 0 gives a transform that
                    // cannot be inverted.
                    plate->setTransform(AffineTransform::makeScale(0.01, 0.01));
                }
            },
            [weakSelf, icon, snapshot, cell, plate](bool) {
                // The icon may have a new view by now.
                if (const auto self = weakSelf.lock()) {
                    if (const auto current = self->_mappedIconView(icon)) {
                        current->setIconImageAndAccessoryAlpha(1);
                        current->setRefusesRecipientStatus(false);
                    }
                }
                snapshot->removeFromSuperview();
                cell->removeFromSuperview();
                if (plate) plate->removeFromSuperview();
            });
        // The delay is the difference of the two durations, so the label ends its fade together
        // with the movement. With 0.5 s for the replacement and 0.2 s for the label, the label
        // would begin after 0.3 s.
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            kFolderReplacementLabelDuration, kFolderReplacementDuration - kFolderReplacementLabelDuration, 0,
            [view] { view->setIconLabelAlpha(1); }, nullptr);
    }
    // The folder's view goes after its frame and background have been used above, and its icon is
    // then taken out of the map so that no view is found for it again.
    if (folderView) folderView->removeFromSuperview();
    if (_homescreenIconViewMap) _homescreenIconViewMap->purgeIconFromMap(folderIcon);
}

// Clears away what should not be found again after unlocking: editing, quick actions and a
// presented controller.
void KSIconController::_lockScreenUIWillLock() {
    setIsEditing(false);
    _quickActions->dismissIfNecessaryAnimatedWithCompletionHandler(true, nullptr);
    if (presentedViewController()) dismissViewControllerAnimatedCompletion(true, nullptr);
}

// --- KSIconViewDelegate

void KSIconController::iconTouchBegan(KSIconView& iconView) {
    // While one icon is dragged, a second finger on another icon neither highlights it nor becomes
    // the last touch.
    if (_dragAndDrop->grabbedIcon())
        return;
    const auto icon = iconView.icon();
    if (!icon) return;
    icon->userTouchBegan();
    // Remembered so that prepareToResetRootIconLists() can tell whether a finger is still on an
    // icon when the lists are replaced.
    _lastTouchedIcon = icon;
    if (!iconView.isGrabbed()) iconView.setHighlighted(true);
}

void KSIconController::iconTouchMoved(KSIconView& iconView, const std::shared_ptr<TKTouch>& touch) {
    // During a drag only the touch of the held icon moves it. Other touches are ignored, and no
    // icon is highlighted as a tap target.
    if (_dragAndDrop->grabbedIcon()) {
        if (iconView.icon() == _dragAndDrop->grabbedIcon())
            _dragAndDrop->noteGrabbedIconLocationChangedWithTouch(touch);
        return;
    }
    // The highlight follows the finger: it goes out when the finger leaves the icon and comes back
    // when it returns.
    iconView.setHighlighted(iconView.isTouchInIcon());
}

void KSIconController::iconTouchEnded(KSIconView& iconView, bool) {
    // Letting go of the held icon drops it. The end of another touch during the drag changes
    // nothing.
    if (_dragAndDrop->grabbedIcon() && iconView.icon() == _dragAndDrop->grabbedIcon())
        _dragAndDrop->setGrabbedIcon(nullptr);
}

bool KSIconController::iconShouldAllowTap(KSIconView& iconView) {
    // A tap on moving pages is meant to stop them and must not launch what happens to lie under
    // the finger.
    if (isScrolling()) return false;
    // While quick actions peek or show, only their floating icon takes taps.
    if (isAppIconFirmpressControllerPeekingOrShowing()) return &iconView == _quickActions->appIconFirmpressIconView().get();
    return !_dragAndDrop->grabbedIcon();
}

void KSIconController::iconTapped(KSIconView& iconView) {
    const auto icon = iconView.icon();
    if (&iconView == _quickActions->appIconFirmpressIconView().get()) {
        // The floating icon opens the application as its own icon would, and the menu goes.
        const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
        _quickActions->dismissIfNecessaryAnimatedWithCompletionHandler(true, [weakSelf, icon] {
            if (const auto self = weakSelf.lock()) self->_launching->iconWasTapped(icon);
        });
        return;
    }
    _launching->iconWasTapped(icon);
}

// A long press outside editing switches editing on and then calls this again for the same press.
// The second run finds _isEditing set, grabs the icon and returns from that branch, so it goes no
// deeper. If editing was refused, there is no second run.
void KSIconController::iconHandleLongPressWithFeedbackBehavior(KSIconView& iconView,
                                                              const std::shared_ptr<TKImpactFeedbackBehavior>& feedback) {
    const auto icon = iconView.icon();
    const auto reachability = KSShellServices::current().hardware().reachabilityManagerIfExists();
    // A press that opened quick actions is theirs.
    if (!icon || _iconsLockedForStoreDemo() || KSWorkspaceIsBusy() ||
        (reachability && reachability->reachabilityModeActive()) || !isEditingAllowed() ||
        isAppIconFirmpressControllerPeekingOrShowing()) {
        return;
    }
    std::shared_ptr<KSIconListView> listView;
    // The icon must have a place on a list that can be found, since a grab starts from that place.
    // A floating copy without one is ignored.
    const auto path = _placement->indexPathOfIcon(icon);
    if (!path || !_placement->getListViewFolderRelativePathForIndexPath(&listView, nullptr, nullptr, *path) ||
        !listView)
        return;
    if (_isEditing) {
        // The finger has to be down on the icon still, and just one icon can be held at a time.
        if (iconView.isTouchDownInIcon() && _dragAndDrop->iconCanBeGrabbed(icon) &&
            !_dragAndDrop->grabbedIcon())
            _dragAndDrop->setGrabbedIcon(icon);
        return;
    }
    if (!iconView.isTouchDownInIcon() || isScrolling()) return;
    setIsEditingWithFeedbackBehavior(true, feedback);
    // The same press grabs the icon at once.
    if (_isEditing) iconHandleLongPressWithFeedbackBehavior(iconView, nullptr);
}

// A close box appears on icons that can be uninstalled, or on each icon when the prototype setting
// asks for it. iconCloseBoxTapped() checks again, as the second kind has nothing to remove.
bool KSIconController::iconViewDisplaysCloseBox(KSIconView& iconView) {
    if (_uninstalling->isUninstallSupportedForIcon(iconView.icon()))
        return true;
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->iconColorSettings()
        ->closeBoxesEverywhere();
}

void KSIconController::iconCloseBoxTapped(KSIconView& iconView) {
    const auto icon = iconView.icon();
    _dragAndDrop->noteUserIsInteractingWithIcons();
    // A box shown only because every icon shows one does nothing.
    if (!_uninstalling->isUninstallSupportedForIcon(icon))
        return;
    KSShellServices::current().alerts().alertItemsController()->activateAlertItem(
        std::make_shared<KSDeleteIconAlertItem>(icon));
}

bool KSIconController::iconCanReceiveGrabbedIcon(KSIconView&, KSIconView&) {
    // While a folder is open its icons take a dragged icon only where folders may hold folders.
    return !hasOpenFolder() || allowsNestedFolders();
}

bool KSIconController::allowsNestedFolders() const {
    return KSShellServices::current()
        .settings().prototypeController()
        ->rootSettings()
        ->folderSettings()
        ->allowNestedFolders();
}

// --- Other home-screen duties

void KSIconController::removeAllIconAnimations() {
    KS_ASSERT_MAIN_THREAD();
    if (const auto page = currentRootIconList()) page->removeAllIconAnimations();
    if (const auto dock = dockListView()) dock->layer()->removeAllAnimations();
}

void KSIconController::updateNumberOfRowsWithDuration(double duration) {
    KS_ASSERT_MAIN_THREAD();
    KSLogIcon().debug("Updating the number of rows over %f s", duration);
    const auto& ui = KSShellServices::current().homeScreen().homeScreenRootInterface();
    // The new height reaches the content view before the lists are laid out again. viewIfLoaded()
    // is used so that a change of the status bar does not load the home screen's view.
    if (const auto content = std::dynamic_pointer_cast<KSIconContentView>(viewIfLoaded()); content && ui && ui->exists()) {
        content->setStatusBarHeight(ui->homeScreenStatusBarHeight());
    }
    // The lists lay themselves out again for the status bar's height.
    const auto& root = _rootFolderController();
    const auto folderView = root ? root->rootFolderView() : nullptr;
    if (!folderView) return;
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        duration, 0, TKViewAnimationOptionAllowUserInteraction,
        [folderView] {
            // Runs inside the animation block, so the moves made by this immediate layout are
            // animated over the given duration.
            for (const auto& list : folderView->iconListViews()) list->layoutIconsNow();
        },
        nullptr);
}

void KSIconController::unscatterAnimatedAfterDelayWithCompletion(bool animated, double delay,
                                                                 std::function<void(bool finished)> completion) {
    KS_ASSERT_MAIN_THREAD();
    KSLogIcon().info("Unscattering icons (animated: %@) after %f s", animated ? "YES" : "NO", delay);
    _isAnimatingForUnscatter = true;
    // Numbers the calls so that an overtaken one can be told apart. If call 2 starts while call 1
    // still runs, the end of call 1 finds 2 stored, leaves the flag up and just informs its
    // caller; the end of call 2 lowers it.
    const std::uint64_t generation = ++_unscatterGeneration;
    setIsEditing(false);
    const auto& root = _rootFolderController();
    if (!root) {
        _isAnimatingForUnscatter = false;
        // Without lists an animated call is answered with false. An unanimated one gets no answer,
        // as on the ordinary path.
        if (animated && completion) completion(false);
        return;
    }
    const std::weak_ptr<KSIconController> weakSelf = sharedFromThis<KSIconController>();
    // An unscatter that a later one replaced still reports to its caller,
    // but the icons are unscattering until the later one ends.
    root->unscatterAnimatedAfterDelayWithCompletion(
        animated, delay, [weakSelf, generation, completion = std::move(completion)](bool finished) {
            if (const auto self = weakSelf.lock(); self && self->_unscatterGeneration == generation) {
                self->_isAnimatingForUnscatter = false;
            }
            if (completion) completion(finished);
        });
    // Without the animation nothing runs and nothing reports back.
    if (!animated) _isAnimatingForUnscatter = false;
}

void KSIconController::setIdleModeText(std::optional<std::string> text) {
    KS_ASSERT_MAIN_THREAD();
    // Kept here as well as passed on, because resetRootIconLists() gives it to each rebuilt root.
    // An empty optional takes the text away.
    _idleModeText = std::move(text);
    if (_rootFolderControllerStorage) _rootFolderControllerStorage->setIdleText(_idleModeText);
}

void KSIconController::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    KS_ASSERT_MAIN_THREAD();
    // Settings count as the same when they are one object, when both are missing, or when their
    // contents are equal. Stopping there spares the redrawing of labels and page indicators; going
    // from some settings to none still gets through.
    const bool same = settings == _legibilitySettings ||
                      (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings));
    if (same) return;
    _legibilitySettings = std::move(settings);
    KSIconPageIndicatorImageSetCache::homescreenPageIndicatorImageSetCache()->setLegibilitySettings(_legibilitySettings);
    if (_rootFolderControllerStorage) _rootFolderControllerStorage->setLegibilitySettings(_legibilitySettings);
    if (_homescreenIconViewMap) _homescreenIconViewMap->setLegibilitySettings(_legibilitySettings);
}
