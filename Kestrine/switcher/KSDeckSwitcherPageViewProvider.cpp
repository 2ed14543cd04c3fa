/*
 * Supplies the page for each display item and decides what fills it: the home screen, a hosted
 * application, a service, a remote alert or a snapshot. Hosted applications and snapshots are
 * cached by the item's string and put into a new page on each request, while the home screen keeps
 * a single page. Sizes, orientation and transition state come from a weakly held delegate, with
 * fallbacks where it is gone. As the deck scrolls,
 * updateCachedPageViewsWithVisibleItemRangeAllItems drops content for items no longer listed and
 * keeps snapshots only in a window around the visible cards.
 */
#include "switcher/KSDeckSwitcherPageViewProvider.h"

#include "alerts/KSAlertManager.h"
#include "switcher/KSAppSwitcherRemoteAlertCellView.h"
#include "alerts/KSAppSwitcherRemoteAlertManager.h"
#include "alerts/KSAppSwitcherRemoteAlertSet.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSApplication.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSAppSwitcherPageServiceRemoteViewController.h"
#include "switcher/KSAppSwitcherService.h"
#include "switcher/KSAppSwitcherServiceCellView.h"
#include "switcher/KSAppSwitcherServiceManager.h"
#include "switcher/KSAppSwitcherServiceSet.h"
#include "switcher/KSAppSwitcherSnapshotView.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "switcher/KSSwitcherAppViewWrapperPageContentView.h"
#include "switcher/KSSwitcherMetahostingHomePageContentView.h"
#include "switcher/KSSwitcherWallpaperPageContentView.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

using Item = KSDeckSwitcherPageViewProvider::Item;

// Key of both content caches, so two item objects with the same string share one content view.
const std::string& keyOf(const Item& item) {
    return item->uniqueStringRepresentation();
}

bool isAppType(const Item& item) {
    return item->type() == KSDisplayItemTypeApp || item->type() == KSDisplayItemTypeWebApp;
}

// Reads the registered services anew on each call, so a service that has since gone yields null.
std::shared_ptr<KSAppSwitcherService> serviceWithBundleIdentifier(const std::string& bundleIdentifier) {
    const auto services =
        KSShellServices::current().switcher().appSwitcherServiceManager()->registeredServicesSnapshot();
    return services ? services->serviceForBundleIdentifier(bundleIdentifier) : nullptr;
}

} // namespace

KSDeckSwitcherPageViewProvider::KSDeckSwitcherPageViewProvider(
    const std::shared_ptr<KSDeckSwitcherPageViewProviderDelegate>& delegate)
    : _delegate(delegate), _snapshotQueue(DispatchQueue::concurrent("KSAppSwitcherSnapshotView queue")) {}

// The larger the screen, the fewer snapshots are kept. The longer side decides, so rotation does
// not change the limit: 736 gives 7, 667 gives 9 and 568 gives 12.
std::size_t KSDeckSwitcherPageViewProvider::_totalItemsForWhichToKeepAroundSnapshots() {
    if (KSDeckSwitcherLayout::isTabletDevice())
        return 6;
    const Size size = TKScreen::mainScreen()->bounds().size;
    const double height = std::max(size.width, size.height);
    if (height > 667)
        return 7;
    if (height > 568)
        return 9;
    return 12;
}

bool KSDeckSwitcherPageViewProvider::_useSnapshotsWhenPossible() {
    // On the lowest graphics quality even the live cards show a still of the application.
    constexpr long kLowestGraphicsQuality = 10;
    return KSGraphicsQuality() == kLowestGraphicsQuality;
}

// Tells whether hosted content is cached now, not whether the item ought to be hosted.
bool KSDeckSwitcherPageViewProvider::isHostingDisplayItem(const Item& item) const {
    return item && _hostedApps.contains(keyOf(item));
}

// The initial item of a transition is hosted whatever the layout says; other items only while an
// element in some layout role stands for them. Services pass the type check too, so they can be
// hosted instead of getting a service cell.
bool KSDeckSwitcherPageViewProvider::_shouldHostAppDisplayItem(const Item& item) const {
    if (!isAppType(item) && item->type() != KSDisplayItemTypeSwitcherService)
        return false;
    const auto delegate = _delegate.lock();
    if (delegate && ObjectsEqual(item, delegate->initialDisplayItemForPageViewFromProvider()))
        return true;
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto state = layout ? layout->layoutState() : nullptr;
    if (!state)
        return false;
    const auto switcher = KSShellServices::current().switcher().mainSwitcherViewController();
    bool hosted = false;
    KSEnumerateLayoutRoles([&](KSLayoutRole role) {
        if (const auto element = state->elementWithRole(role)) {
            // The enumeration goes on through the remaining roles, so a match is carried along and
            // spares the later lookups.
            hosted = hosted || ObjectsEqual(switcher->_displayItemFromLayoutElement(element), item);
        }
    });
    return hosted;
}

// Marks the items that the window in updateCachedPageViewsWithVisibleItemRangeAllItems may purge
// or load ahead. Applications to be hosted are left out, so scrolling away does not tear down
// their live content.
bool KSDeckSwitcherPageViewProvider::_isSnapshotItem(const Item& item) const {
    return isAppType(item) && !_shouldHostAppDisplayItem(item);
}

// The order of the tests matters: an application or service due to be hosted also fits a later
// branch, so hosting is asked first. The item must not be null. Where a branch finds nothing to
// show, such as an unregistered service, the page is still returned, only without content.
std::shared_ptr<KSDeckSwitcherPageView>
KSDeckSwitcherPageViewProvider::pageViewForDisplayItem(const Item& item, bool synchronously) {
    const auto delegate = _delegate.lock();
    const Size size = delegate ? delegate->sizeForDisplayItemFromProvider(item) : Size{};
    const auto orientation =
        delegate ? delegate->orientationForPageViewFromProvider() : TKInterfaceOrientation::Portrait;
    std::shared_ptr<KSDeckSwitcherPageView> page;
    std::shared_ptr<KSMainAppSwitcherPageContentView> content;
    if (item->isHomeScreenDisplayItem()) {
        // Built on the first request and handed out again afterwards. Later requests renew its
        // orientation, item and delegate but not its frame.
        if (!_homeScreenPageView) {
            _homeScreenPageView = KSDeckSwitcherPageView::withFrame(Rect{Point{}, size});
            _homeScreenPageView->setView(KSSwitcherMetahostingHomePageContentView::withFrame(Rect{}));
        }
        page = _homeScreenPageView;
    } else if (_shouldHostAppDisplayItem(item)) {
        content = _contextHostingAppViewForDisplayItem(item);
    } else if (item->type() == KSDisplayItemTypeSwitcherService) {
        if (const auto service = serviceWithBundleIdentifier(item->displayIdentifier())) {
            content = _viewForService(service, item);
            content->setOrientation(orientation);
        }
    } else if (item->type() == KSDisplayItemTypeRemoteAlert) {
        const auto alerts = KSShellServices::current().alerts().appSwitcherRemoteAlertManager()->currentRemoteAlerts();
        const auto placeholders = alerts ? alerts->placeholderDisplayItems() : std::vector<Item>{};
        const bool placeholder = std::ranges::any_of(
            placeholders, [&item](const Item& candidate) { return candidate->isEqual(*item); });
        // Without a set of current alerts the alert is null and nothing counts as a placeholder,
        // so the cell stays bare.
        content = _viewForRemoteAlertPlaceholderDisplayItem(alerts ? alerts->alertForDisplayItem(item) : nullptr,
                                                            placeholder, item);
        content->setOrientation(orientation);
    } else if (isAppType(item)) {
        content = _snapshotViewForDisplayItem(item, _prefersDownscaledSnapshotForDisplayItem(item), synchronously);
    }
    if (!page) {
        page = KSDeckSwitcherPageView::withFrame(Rect{Point{}, size});
    }
    if (content) {
        page->setView(content);
    }
    // Comes after setView because the page passes its orientation only to the view it holds. A new
    // page starts at Unknown, so a known orientation gets through to the content.
    page->setOrientation(orientation);
    page->setDisplayItem(item);
    // Taking a shared pointer to itself requires that the provider is owned by one.
    page->setDelegate(std::static_pointer_cast<KSAppSwitcherPageViewDelegate>(
        sharedFromThis<KSDeckSwitcherPageViewProvider>()));
    return page;
}

// Returns the cached content, or hosts the application in the primary role under the delegate's
// initial layout state. A failure is not cached, so the next request tries again.
std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>
KSDeckSwitcherPageViewProvider::_contextHostingAppViewForDisplayItem(const Item& item) {
    if (const auto found = _hostedApps.find(keyOf(item)); found != _hostedApps.end())
        return found->second;
    const auto delegate = _delegate.lock();
    const auto application = KSAppSwitcherModel::applicationForDisplayItem(*item);
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const std::shared_ptr<KSLayoutState> state =
        delegate ? delegate->initialLayoutStateForPageViewFromProvider() : nullptr;
    // Without a delegate the state is null as well, so the code after this check can use the
    // delegate directly.
    if (!application || !layout || !state)
        return nullptr;
    const auto appView = layout->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
        application, KSLayoutRole::Primary, *state, this);
    appView->setDisplayModeWithAnimationFactoryCompletion(
        _useSnapshotsWhenPossible() ? KSAppViewDisplayMode::LiveSnapshot : KSAppViewDisplayMode::LiveContent, nullptr,
        nullptr);
    appView->setForcesStatusBarHidden(true);
    // Takes the delegate's content size, whereas a snapshot takes the item's page size.
    auto content = KSSwitcherAppViewWrapperPageContentView::withFrame(
        Rect{Point{}, delegate->contentSizeForDisplayItemFromProvider(item)}, appView, item, state,
        std::static_pointer_cast<KSSwitcherAppViewWrapperPageContentViewDelegate>(
            sharedFromThis<KSDeckSwitcherPageViewProvider>()));
    content->setContentMode(TKViewContentMode::Bottom);
    _hostedApps[keyOf(item)] = content;
    return content;
}

// Asks the delegate anew each time instead of keeping the size the content was made with. Without
// a delegate the size is empty.
Size KSDeckSwitcherPageViewProvider::sizeForAppViewRepresenting(const KSAppView&, const Item& displayItem) {
    const auto delegate = _delegate.lock();
    return delegate ? delegate->contentSizeForDisplayItemFromProvider(displayItem) : Size{};
}

// The item next in line for an interactive transition is the exception and gets a snapshot that is
// not downscaled. Without a delegate every item prefers the downscaled one.
bool KSDeckSwitcherPageViewProvider::_prefersDownscaledSnapshotForDisplayItem(const Item& item) const {
    const auto delegate = _delegate.lock();
    return !delegate || delegate->nextDisplayItemForInteractiveTransitionForPageViewFromProvider() != item;
}

// A cached view is returned as it is, whatever scale or loading is asked for now; those arguments
// count only when the view is first made. To get one made with other choices, purge the item
// first.
std::shared_ptr<KSAppSwitcherSnapshotView>
KSDeckSwitcherPageViewProvider::_snapshotViewForDisplayItem(const Item& item, bool preferringDownscaledSnapshot,
                                                            bool synchronously) {
    if (const auto found = _appSnapshots.find(keyOf(item)); found != _appSnapshots.end())
        return found->second;
    const auto delegate = _delegate.lock();
    auto view = KSAppSwitcherSnapshotView::appSwitcherSnapshotViewForDisplayItem(
        item, delegate ? delegate->orientationForPageViewFromProvider() : TKInterfaceOrientation::Portrait,
        preferringDownscaledSnapshot, !synchronously, _snapshotQueue);
    view->setContentMode(TKViewContentMode::Bottom);
    if (delegate)
        view->setFrame(Rect{Point{}, delegate->sizeForDisplayItemFromProvider(item)});
    _appSnapshots[keyOf(item)] = view;
    return view;
}

void KSDeckSwitcherPageViewProvider::purgePageViewForDisplayItem(const Item& item) {
    _purgeContentsForKey(keyOf(item));
    // Services are looked up by display identifier, and their controllers are stored under the
    // bundle identifier found that way, so this erases the matching entry.
    if (item->type() == KSDisplayItemTypeSwitcherService)
        _switcherServiceViewControllers.erase(item->displayIdentifier());
}

// Each request gets a new cell, but the remote controller is kept per service and moved into the
// latest one. On the first request the cell is returned empty and filled once the service answers.
std::shared_ptr<KSAppSwitcherServiceCellView>
KSDeckSwitcherPageViewProvider::_viewForService(const std::shared_ptr<KSAppSwitcherService>& service,
                                                const Item& item) {
    const auto delegate = _delegate.lock();
    auto cell = std::make_shared<KSAppSwitcherServiceCellView>(
        Rect{Point{}, delegate ? delegate->sizeForDisplayItemFromProvider(item) : Size{}});
    const std::string key = service->bundleIdentifier();
    if (const auto found = _switcherServiceViewControllers.find(key); found != _switcherServiceViewControllers.end()) {
        _installServiceViewController(found->second, cell);
        return cell;
    }
    // The reply may come after the provider or the cell has gone. Weak references keep the pending
    // request from holding either alive.
    std::weak_ptr<KSDeckSwitcherPageViewProvider> weakSelf = sharedFromThis<KSDeckSwitcherPageViewProvider>();
    std::weak_ptr<KSAppSwitcherServiceCellView> weakCell = cell;
    KSAppSwitcherPageServiceRemoteViewController::requestViewControllerFromServiceWithBundleIdentifierConnectionHandler(
        service->viewServiceClassName(), key,
        [weakSelf, weakCell, key](const std::shared_ptr<KSAppSwitcherPageServiceRemoteViewController>& controller,
                                  const std::shared_ptr<const TKViewServiceError>& error) {
            // Nothing is stored on failure, so the next request for this service asks again.
            if (!controller) {
                KSLogCommon().info("Failed to load remote view service: %{public}@. %@", key,
                                   error ? error->description() : std::string("(null)"));
                return;
            }
            const auto self = weakSelf.lock();
            if (!self)
                return;
            // Stored before the cell is looked at, so a controller that arrives after its cell has
            // gone still serves the next one.
            self->_switcherServiceViewControllers[key] = controller;
            if (const auto cell = weakCell.lock())
                self->_installServiceViewController(controller, cell);
        });
    return cell;
}

// A placeholder, or an item without a current alert, gets the bare cell with nothing installed in
// it.
std::shared_ptr<KSAppSwitcherRemoteAlertCellView> KSDeckSwitcherPageViewProvider::_viewForRemoteAlertPlaceholderDisplayItem(
    const std::shared_ptr<KSRemoteAlertAdapter>& alert, bool placeholder, const Item& item) {
    auto cell = KSAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(TKScreen::mainScreen()->bounds(), alert, item);
    if (placeholder || !alert)
        return cell;
    // An alert on screen is shown by a live copy of its alert scene; one that
    // is not lends the card its own view.
    const auto view = alert->viewIfLoaded();
    // An alert whose view is not loaded counts as not being on screen.
    if (view && view->window()) {
        const auto manager = alert->alertManager();
        cell->hostAlertWithManager(manager ? manager->contextHostManager() : nullptr);
    } else {
        const auto delegate = _delegate.lock();
        cell->installAlertInViewController(delegate ? delegate->containerViewControllerForPageViewFromProvider()
                                                    : nullptr);
    }
    return cell;
}

// Puts the controller's view into the cell and makes the controller a child of the delegate's
// container. The child is added before its view goes in and told of its new parent only
// afterwards. Without a container the view is still shown, just with no parent controller.
void KSDeckSwitcherPageViewProvider::_installServiceViewController(
    const std::shared_ptr<KSAppSwitcherPageServiceRemoteViewController>& controller,
    const std::shared_ptr<KSAppSwitcherServiceCellView>& cell) {
    const auto delegate = _delegate.lock();
    const auto container = delegate ? delegate->containerViewControllerForPageViewFromProvider() : nullptr;
    if (container) {
        container->addChildViewController(controller);
    }
    const auto view = controller->view();
    // The frame fills the cell now, and the flexible width and height let it follow later changes
    // of size.
    view->setFrame(cell->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    cell->addSubview(view);
    if (container) {
        controller->didMoveToParentViewController(container);
    }
}

// Invalidates content before letting go of it, since a page may still hold the view after the
// cache entry is erased. A key without an entry does nothing. Service controllers are not touched
// here.
void KSDeckSwitcherPageViewProvider::_purgeContentsForKey(const std::string& key) {
    if (const auto found = _hostedApps.find(key); found != _hostedApps.end()) {
        found->second->invalidate();
        _hostedApps.erase(found);
    }
    if (const auto found = _appSnapshots.find(key); found != _appSnapshots.end()) {
        found->second->invalidate();
        _appSnapshots.erase(found);
    }
}

// Works in two passes. Content of items missing from the list is purged on every call; the
// snapshot window is worked out only when the visible range has changed, so a new list with the
// same range loads nothing ahead.
void KSDeckSwitcherPageViewProvider::updateCachedPageViewsWithVisibleItemRangeAllItems(
    KSDeckSwitcherItemRange visibleRange, const std::vector<Item>& allItems) {
    const auto listed = [&allItems](const std::string& key) {
        return std::ranges::any_of(allItems, [&key](const Item& item) { return keyOf(item) == key; });
    };
    // Keys are copied out first because purging erases from the maps being walked. A key found in
    // both maps is listed twice, and its second purge finds nothing.
    std::vector<std::string> vanished;
    for (const auto& [key, content] : _hostedApps) {
        if (!listed(key))
            vanished.push_back(key);
    }
    for (const auto& [key, content] : _appSnapshots) {
        if (!listed(key))
            vanished.push_back(key);
    }
    for (const auto& key : vanished) {
        _purgeContentsForKey(key);
    }
    const std::size_t limit = _totalItemsForWhichToKeepAroundSnapshots();
    // The check for an empty list also protects the size() - 1 below from wrapping round. In that
    // case the range is not remembered, so the window is worked out once items arrive.
    if (visibleRange != _lastVisibleRange && !allItems.empty()) {
        // Centred on the visible cards. Worked in unsigned arithmetic, more
        // visible cards than the limit wrap below zero: the window then starts at the first item.
        const std::uint64_t unsignedStart = std::uint64_t{visibleRange.location} -
                                            (std::uint64_t{limit} - std::uint64_t{visibleRange.length}) / 2;
        // With a limit of 7 and 3 visible cards from index 5, the start is 5 - 2 = 3 and the
        // window runs from 3 to 9. With the cards at index 0 the difference wraps, reads as -2
        // once signed, and is raised to 0.
        const auto start =
            static_cast<std::size_t>(std::max<std::int64_t>(static_cast<std::int64_t>(unsignedStart), 0));
        // Cut off at the last item without moving the start back. Of 10 items with 2 visible from
        // index 8 and a limit of 7, the window is 6 to 9, four items instead of seven. A start
        // beyond the end gives an empty window.
        const std::size_t end = std::min(allItems.size() - 1, start + limit - 1);
        const std::size_t length = end >= start ? end - start + 1 : 0;
        for (std::size_t index = 0; index < allItems.size(); ++index) {
            const auto& item = allItems[index];
            if (!_isSnapshotItem(item))
                continue;
            if (index < start || index >= start + length) {
                purgePageViewForDisplayItem(item);
            } else if (!_appSnapshots.contains(keyOf(item))) {
                // Loaded ahead of need and not synchronously, so scrolling does not wait for it. A
                // later page request finds this view in the cache.
                _snapshotViewForDisplayItem(item, _prefersDownscaledSnapshotForDisplayItem(item), false);
            }
        }
        _lastVisibleRange = visibleRange;
    }
    // Only reports the excess; nothing is purged here.
    if (_appSnapshots.size() > limit) {
        KSLogCommon().info(
            "%{public}@: The total number of KSAppSwitcherSnapshotView instances (%d) exceeds the number "
            "allowed on this device (%d). This shouldn't happen under normal conditions, and likley "
            "indicates that there is a bug in the logic for purging snapshots that are not visible via "
            "this method.",
            "-[KSDeckSwitcherPageViewProvider "
            "updateCachedPageViewsWithVisibleItemRange:scrollDirection:allItems:]",
            static_cast<int>(_appSnapshots.size()), static_cast<int>(limit));
    }
}
