#pragma once

#include "base/KSWindow.h"

// The window of the car's launcher.
class KSCorvidIconWindow final : public KSWindowSubclass<KSCorvidIconWindow, KSWindow> {};
