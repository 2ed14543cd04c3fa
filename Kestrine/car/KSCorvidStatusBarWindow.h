#pragma once

#include "base/KSWindow.h"

// The window of the car's status bar, over the car's content. Only the bar
// itself takes touches: a touch beside it reaches the windows below.
class KSCorvidStatusBarWindow final : public KSWindowSubclass<KSCorvidStatusBarWindow, KSWindow> {
public:
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override;
};
