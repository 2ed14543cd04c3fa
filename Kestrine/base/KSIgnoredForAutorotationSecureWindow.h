#pragma once

#include "base/KSSecureWindow.h"

// The secure window of the hardware-button presentations.
class KSIgnoredForAutorotationSecureWindow final
    : public KSWindowSubclass<KSIgnoredForAutorotationSecureWindow, KSSecureWindow> {};
