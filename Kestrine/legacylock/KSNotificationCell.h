#pragma once

#include "base/KSNotificationDateLabel.h"

#include "toolkit/TKTableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class TKButton;
class TKColor;
class TKFont;
class TKImage;
class TKImageView;
class TKLabel;
class TKViewController;

// Layout modes of notification rows: 0 phone portrait, 1 phone landscape,
// 2 tablet portrait, 3 tablet landscape.
using KSNotificationLayoutMode = std::int64_t;

// Where a row's icon starts (and the margin beyond its text column).
double KSNotificationCellContentInset(KSNotificationLayoutMode mode);
double KSNotificationCellContentInsetLeading(KSNotificationLayoutMode mode);
// Where the text column starts: past the 20-point icon and a 12-point gap.
double KSNotificationCellTextColumn(KSNotificationLayoutMode mode);
double KSNotificationCellContentColumn(KSNotificationLayoutMode mode);
EdgeInsets KSAttachmentContentInsets(const Size& size);
double KSAttachmentPaddingForSize(const Size& size);
// Text measurement. A missing text or font measures 0.
long KSLineCountForStringWithFont(const std::optional<std::string>& string,
                                  const std::shared_ptr<const TKFont>& font, Rect* outRect, const Rect& rect);
double KSHeightForStringWithFontAndLineLimit(const std::optional<std::string>& string,
                                             const std::shared_ptr<const TKFont>& font, std::uint64_t lines,
                                             const Rect& rect);
// A device of the tablet class.
bool KSNotificationCellIsTablet();
// The shell's screen scale once start-up has read it, the main screen's before.
double KSNotificationCellScreenScale();

// One row of a notification list: an icon, a bold title with a relevance
// date beside it, a subtitle, a body with a line limit, an event date, an
// attachment, optional secondary content and an optional action button.
// Each view exists only while it has content, so a reused row that gets
// empty content loses it. Main thread.
class KSNotificationCell : public TKTableViewCell, public KSDateLabelDelegate {
public:
    enum class TextRole { Primary, Subtitle, Secondary, RelevanceDate, EventDate };

    KSNotificationCell(TKTableViewCellStyle style, const std::string& reuseIdentifier);
    ~KSNotificationCell() override;

    // --- Class-level metrics (the same for every row class)
    static std::shared_ptr<const TKFont> defaultFontForRole(TextRole role);
    static double firstLineBaselineOffsetFromTop();
    static double firstLineBaselineOffsetFromTopNoIcon();
    static double secondLineBaselineOffsetFromFirstLine();
    static constexpr double kActionButtonPaddingLeft = 5;
    static double contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(double rowWidth,
                                                                         const Size& attachmentSize,
                                                                         KSNotificationLayoutMode mode);
    // Row classes differ in these.
    virtual std::shared_ptr<const TKColor> defaultColorForRole(TextRole role) const;
    virtual double paddingBetweenTitleAndRelevanceDate() const { return 15; }

    // --- Content
    void setIcon(std::shared_ptr<TKImage> icon);
    const std::shared_ptr<TKImageView>& iconView() const { return _iconImageView; }
    void setPrimaryText(const std::optional<std::string>& text);
    void setSubtitleText(const std::optional<std::string>& text);
    void setSecondaryText(const std::optional<std::string>& text);
    std::optional<std::string> primaryText() const;
    std::optional<std::string> subtitleText() const;
    std::optional<std::string> secondaryText() const;
    const std::shared_ptr<TKLabel>& primaryLabel() const { return _primaryLabel; }
    const std::shared_ptr<TKLabel>& subtitleLabel() const { return _subtitleLabel; }
    const std::shared_ptr<TKLabel>& secondaryLabel() const { return _secondaryLabel; }
    void setSecondaryContentViewController(std::shared_ptr<TKViewController> controller);
    const std::shared_ptr<TKViewController>& secondaryContentViewController() const {
        return _secondaryContentViewController;
    }
    void setActionButton(std::shared_ptr<TKButton> button);
    const std::shared_ptr<TKButton>& actionButton() const { return _actionButton; }
    virtual void setRelevanceDateLabel(std::shared_ptr<TKLabel> label);
    const std::shared_ptr<TKLabel>& relevanceDateLabel() const { return _relevanceDateLabel; }
    void setEventDateLabel(std::shared_ptr<TKLabel> label);
    const std::shared_ptr<TKLabel>& eventDateLabel() const { return _eventDateLabel; }
    void setAttachmentImage(std::shared_ptr<TKImage> image);
    const Size& attachmentSize() const { return _attachmentSize; }
    void setSecondaryTextNumberOfLinesTreatAsUpperBound(std::uint64_t lines, bool upperBound);
    std::uint64_t secondaryTextNumberOfLines() const { return _secondaryTextNumberOfLines; }
    bool secondaryTextNumberOfLinesIsUpperBound() const { return _secondaryTextNumberOfLinesIsUpperBound; }
    double secondaryTextHeight() const { return _secondaryTextHeight; }
    void setSecondaryTextHeight(double height) { _secondaryTextHeight = height; }
    KSNotificationLayoutMode layoutMode() const { return _layoutMode; }
    void setLayoutMode(KSNotificationLayoutMode mode);
    Rect contentBounds() const;
    virtual bool shouldVerticallyCenterContent() const;

    void dateLabelDidChange(TKLabel& label) override;
    void layoutSubviews() override;

protected:
    const std::shared_ptr<TKView>& realContentView() const { return _realContentView; }
    const std::shared_ptr<TKImageView>& attachmentView() const { return _attachmentView; }
    // The label of a role, made on first use with the row class's font and colour.
    std::shared_ptr<TKLabel> _makeLabel(TextRole role, long lines);
    bool _isRightToLeft() const;
    // Where a label with `font` sits so that its first baseline is `baseline` down `bounds`.
    static double _yPositionForBaseline(const Rect& bounds, double baseline, const TKFont& font);
    // Where a label with `font` sits for a baseline `offset` below `label`'s first baseline.
    static double _yPositionAfterLabel(const TKLabel& label, double offset, const TKFont& font);

private:
    void _setText(std::shared_ptr<TKLabel>& label, TextRole role, const std::optional<std::string>& text);
    void _recycleDateLabel(const std::shared_ptr<TKLabel>& label);

    std::shared_ptr<TKView> _realContentView;
    std::shared_ptr<TKImageView> _iconImageView;
    std::shared_ptr<TKLabel> _primaryLabel;
    std::shared_ptr<TKLabel> _subtitleLabel;
    std::shared_ptr<TKLabel> _secondaryLabel;
    std::shared_ptr<TKLabel> _relevanceDateLabel;
    std::shared_ptr<TKLabel> _eventDateLabel;
    std::shared_ptr<TKButton> _actionButton;
    std::shared_ptr<TKImageView> _attachmentView;
    Size _attachmentSize;
    KSNotificationLayoutMode _layoutMode = 0;
    std::shared_ptr<TKViewController> _secondaryContentViewController;
    bool _secondaryTextNumberOfLinesIsUpperBound = false;
    std::uint64_t _secondaryTextNumberOfLines = 1;
    double _secondaryTextHeight = 0;
};
