#pragma once

#include "legacylock/KSLockScreenNotificationCell.h"

// A lock-screen row of a bulletin item: the one row whose height follows its
// texts (and its attachment, when it has one).
class KSLockScreenBulletinCell : public KSLockScreenNotificationCell {
public:
    using KSLockScreenNotificationCell::KSLockScreenNotificationCell;

    static constexpr double kMinimumRowHeight = 66;
    double paddingBetweenTitleAndRelevanceDate() const override { return 6; }
    static double
    rowHeightForTitleSubtitleBodyMaxLinesAttachmentSizeSecondaryContentSizeDatesVisibleRowWidthIncludeUnlockActionText(
        const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
        const std::optional<std::string>& body, std::uint64_t maxLines, const Size& attachmentSize,
        const Size& secondaryContentSize, bool datesVisible, double rowWidth, bool includeUnlockActionText);
};
