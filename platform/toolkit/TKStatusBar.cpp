#include "toolkit/TKStatusBar.h"

double TKStatusBar::heightForStyleOrientation(long /*style*/, TKInterfaceOrientation /*orientation*/) {
    return kDefaultHeight;
}
