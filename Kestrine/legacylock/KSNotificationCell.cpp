/*
 * Builds and lays out one notification row, and measures the text and attachments it shows.
 * Content setters create or adopt a subview when content arrives, drop it when the content goes,
 * and then ask for layout; layoutSubviews sets the final frames. The insets, the text column and
 * the content width come from shared functions, so widths computed ahead of layout follow the same
 * rules as the drawn row. Text is placed by baseline, not by top edge, which keeps fonts of
 * different sizes level. A KSNotificationDateLabel also calls back into the row, so it is detached
 * before it leaves.
 */
#include "legacylock/KSNotificationCell.h"

#include "base/KSMainScreenMetrics.h"
#include "base/KSScreenScale.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLabel.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewController.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The platform's device class of tablets.
constexpr std::int64_t kTabletDeviceClass = 2;
// Text styles: callout and caption 1.
constexpr double kCalloutSize = 16;
constexpr double kCaptionSize = 12;
// Layout gives each icon this square whatever the image's own size, and the title's baseline is
// derived from it.
constexpr double kIconSide = 20;
constexpr double kIconTop = 12;

double floorToPixels(double value) {
    return FloorToScale(value, KSNotificationCellScreenScale());
}

} // namespace

// With neither a known scale nor a main screen the answer is 1, so callers that round to pixels
// round to whole points.
double KSNotificationCellScreenScale() {
    if (KSScreenScaleIsKnown())
        return KSScreenScale();
    const auto screen = TKScreen::mainScreen();
    return screen ? screen->scale() : 1;
}

// Without a platform instance the device counts as a phone.
bool KSNotificationCellIsTablet() {
    const auto platform = SWPlatform::sharedInstanceIfExists();
    return platform && platform->deviceClass() == kTabletDeviceClass;
}

// The tablet test comes first, so mode and height matter on phones only. Both height limits are
// strict: in mode 0 a height of 667 gives 16 and 736 gives 20, while in mode 1 a height of 568
// gives 16 and 667 gives 49.
double KSNotificationCellContentInset(KSNotificationLayoutMode mode) {
    if (KSNotificationCellIsTablet())
        return 12;
    const double height = KSMainScreenHeight();
    if (mode == 1 && height > 568)
        return 49;
    if (height > 667)
        return 20;
    return 16;
}

double KSNotificationCellContentInsetLeading(KSNotificationLayoutMode mode) {
    return KSNotificationCellContentInset(mode);
}

// An inset of 16 puts the text at 48, one of 49 at 81.
double KSNotificationCellTextColumn(KSNotificationLayoutMode mode) {
    return KSNotificationCellContentInset(mode) + 32;
}

double KSNotificationCellContentColumn(KSNotificationLayoutMode mode) {
    return KSNotificationCellTextColumn(mode);
}

// Only a size of 0 by 0 means no attachment and gives empty insets;
// contentWidthWithRowWidthAndAttachmentSizeForLayoutMode relies on that to tell the two cases
// apart. A square counts as wide and gets the larger vertical inset.
EdgeInsets KSAttachmentContentInsets(const Size& size) {
    if (size.width == 0 && size.height == 0)
        return {};
    const double vertical = floorToPixels(size.height > size.width ? 7.5 : 17.5);
    return {vertical, 15, vertical, 15};
}

// The result is the whole height the attachment takes up, image included, not the margins alone.
// With vertical insets of 17.5, an image 40 high needs 75; with no attachment the result is 0.
double KSAttachmentPaddingForSize(const Size& size) {
    const EdgeInsets insets = KSAttachmentContentInsets(size);
    return size.height + insets.top + insets.bottom;
}

// Lays the text out within the size of `rect`; its origin plays no part. `outRect` may be null,
// and it stays untouched when the text or font is missing.
long KSLineCountForStringWithFont(const std::optional<std::string>& string,
                                  const std::shared_ptr<const TKFont>& font, Rect* outRect,
                                  const Rect& rect) {
    if (!string || !font)
        return 0;
    TKTextAttributes attributes;
    attributes.font = font;
    const TKTextLayout layout(TKAttributedString(*string, attributes), rect.size);
    if (outRect) {
        *outRect = Rect{{0, 0}, layout.size()}.integral();
    }
    // The empty string is answered here rather than by the layout, so it counts 0 lines, though
    // `outRect` has been filled by then.
    return string->empty() ? 0 : layout.lineCount();
}

// Measures at most `lines` lines at the width of `rect`; the height of `rect` is ignored. Rounding
// up to whole pixels keeps the last line from being clipped by a fraction.
double KSHeightForStringWithFontAndLineLimit(const std::optional<std::string>& string,
                                             const std::shared_ptr<const TKFont>& font, std::uint64_t lines,
                                             const Rect& rect) {
    if (!string || !font || lines == 0)
        return 0;
    TKTextAttributes attributes;
    attributes.font = font;
    // A count too large for long becomes 0 instead of being cast, since the converted value would
    // not be the count asked for.
    const long limit =
        lines > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ? 0 : static_cast<long>(lines);
    const TKTextLayout layout(TKAttributedString(*string, attributes), {rect.size.width, 1e9}, limit);
    return CeilToScale(layout.size().height, KSNotificationCellScreenScale());
}

// Subviews go into _realContentView rather than straight into the table cell's content view, so
// the row can position them in a container of its own.
KSNotificationCell::KSNotificationCell(TKTableViewCellStyle style, const std::string& reuseIdentifier)
    : TKTableViewCell(style, reuseIdentifier), _realContentView(std::make_shared<TKView>()) {
    contentView()->addSubview(_realContentView);
    setBackgroundColor(TKColor::clearColor());
    setSeparatorInset({0, KSNotificationCellTextColumn(_layoutMode), 0, 0});
}

// The date labels may be held elsewhere and outlive the row, so their link back to it is cut here.
KSNotificationCell::~KSNotificationCell() {
    _recycleDateLabel(_relevanceDateLabel);
    _recycleDateLabel(_eventDateLabel);
    _realContentView->removeFromSuperview();
}

std::shared_ptr<const TKFont> KSNotificationCell::defaultFontForRole(TextRole role) {
    switch (role) {
    case TextRole::Primary:
        return TKFont::boldSystemFontOfSize(kCalloutSize);
    case TextRole::RelevanceDate:
        return TKFont::systemFontOfSize(kCaptionSize);
    default:
        return TKFont::systemFontOfSize(kCalloutSize);
    }
}

// Centres the title's line on the icon: half the difference between icon height and line height,
// plus the icon's top, plus the ascender. With an ascender of 15 and a line height of 19 that is
// 15 + 0.5 + 12 = 27.5 before rounding down.
double KSNotificationCell::firstLineBaselineOffsetFromTop() {
    const auto font = defaultFontForRole(TextRole::Primary);
    return floorToPixels(font->ascender() + (kIconSide - font->lineHeight()) * 0.5 + kIconTop);
}

double KSNotificationCell::firstLineBaselineOffsetFromTopNoIcon() {
    return floorToPixels(28);
}

// Used as the distance between the first baselines of stacked labels, so it is one line of the
// body font.
double KSNotificationCell::secondLineBaselineOffsetFromFirstLine() {
    return floorToPixels(defaultFontForRole(TextRole::Secondary)->lineHeight());
}

// Without an attachment the text column is subtracted on one side and the inset on the other: a
// row of 375 with an inset of 16 leaves 375 - 48 - 16 = 311. With an attachment, its width and
// both side insets replace the trailing inset: an image 60 wide leaves 375 - (15 + 60 + 15 + 48) =
// 237.
double KSNotificationCell::contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(
    double rowWidth, const Size& attachmentSize, KSNotificationLayoutMode mode) {
    const EdgeInsets insets = KSAttachmentContentInsets(attachmentSize);
    if (insets == EdgeInsets{}) {
        return rowWidth - KSNotificationCellTextColumn(mode) - KSNotificationCellContentInsetLeading(mode);
    }
    return rowWidth -
           (insets.right + attachmentSize.width + insets.left + KSNotificationCellTextColumn(mode));
}

std::shared_ptr<const TKColor> KSNotificationCell::defaultColorForRole(TextRole role) const {
    switch (role) {
    case TextRole::Primary:
        return TKColor::whiteColor();
    case TextRole::RelevanceDate:
        return TKColor::withWhiteAlpha(128.0 / 255, 0.8);
    default:
        return TKColor::withWhiteAlpha(150.0 / 255, 1);
    }
}

// Goes through the virtual defaultColorForRole, so a derived row class colours its own labels.
std::shared_ptr<TKLabel> KSNotificationCell::_makeLabel(TextRole role, long lines) {
    auto label = std::make_shared<TKLabel>();
    label->setFont(defaultFontForRole(role));
    label->setTextColor(defaultColorForRole(role));
    label->setBackgroundColor(TKColor::clearColor());
    label->setNumberOfLines(lines);
    return label;
}

// `label` refers to the row's own member, so creating or clearing it here changes what the row
// holds. Null and empty text are treated alike: the label goes away, and the matching getter then
// answers nullopt.
void KSNotificationCell::_setText(std::shared_ptr<TKLabel>& label, TextRole role,
                                  const std::optional<std::string>& text) {
    if (!text || text->empty()) {
        if (label) {
            label->removeFromSuperview();
            label = nullptr;
        }
    } else {
        if (!label) {
            // The body's 0 is provisional, as layoutSubviews sets its line count from
            // _secondaryTextNumberOfLines on each pass.
            label = _makeLabel(role, role == TextRole::Secondary ? 0 : 1);
            _realContentView->addSubview(label);
        }
        label->setText(*text);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void KSNotificationCell::setIcon(std::shared_ptr<TKImage> icon) {
    if (icon) {
        if (!_iconImageView) {
            _iconImageView = std::make_shared<TKImageView>();
            _realContentView->addSubview(_iconImageView);
        }
        // The existing image view is reused for a new icon; layoutSubviews later replaces the
        // fitted size with the fixed icon square.
        _iconImageView->setImage(std::move(icon));
        _iconImageView->sizeToFit();
    } else if (_iconImageView) {
        _iconImageView->removeFromSuperview();
        _iconImageView = nullptr;
    }
    setNeedsLayout();
}

void KSNotificationCell::setPrimaryText(const std::optional<std::string>& text) {
    _setText(_primaryLabel, TextRole::Primary, text);
}
void KSNotificationCell::setSubtitleText(const std::optional<std::string>& text) {
    _setText(_subtitleLabel, TextRole::Subtitle, text);
}
void KSNotificationCell::setSecondaryText(const std::optional<std::string>& text) {
    _setText(_secondaryLabel, TextRole::Secondary, text);
}

std::optional<std::string> KSNotificationCell::primaryText() const {
    return _primaryLabel ? std::optional(_primaryLabel->text()) : std::nullopt;
}
std::optional<std::string> KSNotificationCell::subtitleText() const {
    return _subtitleLabel ? std::optional(_subtitleLabel->text()) : std::nullopt;
}
std::optional<std::string> KSNotificationCell::secondaryText() const {
    return _secondaryLabel ? std::optional(_secondaryLabel->text()) : std::nullopt;
}

// Setting the same controller again does nothing, which spares its view a removal and a second
// insertion.
void KSNotificationCell::setSecondaryContentViewController(std::shared_ptr<TKViewController> controller) {
    if (controller == _secondaryContentViewController)
        return;
    if (_secondaryContentViewController) {
        // viewIfLoaded avoids loading a view merely to remove it. The superview check leaves the
        // view alone if another parent, such as another row, has taken it in the meantime.
        const auto view = _secondaryContentViewController->viewIfLoaded();
        if (view && view->superview() == _realContentView)
            view->removeFromSuperview();
    }
    _secondaryContentViewController = std::move(controller);
    if (_secondaryContentViewController) {
        const auto view = _secondaryContentViewController->view();
        // layoutSubviews sets this view's frame and keeps its height, so autoresizing must not
        // alter it as the container changes size.
        view->setAutoresizingMask(TKViewAutoresizingNone);
        _realContentView->addSubview(view);
    }
    setNeedsLayout();
}

void KSNotificationCell::setActionButton(std::shared_ptr<TKButton> button) {
    if (button == _actionButton)
        return;
    if (_actionButton)
        _actionButton->removeFromSuperview();
    _actionButton = std::move(button);
    if (_actionButton)
        _realContentView->addSubview(_actionButton);
    setNeedsLayout();
}

// Plain labels pass through untouched. The delegate is cleared before prepareForReuse, so a change
// reported during that reset does not come back to this row.
void KSNotificationCell::_recycleDateLabel(const std::shared_ptr<TKLabel>& label) {
    if (const auto dateLabel = std::dynamic_pointer_cast<KSNotificationDateLabel>(label)) {
        dateLabel->setDelegate(nullptr);
        dateLabel->prepareForReuse();
    }
}

// The old label is recycled and removed before the new one is stored. A KSNotificationDateLabel
// gets this row as its delegate through sharedFromThis, so the row must already be owned by a
// shared_ptr; a constructor cannot call this.
void KSNotificationCell::setRelevanceDateLabel(std::shared_ptr<TKLabel> label) {
    if (label == _relevanceDateLabel)
        return;
    if (_relevanceDateLabel) {
        _recycleDateLabel(_relevanceDateLabel);
        _relevanceDateLabel->removeFromSuperview();
    }
    _relevanceDateLabel = std::move(label);
    if (_relevanceDateLabel) {
        _relevanceDateLabel->setTextColor(defaultColorForRole(TextRole::RelevanceDate));
        _relevanceDateLabel->setBackgroundColor(TKColor::clearColor());
        _relevanceDateLabel->setFont(defaultFontForRole(TextRole::RelevanceDate));
        if (const auto dateLabel = std::dynamic_pointer_cast<KSNotificationDateLabel>(_relevanceDateLabel)) {
            dateLabel->setDelegate(sharedFromThis<KSNotificationCell>());
        }
        _realContentView->addSubview(_relevanceDateLabel);
    }
    setNeedsLayout();
}

// Follows the same steps and the same ownership rule as setRelevanceDateLabel, with the font and
// colour of the event date role.
void KSNotificationCell::setEventDateLabel(std::shared_ptr<TKLabel> label) {
    if (label == _eventDateLabel)
        return;
    if (_eventDateLabel) {
        _recycleDateLabel(_eventDateLabel);
        _eventDateLabel->removeFromSuperview();
    }
    _eventDateLabel = std::move(label);
    if (_eventDateLabel) {
        _eventDateLabel->setTextColor(defaultColorForRole(TextRole::EventDate));
        _eventDateLabel->setFont(defaultFontForRole(TextRole::EventDate));
        _eventDateLabel->setBackgroundColor(TKColor::clearColor());
        if (const auto dateLabel = std::dynamic_pointer_cast<KSNotificationDateLabel>(_eventDateLabel)) {
            dateLabel->setDelegate(sharedFromThis<KSNotificationCell>());
        }
        _realContentView->addSubview(_eventDateLabel);
    }
    setNeedsLayout();
}

void KSNotificationCell::setAttachmentImage(std::shared_ptr<TKImage> image) {
    if (image) {
        if (!_attachmentView) {
            _attachmentView = std::make_shared<TKImageView>();
            _realContentView->addSubview(_attachmentView);
        }
        // The size is read before the image is moved into the view, as `image` is empty
        // afterwards.
        _attachmentSize = image->size();
        _attachmentView->setImage(std::move(image));
    } else {
        // Clearing the size matters as much as removing the view: it empties the insets, so the
        // text gets back the width the image used.
        _attachmentSize = {};
        if (_attachmentView) {
            _attachmentView->setImage(nullptr);
            _attachmentView->removeFromSuperview();
            _attachmentView = nullptr;
        }
    }
    setNeedsLayout();
}

// With `upperBound` the body is as tall as its text needs within `lines`; without it the row
// reserves exactly `lines` line heights, so 3 lines of 19 take 57 even for a single word.
void KSNotificationCell::setSecondaryTextNumberOfLinesTreatAsUpperBound(std::uint64_t lines,
                                                                        bool upperBound) {
    _secondaryTextNumberOfLines = lines;
    _secondaryTextNumberOfLinesIsUpperBound = upperBound;
}

void KSNotificationCell::setLayoutMode(KSNotificationLayoutMode mode) {
    if (mode == _layoutMode)
        return;
    _layoutMode = mode;
    setNeedsLayout();
}

Rect KSNotificationCell::contentBounds() const {
    return contentView()->bounds();
}

// True for a row with an attachment and neither subtitle nor body, where a lone title or icon
// would otherwise sit at the top beside the image.
bool KSNotificationCell::shouldVerticallyCenterContent() const {
    return _attachmentView && !_subtitleLabel && !_secondaryLabel;
}

// A new date string can have another width, which changes the room left for the title, so the row
// is laid out again.
void KSNotificationCell::dateLabelDidChange(TKLabel&) {
    setNeedsLayout();
    setNeedsDisplay();
}

bool KSNotificationCell::_isRightToLeft() const {
    return effectiveUserInterfaceLayoutDirection() == TKUserInterfaceLayoutDirection::RightToLeft;
}

// A baseline of 28 and an ascender of 15 put the label's top 13 below the top of `bounds`.
double KSNotificationCell::_yPositionForBaseline(const Rect& bounds, double baseline, const TKFont& font) {
    return bounds.minY() + baseline - font.ascender();
}

// Works from the first baseline of `label`, however many lines it has, so `label` must already
// have its final frame. With a top of 13, an ascender of 15 and an offset of 19, the next baseline
// is at 47, and a font with the same ascender starts at 32. A label without a font counts as
// ascender 0.
double KSNotificationCell::_yPositionAfterLabel(const TKLabel& label, double offset, const TKFont& font) {
    const double labelAscender = label.font() ? label.font()->ascender() : 0;
    return label.frame().minY() + labelAscender + offset - font.ascender();
}

// The order matters. The action button takes its share of the first line, then the relevance date,
// and the title gets the rest; the date is then moved next to the title. Subtitle, body, secondary
// content and event date follow, each placed from frames set earlier in the same pass.
void KSNotificationCell::layoutSubviews() {
    TKTableViewCell::layoutSubviews();
    const Rect b = contentBounds();
    const EdgeInsets insets = KSAttachmentContentInsets(_attachmentSize);
    const double textColumn = KSNotificationCellTextColumn(_layoutMode);
    const double inset = KSNotificationCellContentInset(_layoutMode);
    const bool rtl = _isRightToLeft();
    const bool centred = shouldVerticallyCenterContent();
    // Fonts are set before any measuring, because the fitted sizes and baseline positions below
    // depend on them.
    for (auto [label, role] : {std::pair{_primaryLabel, TextRole::Primary},
                               {_subtitleLabel, TextRole::Subtitle},
                               {_secondaryLabel, TextRole::Secondary}}) {
        if (label)
            label->setFont(defaultFontForRole(role));
    }

    _realContentView->setFrame(b);
    if (_iconImageView) {
        const double y = centred ? std::floor((bounds().height() - kIconSide) * 0.5) : kIconTop;
        _iconImageView->setContentMode(TKViewContentMode::ScaleAspectFit);
        _iconImageView->setFrame(
            Rect::make(rtl ? b.maxX() - inset - kIconSide : inset, y, kIconSide, kIconSide));
    }
    if (_attachmentView) {
        _attachmentView->setFrame(
            Rect::make(rtl ? insets.left : b.width() - insets.right - _attachmentSize.width, insets.top,
                       _attachmentSize.width, _attachmentSize.height));
    }
    double width =
        contentWidthWithRowWidthAndAttachmentSizeForLayoutMode(b.width(), _attachmentSize, _layoutMode);
    // Kept before the button narrows `width`: the button and the relevance date share the title's
    // line only, so the lines below use the full width.
    const double fullWidth = width;
    const auto primaryFont = defaultFontForRole(TextRole::Primary);
    double baseline =
        _iconImageView ? firstLineBaselineOffsetFromTop() : firstLineBaselineOffsetFromTopNoIcon();
    if (centred) {
        // Centres the part of the line above the baseline. With a line height of 19, a descender
        // of -4 and a row 75 high, the baseline is floor(90 * 0.5) = 45, so the 15 points above it
        // straddle the middle at 37.5.
        baseline = std::floor((primaryFont->lineHeight() + primaryFont->descender() + b.height()) * 0.5);
    }
    if (_actionButton) {
        _actionButton->sizeToFit();
        const Rect frame = _actionButton->frame();
        const auto font =
            _actionButton->titleLabel()->font() ? _actionButton->titleLabel()->font() : primaryFont;
        const double titleY = _yPositionForBaseline(b, baseline, *font);
        const double titleMaxY = _actionButton->titleLabel()->frame().maxY();
        double x = width + textColumn - frame.width();
        if (rtl)
            x = textColumn + (_attachmentView ? _attachmentSize.width + insets.left + insets.right : 0);
        const double nudge = KSNotificationCellScreenScale() < 2 ? 1 : 0.5;
        _actionButton->setFrame(
            Rect::make(x, titleY - (frame.height() - titleMaxY) + nudge, frame.width(), frame.height()));
        // A button 60 wide takes 65 from the title line, so 311 becomes 246.
        width -= kActionButtonPaddingLeft + frame.width();
    }
    const double padding = paddingBetweenTitleAndRelevanceDate();
    double reserved = 0;
    double available = width;
    if (_relevanceDateLabel) {
        _relevanceDateLabel->sizeToFit();
        const Rect frame = _relevanceDateLabel->frame();
        const double y = _yPositionForBaseline(b, baseline, *_relevanceDateLabel->font());
        // This x is final only for a row without a title; otherwise the title block below moves
        // the date. The y comes from the date's own font, which puts the smaller text on the
        // title's baseline.
        _relevanceDateLabel->setFrame(Rect::make(rtl ? width + textColumn - frame.width() : textColumn, y,
                                                 frame.width(), frame.height()));
        available = width - (frame.width() + padding);
        reserved = padding + frame.width();
    }
    if (_primaryLabel) {
        const Size fit = _primaryLabel->sizeThatFits({available, 1e9});
        // The fitted width may be less than the room available, and the date follows the text
        // closely in that case; the limit keeps a long title clear of the date. With a width of
        // 311, a date of 40 and a padding of 15, the title gets at most 256.
        const double labelWidth = std::min(fit.width, width - reserved);
        _primaryLabel->setFrame(Rect::make(rtl ? b.maxX() - textColumn - fit.width : textColumn,
                                           _yPositionForBaseline(b, baseline, *primaryFont), labelWidth,
                                           fit.height));
        if (_relevanceDateLabel) {
            Rect frame = _relevanceDateLabel->frame();
            // Left to right, a title 100 wide starting at 48 ends at 148, so with a padding of 15
            // the date starts at 163.
            frame.origin.x = rtl ? _primaryLabel->frame().minX() - padding - frame.width()
                                 : _primaryLabel->frame().maxX() + padding;
            _relevanceDateLabel->setFrame(frame);
        }
    }
    const double lineOffset = secondLineBaselineOffsetFromFirstLine();
    if (_subtitleLabel) {
        const Size fit = _subtitleLabel->sizeThatFits({fullWidth, 1e9});
        const double y = _primaryLabel
                             ? _yPositionAfterLabel(*_primaryLabel, lineOffset, *_subtitleLabel->font())
                             : _yPositionForBaseline(b, baseline, *_subtitleLabel->font());
        _subtitleLabel->setFrame(Rect::make(rtl ? b.maxX() - textColumn - fit.width : textColumn, y,
                                            std::min(fit.width, fullWidth), fit.height));
    }
    // The lowest heading present anchors the body and the secondary content; it is null when the
    // row has neither title nor subtitle.
    const std::shared_ptr<TKLabel> previous = _subtitleLabel ? _subtitleLabel : _primaryLabel;
    if (_secondaryLabel) {
        const auto font = _secondaryLabel->font();
        double height = 0;
        if (_secondaryTextNumberOfLinesIsUpperBound) {
            // A height above 0 supplied through setSecondaryTextHeight wins and saves measuring
            // the text in each layout pass; 0 means it has to be measured here.
            height = _secondaryTextHeight > 0
                         ? _secondaryTextHeight
                         : KSHeightForStringWithFontAndLineLimit(_secondaryLabel->text(), font,
                                                                 _secondaryTextNumberOfLines,
                                                                 Rect::make(0, 0, fullWidth, 1e9));
            _secondaryLabel->setNumberOfLines(
                _secondaryTextNumberOfLines >=
                        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                    ? 0
                    : static_cast<long>(_secondaryTextNumberOfLines));
        } else {
            _secondaryLabel->setNumberOfLines(static_cast<long>(_secondaryTextNumberOfLines));
            height = font->lineHeight() * static_cast<double>(_secondaryTextNumberOfLines);
        }
        _secondaryLabel->setLineBreakMode(TKLineBreakMode::TruncatingTail);
        const double y = previous ? _yPositionAfterLabel(*previous, lineOffset, *font)
                                  : _yPositionForBaseline(b, baseline, *font);
        Rect frame = Rect::make(rtl ? b.maxX() - textColumn - fullWidth : textColumn, y, fullWidth, height);
        // The body must not run below the attachment. A body starting at 50 with a height of 57
        // beside an image that ends at 80 is cut to 30; a body starting below the image's end gets
        // 0, never a negative height.
        if (_attachmentView && frame.maxY() > _attachmentView->frame().maxY()) {
            frame.size.height = std::max(0.0, _attachmentView->frame().maxY() - frame.minY());
        }
        _secondaryLabel->setFrame(frame);
    }
    if (_secondaryContentViewController) {
        const auto view = _secondaryContentViewController->view();
        // The content keeps its own height, and layout decides only its position and width.
        view->setFrame(Rect::make(rtl ? b.maxX() - textColumn - fullWidth : textColumn,
                                  previous ? previous->frame().maxY() : 0, fullWidth,
                                  view->frame().height()));
    }
    if (_eventDateLabel) {
        _eventDateLabel->sizeToFit();
        // The body serves as anchor only if it has text and a line count above 0. Otherwise the
        // date goes one line below the title, or onto the first baseline if there is no title
        // either.
        const bool afterBody =
            _secondaryLabel && !_secondaryLabel->text().empty() && _secondaryTextNumberOfLines != 0;
        const std::shared_ptr<TKLabel> anchor = afterBody ? _secondaryLabel : _primaryLabel;
        const Rect frame = _eventDateLabel->frame();
        const double y = anchor ? _yPositionAfterLabel(*anchor, lineOffset, *_eventDateLabel->font())
                                : _yPositionForBaseline(b, baseline, *_eventDateLabel->font());
        _eventDateLabel->setFrame(Rect::make(rtl ? b.maxX() - textColumn - frame.width() : textColumn, y,
                                             frame.width(), frame.height()));
    }
}
