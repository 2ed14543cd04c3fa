/*
 * Connects a view tree to a screen: changes of visibility, level and key status go on to the
 * shared window list, which works out the order and the key window, while the window keeps its own
 * level, screen, root controller and rotation state. The list is handed a shared pointer, so a
 * window must be owned by a shared_ptr before it is shown or made key. Level, visibility and
 * rotation are recorded here before the list, the rotation handler or observers hear of them, so
 * those can read the new value back.
 */
#include "toolkit/TKWindow.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKContextIdentifier.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewDelegate.h"
#include "toolkit/TKWindowList.h"

#include <utility>

TKWindow::TKWindow() : TKWindow(TKScreen::mainScreen()->bounds()) {}

TKWindow::TKWindow(const Rect& frame)
    : TKView(frame), _screen(TKScreen::mainScreen()), _contextIdentifier(TKMakeContextIdentifier()) {
    // Not yet owned, so not yet in the window list: set the flag only.
    TKView::setHidden(true);
}

TKWindow::~TKWindow() {
    // Asks only for an existing list, so that a dying window does not bring a new one to life.
    if (std::shared_ptr<TKWindowList> list = TKWindowList::sharedInstanceIfExists()) {
        list->_windowWillDeallocate(weak_from_this());
    }
}

void TKWindow::setWindowLevel(TKWindowLevel level) {
    KS_ASSERT_MAIN_THREAD();
    if (level == _windowLevel) {
        return;
    }
    _windowLevel = level;
    // A hidden window only stores the level; it gets its place in the order when it is shown.
    if (!isHidden()) {
        TKWindowList::sharedInstance()->_windowLevelDidChange(sharedFromThis<TKWindow>());
    }
}

void TKWindow::setScreen(std::shared_ptr<TKScreen> screen) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(screen != nullptr);
    _screen = std::move(screen);
}

void TKWindow::setRootViewController(std::shared_ptr<TKViewDelegate> controller) {
    KS_ASSERT_MAIN_THREAD();
    if (controller == _rootViewController) {
        return;
    }
    // The new controller is in place before any view moves, and the local pointer keeps the old
    // one alive until its view is out.
    std::shared_ptr<TKViewDelegate> old = std::exchange(_rootViewController, std::move(controller));
    if (old) {
        // The old view may have moved under another superview meanwhile; then it stays there.
        if (std::shared_ptr<TKView> oldView = old->view(); oldView && oldView->superview().get() == this) {
            oldView->removeFromSuperview();
        }
    }
    if (_rootViewController) {
        if (std::shared_ptr<TKView> view = _rootViewController->view()) {
            // Bounds rather than frame: a subview is placed in the window's own space, which the
            // window's transform does not affect.
            view->setFrame(bounds());
            view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
            addSubview(view);
        }
    }
}

void TKWindow::setHidden(bool hidden) {
    KS_ASSERT_MAIN_THREAD();
    if (hidden == isHidden()) {
        return;
    }
    // The root view controller hears of the change around it, so that it
    // appears when its window shows and disappears when it hides.
    const std::shared_ptr<TKViewDelegate> root = _rootViewController;
    // The local copy makes both calls reach the same controller, even if the root is replaced in
    // between.
    if (root) {
        root->_windowWillChangeVisibility(!hidden);
    }
    // The flag changes first, so the resignKeyWindow hook, which the list runs for a key window
    // being hidden, finds the window already hidden.
    TKView::setHidden(hidden);
    const std::shared_ptr<TKWindowList> list = TKWindowList::sharedInstance();
    if (hidden) {
        list->_windowDidHide(sharedFromThis<TKWindow>());
    } else {
        list->_windowDidShow(sharedFromThis<TKWindow>());
    }
    if (root) {
        root->_windowDidChangeVisibility();
    }
}

void TKWindow::makeKeyWindow() {
    TKWindowList::sharedInstance()->_makeKeyWindow(sharedFromThis<TKWindow>());
}

void TKWindow::_resignAsKeyWindow() {
    TKWindowList::sharedInstance()->_resignKeyWindow(sharedFromThis<TKWindow>());
}

void TKWindow::makeKeyAndVisible() {
    // Showing comes first, so becomeKeyWindow runs on a visible window. One that is already
    // visible is not brought forward again, because setHidden returns early.
    setHidden(false);
    makeKeyWindow();
}

bool TKWindow::canBecomeKeyWindow() const {
    return true;
}

bool TKWindow::isKeyWindow() const {
    // Asking must not create the list; without a list no window is key.
    std::shared_ptr<TKWindowList> list = TKWindowList::sharedInstanceIfExists();
    return list && list->keyWindow().get() == this;
}

void TKWindow::becomeKeyWindow() {}

void TKWindow::resignKeyWindow() {}

bool TKWindow::_isSecure() const {
    return false;
}

std::shared_ptr<TKResponder> TKWindow::nextResponder() const {
    return nullptr;
}

void TKWindow::_setFirstResponder(const std::shared_ptr<TKResponder>& responder) {
    _firstResponder = responder;
}

std::shared_ptr<TKWindow> TKWindow::_responderWindow() const {
    return std::const_pointer_cast<TKWindow>(sharedFromThis<TKWindow>());
}

Point TKWindow::convertPointToScreen(const Point& point) const {
    // With a scene origin of (0, 20), a point that the transform puts at (10, 5) comes out as (10,
    // 25).
    const Point inScene = _transformToRootSpace().applyToPoint(point);
    return {inScene.x + _sceneOriginOnScreen.x, inScene.y + _sceneOriginOnScreen.y};
}

Point TKWindow::convertPointFromScreen(const Point& point) const {
    // Undoes the steps in reverse order: the scene origin comes off first, so (10, 25) becomes
    // (10, 5), and then the inverse transform applies.
    return _transformToRootSpace().invert().applyToPoint(
        {point.x - _sceneOriginOnScreen.x, point.y - _sceneOriginOnScreen.y});
}

void TKWindow::synchronizeDrawing() {
    TKLayerTransaction::flush();
}

namespace {

TKWindow::InterfaceRotationHandler& interfaceRotationHandler() {
    // One handler serves all windows; setting an empty function turns the calls off.
    static TKWindow::InterfaceRotationHandler handler;
    return handler;
}

} // namespace

void TKWindow::_setInterfaceRotationHandler(InterfaceRotationHandler handler) {
    interfaceRotationHandler() = std::move(handler);
}

void TKWindow::_setRotatableViewOrientationDurationForce(TKInterfaceOrientation orientation, TimeInterval duration,
                                                         bool /*force*/) {
    _interfaceOrientation = orientation;
    // The handler is called even when the orientation equals the one already set.
    if (const auto& handler = interfaceRotationHandler()) {
        handler(*this, orientation, duration);
    }
}

void TKWindow::_setRotating(bool rotating) {
    // Repeated calls with the same value stop here, so a rotation posts once, on the change from
    // true to false, when isRotating() already answers false.
    if (rotating == _rotating)
        return;
    _rotating = rotating;
    if (!rotating)
        NotificationCenter::defaultCenter()->post(std::string(TKWindowDidRotateNotification),
                                                  sharedFromThis<TKWindow>());
}
