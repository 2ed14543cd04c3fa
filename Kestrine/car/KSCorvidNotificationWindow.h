#pragma once

#include "core/KSWindow.h"

// The window of the car's banners, the topmost car window.
class KSCorvidNotificationWindow final : public KSWindowSubclass<KSCorvidNotificationWindow, KSWindow> {};
