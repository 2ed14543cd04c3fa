#include "backlight/KSVolumeHUDView.h"

#include <cmath>

namespace {

constexpr float kStep = KSHUDView::progressIndicatorStep();

} // namespace

KSVolumeHUDView::KSVolumeHUDView() : KSHUDView(0) {
    setShowsProgress(true);
}

void KSVolumeHUDView::setEUVolumeLimit(float limit) {
    _euVolumeLimit = limit;
    setNeedsLayout();
}

float KSVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(float volume, float euVolumeLimit) {
    if (euVolumeLimit == 1.0F) {
        return kStep;
    }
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
    const float upperEdge = kStep + kStep * std::trunc(euVolumeLimit / kStep);
    if (volume - kStep < upperEdge && upperEdge < volume) {
        return volume - upperEdge;
    }
    return kStep;
}

bool KSVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(float volume, float euVolumeLimit) {
    return euVolumeLimit != 1.0F &&
           volume + volumeStepUpForCurrentVolumeEuVolumeLimit(volume, euVolumeLimit) > euVolumeLimit;
}
