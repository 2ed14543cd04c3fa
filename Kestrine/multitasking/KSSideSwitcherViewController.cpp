/*
 * Runs a scrolling list of application cards and the transition that grows or shrinks one of them.
 * Appearing builds the item list and hands it to the scrolling child, which gets its cards back
 * through the delegate methods; cards are cached by the item's unique string until they are purged
 * or the view disappears. A transition goes through start, progress and end, passing each step to
 * the child and, beside a pinned side application, to the wallpaper, while start and end also
 * switch the orientation lock override. Picking a card sends a workspace request and is refused
 * during a transition.
 */
#include "multitasking/KSSideSwitcherViewController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSStateSettings.h"
#include "backlight/KSOrientationLockManager.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "icons/KSIconModel.h"
#include "icons/KSIconView.h"
#include "icons/KSIconViewMap.h"
#include "icons/KSLeafIcon.h"
#include "multitasking/KSLowQualityDarkBlurEffect.h"
#include "multitasking/KSSideSwitcherContainerView.h"
#include "multitasking/KSSideSwitcherWhiteView.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSSideAppState.h"
#include "switcher/KSAppSwitcherModel.h"
#include "switcher/KSAppSwitcherPageContentView.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/Strings.h"
#include "graphics/TKColor.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "sillwork/SWGeometry.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKBlurEffect.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKVisualEffectView.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Scenes of the covered application resign active while its card moves.
constexpr TKApplicationSceneDeactivationReason kDeactivationReason = 3;
constexpr std::int64_t kHomeScreenWallpaperVariant = 1;
// Application background style 4, the dark tinted blur.
constexpr std::int64_t kPinnedBackgroundStyle = 4;
// Limits the leading group of recent side applications and nothing else; further ones can still
// enter through the main recents or the full application list.
constexpr std::size_t kMaximumRecentSideApplications = 3;
constexpr double kFaintWhiteAlpha = 0.1;

// A live application shown on a card: its app view, filling the content.
class KSSideSwitcherAppContentView final : public KSAppSwitcherPageContentView {
public:
    // The constructor just stores the app view; this factory also sizes it and adds it as a
    // subview, so an instance built directly would show nothing. The base class is initialised
    // before the member, so the frame is read before the pointer is moved away.
    static std::shared_ptr<KSSideSwitcherAppContentView> make(std::shared_ptr<KSAppView> appView) {
        auto content = std::make_shared<KSSideSwitcherAppContentView>(std::move(appView));
        content->_appView->setFrame(content->bounds());
        content->addSubview(content->_appView);
        return content;
    }
    // Use make.
    explicit KSSideSwitcherAppContentView(std::shared_ptr<KSAppView> appView)
        : KSAppSwitcherPageContentView(appView->frame()), _appView(std::move(appView)) {}

    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    void invalidate() override { _appView->invalidate(); }
    // Clipping follows the radius: a positive one cuts the app view to the rounded corners, and
    // going back to 0 turns the clipping off again.
    void setCornerRadius(double radius) override {
        layer()->setCornerRadius(radius);
        setClipsToBounds(radius > 0);
    }
    double cornerRadius() const override { return layer()->cornerRadius(); }
    // The app view is sized by hand here, so it keeps filling the content when the bounds change
    // after make.
    void layoutSubviews() override {
        KSAppSwitcherPageContentView::layoutSubviews();
        _appView->setFrame(bounds());
    }

private:
    const std::shared_ptr<KSAppView> _appView;
};

bool isAppItem(const KSSideSwitcherViewController::Item& item) {
    return item && item->type() == KSDisplayItemTypeApp;
}

// Null stands for several cases at once: a null item, one that is not an application, or no
// application controller. Callers treat them alike, showing a plain white card or ignoring the
// pick.
std::shared_ptr<KSApplication> applicationOfItem(const KSSideSwitcherViewController::Item& item) {
    if (!isAppItem(item)) {
        return nullptr;
    }
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(item->displayIdentifier()) : nullptr;
}

// Also null when the layout state is of another type, which _isSideAppPinned then reads as not
// pinned.
std::shared_ptr<KSMainDisplayLayoutState> mainDisplayLayoutState() {
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    return layoutController ? std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layoutController->layoutState())
                            : nullptr;
}

double screenScale() {
    const auto screen = TKScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// The layout framework asks for the side switcher's class by name: it gets the one controller.
[[maybe_unused]] const bool registeredForLayout = [] {
    // This runs during static initialisation, so the controller is not looked up here but inside
    // the factory, when the framework first asks for it. The factory ignores the display it is
    // given, because the one controller is made for the main display.
    KSLayoutElementViewController::registerClass(
        std::string(KSSideSwitcherViewController::kClassName), [](std::shared_ptr<WKSDisplay>) {
            return std::static_pointer_cast<KSLayoutElementViewController>(
                KSShellServices::current().multitasking().sideSwitcherViewController());
        });
    return true;
}();

} // namespace

// --- Class-level

std::shared_ptr<KSSideSwitcherViewController> KSSideSwitcherViewController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller =
        std::make_shared<KSSideSwitcherViewController>(WKDisplayManager::sharedInstance()->mainDisplay());
    // Needs a shared pointer to the controller for the map's delegates, which does not exist while
    // the constructor runs; hence a second step after make_shared.
    controller->_createIconViewMap();
    return controller;
}

std::shared_ptr<KSSideSwitcherViewController> KSMultitaskingServices::sideSwitcherViewController() {
    return _made(_sideSwitcherViewController, &KSSideSwitcherViewController::create);
}

std::shared_ptr<const TKColor> KSSideSwitcherViewController::grabberColorForGrabberStatePressed(std::int64_t state,
                                                                                              bool pressed) {
    const double white = state == 1 ? (pressed ? 0.7 : 0.52) : (pressed ? 0.8 : 0.4);
    return TKColor::withWhiteAlpha(white, 1);
}

// The pressed flag has no influence here; just the grabber state decides.
std::int64_t KSSideSwitcherViewController::overlayBlendModeForGrabberStatePressed(std::int64_t state, bool) {
    return state == 1 ? TKBackdropOverlayPlusLighter : TKBackdropOverlaySourceOver;
}

bool KSSideSwitcherViewController::_supportsHighQualityBlurInOverlayMode() {
    static const bool supports = KSGraphicsQuality() >= 100;
    return supports;
}

// --- Life

KSSideSwitcherViewController::KSSideSwitcherViewController(std::shared_ptr<WKSDisplay> display)
    : KSLayoutElementViewController(std::move(display)),
      _resignActiveAssertion(
          std::make_shared<TKApplicationSceneDeactivationAssertion>(kDeactivationReason)) {}

KSSideSwitcherViewController::~KSSideSwitcherViewController() {
    if (_iconViewMap) {
        _iconViewMap->invalidate();
    }
    // Covers a controller destroyed without viewWillDisappear, the other place that gives the
    // assertion up.
    _resignActiveAssertion->relinquish();
}

// Runs once, from create. The icon model has to exist by then, otherwise the map stays null and
// the cards are handed a null map.
void KSSideSwitcherViewController::_createIconViewMap() {
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = iconController ? iconController->model() : nullptr;
    if (!model) {
        return;
    }
    const auto self = sharedFromThis<KSSideSwitcherViewController>();
    _iconViewMap = KSIconViewMap::withIconModelScreenDelegateViewDelegate(
        model, TKScreen::mainScreen(), std::static_pointer_cast<KSIconViewMapDelegate>(self),
        std::static_pointer_cast<KSIconViewDelegate>(self));
}

std::shared_ptr<KSLayoutElementContainerView> KSSideSwitcherViewController::_newContainerView() const {
    return std::make_shared<KSSideSwitcherContainerView>(Rect{});
}

// The cast succeeds as long as view() is the container made by _newContainerView. Callers such as
// viewDidLoad use the result without a null test, so the two have to stay in step.
std::shared_ptr<KSSideSwitcherContainerView> KSSideSwitcherViewController::sideSwitcherContainerView() {
    return std::dynamic_pointer_cast<KSSideSwitcherContainerView>(view());
}

Size KSSideSwitcherViewController::itemSize() {
    // A zero size means not computed yet. A call made while there is no main screen therefore
    // returns zero and leaves the next call to try again.
    if (_itemSize.width == 0 && _itemSize.height == 0) {
        const auto screen = TKScreen::mainScreen();
        const Size portrait = screen ? screen->bounds().size : Size{};
        const double scale = screenScale();
        // The shorter side becomes the width whichever way round the bounds come. A screen of 768
        // by 1024 points gives about 160 by 213.3 before rounding to the screen's scale.
        _itemSize = SWSizeRoundForScale(
            Size{std::min(portrait.width, portrait.height) * kItemSizeFraction,
                 std::max(portrait.width, portrait.height) * kItemSizeFraction},
            scale);
    }
    return _itemSize;
}

// Reads the laid-out bounds of the content view, so the result is zero without a container or
// content view and is meaningful once layout has run. contentViewTransformForPageView guards
// against the zero.
Size KSSideSwitcherViewController::nativeItemSize() {
    const auto container = sideSwitcherContainerView();
    const auto& content = container ? container->contentView() : nullptr;
    return content ? content->bounds().size : Size{};
}

// Nothing is cached here: background, scroller and wallpaper steps ask afresh, so the answer can
// change between the start and the end of one transition. No layout state or no side application
// counts as not pinned.
bool KSSideSwitcherViewController::_isSideAppPinned() const {
    const auto state = mainDisplayLayoutState();
    const auto& side = state ? state->sideAppState() : nullptr;
    return side && side->presentationStyle() == KSSideAppPresentationStyle::Pinned;
}

// --- View controller

void KSSideSwitcherViewController::viewDidLoad() {
    KSLayoutElementViewController::viewDidLoad();
    // Called again by viewWillAppear, since the presentation style may differ by the time the view
    // is shown.
    _configureBackgroundView();
    _itemViewController = std::make_shared<KSSideSwitcherScrollingItemViewController>();
    // Set before the child's view is first asked for, so that sizes or cards it requests while
    // loading have someone to answer.
    _itemViewController->setDelegate(sharedFromThis<KSSideSwitcherViewController>());
    // The child is attached in containment order: the parent first, then its view in the
    // container, and last the notice that the move is complete.
    addChildViewController(_itemViewController);
    sideSwitcherContainerView()->setContentView(_itemViewController->view());
    _itemViewController->didMoveToParentViewController(sharedFromThis<KSSideSwitcherViewController>());
}

void KSSideSwitcherViewController::viewWillLayoutSubviews() {
    KSLayoutElementViewController::viewWillLayoutSubviews();
    // This frame is what nativeItemSize measures, so the scale of the cards' content depends on
    // it.
    _itemViewController->view()->setFrame(sideSwitcherContainerView()->contentRectForLayout());
}

void KSSideSwitcherViewController::viewWillAppear(bool animated) {
    KSLayoutElementViewController::viewWillAppear(animated);
    // A successful pick leaves this flag set and scrolling off. Without both resets the list would
    // neither scroll nor take taps when shown again.
    _hasActivatedItemWhileVisible = false;
    _itemViewController->setScrollEnabled(true);
    _configureBackgroundView();
    // Appends rather than replaces, relying on viewWillDisappear having emptied the list.
    for (auto& item : _initialDisplayItemsList()) {
        _displayItems.push_back(std::move(item));
    }
    _itemViewController->setDisplayItems(_displayItems);
    // Set last: canSelectPageViewNumberOfTaps and selectedPageView refuse picks until the list is
    // filled.
    _viewCurrentlyAppeared = true;
}

void KSSideSwitcherViewController::viewWillDisappear(bool animated) {
    _viewCurrentlyAppeared = false;
    // The child lets go of its items before the card cache is emptied. In the other order, a card
    // it asked for in between would be built anew and stay in the cache.
    _itemViewController->setDisplayItems({});
    _switcherPageViews.clear();
    _displayItems.clear();
    _hostedApplicationDisplayItems.clear();
    // The assertion taken when a transition starts is not given up when that transition ends; it
    // lasts until the list goes away.
    _resignActiveAssertion->relinquish();
    KSLayoutElementViewController::viewWillDisappear(animated);
}

void KSSideSwitcherViewController::willBeginTransitionToVisible(bool visible) {
    // Made once and before the base call, so the element is already in place when the base class
    // begins the transition. A controller without a display counts as being on the main one.
    if (!displayLayoutElement()) {
        const auto displayType = display() ? display()->type() : WKSDisplayType::Main;
        _setDisplayLayoutElement(std::make_shared<WKDisplayLayoutElement>(
            displayType, std::string(KSSDisplayLayoutElementSideSwitcherIdentifier),
            WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>()));
    }
    KSLayoutElementViewController::willBeginTransitionToVisible(visible);
    // Unlike the wallpaper steps of a transition, this does not ask whether the side application
    // is pinned, so a style set earlier goes away even if the pinning has changed since.
    if (!visible) {
        KSShellServices::current()
            .wallpaper().wallpaperController()
            ->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kWallpaperPriority, kHomeScreenWallpaperVariant,
                SWUIAnimationFactory::factoryWithDuration(kWallpaperAnimationDuration));
    }
}

void KSSideSwitcherViewController::_configureBackgroundView() {
    const auto container = sideSwitcherContainerView();
    // A pinned switcher gets no backdrop of its own; the wallpaper style set during the transition
    // darkens the area instead.
    if (_isSideAppPinned()) {
        container->setBackgroundView(nullptr);
        return;
    }
    // Keeps an existing blur, so repeated calls build no second one. After a pinned showing the
    // background is null, and the next overlaid showing builds it again.
    if (container->backgroundView()) {
        return;
    }
    std::shared_ptr<TKBlurEffect> effect = _supportsHighQualityBlurInOverlayMode()
                                               ? TKBlurEffect::effectWithStyle(TKBlurEffectStyle::Dark)
                                               : std::make_shared<KSLowQualityDarkBlurEffect>();
    container->setBackgroundView(std::make_shared<TKVisualEffectView>(std::move(effect)));
}

// --- The list's content

std::vector<KSSideSwitcherViewController::Item> KSSideSwitcherViewController::_initialDisplayItemsList() const {
    const auto iconController = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto model = iconController ? iconController->model() : nullptr;
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto primary = KSWorkspaceForegroundPrimaryApplication();
    const std::string primaryIdentifier = primary ? primary->bundleIdentifier() : std::string();
    // isAppItem comes first because it also rejects null items, which the next test would
    // dereference. Without an application controller or an icon model nothing qualifies and the
    // list comes out empty.
    const auto qualifies = [&](const Item& item) {
        if (!isAppItem(item) || item->displayIdentifier() == primaryIdentifier || !applications || !model) {
            return false;
        }
        const auto application = applications->applicationWithBundleIdentifier(item->displayIdentifier());
        if (!application || !application->isTrellisCapable()) {
            return false;
        }
        const auto icon = model->expectedIconForDisplayIdentifier(item->displayIdentifier());
        return model->isIconVisible(icon.get());
    };

    std::vector<Item> list;
    std::unordered_set<std::string> listed;
    // The first occurrence wins, so the order of the three groups below fixes an application's
    // place: one found among the side recents keeps that early place and is skipped when the
    // recents or the name-sorted group reach it again.
    const auto append = [&](const Item& item) {
        if (qualifies(item) && listed.insert(item->uniqueStringRepresentation()).second) {
            list.push_back(item);
        }
    };
    if (const auto recents = KSShellServices::current().switcher().appSwitcherModelIfExists()) {
        std::size_t sideCount = 0;
        for (const auto& item : recents->displayItemsForAppsOfRoles({KSLayoutRole::Side, KSLayoutRole::ExternalInactiveSide})) {
            if (sideCount == kMaximumRecentSideApplications) {
                break;
            }
            // Tested here as well as in append, so that an unsuitable item does not use up one of
            // the three places. With the primary application P followed by A, B, C and D, P is
            // passed over uncounted, A, B and C are taken, and D meets the break; D can still come
            // in from a later group.
            if (qualifies(item)) {
                append(item);
                ++sideCount;
            }
        }
        for (const auto& item : recents->mainSwitcherDisplayItems()) {
            append(item);
        }
    }
    if (applications) {
        auto all = applications->allApplications();
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return StringCaseInsensitiveCompare(a->displayName(), b->displayName()) < 0;
        });
        for (const auto& application : all) {
            // These items are new objects, which is why duplicates are recognised by their unique
            // string and not by pointer.
            append(KSDisplayItem::displayItemWithTypeDisplayIdentifier(KSDisplayItemTypeApp,
                                                                       application->bundleIdentifier()));
        }
    }
    return list;
}

std::int64_t KSSideSwitcherViewController::_sideSwitcherGrabberStyleForDisplayItem(const Item& item) const {
    const auto application = applicationOfItem(item);
    const auto sceneManager = WKSceneManager::sharedInstanceIfExists();
    // The identifier is built from the application and this controller's display, so the status
    // bar that counts is the one of the scene on that display.
    const auto scene = application && sceneManager ? sceneManager->sceneWithIdentifier(
                                                         KSAppView::sceneIdentifierForApplicationOnDisplay(*application, display()))
                                                   : nullptr;
    const auto& settings = scene ? scene->clientSettings() : nullptr;
    if (!settings || settings->statusBarHidden()) {
        return 2;
    }
    return settings->statusBarStyle() == 1 ? 1 : 0;
}

// --- Cards

std::shared_ptr<KSSideSwitcherPageView>
KSSideSwitcherViewController::sideSwitcherScrollerViewForDisplayItem(KSSideSwitcherScrollingItemViewController&,
                                                                     const Item& item) {
    return _pageViewForDisplayItem(item);
}

// Everything that touches a card goes through this cache. A transition must reach the very app
// view the list is showing, and a second card for the same item would receive the display mode
// changes unseen.
std::shared_ptr<KSSideSwitcherPageView> KSSideSwitcherViewController::_pageViewForDisplayItem(const Item& item) {
    if (const auto found = _switcherPageViews.find(item->uniqueStringRepresentation());
        found != _switcherPageViews.end()) {
        return found->second;
    }
    const Rect frame = Rect::make(0, 0, 100, 100);
    auto pageView = KSSideSwitcherPageView::make(frame);
    // The delegate comes before the item and the content, since it supplies the card's sizes,
    // transforms and icon map.
    pageView->setDelegate(sharedFromThis<KSSideSwitcherViewController>());
    pageView->setShouldShowAppIconAsOverlay(true);
    pageView->setDisplayItem(item);
    auto whiteView = std::make_shared<KSSideSwitcherWhiteView>(frame, item);
    const auto application = applicationOfItem(item);
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto& element = layoutElement();
    if (application && layoutController) {
        // Passing this makes the controller the host requester, known by the identifier and
        // priority of its appViewRequester methods. The side role stands in while the controller
        // has no layout element.
        const auto appView = layoutController->appViewForApplicationInLayoutRoleWithLayoutContextHostRequester(
            application, element ? element->layoutRole() : KSLayoutRole::Side, *layoutController->layoutState(), this);
        appView->setPlaceholderView(whiteView);
        // The background needs a view of its own, as the first one already serves as the
        // placeholder. An alpha of 0.1 leaves it almost transparent.
        auto background = std::make_shared<KSSideSwitcherWhiteView>(frame, item);
        background->setBackgroundColor(TKColor::withWhiteAlpha(1, kFaintWhiteAlpha));
        appView->setBackgroundView(std::move(background));
        appView->setForcesStatusBarHidden(true);
        // Application cards start on their placeholder; in this class just the start of a
        // transition moves them to another mode.
        appView->setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode::Placeholder,
                                                                     KSAppViewDisplayModeOptionFallBack, nullptr,
                                                                     nullptr);
        // Lets the app view fade as one flattened picture, so that overlapping layers inside it do
        // not show through one another.
        appView->layer()->setAllowsGroupOpacity(true);
        pageView->setView(KSSideSwitcherAppContentView::make(appView));
    } else {
        // Here the white view is the content itself. _appViewOfPageView then returns null, and the
        // transition code leaves the card's display mode alone.
        pageView->setView(std::move(whiteView));
    }
    _switcherPageViews.emplace(item->uniqueStringRepresentation(), pageView);
    return pageView;
}

std::shared_ptr<KSAppView> KSSideSwitcherViewController::_appViewOfPageView(const KSAppSwitcherPageView& pageView) const {
    const auto content = std::dynamic_pointer_cast<KSSideSwitcherAppContentView>(pageView.view());
    return content ? content->appView() : nullptr;
}

void KSSideSwitcherViewController::sideSwitcherScrollerPurgeView(KSSideSwitcherScrollingItemViewController&,
                                                                 const std::shared_ptr<KSSideSwitcherPageView>& pageView) {
    KS_ASSERT(!pageView->superview(),
              "pageview should be removed from the hierarchy at this point so that it not reused");
    // Searches by card and not by item string, so a different card stored meanwhile under the same
    // item stays. An unknown card is ignored.
    for (auto entry = _switcherPageViews.begin(); entry != _switcherPageViews.end(); ++entry) {
        if (entry->second == pageView) {
            // Erasing invalidates the iterator, so the loop has to be left at once.
            _switcherPageViews.erase(entry);
            return;
        }
    }
}

bool KSSideSwitcherViewController::sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(
    KSSideSwitcherScrollingItemViewController&, const Item& item) {
    // Holds on to cards that have taken part in a transition since the list was last emptied,
    // provided their item is still listed. isEqual is used because the same item may arrive as a
    // different object.
    const bool listed = std::any_of(_displayItems.begin(), _displayItems.end(),
                                    [&](const Item& listedItem) { return listedItem->isEqual(*item); });
    return listed && _hostedApplicationDisplayItems.count(item->uniqueStringRepresentation()) > 0;
}

AffineTransform KSSideSwitcherViewController::contentViewTransformForPageView(const KSAppSwitcherPageView& pageView) {
    const Size page = pageView.bounds().size;
    const Size native = nativeItemSize();
    const Size item = itemSize();
    // An item as wide as the side area would make the divisor in the offset zero or negative, and
    // a page without width would give a scale of zero to divide by.
    if (native.width <= 0 || page.width <= 0 || item.width >= native.width) {
        return AffineTransform::identity();
    }
    const double scale = page.width / native.width;
    const auto container = sideSwitcherContainerView();
    const double statusBar = TKStatusBar::heightForStyleOrientation(0, container->orientation());
    // The first term lines up the top of the content, centred in the page, with the page's top;
    // the second lifts it by the status bar in proportion to the shrinking, from nothing at full
    // size to the whole bar at card size. With a native size of 320 by 1000, a page of 160 by 200,
    // an item width of 160 and a bar of 20, the scale is 0.5 and the offset is 300 - 20 = 280.
    const double offset =
        (native.height - page.height / scale) / 2 - (1 - scale) * statusBar / (1 - item.width / native.width);
    // The offset is in unscaled points, so the translation has to come before the scaling: 280 at
    // a scale of 0.5 moves the content by 140 on the page.
    return AffineTransform::makeTranslation(0, offset).concat(AffineTransform::makeScale(scale, scale));
}

AffineTransform KSSideSwitcherViewController::overlayViewTransformForPageView(const KSSideSwitcherPageView& pageView) {
    const double itemWidth = itemSize().width;
    if (itemWidth <= 0) {
        return AffineTransform::identity();
    }
    const double scale = pageView.bounds().size.width / itemWidth;
    // Scales about the point half an item width from the origin on both axes; the height plays no
    // part. With an item width of 160 and a page width of 320 the scale is 2, the point (80, 80)
    // stays put and the origin moves to (-80, -80).
    return AffineTransform::makeTranslation(-itemWidth / 2, -itemWidth / 2)
        .concat(AffineTransform::makeScale(scale, scale))
        .concat(AffineTransform::makeTranslation(itemWidth / 2, itemWidth / 2));
}

// --- Picking

bool KSSideSwitcherViewController::canSelectPageViewNumberOfTaps(const KSSideSwitcherPageView&,
                                                                 unsigned long numberOfTaps) {
    if (!_viewCurrentlyAppeared || _transitionState != KSSideSwitcherTransitionState::Idle) {
        return false;
    }
    // After a pick the answer is false for any number of taps. Before one, several taps count at
    // any scroll speed, while a single tap goes on to the speed test: it passes at 0.2 and fails
    // at 0.3.
    if (numberOfTaps > 1 || _hasActivatedItemWhileVisible) {
        return !_hasActivatedItemWhileVisible;
    }
    return _itemViewController->contentOffsetSpeedInScrollingDirection() <= kMaximumSingleTapScrollSpeed;
}

void KSSideSwitcherViewController::selectedPageView(const std::shared_ptr<KSSideSwitcherPageView>& pageView) {
    // Repeats the state tests of canSelectPageViewNumberOfTaps, so a call made without asking
    // first, or after an earlier pick, does nothing. The speed limit is not repeated.
    if (!_viewCurrentlyAppeared || _transitionState != KSSideSwitcherTransitionState::Idle ||
        _hasActivatedItemWhileVisible) {
        return;
    }
    const auto application = applicationOfItem(pageView->displayItem());
    if (!application) {
        return;
    }
    // Set before the request goes out, so a second pick arriving while it is being handled is
    // turned away.
    _hasActivatedItemWhileVisible = true;
    _itemViewController->setScrollEnabled(false);
    // Holds the application by value, so the builder stays valid if it runs after this method has
    // returned.
    const auto builder = [application](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::SideAppSwitcher);
        request->setEventLabelWithFormat("ActivateSideApplication = {}", application->bundleIdentifier());
        request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(KSWorkspaceApplication::entityForApplication(application),
                                           KSLayoutRole::Side);
        });
    };
    // Looks up the layout when it is called and not when the card was tapped: a side application
    // needs a primary one beside it, and that may have gone in the meantime.
    const auto validator = [](const KSMainWorkspace::Request&) {
        const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
        const auto& state = layoutController ? layoutController->layoutState() : nullptr;
        return state && state->elementWithRole(KSLayoutRole::Primary) != nullptr;
    };
    if (!KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
            0, builder, validator)) {
        // A refused request leaves the list open, so it must take picks and scroll again. After an
        // accepted one, both stay blocked until the next viewWillAppear.
        _hasActivatedItemWhileVisible = false;
        _itemViewController->setScrollEnabled(true);
    }
}

// --- Icons

KSViewClass KSSideSwitcherViewController::iconViewClassForIconLocation(const KSIcon&, KSIconLocation) {
    return KSViewClass::of<KSIconView>();
}

std::shared_ptr<KSWindow> KSSideSwitcherViewController::windowForRecycledViewsInViewMap(KSReusableViewMap&) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator ? coordinator->sceneManagerForDisplay(display()) : nullptr;
    return sceneManager ? sceneManager->window() : nullptr;
}

// --- Transitions

void KSSideSwitcherViewController::setTransitionState(KSSideSwitcherTransitionState state) {
    // The check compares the old state with the new one, so it has to precede the assignment.
    KSSideSwitcherCheckTransitionStateChange(_transitionState, state);
    _transitionState = state;
}

void KSSideSwitcherViewController::startTransitionWithDisplayItemPresentingFromDisplayMode(const Item& item,
                                                                                           bool presenting,
                                                                                           KSAppViewDisplayMode mode) {
    if (!item) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: displayItem");
    }
    if (KSSideSwitcherIsTransitioning(_transitionState)) {
        RaiseInternalInconsistency(
            "Invalid parameter not satisfying: !KSSideSwitcherIsTransitioning([self transitionState])");
    }
    // Called for its effect: it loads the view, and viewDidLoad creates _itemViewController, which
    // is used below. heightFromTopForFinalItemSize does the same.
    view();
    setTransitionState(KSSideSwitcherTransitionState::Running);
    // Progress describes the list and not elapsed time, so a presentation runs from 0 to 1 and a
    // dismissal from 1 to 0.
    _transitionProgress = presenting ? 0 : 1;
    _transitionPresenting = presenting;
    _transitioningDisplayItem = item;
    // Entered before the child starts its transition, so that the child is told to keep this card
    // in the hierarchy. The entry outlives the transition, which lets a later dismissal find the
    // applications hosted before.
    _hostedApplicationDisplayItems.insert(item->uniqueStringRepresentation());
    _itemViewController->setSideSwitcherGrabberStyle(_sideSwitcherGrabberStyleForDisplayItem(item));
    if (presenting) {
        // The card takes over the mode the caller names, so the application goes on looking as it
        // did before the card began to move.
        if (const auto appView = _appViewOfPageView(*_pageViewForDisplayItem(item))) {
            appView->setDisplayModeOptionsWithAnimationFactoryCompletion(mode, KSAppViewDisplayModeOptionFallBack,
                                                                         nullptr, nullptr);
        }
        // Finishes pending layout, so the cards have their places before the transition starts
        // moving them.
        view()->layoutIfNeeded();
    } else {
        // Turns down the other applications hosted earlier and leaves the moving one alone. If the
        // list was presented from A and B has been picked, both are in the hosted set by now: A
        // goes to a live snapshot and B keeps its mode.
        for (const auto& listed : _displayItems) {
            if (listed->isEqual(*item) || !_hostedApplicationDisplayItems.count(listed->uniqueStringRepresentation())) {
                continue;
            }
            if (const auto appView = _appViewOfPageView(*_pageViewForDisplayItem(listed))) {
                appView->setDisplayModeOptionsWithAnimationFactoryCompletion(
                    KSAppViewDisplayMode::LiveSnapshot, KSAppViewDisplayModeOptionFallBack, nullptr, nullptr);
            }
        }
    }
    _itemViewController->startTransitionWithDisplayItemPresenting(item, presenting);
    // Reads _transitionPresenting, so it has to come after the assignments above.
    _startWallpaperUpdate();
    // endTransitionWithSuccess lifts the override under the same identifier, so a started
    // transition has to be ended.
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        true, kRequesterIdentifier);
    // The predicate keeps its own copy of the identifier, because the assertion remains in force
    // after this method returns. A scene without a client process does not match.
    const std::string bundleIdentifier = item->displayIdentifier();
    _resignActiveAssertion->acquireWithPredicate([bundleIdentifier](const std::shared_ptr<WKScene>& scene) {
        return scene && scene->clientProcess() && scene->clientProcess()->bundleIdentifier() == bundleIdentifier;
    });
}

void KSSideSwitcherViewController::setTransitionProgress(double progress) {
    if (!KSSideSwitcherIsTransitioning(_transitionState)) {
        RaiseInternalInconsistency(
            "Invalid parameter not satisfying: KSSideSwitcherIsTransitioning([self transitionState])");
    }
    // Stored first, because _updateWallpaper takes the fraction from this field. The value is not
    // clamped, so an overshoot of 1.2 is passed on as it is.
    _transitionProgress = progress;
    _updateWallpaper();
    _itemViewController->setTransitionProgress(progress);
}

void KSSideSwitcherViewController::prepareToEndTransitionAnimated(bool animated) {
    // A second call finds the state already at finishing and returns, so the child is prepared
    // once per transition. That lets endTransitionWithSuccess call this unconditionally.
    if (_transitionState != KSSideSwitcherTransitionState::Running) {
        return;
    }
    setTransitionState(KSSideSwitcherTransitionState::Finishing);
    _itemViewController->prepareToEndTransitionAnimated(animated);
}

void KSSideSwitcherViewController::endTransitionWithSuccess(bool success) {
    if (!KSSideSwitcherIsTransitioning(_transitionState)) {
        RaiseInternalInconsistency(
            "Invalid parameter not satisfying: KSSideSwitcherIsTransitioning([self transitionState])");
    }
    // Running may not go straight to idle. This takes the transition through finishing if the
    // caller has not done so, and does nothing otherwise.
    prepareToEndTransitionAnimated(false);
    // Picks the end the list really comes to rest at: a completed presentation and a cancelled
    // dismissal give 1, a cancelled presentation and a completed dismissal give 0. The wallpaper
    // step below uses this value.
    _transitionProgress = success == _transitionPresenting ? 1 : 0;
    _endWallpaperUpdateWithSuccess(success);
    KSShellServices::current().backlight().orientationLockManager()->setLockOverrideEnabledForReason(
        false, kRequesterIdentifier);
    _itemViewController->endTransitionWithSuccess(success);
    // Idle comes after the child has ended, so displayModeForTransitioningDisplayItem can still
    // report on the moving card until then.
    setTransitionState(KSSideSwitcherTransitionState::Idle);
    _transitioningDisplayItem = nullptr;
}

double KSSideSwitcherViewController::heightFromTopForFinalItemSize() {
    view();
    return _itemViewController->heightFromTopForFinalItemSize();
}

KSAppViewDisplayMode KSSideSwitcherViewController::displayModeForTransitioningDisplayItem() {
    if (_transitionState == KSSideSwitcherTransitionState::Idle || !_transitioningDisplayItem) {
        return KSAppViewDisplayMode::Automatic;
    }
    const auto appView = _appViewOfPageView(*_pageViewForDisplayItem(_transitioningDisplayItem));
    return appView ? appView->displayMode() : KSAppViewDisplayMode::Automatic;
}

// --- Wallpaper beside a pinned side application

void KSSideSwitcherViewController::_startWallpaperUpdate() {
    if (!_isSideAppPinned()) {
        return;
    }
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // A dismissal does not tie the wallpaper to the progress: the style fades out on its own over
    // 0.25 seconds, which is why the update and end steps skip dismissals.
    if (!_transitionPresenting) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
            kWallpaperPriority, kHomeScreenWallpaperVariant,
            SWUIAnimationFactory::factoryWithDuration(kWallpaperAnimationDuration));
        return;
    }
    // A presentation starts at fraction 0, fully at the black style, and _updateWallpaper then
    // moves the same stored state towards the pinned background's style.
    _wallpaperBlurTransitionState = KSWallpaperStyleTransitionState{
        KSWallpaperStyleBlack, KSWallpaperStyleForBackgroundStyle(kPinnedBackgroundStyle), 0};
    wallpaper->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        _wallpaperBlurTransitionState, kWallpaperPriority, kHomeScreenWallpaperVariant, nullptr);
}

void KSSideSwitcherViewController::_updateWallpaper() {
    if (!_isSideAppPinned() || !_transitionPresenting) {
        return;
    }
    _wallpaperBlurTransitionState.transitionFraction = _transitionProgress;
    KSShellServices::current()
        .wallpaper().wallpaperController()
        ->setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
            _wallpaperBlurTransitionState, kWallpaperPriority, kHomeScreenWallpaperVariant, nullptr);
}

void KSSideSwitcherViewController::_endWallpaperUpdateWithSuccess(bool success) {
    if (!_isSideAppPinned() || !_transitionPresenting) {
        return;
    }
    // Brings the wallpaper to its final fraction even if the last progress stopped short, say at
    // 0.8. After a success the style stays in place until a dismissal or
    // willBeginTransitionToVisible(false) removes it.
    _updateWallpaper();
    // A cancelled presentation is back at fraction 0 by now, so the style is removed with no
    // animation.
    if (!success) {
        KSShellServices::current()
            .wallpaper().wallpaperController()
            ->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
                kWallpaperPriority, kHomeScreenWallpaperVariant, nullptr);
    }
}
