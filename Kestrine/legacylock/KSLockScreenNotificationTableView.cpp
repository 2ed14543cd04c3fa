#include "legacylock/KSLockScreenNotificationTableView.h"

#include "base/KSGraphicsQuality.h"

namespace {
constexpr long kHighGraphicsQuality = 100;
constexpr std::int64_t kOverlayBlendMode = 3;
} // namespace

std::int64_t KSLockScreenNotificationTableView::_separatorBackdropOverlayBlendMode() const {
    return KSGraphicsQuality() == kHighGraphicsQuality ? kOverlayBlendMode : 0;
}

void KSLockScreenNotificationTableView::_setSeparatorBackdropOverlayBlendMode(std::int64_t mode) {
    if (mode == 0 && KSGraphicsQuality() == kHighGraphicsQuality)
        return;
    TKTableView::_setSeparatorBackdropOverlayBlendMode(mode);
}
