/*
 * Hosts the container view of one layout element and publishes that element to the display layout
 * while it is visible. A registry maps class names to factories, so a controller can be made from
 * the name a descriptor gives. The controller is the container's delegate: it answers layout-state
 * questions itself and passes taps and swipes on to its own delegate. Transition calls refresh the
 * container first and then publish or withdraw the display layout element. Configuring should come
 * before grabber requests, because the container reads the stored layout state to answer them.
 */
#include "scenes/KSLayoutElementViewController.h"

#include "base/KSShellServices.h"
#include "scenes/KSAppContainerViewController.h"

#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneDebugColors.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "settings/KSTrellisSettings.h"

#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKSDisplay.h"

#include <map>

namespace {

// The map is a local static, built with its two entries on first use, so registering a class works
// even during the static initialisation of another source file. std::less<> lets factoryForClass
// look up a string_view without making a string.
std::map<std::string, KSLayoutElementViewController::Factory, std::less<>>& registeredClasses() {
    static std::map<std::string, KSLayoutElementViewController::Factory, std::less<>> classes{
        {std::string(KSLayoutElementViewController::kClassName),
         [](std::shared_ptr<WKSDisplay> display) {
             return std::make_shared<KSLayoutElementViewController>(std::move(display));
         }},
        {std::string(KSAppContainerViewController::kClassName), [](std::shared_ptr<WKSDisplay> display) {
             return std::make_shared<KSAppContainerViewController>(std::move(display));
         }}};
    return classes;
}

} // namespace

// Registering a name again replaces its factory, the two built-in names included.
void KSLayoutElementViewController::registerClass(std::string className, Factory factory) {
    registeredClasses()[std::move(className)] = std::move(factory);
}

// An unknown name gives an empty factory, which the caller must test before calling it. The result
// is a copy, so a later registration does not affect it.
KSLayoutElementViewController::Factory
KSLayoutElementViewController::factoryForClass(std::string_view className) {
    const auto& classes = registeredClasses();
    const auto found = classes.find(className);
    return found == classes.end() ? nullptr : found->second;
}

KSLayoutElementViewController::KSLayoutElementViewController(std::shared_ptr<WKSDisplay> display)
    : _display(std::move(display)) {}

// Withdraws an element that is still held, for a controller destroyed without prepareForReuse.
KSLayoutElementViewController::~KSLayoutElementViewController() {
    if (_displayLayoutElement) {
        _displayLayoutElement->deactivate();
    }
}

// init() runs after make_shared, because it needs shared ownership, and before setView, so the
// view is complete when the controller receives it. Subclasses can supply another container
// through _newContainerView.
void KSLayoutElementViewController::loadView() {
    if (isViewLoaded()) {
        return;
    }
    auto view = _newContainerView();
    view->init();
    setView(std::move(view));
}

std::shared_ptr<KSLayoutElementContainerView> KSLayoutElementViewController::_newContainerView() const {
    return std::make_shared<KSLayoutElementContainerView>(Rect{});
}

void KSLayoutElementViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    const auto container = containerView();
    if (!container) {
        return;
    }
    if (KSShellServices::current()
            .settings().prototypeController()
            ->rootSettings()
            ->trellisSettings()
            ->debugSceneColors()) {
        container->setBackgroundColor(KSNextSceneDebugColor());
    }
    // The container keeps its delegate weakly, so the controller owning the view and the view
    // pointing back do not form a cycle.
    container->setDelegate(sharedFromThis<KSLayoutElementViewController>());
}

std::shared_ptr<KSLayoutElementContainerView> KSLayoutElementViewController::containerView() {
    return std::dynamic_pointer_cast<KSLayoutElementContainerView>(view());
}

// The entity is not used here; only the element and the layout state are kept.
void KSLayoutElementViewController::configureWithEntityForElementLayoutState(
    const std::shared_ptr<KSWorkspaceEntity>&, const std::shared_ptr<KSLayoutElement>& element,
    const std::shared_ptr<KSLayoutState>& layoutState) {
    if (_layoutElement != element) {
        _layoutElement = element;
    }
    if (_layoutState != layoutState) {
        _layoutState = layoutState;
    }
}

void KSLayoutElementViewController::prepareForReuse() {
    _delegate.reset();
    _layoutElement = nullptr;
    // Deactivation comes before the pointer is dropped, since afterwards this controller has no
    // way to withdraw the element.
    if (_displayLayoutElement) {
        _displayLayoutElement->deactivate();
        _displayLayoutElement = nullptr;
    }
}

// Side elements get a higher level than the primary one and breadcrumbs a lower one: 1, 0 and -1.
// Without an element the level is 0, the same as for the primary role.
double KSLayoutElementViewController::preferredLayoutLevel() const {
    if (!_layoutElement) {
        return 0;
    }
    switch (_layoutElement->layoutRole()) {
    case KSLayoutRole::Breadcrumb:
        return -1;
    case KSLayoutRole::Side:
        return 1;
    default:
        return 0;
    }
}

void KSLayoutElementViewController::invalidate() {
    prepareForReuse();
    _updateDisplayLayoutElementToVisible(false);
}

void KSLayoutElementViewController::willBeginTransitionToVisible(bool visible) {
    if (const auto container = containerView()) {
        container->willBeginTransition();
    }
    _updateDisplayLayoutElementToVisible(visible);
}

void KSLayoutElementViewController::didEndTransitionToVisible(bool visible) {
    if (const auto container = containerView()) {
        container->didEndTransition();
    }
    _updateDisplayLayoutElementToVisible(visible);
}

// The container asks back through layoutStateForLayoutElementContainingView, so a request made
// before a layout state is configured leaves the grabber hidden even when `wants` is true.
void KSLayoutElementViewController::setWantsPinResizeGrabber(bool wants) {
    if (const auto container = containerView()) {
        container->setWantsPinResizeGrabber(wants);
    }
}

// Both ends of a transition come through here, so the builder runs again at the end and picks up
// what the delegate reports by then. Without a display layout element the call does nothing.
void KSLayoutElementViewController::_updateDisplayLayoutElementToVisible(bool visible) {
    if (!_displayLayoutElement) {
        return;
    }
    if (!visible) {
        _displayLayoutElement->deactivate();
        return;
    }
    // The builder holds the controller weakly, so it does not prolong the controller's life if it
    // is kept. With the controller or its delegate gone, or an element of another type, it changes
    // nothing.
    std::weak_ptr<KSLayoutElementViewController> weakSelf = sharedFromThis<KSLayoutElementViewController>();
    _displayLayoutElement->updateWithBuilder([weakSelf](WKSDisplayLayoutElement& element) {
        const auto self = weakSelf.lock();
        auto* shellElement = dynamic_cast<KSSDisplayLayoutElement*>(&element);
        const auto delegate = self ? self->delegate() : nullptr;
        if (delegate && shellElement) {
            delegate->layoutElementViewControllerConfigureDisplayLayoutElement(*self, *shellElement);
        }
    });
    // An element the layout gives no role (a breadcrumb) is not published.
    if (_displayLayoutElement->element() && _displayLayoutElement->element()->layoutRole() != 0) {
        _displayLayoutElement->activate();
    }
}

void KSLayoutElementViewController::handleReturnActionForLayoutElementContainingView(
    KSLayoutElementContainerView&) {
    if (const auto delegate = this->delegate()) {
        delegate->handleDimmingViewTapForLayoutElementViewController(*this);
    }
}

// Without a delegate the swipe is refused. The location is passed on unchanged, in the container's
// coordinates.
bool KSLayoutElementViewController::shouldAllowSwipeInDimmingViewAtStartLocationInLayoutElementContainingView(
    const Point& location, KSLayoutElementContainerView&) {
    const auto delegate = this->delegate();
    return delegate && delegate->shouldAllowSwipeInDimmingViewAtStartLocationForLayoutElementViewController(
                           location, *this);
}

// May be null before the first configuration; the container then hides the grabber and leaves its
// look alone.
std::shared_ptr<KSLayoutState>
KSLayoutElementViewController::layoutStateForLayoutElementContainingView(KSLayoutElementContainerView&) {
    return _layoutState;
}
