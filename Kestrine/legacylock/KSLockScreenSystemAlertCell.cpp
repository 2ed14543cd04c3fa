#include "legacylock/KSLockScreenSystemAlertCell.h"


#include "graphics/TKFont.h"
#include "toolkit/TKLabel.h"

namespace {
constexpr std::uint64_t kTitleLines = 4;
constexpr std::uint64_t kBodyLines = 8;

KSNotificationLayoutMode rowHeightMode() {
    return KSNotificationCellIsTablet() ? 2 : 0;
}
} // namespace

double KSLockScreenSystemAlertCell::rowHeightForTitleBodyRowWidth(const std::optional<std::string>& title,
                                                                  const std::optional<std::string>& body,
                                                                  double rowWidth) {
    const double width =
        contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(rowWidth, {}, rowHeightMode());
    const Rect area = Rect::make(0, 0, width, 1e9);
    const auto titleFont = defaultFontForRole(TextRole::Primary);
    const auto bodyFont = defaultFontForRole(TextRole::Secondary);
    const long titleLines = KSLineCountForStringWithFont(title, titleFont, nullptr, area);
    const long bodyLines = KSLineCountForStringWithFont(body, bodyFont, nullptr, area);
    if (titleLines + bodyLines > 1) {
        const double texts = KSHeightForStringWithFontAndLineLimit(title, titleFont, kTitleLines, area) +
                             KSHeightForStringWithFontAndLineLimit(body, bodyFont, kBodyLines, area);
        return RoundToScale(texts + 24.5, KSNotificationCellScreenScale()) +
               2 / KSNotificationCellScreenScale();
    }
    return KSNotificationCellScreenScale() >= 2 ? 45.5 : 45.0;
}

void KSLockScreenSystemAlertCell::layoutSubviews() {
    KSLockScreenBulletinCell::layoutSubviews();
    const auto primary = primaryLabel();
    const auto secondary = secondaryLabel();
    if (primary) {
        primary->setNumberOfLines(static_cast<long>(kTitleLines));
        primary->setLineBreakMode(TKLineBreakMode::TruncatingTail);
    }
    if (!secondary)
        return;
    const Rect b = bounds();
    secondary->setNumberOfLines(0);
    secondary->setLineBreakMode(TKLineBreakMode::TruncatingTail);
    Rect frame;
    if (primary) {
        frame.size = secondary->sizeThatFits({secondary->frame().width(), 1e9});
        frame.origin.y = primary->frame().maxY() + secondLineBaselineOffsetFromFirstLine() -
                         secondary->font()->lineHeight();
    } else {
        const double width =
            contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(b.width(), {}, rowHeightMode());
        frame.size = {width, KSHeightForStringWithFontAndLineLimit(secondary->text(), secondary->font(),
                                                                   kBodyLines, Rect::make(0, 0, width, 1e9))};
        frame.origin.y = _yPositionForBaseline(b, firstLineBaselineOffsetFromTop(), *secondary->font());
    }
    frame.origin.x = _isRightToLeft()
                         ? b.maxX() - KSNotificationCellContentColumn(layoutMode()) - frame.width()
                         : KSNotificationCellTextColumn(layoutMode());
    secondary->setFrame(frame);
}
