#include "toolkit/TKStatusBar.h"

#include "toolkit/TKScreen.h"

#include "foundation/SingletonRegistry.h"

TKStatusBar& TKStatusBar::applicationStatusBar() {
    return *SharedInstance<TKStatusBar>::get([] { return std::make_shared<TKStatusBar>(); });
}

Rect TKStatusBar::standardWindowFrame() {
    const auto screen = TKScreen::mainScreen();
    const double width = screen ? screen->bounds().size.width : 0;
    return Rect::make(0, 0, width, kDefaultHeight);
}

double TKStatusBar::heightForStyleOrientation(long /*style*/, TKInterfaceOrientation /*orientation*/) {
    return kDefaultHeight;
}
