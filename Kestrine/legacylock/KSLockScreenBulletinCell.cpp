/*
 * Adds up a row's height from the parts it will show, without needing a cell. A row with an
 * attachment takes its height from the attachment alone, one without from its texts, and both can
 * gain an unlock line.
 */
#include "legacylock/KSLockScreenBulletinCell.h"


#include <algorithm>

double KSLockScreenBulletinCell::
    rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
        const std::optional<std::string>& body, std::uint64_t maxLines, const Size& attachmentSize,
        const Size& secondaryContentSize, bool datesVisible, double rowWidth, bool includeUnlockActionText) {
    double height = includeUnlockActionText ? unlockLineBaselineOffsetFromPreviousLine() : 0;
    if (attachmentSize.width != 0) {
        height += KSAttachmentPaddingForSize(attachmentSize);
    } else {
        const double lineOffset = secondLineBaselineOffsetFromFirstLine();
        // A title or subtitle counts as soon as it is present, even if empty; the body must also
        // have text.
        height += title ? firstLineBaselineOffsetFromTop() : 0;
        height += subtitle ? lineOffset + 5 : 0;
        height += datesVisible ? lineOffset : 0;
        height += secondaryContentSize.height;
        if (body && !body->empty()) {
            const double width = contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(
                rowWidth, attachmentSize, KSNotificationCellIsTablet() ? 2 : 0);
            // The huge height leaves maxLines as the only limit on the body.
            height += KSHeightForStringWithFontAndLineLimit(body, defaultFontForRole(TextRole::Secondary),
                                                            maxLines, Rect::make(0, 0, width, 1e9));
        }
        height += lastLineBottomPadding();
    }
    // At scale 2 the extra is 1 point, so a height of 50 becomes 51 and is then raised to 66.
    return RoundToScale(std::max(height + 2 / KSNotificationCellScreenScale(), kMinimumRowHeight),
                        KSNotificationCellScreenScale());
}
