/*
 * Stacks the login content and the shell's pieces in one view, each piece in its own slot. The
 * slot setters share _replaceSlotView and then put right what depends on the slot, such as alpha
 * or legibility. Frames are given only in layoutSubviews. The set of requesters decides whether
 * the content shows, so it also governs content that arrives later.
 */
#include "update/KSLoginAppContainerView.h"

#include "legacylock/KSLockScreenBatteryChargingView.h"
#include "legacylock/KSLockScreenDeviceInformationTextView.h"

#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFLockScreenMetrics.h"

#include <utility>

KSLoginAppContainerView::KSLoginAppContainerView(const Rect& frame) : KSAlertView(frame) {
    setBackgroundColor(TKColor::clearColor());
}

// The old view leaves before the slot is overwritten, while the slot still points to it. Setting
// the same view again takes it out and puts it back on top.
template <typename View>
void KSLoginAppContainerView::_replaceSlotView(std::shared_ptr<View>& slot, std::shared_ptr<View> view) {
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(view);
    if (slot) {
        addSubview(slot);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void KSLoginAppContainerView::setContentView(std::shared_ptr<TKView> view) {
    _replaceSlotView(_contentView, std::move(view));
    if (_contentView && isContentHidden()) {
        _contentView->setAlpha(0);
    }
}

void KSLoginAppContainerView::setBatteryChargingView(std::shared_ptr<KSLockScreenBatteryChargingView> view) {
    _replaceSlotView(_batteryChargingView, std::move(view));
    if (_batteryChargingView) {
        _batteryChargingView->setLegibilitySettings(_legibilitySettings);
    }
}

void KSLoginAppContainerView::setThermalWarningView(std::shared_ptr<TKView> view) {
    _replaceSlotView(_thermalWarningView, std::move(view));
    _showOrHidePluginViewAppropriately();
}

void KSLoginAppContainerView::setPluginView(std::shared_ptr<TKView> view) {
    _replaceSlotView(_pluginView, std::move(view));
    _showOrHidePluginViewAppropriately();
}

void KSLoginAppContainerView::setDeviceInformationTextView(
    std::shared_ptr<KSLockScreenDeviceInformationTextView> view) {
    _replaceSlotView(_deviceInformationTextView, std::move(view));
}

void KSLoginAppContainerView::setContentHiddenForRequester(bool hidden, const std::string& requester) {
    if (hidden) {
        if (_contentHiddenRequesters.insert(requester).second && _contentView) {
            _contentView->setAlpha(0);
        }
        return;
    }
    // With ThermalTrap and ChargingView both in the set, removing ThermalTrap leaves one and the
    // alpha stays 0; removing ChargingView empties it and the alpha becomes 1. Removing an absent
    // requester changes nothing.
    if (_contentHiddenRequesters.erase(requester) > 0 && _contentHiddenRequesters.empty() && _contentView) {
        _contentView->setAlpha(1);
    }
}

void KSLoginAppContainerView::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    if (_batteryChargingView) {
        _batteryChargingView->setLegibilitySettings(_legibilitySettings);
    }
}

// Called when either slot changes, so the order in which warning and plug-in arrive doesn't
// matter.
void KSLoginAppContainerView::_showOrHidePluginViewAppropriately() {
    if (_pluginView) {
        _pluginView->setAlpha(_thermalWarningView ? 0 : 1);
    }
}

void KSLoginAppContainerView::layoutSubviews() {
    KSAlertView::layoutSubviews();
    const Rect bounds = this->bounds();
    for (const auto& view : {_contentView, _thermalWarningView, _pluginView}) {
        if (view) {
            view->setFrame(bounds);
        }
    }
    if (_batteryChargingView) {
        _batteryChargingView->setFrame(
            {bounds.origin.x, bounds.origin.y, bounds.size.width, kBatteryChargingViewHeight});
    }
    if (_deviceInformationTextView) {
        const double inset = KSFLockScreenMetrics::slideToUnlockInsets().bottom;
        _deviceInformationTextView->setFrame(
            {0, bounds.origin.y + bounds.size.height - inset, bounds.size.width, inset});
        // Slots filled later land on top, so the line is raised again at each layout. With a
        // height of 600 and an inset of 100 it starts at y 500.
        bringSubviewToFront(_deviceInformationTextView);
    }
}
