#include "legacylock/KSLockScreenNotificationSeparatorView.h"

#include "legacylock/KSNotificationCell.h"

#include "graphics/TKColor.h"
#include "toolkit/TKBackdropOverlay.h"

std::shared_ptr<KSLockScreenNotificationSeparatorView>
KSLockScreenNotificationSeparatorView::separatorForCurrentState() {
    auto separator = std::make_shared<KSLockScreenNotificationSeparatorView>(
        Rect::make(0, 0, 1, 1 / KSNotificationCellScreenScale()), separatorViewModeForCurrentState());
    // The base made itself in its own colours.
    separator->updateForCurrentState();
    return separator;
}

std::shared_ptr<const TKColor> KSLockScreenNotificationSeparatorView::separatorColor() {
    switch (separatorViewModeForCurrentState()) {
    case 2:
        return TKColor::withWhiteAlpha(1, 1);
    case 1:
        return TKColor::withWhiteAlpha(0.55, 1);
    default:
        return TKColor::withWhiteAlpha(1, 0.2);
    }
}

std::int64_t KSLockScreenNotificationSeparatorView::separatorBlendMode() {
    return separatorViewModeForCurrentState() == kModeBlendedOverBackdrop ? TKBackdropOverlayPlusLighter
                                                                          : TKBackdropOverlayNone;
}
