/*
 * Derives the HUD's symbol, title, subtitle and block colours from the mode, the progress, the
 * headphones flag and the volume limit. The setters store a value first and then rebuild what
 * depends on it. The static step functions hold the block arithmetic that VolumeControl shares, so
 * button presses and coloured blocks agree on where the limit lies. A limit of exactly 1.0 turns
 * all limit handling off.
 */
#include "backlight/KSVolumeHUDView.h"

#include "backlight/VolumeControl.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"
#include "telephony/KSTelephonyManager.h"

#include "graphics/TKColor.h"

#include <cmath>
#include <string>

namespace {

constexpr float kStep = KSHUDView::progressIndicatorStep();
constexpr std::string_view kImageFolder = "hud";

// Below one step up the volume shows as muted.
bool isMuted(float progress) {
    // With a control the threshold is its step from the current volume, which a nearby limit can
    // shorten; without one it is a full block.
    const auto control = KSShellServices::current().backlight().volumeControl();
    return progress < (control ? control->volumeStepUp() : kStep);
}

} // namespace

KSVolumeHUDView::KSVolumeHUDView() : KSHUDView(0) {
    // The first symbol and texts are made here because setMode() returns early for the default
    // mode.
    setShowsProgress(true);
    _updateImage();
    _updateLabels();
}

void KSVolumeHUDView::setMode(std::int32_t mode) {
    if (mode == _mode) {
        return;
    }
    _mode = mode;
    _updateImage();
    _updateLabels();
}

void KSVolumeHUDView::setHeadphonesPresent(bool headphonesPresent) {
    if (headphonesPresent == _headphonesPresent) {
        return;
    }
    _headphonesPresent = headphonesPresent;
    _updateLabels();
}

void KSVolumeHUDView::setProgress(float progress) {
    // The base class must store the value first, since both updates read progress().
    KSHUDView::setProgress(progress);
    _updateLabels();
    _updateImage();
}

void KSVolumeHUDView::setEUVolumeLimit(float limit) {
    _euVolumeLimit = limit;
    _updateLabels();
    _updateImage();
    // The limit also decides the block colours, which neither update touches.
    setNeedsLayout();
}

void KSVolumeHUDView::_updateImage() {
    std::string name;
    if (_mode == kModeRinger) {
        name = "ringer";
    } else {
        name = isMuted(progress()) ? "mute" : "speaker";
        if (_shouldReverseLayoutDirection()) {
            name += "-RTL";
        }
    }
    setImage(KSResourceImageNamed(kImageFolder, name));
}

void KSVolumeHUDView::_updateLabels() {
    std::string_view key = "VOLUME_VOLUME";
    if (_mode == kModeRinger) {
        const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
        key = telephony && telephony->hasCellularTelephony() ? "RINGER_VOLUME" : "SOUND_EFFECTS_VOLUME";
    } else if (_mode == kModeBluetoothPhoneCall) {
        key = "BLUETOOTH_VOLUME";
    }
    // Later tests override earlier ones: the high-volume title beats the headphones title, which
    // beats the title for the mode.
    if (_headphonesPresent) {
        key = "HEADPHONES_VOLUME";
    }
    if (_euVolumeLimit != 1.0F && wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(progress(), _euVolumeLimit)) {
        key = "HIGH_VOLUME";
    }
    setTitle(KSIconLocalizedString(key));
    setSubtitle(isMuted(progress()) ? KSIconLocalizedString("MUTE_VOLUME") : std::string());
}

std::shared_ptr<const TKColor> KSVolumeHUDView::_blockColorForValue(float value) const {
    // Blocks above the current progress are unlit and keep the base colour, even beyond the limit.
    if (_euVolumeLimit == 1.0F || value > progress()) {
        return KSHUDView::_blockColorForValue(value);
    }
    // With a step of 0.0625 and a limit of 0.85, the block at 0.8125 is yellow because the next
    // edge, 0.875, lies past the limit; the one at 0.875 is red.
    if (value <= _euVolumeLimit && value + kStep > _euVolumeLimit) {
        return TKColor::withRedGreenBlueAlpha(1, 0.8, 0, 1);
    }
    if (value > _euVolumeLimit) {
        return TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1);
    }
    return KSHUDView::_blockColorForValue(value);
}

float KSVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(float volume, float euVolumeLimit) {
    if (euVolumeLimit == 1.0F) {
        return kStep;
    }
    // With a step of 0.0625 and a limit of 0.85 the lower edge is 0.8125, so from 0.78125 the step
    // up is only 0.03125. From the edge itself it is a full step again.
    const float lowerEdge = kStep * std::trunc(euVolumeLimit / kStep);
    if (volume + kStep > lowerEdge && lowerEdge > volume) {
        return lowerEdge - volume;
    }
    return kStep;
}

float KSVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(float volume, float euVolumeLimit) {
    if (euVolumeLimit == 1.0F) {
        return kStep;
    }
    // The mirror case uses the block's upper edge: with the same numbers that is 0.875, so from
    // 0.90625 the step down is 0.03125.
    const float upperEdge = kStep + kStep * std::trunc(euVolumeLimit / kStep);
    if (volume - kStep < upperEdge && upperEdge < volume) {
        return volume - upperEdge;
    }
    return kStep;
}

bool KSVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(float volume, float euVolumeLimit) {
    // Looks one step ahead: with a limit of 0.85, 0.75 leads to 0.8125 and gives false, while
    // 0.8125 leads to 0.875 and gives true.
    return euVolumeLimit != 1.0F &&
           volume + volumeStepUpForCurrentVolumeEuVolumeLimit(volume, euVolumeLimit) > euVolumeLimit;
}
