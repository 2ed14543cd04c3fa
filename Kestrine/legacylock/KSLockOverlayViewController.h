#pragma once

#include "toolkit/TKViewController.h"

#include <cstdint>
#include <memory>

class KSLockOverlayView;
class KSLockOverlayViewController;

// The host of the overlay on screen hears when it wants another underlay style.
class KSLockOverlayViewControllerDelegate {
public:
    virtual ~KSLockOverlayViewControllerDelegate() = default;
    virtual void overlayWantsStyleChange(KSLockOverlayViewController& overlay, std::uint64_t style) = 0;
};

// The base of every overlay controller of the older lock screen. Its view is
// a KSLockOverlayView (of the default style unless a subclass loads another).
// Main thread only.
class KSLockOverlayViewController : public TKViewController {
public:
    KSLockOverlayViewController() = default;

    // The view, loading it when needed; nullptr when the view is not a lock overlay view.
    std::shared_ptr<KSLockOverlayView> overlayView();
    // A subclass answers true while its overlay must stay invisible on top.
    virtual bool shouldBeHidden() const { return false; }

    // Held weakly.
    std::shared_ptr<KSLockOverlayViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSLockOverlayViewControllerDelegate>& delegate) { _delegate = delegate; }

    void loadView() override;

private:
    std::weak_ptr<KSLockOverlayViewControllerDelegate> _delegate;
};
