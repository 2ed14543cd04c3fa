#pragma once

#include "alerts/KSAlertWindow.h"

// The full-screen alert window of a car display.
class KSCorvidAlertWindow final : public KSWindowSubclass<KSCorvidAlertWindow, KSAlertWindow> {};
