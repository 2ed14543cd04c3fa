#pragma once

#include "core/KSSecureWindow.h"

// The base of the secure windows that follow the active interface
// orientation: the notification banner window and the alert-item window.
class KSActiveInterfaceOrientationFollowingWindow
    : public KSWindowSubclass<KSActiveInterfaceOrientationFollowingWindow, KSSecureWindow> {};
