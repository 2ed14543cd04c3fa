/*
 * Declares the dismiss button with its choice of width, its two separator flags and the views they
 * control. A separator's pointer is null while its flag is false, since both change in one private
 * method. The separator class should be set before a separator is turned on, and the narrow flag
 * before the button is sized, because neither setter updates what is already there.
 */
#pragma once

#include "legacylock/KSNotificationSeparatorClass.h"

#include "toolkit/TKButton.h"

#include <memory>

class KSNotificationSeparatorView;
class TKImageView;

// The dismiss button behind a swiped notification row: a circled cross, with
// optional hairline separators along its top and bottom edges.
class KSTableViewCellDismissActionButton final : public TKButton {
public:
    // Takes the place of the usual width of 75 when the narrow flag is set.
    static constexpr double kNarrowWidth = 51;

    KSTableViewCellDismissActionButton();
    // The style is not used: all values give the same button.
    static std::shared_ptr<KSTableViewCellDismissActionButton> withStyle(std::int64_t style);

    bool shouldUseNarrowWidth() const { return _shouldUseNarrowWidth; }
    // Only stores the flag; the width changes when sizeThatFits() is next asked.
    void setShouldUseNarrowWidth(bool narrow) { _shouldUseNarrowWidth = narrow; }
    const KSNotificationSeparatorClass& separatorClass() const { return _separatorClass; }
    // A separator already shown keeps its old class until it is turned off and on again.
    void setSeparatorClass(const KSNotificationSeparatorClass& separatorClass) {
        _separatorClass = separatorClass;
    }
    bool drawsTopSeparator() const { return _drawsTopSeparator; }
    void setDrawsTopSeparator(bool draws);
    bool drawsBottomSeparator() const { return _drawsBottomSeparator; }
    void setDrawsBottomSeparator(bool draws);
    const std::shared_ptr<KSNotificationSeparatorView>& topSeparatorView() const { return _topSeparatorView; }
    const std::shared_ptr<KSNotificationSeparatorView>& bottomSeparatorView() const {
        return _bottomSeparatorView;
    }
    const std::shared_ptr<TKImageView>& dismissImageView() const { return _dismissImageView; }

    // Keeps the offered height.
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;

private:
    // Takes one edge's pointer and flag by reference, so both edges share the same steps.
    void _setSeparator(std::shared_ptr<KSNotificationSeparatorView>& separator, bool& flag, bool draws);

    std::shared_ptr<TKImageView> _dismissImageView;
    std::shared_ptr<KSNotificationSeparatorView> _topSeparatorView;
    std::shared_ptr<KSNotificationSeparatorView> _bottomSeparatorView;
    bool _shouldUseNarrowWidth = false;
    bool _drawsTopSeparator = false;
    bool _drawsBottomSeparator = false;
    KSNotificationSeparatorClass _separatorClass = KSNotificationSeparatorClass::notificationCenter();
};
