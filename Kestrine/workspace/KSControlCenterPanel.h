#pragma once

// The control centre's panel as the workspace and the hardware buttons reach
// it: whether it is visible, its dismissal, and a home-button tap (whether the
// panel took it). The control centre's controller registers itself when it is
// made.
class KSControlCenterPanel {
public:
    virtual ~KSControlCenterPanel() = default;

    virtual bool isVisible() const = 0;
    virtual void dismissAnimated(bool animated) = 0;
    virtual bool handleMenuButtonTap() = 0;
};
