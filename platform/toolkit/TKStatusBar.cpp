#include "toolkit/TKStatusBar.h"

#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarWindow.h"

#include "foundation/SingletonRegistry.h"

TKStatusBar& TKStatusBar::applicationStatusBar() {
    return *SharedInstance<TKStatusBar>::get([] { return std::make_shared<TKStatusBar>(); });
}

Rect TKStatusBar::standardWindowFrame() {
    const auto screen = TKScreen::mainScreen();
    const double width = screen ? screen->bounds().size.width : 0;
    return Rect::make(0, 0, width, kDefaultHeight);
}

const std::shared_ptr<TKStatusBarWindow>& TKStatusBar::statusBarWindow() {
    if (!_statusBarWindow) {
        _statusBarWindow = std::make_shared<TKStatusBarWindow>(_windowFrame);
        _statusBarWindow->setWindowLevel(_windowLevel);
    }
    return _statusBarWindow;
}

void TKStatusBar::setWindowLevel(double level) {
    _windowLevel = level;
    if (_statusBarWindow) {
        _statusBarWindow->setWindowLevel(level);
    }
}

void TKStatusBar::setWindowFrame(const Rect& frame) {
    _windowFrame = frame;
    ++_windowFrameChangeCount;
    if (_statusBarWindow) {
        _statusBarWindow->setFrame(frame);
    }
}

double TKStatusBar::heightForStyleOrientation(long style, TKInterfaceOrientation orientation) {
    const bool portrait =
        orientation == TKInterfaceOrientation::Portrait || orientation == TKInterfaceOrientation::PortraitUpsideDown;
    return isDoubleHeightStyle(style) && portrait ? kDoubleHeight : kDefaultHeight;
}
