/*
 * Places a status bar window along the top edge of a screen that may be turned, and hides it while
 * it is empty. The frame is kept in the turned interface's space; a change of frame or orientation
 * updates that state and then converts it to the portrait space in one placing step, which sets
 * transform, bounds and centre together. Adding a view shows the window and removing the last one
 * hides it.
 */
#include "toolkit/TKStatusBarWindow.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"

#include "foundation/Logger.h"

namespace {

Logger& statusBarWindowLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.toolkit", "StatusBar");
    return logger;
}

} // namespace

TKStatusBarWindow::TKStatusBarWindow(const Rect& frame) : TKWindow(frame), _interfaceFrame(frame) {}

Size TKStatusBarWindow::_portraitScreenSize() const {
    const auto windowScreen = screen();
    return windowScreen ? windowScreen->bounds().size : bounds().size;
}

void TKStatusBarWindow::setOrientationAnimationParameters(
    TKInterfaceOrientation orientation, const std::optional<TKStatusBarAnimationParameters>& parameters) {
    if (!TKInterfaceOrientationIsValid(orientation)) {
        statusBarWindowLog().error("Refusing to turn the status bar window to %s",
                                   TKInterfaceOrientationName(orientation));
        return;
    }
    // Both edges are measured before _orientation changes, since the difference between them
    // resizes the frame. On a 320 by 568 screen, a 300 wide portrait frame becomes 300 + (568 -
    // 320) = 548 wide in landscape.
    const Size screenSize = _portraitScreenSize();
    const double oldEdge = TKSizeForInterfaceOrientation(screenSize, _orientation).width;
    const double newEdge = TKSizeForInterfaceOrientation(screenSize, orientation).width;
    _orientation = orientation;
    _orientationParameters = parameters;
    // The same insets from either end of the new top edge.
    _interfaceFrame.size.width += newEdge - oldEdge;
    if (parameters && parameters->duration > 0) {
        TKView::animateWithDurationDelayOptionsAnimationsCompletion(
            parameters->duration, parameters->delay, static_cast<TKViewAnimationOptions>(parameters->curve) << 16,
            [this] { _placeInInterface(); }, nullptr);
    } else {
        _placeInInterface();
    }
}

void TKStatusBarWindow::setInterfaceFrame(const Rect& frame) {
    _interfaceFrame = frame;
    _placeInInterface();
}

void TKStatusBarWindow::_placeInInterface() {
    const Rect portrait = TKRectFromInterfaceOrientationToPortrait(_interfaceFrame, _portraitScreenSize(), _orientation);
    setTransform(TKInterfaceOrientationTransform(_orientation));
    // The bounds keep the interface's own unturned size; the transform turns them about the
    // centre, which is therefore the middle of the converted portrait rectangle.
    setBounds(Rect{{0, 0}, _interfaceFrame.size});
    setCenter({portrait.midX(), portrait.midY()});
}

std::shared_ptr<TKView> TKStatusBarWindow::hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) {
    std::shared_ptr<TKView> hit = TKWindow::hitTestWithEvent(point, event);
    return hit.get() == this ? nullptr : hit;
}

void TKStatusBarWindow::didAddSubview(const std::shared_ptr<TKView>& subview) {
    TKWindow::didAddSubview(subview);
    setHidden(false);
}

void TKStatusBarWindow::willRemoveSubview(const std::shared_ptr<TKView>& subview) {
    TKWindow::willRemoveSubview(subview);
    // The leaving view still counts here, so a count of 1 means the window is about to be empty.
    if (subviews().size() == 1) {
        setHidden(true);
    }
}
