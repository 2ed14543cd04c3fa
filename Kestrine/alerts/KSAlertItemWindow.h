#pragma once

#include "base/KSActiveInterfaceOrientationFollowingWindow.h"

// The window the shared modal presenter shows alert items in.
class KSAlertItemWindow final : public KSWindowSubclass<KSAlertItemWindow, KSActiveInterfaceOrientationFollowingWindow> {
};
