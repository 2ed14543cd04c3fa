#pragma once

#include "legacylock/KSLockOverlayViewController.h"
#include "kestrineuiservices/KSUILockOverlayView.h"

#include <memory>
#include <string>

class KSLockScreenInfoOverlayView;

// The host of the information overlay hears when the user dismisses it.
class KSLockScreenInfoOverlayDelegate : public KSLockOverlayViewControllerDelegate {
public:
    virtual void infoOverlayWantsDismissal() = 0;
};

// A note over the older lock screen (an unsupported charging accessory),
// dismissed with a tap. Only its host while it is on top hears the tap.
class KSLockScreenInfoOverlayViewController final : public KSLockOverlayViewController,
                                                    public KSUILockOverlayViewDelegate {
public:
    explicit KSLockScreenInfoOverlayViewController(std::string title) : _title(std::move(title)) {}

    const std::string& title() const { return _title; }
    const std::shared_ptr<KSLockScreenInfoOverlayView>& infoOverlayView() const { return _overlayView; }

    void loadView() override;
    void handleTapGestureFromView(KSUILockOverlayView& view) override;

private:
    std::shared_ptr<KSLockScreenInfoOverlayView> _overlayView;
    std::string _title;
};
