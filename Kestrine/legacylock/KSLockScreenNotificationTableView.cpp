#include "legacylock/KSLockScreenNotificationTableView.h"

#include "base/KSGraphicsQuality.h"

#include "toolkit/TKBackdropOverlay.h"

namespace {
constexpr long kHighGraphicsQuality = 100;
} // namespace

std::int64_t KSLockScreenNotificationTableView::_separatorBackdropOverlayBlendMode() const {
    return KSGraphicsQuality() == kHighGraphicsQuality ? TKBackdropOverlayPlusLighter : TKBackdropOverlayNone;
}

void KSLockScreenNotificationTableView::_setSeparatorBackdropOverlayBlendMode(std::int64_t mode) {
    if (mode == TKBackdropOverlayNone && KSGraphicsQuality() == kHighGraphicsQuality)
        return;
    TKTableView::_setSeparatorBackdropOverlayBlendMode(mode);
}
