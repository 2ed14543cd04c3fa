#pragma once

#include "core/KSSecureWindow.h"

// The secure window of the hardware-button presentations.
class KSIgnoredForAutorotationSecureWindow final
    : public KSWindowSubclass<KSIgnoredForAutorotationSecureWindow, KSSecureWindow> {};
