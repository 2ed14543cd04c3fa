#pragma once

#include "base/KSWindow.h"

#include "toolkit/TKLinearFocusOrdering.h"

class KSCorvidSessionConfiguring;

// The window of the car's status bar, over the car's content. Only the bar
// itself takes touches: a touch beside it reaches the windows below.
class KSCorvidStatusBarWindow final : public KSWindowSubclass<KSCorvidStatusBarWindow, KSWindow>,
                                      public TKLinearFocusOrdering {
public:
    // The configuration is required.
    static std::shared_ptr<KSCorvidStatusBarWindow>
    withScreenLayoutStrategyDebugNameConfiguration(std::shared_ptr<TKScreen> screen,
                                                   std::shared_ptr<KSWindowLayoutStrategy> strategy,
                                                   std::string debugName,
                                                   std::shared_ptr<const KSCorvidSessionConfiguring> configuration);

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override;

private:
    // TKLinearFocusOrdering: the bar's buttons run against the knob on a
    // left-hand-drive car, and with it again when the window lays out right
    // to left.
    bool _reversesLinearFocusWrapping() const override;

    std::shared_ptr<const KSCorvidSessionConfiguring> _configuration;
};
