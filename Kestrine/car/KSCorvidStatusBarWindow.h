#pragma once

#include "core/KSWindow.h"

// The window of the car's status bar, over the car's content.
class KSCorvidStatusBarWindow final : public KSWindowSubclass<KSCorvidStatusBarWindow, KSWindow> {};
