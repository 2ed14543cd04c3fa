#include "car/KSCorvidIconController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidBuiltInIconImage.h"
#include "car/KSCorvidFakeIconOperationController.h"
#include "car/KSCorvidIconModelApplicationDataSource.h"
#include "car/KSCorvidIconView.h"
#include "car/KSCorvidRootFolderController.h"
#include "car/KSCorvidRootIconListView.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSRoadlinkIconModel.h"
#include "car/KSRoadlinkIconModelStore.h"
#include "homescreen/KSFolderContainerView.h"
#include "homescreen/KSFolderControllerAnimationContext.h"
#include "homescreen/KSFolderView.h"
#include "homescreen/KSIconController.h"
#include "icons/KSApplicationIcon.h"
#include "icons/KSIconStateArchiver.h"
#include "icons/KSIconStrings.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "update/KSSyncController.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSCorvidIdentifiers.h"
#include "roadlink/RLAppPolicy.h"
#include "roadlink/RLCarDevice.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKTouch.h"
#include "welkin/WKWorkspaceEventQueue.h"

#include <algorithm>

namespace {

constexpr const char* kLauncherNameKeyFormat = "LAUNCHER_NAME-%@";
constexpr const char* kCarDisplayStringTable = "CarDisplay";

std::string vehicleIdOf(const KSCorvidSessionConfiguration& configuration) {
    return configuration.layoutId().value_or(KSRoadlinkIconModelStore::kUnidentifiedVehicleId);
}

std::shared_ptr<KSCorvidSessionConfiguration>
required(std::shared_ptr<KSCorvidSessionConfiguration> configuration) {
    KS_PARAMETER_ASSERT(configuration != nullptr);
    return configuration;
}

std::vector<std::string> builtInIdentifiers(const KSCorvidSessionConfiguration& configuration) {
    std::vector<std::string> identifiers{std::string(KSCorvidNowPlayingIdentifier)};
    if (configuration.isOEMIconVisible()) {
        identifiers.emplace_back(KSCorvidOEMIdentifier);
    }
    return identifiers;
}

} // namespace

std::shared_ptr<KSCorvidIconController>
KSCorvidIconController::make(std::shared_ptr<KSCorvidSessionConfiguration> configuration,
                             const std::shared_ptr<KSCorvidIconControllerDelegate>& delegate) {
    auto controller = std::make_shared<KSCorvidIconController>(required(std::move(configuration)), delegate);
    controller->_initWithConfiguration();
    return controller;
}

KSCorvidIconController::KSCorvidIconController(
    std::shared_ptr<KSCorvidSessionConfiguration> configuration,
    const std::shared_ptr<KSCorvidIconControllerDelegate>& delegate)
    : _configuration(required(std::move(configuration))), _delegate(delegate) {}

KSCorvidIconController::~KSCorvidIconController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
        if (const auto& restrictions = applications->restrictionController()) {
            restrictions->removeObserver(this);
        }
    }
    if (_iconModel) {
        _iconModel->setDelegate(nullptr);
    }
    if (_iconViewMap) {
        _iconViewMap->invalidate();
    }
    if (_rootFolderController) {
        _rootFolderController->setFolderDelegate(nullptr);
    }
}

void KSCorvidIconController::_initWithConfiguration() {
    const std::weak_ptr<KSCorvidIconController> weakSelf = sharedFromThis<KSCorvidIconController>();
    NotificationCenter::defaultCenter()->addObserver(
        weakSelf, std::string(KSInstalledApplicationsDidChangeNotification), nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_installedAppsDidChange();
            }
        });
    _legibilitySettings = std::make_shared<const TKLegibilitySettings>(0, TKColor::whiteColor());
    iconsView();
    if (const auto applications = KSShellServices::current().applications().applicationControllerIfExists()) {
        if (const auto& restrictions = applications->restrictionController()) {
            restrictions->addObserver(sharedFromThis<KSCorvidIconController>());
        }
    }
}

void KSCorvidIconController::loadView() {
    auto content = std::make_shared<KSIconContentView>(TKInterfaceOrientation::Portrait, 0);
    content->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    content->setClipsToBounds(false);
    content->setAlpha(_hidden ? 0 : 1);
    setView(std::move(content));
}

std::string KSCorvidIconController::description() const {
    return LogFormat::format("<%@: %p; vehicle = %@; loaded = %d>",
                             {className(), this, vehicleIdOf(*_configuration), _loaded ? 1 : 0});
}

void KSCorvidIconController::setIconLayoutOverrideStrategy(
    std::shared_ptr<const KSIconLayoutOverrideStrategy> strategy) {
    if (strategy == _iconLayoutOverrideStrategy) {
        return;
    }
    _iconLayoutOverrideStrategy = std::move(strategy);
    if (const auto content = std::dynamic_pointer_cast<KSFolderContainerView>(view())) {
        content->setIconLayoutOverrideStrategy(_iconLayoutOverrideStrategy);
    }
}

// --- Loading

void KSCorvidIconController::_assertLoaded(const char* function) const {
    if (!_loaded || !_iconModel) {
        RaiseInternalInconsistency(LogFormat::format("called %s before we've been fully setup", {function}));
    }
}

const std::shared_ptr<KSRoadlinkIconModel>& KSCorvidIconController::iconModel() const {
    _assertLoaded("-[KSCorvidIconController iconModel]");
    return _iconModel;
}

std::shared_ptr<KSRootFolder> KSCorvidIconController::rootFolder() const {
    _assertLoaded("-[KSCorvidIconController rootFolder]");
    return _iconModel->rootFolder();
}

std::shared_ptr<KSFolderController> KSCorvidIconController::currentFolderController() const {
    _assertLoaded("-[KSCorvidIconController currentFolderController]");
    return _rootFolderController;
}

std::shared_ptr<KSCorvidRootFolderController> KSCorvidIconController::rootFolderController() const {
    _assertLoaded("-[KSCorvidIconController rootFolderController]");
    return _rootFolderController;
}

std::shared_ptr<KSLeafIcon>
KSCorvidIconController::leafIconForIdentifier(const std::string& identifier) const {
    _assertLoaded("-[KSCorvidIconController leafIconForIdentifier:]");
    return _iconModel->leafIconForIdentifier(identifier);
}

void KSCorvidIconController::applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
    const std::shared_ptr<KSApplicationRestrictionController>&, const std::set<std::string>& visibleTags,
    const std::set<std::string>& hiddenTags) {
    if (visibleTags != _visibleTags) {
        _visibleTags = visibleTags;
    }
    if (hiddenTags != _hiddenTags) {
        _hiddenTags = hiddenTags;
    }
    if (!_loaded && !_invalidated) {
        _rebuildIconStore();
        _loaded = true;
        relayout();
    }
    if (_iconModel) {
        _iconModel->setVisibilityOfIconsWithVisibleTagsHiddenTags(_visibleTags, _hiddenTags);
    }
}

void KSCorvidIconController::relayout() {
    if (_loaded && !_invalidated && _iconModel) {
        _iconModel->layout();
    }
}

void KSCorvidIconController::rebuildIconsAndLayout() {
    if (!_loaded || _invalidated) {
        return;
    }
    _prepareToResetRootIconLists();
    _rebuildIconStore();
    _resetRootIconLists();
    relayout();
}

void KSCorvidIconController::_rebuildIconStore() {
    if (_iconModel) {
        _observeModel(_iconModel, false);
        _iconModel->setDelegate(nullptr);
    }
    const auto self = sharedFromThis<KSCorvidIconController>();
    auto store = std::make_shared<KSRoadlinkIconModelStore>(vehicleIdOf(*_configuration));
    auto dataSource = std::make_shared<KSCorvidIconModelApplicationDataSource>(_configuration);
    _iconModel = std::make_shared<KSRoadlinkIconModel>(std::move(store), std::move(dataSource));
    _iconModel->setDelegate(self);
    _iconModel->setVisibilityOfIconsWithVisibleTagsHiddenTags(_visibleTags, _hiddenTags);
    _observeModel(_iconModel, true);
    _iconModel->loadAllIcons();
    if (_iconViewMap) {
        _iconViewMap->invalidate();
    }
    _iconViewMap = KSIconViewMap::withIconModelScreenDelegateViewDelegate(
        _iconModel, _configuration->screen(), self, self);
    if (_iconViewMap) {
        _iconViewMap->setLegibilitySettings(_legibilitySettings);
    }
    if (_configuration->screen() != TKScreen::mainScreen()) {
        _iconModel->setScreenBounds(_configuration->screenBounds());
    }
    if (const auto& root = _iconModel->rootFolder()) {
        root->setOpen(true);
    }
    _persistBuiltInIconImages();
}

void KSCorvidIconController::_observeModel(const std::shared_ptr<KSRoadlinkIconModel>& model, bool observe) {
    const auto center = NotificationCenter::defaultCenter();
    const char* const names[] = {KSIconModel::KSIconModelVisibilityDidChangeNotification,
                                 KSIconModel::KSIconModelDidReloadIconsNotification,
                                 KSIconModel::KSIconModelWillLayoutIconStateNotification,
                                 KSIconModel::KSIconModelDidLayoutIconStateNotification};
    if (!observe) {
        for (const char* name : names) {
            center->removeObserver(this, name, model.get());
        }
        return;
    }
    const std::weak_ptr<KSCorvidIconController> weakSelf = sharedFromThis<KSCorvidIconController>();
    const std::function<void(KSCorvidIconController&)> handlers[] = {
        [](KSCorvidIconController& self) { self._iconVisibilityChanged(); },
        [](KSCorvidIconController& self) { self._iconModelDidReloadIcons(); },
        [](KSCorvidIconController& self) { self._iconModelWillLayout(); },
        [](KSCorvidIconController& self) { self._iconModelDidLayout(); },
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        center->addObserver(weakSelf, names[i], model,
                            [weakSelf, handler = handlers[i]](const Notification&) {
                                if (const auto self = weakSelf.lock()) {
                                    handler(*self);
                                }
                            });
    }
}

void KSCorvidIconController::_iconModelWillLayout() {
    if (_loaded && !_invalidated) {
        _prepareToResetRootIconLists();
    }
}

void KSCorvidIconController::_iconModelDidLayout() {
    if (_loaded && !_invalidated) {
        _resetRootIconLists();
    }
}

void KSCorvidIconController::_iconVisibilityChanged() {
    relayout();
}

void KSCorvidIconController::_installedAppsDidChange() {
    if (_loaded && !_invalidated && _iconModel) {
        _iconModel->loadAllIcons();
        relayout();
    }
}

void KSCorvidIconController::_iconModelDidReloadIcons() {
    if (!_iconModel) {
        return;
    }
    const auto self = sharedFromThis<KSCorvidIconController>();
    for (const std::string& identifier : builtInIdentifiers(*_configuration)) {
        auto icon = std::make_shared<KSLeafIcon>(identifier, identifier);
        icon->addIconDataSource(self);
        _iconModel->addIcon(icon);
    }
}

void KSCorvidIconController::_prepareToResetRootIconLists() {
    if (_rootFolderController) {
        const std::int64_t page = _rootFolderController->currentPageIndex();
        _pageIndexToResetTo = page == KSFolderView::kNoPage ? 0 : page;
        _rootFolderController->prepareToTearDown();
        _rootFolderController->setFolderDelegate(nullptr);
        _rootFolderController = nullptr;
    }
    if (const auto content = std::dynamic_pointer_cast<KSFolderContainerView>(viewIfLoaded())) {
        content->setChildFolderContainerView(nullptr);
    }
}

void KSCorvidIconController::_resetRootIconLists() {
    KS_ASSERT(!_invalidated, "can't reset if already invalidated");
    KS_PARAMETER_ASSERT(_rootFolderController == nullptr);
    const auto root = _iconModel ? _iconModel->rootFolder() : nullptr;
    if (!root) {
        return;
    }
    const auto self = sharedFromThis<KSCorvidIconController>();
    _rootFolderController = KSCorvidRootFolderController::make(root, TKInterfaceOrientation::Portrait,
                                                               _iconViewMap, _configuration);
    _rootFolderController->setLegibilitySettings(_legibilitySettings);
    const auto delegate = _delegate.lock();
    _rootFolderController->setAnimationContext(
        KSFolderControllerAnimationContext::contextWithScreenAnimationWindowFallbackIconContainer(
            _configuration->screen(), delegate ? delegate->animationWindowForIconController(*this) : nullptr,
            _rootFolderController->contentView()));
    _rootFolderController->setFolderDelegate(self);
    _rootFolderController->setInteractionAffordances(_configuration->interactionAffordances());
    if (const auto content = std::dynamic_pointer_cast<KSFolderContainerView>(view())) {
        content->setChildFolderContainerView(
            std::dynamic_pointer_cast<KSFolderContainerView>(_rootFolderController->view()));
    }
    if (_pageIndexToResetTo) {
        _rootFolderController->setCurrentPageIndexAnimated(*_pageIndexToResetTo, false);
        _pageIndexToResetTo.reset();
    }
}

void KSCorvidIconController::invalidate() {
    _invalidated = true;
    _delegate.reset();
    _prepareToResetRootIconLists();
    if (_iconViewMap) {
        _iconViewMap->invalidate();
        _iconViewMap = nullptr;
    }
    if (_iconModel) {
        _observeModel(_iconModel, false);
        _iconModel->setDelegate(nullptr);
        _iconModel = nullptr;
    }
}

// --- Hiding and paging

void KSCorvidIconController::setHiddenWithAnimationFactory(
    bool hidden, const std::shared_ptr<SWUIAnimationFactory>& factory) {
    if (hidden == _hidden) {
        return;
    }
    _hidden = hidden;
    const auto content = view();
    SWUIAnimationFactory::animateWithFactoryActions(factory,
                                                    [content, hidden] { content->setAlpha(hidden ? 0 : 1); });
}

void KSCorvidIconController::scrollToIconListAtIndexAnimatedCompletion(std::int64_t index, bool animated,
                                                                       std::function<void()> completion) {
    const auto folderController = currentFolderController();
    if (!folderController) {
        if (completion) {
            completion();
        }
        return;
    }
    folderController->setCurrentPageIndexAnimatedCompletion(index, animated, std::move(completion));
}

// --- The vehicle's layout

void KSCorvidIconController::importIconState(const Value& representation) {
    iconModel()->importState(representation);
    rebuildIconsAndLayout();
}

void KSCorvidIconController::resetIconModelState() {
    iconModel()->resetCurrentIconState();
}

Value KSCorvidIconController::exportIconStateForDrivekit() const {
    return iconModel()->exportStateForDrivekit();
}

std::shared_ptr<KSFMappedImageCache> KSCorvidIconController::_iconImageCache() {
    struct Holder {
        std::shared_ptr<KSFMappedImageCache> cache;
    };
    return SharedInstance<Holder>::get([] {
               return std::make_shared<Holder>(
                   Holder{std::make_shared<KSFMappedImageCache>(kIconImageCacheName)});
           })
        ->cache;
}

std::string KSCorvidIconController::_iconImageCacheKey(const std::string& bundleIdentifier) const {
    return LogFormat::format("%@-%@", {bundleIdentifier, vehicleIdOf(*_configuration)});
}

std::shared_ptr<const TKImage>
KSCorvidIconController::iconImageForBundleIdentifier(const std::string& bundleIdentifier) const {
    return _iconImageCache()->imageForKey(_iconImageCacheKey(bundleIdentifier));
}

void KSCorvidIconController::setIconImageForBundleIdentifier(std::shared_ptr<const TKImage> image,
                                                             const std::string& bundleIdentifier) {
    if (!image) {
        return;
    }
    _iconImageCache()->setImageForKey(std::move(image), _iconImageCacheKey(bundleIdentifier));
}

void KSCorvidIconController::_persistBuiltInIconImages() {
    const auto delegate = _delegate.lock();
    if (!delegate || !delegate->iconControllerShouldPersistIconsForFakeApps(*this)) {
        return;
    }
    for (const std::string& identifier :
         {std::string(KSCorvidNowPlayingIdentifier), std::string(KSCorvidOEMIdentifier)}) {
        if (iconImageForBundleIdentifier(identifier)) {
            continue;
        }
        const auto icon = _iconModel->leafIconForIdentifier(identifier);
        setIconImageForBundleIdentifier(
            icon ? icon->generateIconImage(KSCorvidIconView::_defaultIconFormat()) : nullptr, identifier);
    }
}

// --- KSIconModelDelegate

std::size_t KSCorvidIconController::maxIconCountForListInFolderClass(KSIconModelFolderClass) const {
    if (_cachedIconsPerHomeScreenPage != 0 && !_configuration->device()) {
        return _cachedIconsPerHomeScreenPage;
    }
    return KSCorvidRootIconListView::iconRowsForInterfaceOrientation(TKInterfaceOrientation::Portrait) *
           KSCorvidRootIconListView::iconColumnsForScreenWidth(_configuration->screenBounds().width());
}

std::size_t
KSCorvidIconController::maxRowCountForListInRootFolderWithInterfaceOrientation(int orientation) const {
    return KSCorvidRootIconListView::iconRowsForInterfaceOrientation(
        static_cast<TKInterfaceOrientation>(orientation));
}

std::size_t KSCorvidIconController::maxColCountForListInRootFolderWithInterfaceOrientation(int) const {
    return KSCorvidRootIconListView::iconColumnsForScreenWidth(_configuration->screenBounds().width());
}

std::shared_ptr<KSApplication>
KSCorvidIconController::iconModelApplicationWithBundleIdentifier(KSIconModel&,
                                                                 const std::string& bundleIdentifier) const {
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    return applications ? applications->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

void KSCorvidIconController::willUnarchiveIconModelWithMetadata(KSIconModel&, const Value& metadata) {
    _cachedIconsPerHomeScreenPage = static_cast<std::size_t>(
        metadata[KSIconStateArchiver::kKSRoadlinkMaxRowsKey].unsignedIntegerValue() *
        metadata[KSIconStateArchiver::kKSRoadlinkMaxColumnsKey].unsignedIntegerValue());
}

bool KSCorvidIconController::canSaveIconState(KSIconModel&) { return KSSyncController::iconStateSavesAllowed(); }

// --- KSIconViewMapDelegate

KSViewClass KSCorvidIconController::iconViewClassForIconLocation(const KSIcon&, KSIconLocation) {
    return KSViewClass::of<KSCorvidIconView>();
}

KSIconLocation KSCorvidIconController::viewMapLocationForIcon(KSIconViewMap&, const KSIcon&) {
    return KSIconLocation::CarDisplay;
}

std::size_t KSCorvidIconController::viewMapMaxRecycledViewsOfClass(KSReusableViewMap&, std::type_index) {
    return kMaxRecycledViews;
}

// --- Taps and launches

std::shared_ptr<KSIconView>
KSCorvidIconController::_mappedIconView(const std::shared_ptr<KSIcon>& icon) const {
    return icon && _iconViewMap ? _iconViewMap->mappedIconViewForIcon(icon) : nullptr;
}

void KSCorvidIconController::iconTouchBegan(KSIconView& iconView) {
    iconView.setHighlighted(true);
}

void KSCorvidIconController::iconTouchMoved(KSIconView& iconView, const std::shared_ptr<TKTouch>&) {
    iconView.setHighlighted(iconView.isTouchDownInIcon());
}

void KSCorvidIconController::iconTapped(KSIconView& iconView) {
    tapIcon(iconView.icon());
}

void KSCorvidIconController::tapIcon(const std::shared_ptr<KSIcon>& icon) {
    if (!icon) {
        return;
    }
    _clearHighlightedIcon();
    _highlightedIcon = icon;
    if (const auto view = _mappedIconView(icon)) {
        view->setHighlighted(true);
    }
    _cancelDelayedLaunch();
    _launchingIcon = nullptr;
    if (_iconModel && _iconModel->rootFolder()) {
        _lastFocusedIndex = _iconModel->rootFolder()->indexPathForIcon(*icon);
    }
    if (!icon->launchEnabled()) {
        _clearHighlightedIcon();
        return;
    }
    const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(icon);
    const auto application = applicationIcon ? applicationIcon->application() : nullptr;
    if (application && application->lifecycle().isAnyTerminationAssertionHeld()) {
        _launchingIcon = icon;
        const std::uint64_t generation = _delayedLaunchGeneration;
        const std::weak_ptr<KSCorvidIconController> weakSelf = sharedFromThis<KSCorvidIconController>();
        DispatchQueue::main()->after(kTerminationLaunchDelay, [weakSelf, generation] {
            const auto self = weakSelf.lock();
            if (self && self->_delayedLaunchGeneration == generation) {
                self->_launchIcon(nullptr);
            }
        });
        return;
    }
    _launchIcon(icon);
}

void KSCorvidIconController::_launchIcon(const std::shared_ptr<KSIcon>& requested) {
    _cancelDelayedLaunch();
    const std::shared_ptr<KSIcon> icon = requested ? requested : _launchingIcon;
    _launchingIcon = nullptr;
    if (!icon) {
        return;
    }
    if (!icon->launchEnabled()) {
        _clearHighlightedIcon();
        return;
    }
    const auto queue = WKWorkspaceEventQueue::sharedInstance();
    queue->cancelEventsWithName(kLaunchIconEventName);
    const std::weak_ptr<KSCorvidIconController> weakSelf = sharedFromThis<KSCorvidIconController>();
    queue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(kLaunchIconEventName, [weakSelf, icon] {
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            if (!KSWorkspaceIsIdleOnHomeScreen(true)) {
                self->_clearHighlightedIcon();
                return;
            }
            icon->launchFromLocationContext(KSIconLocation::CarDisplay, self->_configuration);
            const std::uint64_t generation = ++self->_highlightClearGeneration;
            DispatchQueue::main()->after(kHighlightClearDelay, [weakSelf, generation] {
                const auto controller = weakSelf.lock();
                if (controller && controller->_highlightClearGeneration == generation) {
                    controller->_clearHighlightedIcon();
                }
            });
        }));
}

void KSCorvidIconController::_clearHighlightedIcon() {
    ++_highlightClearGeneration;
    if (!_highlightedIcon) {
        return;
    }
    if (const auto view = _mappedIconView(_highlightedIcon)) {
        view->setHighlighted(false);
    }
    _highlightedIcon = nullptr;
}

bool KSCorvidIconController::iconViewDisplaysBadges(const KSIconView& iconView) {
    const auto applicationIcon = std::dynamic_pointer_cast<KSApplicationIcon>(iconView.icon());
    const auto application = applicationIcon ? applicationIcon->application() : nullptr;
    const auto policy = application ? _configuration->policyForApp(*application) : nullptr;
    if (!policy || !policy->isCarSupported()) {
        return false;
    }
    const auto home = KSShellServices::current().homeScreen().iconControllerIfExists();
    return home && home->iconViewDisplaysBadges(iconView);
}

std::optional<double> KSCorvidIconController::scale() const { return _configuration->screenScale(); }

// --- Focus

std::shared_ptr<KSIconView> KSCorvidIconController::_preferredFocusedItem() const {
    if (!_iconModel || !_iconModel->rootFolder()) {
        return nullptr;
    }
    if (_lastFocusedIndex) {
        return _mappedIconView(_iconModel->rootFolder()->iconAtIndexPath(*_lastFocusedIndex));
    }
    if (!_rootFolderController) {
        return nullptr;
    }
    const std::int64_t page = _rootFolderController->currentPageIndex();
    if (page == KSFolderView::kNoPage || page < 0) {
        return nullptr;
    }
    return _mappedIconView(
        _iconModel->rootFolder()->iconAtIndexPath(KSIndexPath{static_cast<std::size_t>(page), 0}));
}

void KSCorvidIconController::didUpdateFocusToIconView(const std::shared_ptr<KSIconView>& iconView) {
    if (const auto car = std::dynamic_pointer_cast<KSCorvidIconView>(iconView);
        car && car->icon() && _iconModel && _iconModel->rootFolder()) {
        _lastFocusedIndex = _iconModel->rootFolder()->indexPathForIcon(*car->icon());
    }
}

std::shared_ptr<TKView> KSCorvidIconController::preferredFocusedView() const {
    return _preferredFocusedItem();
}

void KSCorvidIconController::didUpdateFocusToView(const std::shared_ptr<TKView>& view) {
    if (const auto iconView = std::dynamic_pointer_cast<KSIconView>(view)) {
        didUpdateFocusToIconView(iconView);
    }
}

void KSCorvidIconController::folderControllerDidEndScrolling(KSFolderController& controller) {
    const auto page = controller.currentIconListView();
    const std::int64_t index = controller.currentPageIndex();
    if (!page || index == KSFolderView::kNoPage || index < 0 || !_iconModel || !_iconModel->rootFolder()) {
        return;
    }
    const auto window = isViewLoaded() ? view()->window() : nullptr;
    const auto focus = window ? TKFocusSystem::focusSystemForScreen(window->screen()) : nullptr;
    const auto focused = focus ? focus->focusedView() : nullptr;
    if (focused && focused->isDescendantOfView(page)) {
        return;
    }
    const auto lastFocused =
        _lastFocusedIndex ? _iconModel->rootFolder()->iconAtIndexPath(*_lastFocusedIndex) : nullptr;
    if (!lastFocused || !page->containsIcon(lastFocused.get())) {
        _lastFocusedIndex = KSIndexPath{static_cast<std::size_t>(index), 0};
    }
    // The focus follows the driver to the page now in view.
    if (focus && focus->focusWindow() == window) {
        focus->setNeedsFocusUpdateToPreferredView();
    }
}

// --- Presses

TKPressSet KSCorvidIconController::_pressesWithoutBack(const TKPressSet& presses, bool* hadBack) {
    TKPressSet rest;
    for (const auto& press : presses) {
        if (press && press->type() == TKPressType::Back) {
            if (hadBack) {
                *hadBack = true;
            }
        } else {
            rest.push_back(press);
        }
    }
    return rest;
}

void KSCorvidIconController::pressesBeganWithEvent(const TKPressSet& presses,
                                                   const std::shared_ptr<TKEvent>& event) {
    if (const TKPressSet rest = _pressesWithoutBack(presses, nullptr); !rest.empty()) {
        TKViewController::pressesBeganWithEvent(rest, event);
    }
}

void KSCorvidIconController::pressesChangedWithEvent(const TKPressSet& presses,
                                                     const std::shared_ptr<TKEvent>& event) {
    if (const TKPressSet rest = _pressesWithoutBack(presses, nullptr); !rest.empty()) {
        TKViewController::pressesChangedWithEvent(rest, event);
    }
}

void KSCorvidIconController::pressesEndedWithEvent(const TKPressSet& presses,
                                                   const std::shared_ptr<TKEvent>& event) {
    bool back = false;
    const TKPressSet rest = _pressesWithoutBack(presses, &back);
    if (back) {
        if (const auto delegate = _delegate.lock()) {
            delegate->handleBackPress();
        }
    }
    if (!rest.empty()) {
        TKViewController::pressesEndedWithEvent(rest, event);
    }
}

void KSCorvidIconController::pressesCancelledWithEvent(const TKPressSet& presses,
                                                       const std::shared_ptr<TKEvent>& event) {
    if (const TKPressSet rest = _pressesWithoutBack(presses, nullptr); !rest.empty()) {
        TKViewController::pressesCancelledWithEvent(rest, event);
    }
}

// --- The built-in icons

std::shared_ptr<TKImage> KSCorvidIconController::iconImageWithFormat(const KSLeafIcon& icon, int format) const {
    static const std::vector<RLCarDevice::OEMIcon> kNoOEMIcons;
    const auto device = _configuration->device();
    return KSIcon::memoryMappedIconImageForIconImage(KSCorvidBuiltInIconImage(
        icon.leafIdentifier().value_or(""), format, _configuration->screenScale(),
        device ? device->oemIcons() : kNoOEMIcons));
}

std::optional<std::string> KSCorvidIconController::iconDisplayNameForLocation(const KSLeafIcon& icon,
                                                                              KSIconLocation) const {
    const std::string identifier = icon.leafIdentifier().value_or("");
    if (identifier == KSCorvidOEMIdentifier) {
        if (const auto device = _configuration->device(); device && !device->oemIconLabel().empty()) {
            return device->oemIconLabel();
        }
    }
    const std::string key = LogFormat::format(kLauncherNameKeyFormat, {identifier});
    const std::string name = KSIconLocalizedStringFromTable(key, kCarDisplayStringTable);
    return name == key ? std::string() : name;
}

bool KSCorvidIconController::iconLaunchFromLocationContext(const KSLeafIcon& icon, KSIconLocation,
                                                           const std::shared_ptr<Object>&) {
    return _fakeIconOperationController &&
           _fakeIconOperationController->performOperationForFakeIconWithDisplayID(
               icon.applicationBundleID().value_or(""));
}
