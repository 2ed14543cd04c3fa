/*
 * Draws a banner's texts by hand in drawRect and keeps one subview, the date label. Setters turn
 * plain strings into attributed ones and ask for a redraw; sizing, layout and drawing then work
 * from the same chain of rectangle methods, so a change in one moves the others with it. The chain
 * runs downward: baseline, primary line, optional subtitle, then secondary text. Secondary and
 * alternate secondary text share one place and are told apart by alpha. The date label narrows the
 * primary line, so its width must be up to date before that line is measured.
 */
#include "banners/KSDefaultBannerTextView.h"

#include "banners/KSRelativeDateLabel.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"
#include "toolkit/TKFontTextStyle.h"
#include "toolkit/TKScreen.h"

#include <algorithm>

namespace {

constexpr double kDateGap = 10;
constexpr const char* kNoBreakSpace = "\u00A0";

double snap(double value) {
    return RoundToScale(value, TKScreen::mainScreen()->scale());
}

// Strictly above 1024, so a tablet screen exactly that high gets the ordinary style. The text
// style and the baseline both follow this choice and must agree.
bool isLargeTablet() {
    return KSDeviceIsTablet() && TKScreen::mainScreen()->bounds().height() > 1024;
}

std::string_view textStyle() {
    return isLargeTablet() ? TKFontTextStyleBody : TKFontTextStyleFootnote;
}

// Empty text measures 0 by 0, so with no primary text the rows below start at the primary line's
// own top.
Size oneLineSize(const TKAttributedString& text) {
    if (text.length() == 0)
        return {0, 0};
    return TKTextLayout(text, Size{0, 0}, 1).size();
}

// The bounding rectangle of a text laid out from the top left within
// `size`, its last visible line truncated.
Rect boundingRect(const TKAttributedString& text, const Size& size) {
    if (text.length() == 0)
        return Rect::make(0, 0, 0, 0);
    return TKTextLayout(text, size).logicalRect();
}

// x for a rectangle of `width` at the leading edge; the whole width when it
// is wider than the bounds.
Rect placeAtLeadingEdge(const Rect& bounds, Rect rect, double origin, double height, bool rightToLeft) {
    rect.origin.y = origin;
    rect.size.height = height;
    // In bounds from 0 to 200, a right-to-left rectangle 60 wide goes to x = 140; one 230 wide
    // becomes x = 0, width 200. Left to right keeps the x the layout gave it.
    if (rightToLeft) {
        rect.origin.x = bounds.maxX() - rect.width();
    }
    if (rect.width() > bounds.width()) {
        rect = Rect::make(0, origin, bounds.width(), height);
    }
    return rect;
}

void drawText(const TKAttributedString& text, const Rect& rect, TKGraphicsContext& context) {
    TKTextLayout(text, rect.size).drawInContextAtPoint(context, rect.origin);
}

} // namespace

KSDefaultBannerTextView::KSDefaultBannerTextView(const Rect& frame) : TKView(frame) {}

// The label comes from the factory and is handed back to it, as in setRelevanceDate, so the shell
// services must still be there when the view goes.
KSDefaultBannerTextView::~KSDefaultBannerTextView() {
    if (_relevanceDateLabel) {
        KSShellServices::current().banners().relativeDateLabelFactory()->recycleLabel(_relevanceDateLabel);
    }
}

// Takes its size from the secondary font, so the bold line and the text under it scale together
// with the text style.
std::shared_ptr<const TKFont> KSDefaultBannerTextView::_primaryTextFont() {
    return TKFont::boldSystemFontOfSize(_secondaryTextFont()->pointSize());
}

std::shared_ptr<const TKFont> KSDefaultBannerTextView::_secondaryTextFont() {
    return TKPreferredFontForTextStyle(textStyle());
}

std::shared_ptr<const TKFont> KSDefaultBannerTextView::_secondaryItalicTextFont() {
    return _secondaryTextFont()->fontWithSlant(TKFontSlant::Italic);
}

std::shared_ptr<const TKFont> KSDefaultBannerTextView::_defaultRelevanceDateFont() {
    return TKPreferredFontForTextStyle(TKFontTextStyleCaption2);
}

void KSDefaultBannerTextView::setPrimaryText(const std::optional<std::string>& text) {
    if (text == _primaryText) {
        return;
    }
    _primaryText = text;
    if (text) {
        TKTextAttributes attributes;
        attributes.font = _primaryTextFont();
        attributes.foregroundColor = TKColor::whiteColor();
        _primaryTextAttributedStringComponent = std::make_shared<TKAttributedString>(*text, attributes);
    } else {
        _primaryTextAttributedStringComponent = nullptr;
    }
    _invalidatePrimaryText();
}

void KSDefaultBannerTextView::setPrimaryTextAccessoryImage(const std::shared_ptr<TKImage>& image) {
    if (image == _primaryTextAccessoryImageComponent) {
        return;
    }
    _primaryTextAccessoryImageComponent = image;
    _invalidatePrimaryText();
}

void KSDefaultBannerTextView::_invalidatePrimaryText() {
    _composedPrimaryText = nullptr;
    setNeedsDisplay();
}

// Builds the line once and keeps it until _invalidatePrimaryText clears it, so a setter that
// changes the text or the image has to call that. The result is never null: with no primary text
// it is an empty string, and the measuring methods dereference it unchecked.
const std::shared_ptr<const TKAttributedString>&
KSDefaultBannerTextView::_primaryTextAttributedString() const {
    if (_composedPrimaryText) {
        return _composedPrimaryText;
    }
    std::string line;
    if (_primaryText && !_primaryText->empty()) {
        line = *_primaryText;
        // The gap next to the image is a character of the line itself, so measuring and drawing
        // both count it.
        if (_primaryTextAccessoryImageComponent) {
            line = _shouldReverseLayoutDirection() ? kNoBreakSpace + line : line + kNoBreakSpace;
        }
    }
    TKTextAttributes attributes;
    attributes.font = _primaryTextFont();
    attributes.foregroundColor = TKColor::whiteColor();
    if (!line.empty()) {
        attributes.paragraphStyle =
            TKParagraphStyle{TKTextAlignment::Natural, TKLineBreakMode::TruncatingTail, 0};
    }
    _composedPrimaryText = std::make_shared<TKAttributedString>(line, attributes);
    return _composedPrimaryText;
}

std::shared_ptr<const TKAttributedString>
KSDefaultBannerTextView::_attributedStringForSecondaryTextItalicized(const std::optional<std::string>& text,
                                                                     bool italicized) {
    // No text stays null rather than becoming an empty string, because the rectangle methods give
    // null no space, while an empty subtitle would still take a full line height.
    if (!text) {
        return nullptr;
    }
    TKTextAttributes attributes;
    attributes.font = italicized ? _secondaryItalicTextFont() : _secondaryTextFont();
    attributes.foregroundColor = TKColor::withWhiteAlpha(1, italicized ? 0.5 : 1.0);
    attributes.paragraphStyle =
        TKParagraphStyle{TKTextAlignment::Natural, TKLineBreakMode::TruncatingTail, 0};
    return std::make_shared<TKAttributedString>(*text, attributes);
}

namespace {
std::optional<std::string> plainText(const std::shared_ptr<const TKAttributedString>& text) {
    return text ? std::optional(text->string()) : std::nullopt;
}
} // namespace

std::optional<std::string> KSDefaultBannerTextView::subtitleText() const {
    return plainText(_subtitleTextAttributedString);
}
std::optional<std::string> KSDefaultBannerTextView::secondaryText() const {
    return plainText(_secondaryTextAttributedString);
}
std::optional<std::string> KSDefaultBannerTextView::alternateSecondaryText() const {
    return plainText(_alternateSecondaryTextAttributedString);
}

void KSDefaultBannerTextView::setSubtitleText(const std::optional<std::string>& text) {
    setSubtitleTextAttributedString(_attributedStringForSecondaryTextItalicized(text, false));
}

void KSDefaultBannerTextView::setSecondaryTextItalicized(const std::optional<std::string>& text,
                                                         bool italicized) {
    setSecondaryTextAttributedString(_attributedStringForSecondaryTextItalicized(text, italicized));
}

void KSDefaultBannerTextView::setAlternateSecondaryTextItalicized(const std::optional<std::string>& text,
                                                                  bool italicized) {
    setAlternateSecondaryTextAttributedString(_attributedStringForSecondaryTextItalicized(text, italicized));
}

void KSDefaultBannerTextView::setSubtitleTextAttributedString(
    std::shared_ptr<const TKAttributedString> text) {
    _subtitleTextAttributedString = std::move(text);
    setNeedsDisplay();
}

void KSDefaultBannerTextView::setSecondaryTextAttributedString(
    std::shared_ptr<const TKAttributedString> text) {
    _secondaryTextAttributedString = std::move(text);
    setNeedsDisplay();
}

void KSDefaultBannerTextView::setAlternateSecondaryTextAttributedString(
    std::shared_ptr<const TKAttributedString> text) {
    _alternateSecondaryTextAttributedString = std::move(text);
    setNeedsDisplay();
}

void KSDefaultBannerTextView::setSecondaryTextAlpha(double alpha) {
    _secondaryTextAlpha = alpha;
    setNeedsDisplay();
}

void KSDefaultBannerTextView::setAlternateSecondaryTextAlpha(double alpha) {
    _alternateSecondaryTextAlpha = alpha;
    setNeedsDisplay();
}

void KSDefaultBannerTextView::setRelevanceDate(std::optional<Date> date) {
    const auto factory = KSShellServices::current().banners().relativeDateLabelFactory();
    if (date) {
        if (_relevanceDateLabel) {
            _relevanceDateLabel->setStartDateWithTimeZone(*date, std::nullopt);
            _relevanceDateLabel->setEndDateWithTimeZone(*date, std::nullopt);
        } else {
            _relevanceDateLabel = factory->startLabelWithStartDateEndDateTimeZoneAllDayStyle(
                *date, *date, std::nullopt, false, 1);
            // layoutSubviews places the label by this same font's ascender, so the two must match.
            _relevanceDateLabel->setFont(_defaultRelevanceDateFont());
            // shared_from_this needs a view already owned by a shared_ptr, so a date cannot be set
            // from the constructor.
            _relevanceDateLabel->setDelegate(
                std::dynamic_pointer_cast<KSDateLabelDelegate>(shared_from_this()));
            addSubview(_relevanceDateLabel);
        }
        _relevanceDateLabel->sizeToFit();
    } else if (_relevanceDateLabel) {
        factory->recycleLabel(_relevanceDateLabel);
        _relevanceDateLabel = nullptr;
    }
}

void KSDefaultBannerTextView::dateLabelDidChange(TKLabel& label) {
    // The label's width decides how much of the primary line fits, so a new date text needs both a
    // layout of the label and a redraw of the line.
    label.sizeToFit();
    setNeedsLayout();
    setNeedsDisplay();
}

// Looks at the secondary and alternate texts only; one of them wider than the given width is
// enough, and an exact fit does not count as wrapping.
bool KSDefaultBannerTextView::textWillWrapForWidth(double width) const {
    for (const auto* text :
         {_secondaryTextAttributedString.get(), _alternateSecondaryTextAttributedString.get()}) {
        if (text && oneLineSize(*text).width > width) {
            return true;
        }
    }
    return false;
}

double KSDefaultBannerTextView::_primaryTextBaselineForBounds(const Rect& bounds) const {
    (void)bounds;
    const double base = isLargeTablet() ? 28 : 20;
    const auto font = _primaryTextFont();
    double baseline = TKScaledValueForTextStyle(base, textStyle());
    // When the text setting scales the baseline below its base, half the space the font leaves in
    // 20 is added: scaled 18 with a line height of 16 gives 18 + 2 = 20.
    if (baseline < base) {
        baseline += snap((20 - font->lineHeight()) * 0.5);
    }
    return baseline;
}

double KSDefaultBannerTextView::_primaryTextOneLineWidth() const {
    // The image counts only beside a non-empty text, the same rule drawRect uses; the two must
    // stay in step, or the line would be cut short or leave a hole.
    const double imageWidth = _primaryTextAccessoryImageComponent && _primaryText && !_primaryText->empty()
                                  ? _primaryTextAccessoryImageComponent->size().width
                                  : 0;
    return oneLineSize(*_primaryTextAttributedString()).width + imageWidth;
}

Size KSDefaultBannerTextView::_primaryTextSizeForBounds(const Rect& bounds) const {
    Size size{_primaryTextOneLineWidth(), oneLineSize(*_primaryTextAttributedString()).height};
    const double dateWidth = _relevanceDateLabel ? _relevanceDateLabel->frame().width() : 0;
    // In bounds 300 wide with a date of 40, a line of 260 needs 310 and is cut to 250. Bounds
    // narrower than date and gap give a negative width, which drawRect clamps to 0 for the text.
    if (size.width + kDateGap + dateWidth > bounds.width()) {
        size.width = bounds.width() - dateWidth - kDateGap;
    }
    return size;
}

Rect KSDefaultBannerTextView::_primaryTextRectForBounds(const Rect& bounds) const {
    const Size size = _primaryTextSizeForBounds(bounds);
    const double y = snap(_primaryTextBaselineForBounds(bounds) - _primaryTextFont()->ascender());
    const double x = _shouldReverseLayoutDirection() ? bounds.maxX() - size.width : bounds.minX();
    return Rect{{x, y}, size};
}

Rect KSDefaultBannerTextView::_subtitleTextRectForBounds(const Rect& bounds) const {
    if (!_subtitleTextAttributedString) {
        return Rect::null();
    }
    // However many lines the text measures, the subtitle gets the height of one secondary line, so
    // the start of the secondary text does not depend on its length.
    const Rect rect = boundingRect(*_subtitleTextAttributedString, bounds.size);
    return placeAtLeadingEdge(bounds, rect, _primaryTextRectForBounds(bounds).maxY(),
                              _secondaryTextFont()->lineHeight(), _shouldReverseLayoutDirection());
}

double KSDefaultBannerTextView::_secondaryOriginForBounds(const Rect& bounds) const {
    return _subtitleTextAttributedString ? _subtitleTextRectForBounds(bounds).maxY()
                                         : _primaryTextRectForBounds(bounds).maxY();
}

Rect KSDefaultBannerTextView::_secondaryTextRectForBoundsText(const Rect& bounds,
                                                              const TKAttributedString* text) const {
    if (!text) {
        return Rect::null();
    }
    const double origin = _secondaryOriginForBounds(bounds);
    // The text gets just the height left under the rows above it: with bounds 70 high and an
    // origin of 40 it is laid out in 30.
    const Rect rect = boundingRect(*text, Size{bounds.width(), bounds.height() - origin});
    return placeAtLeadingEdge(bounds, rect, origin, rect.height(), _shouldReverseLayoutDirection());
}

Rect KSDefaultBannerTextView::_maximumSecondaryTextRectForBounds(const Rect& bounds) const {
    const Rect secondary = _secondaryTextRectForBoundsText(bounds, _secondaryTextAttributedString.get());
    const Rect alternate =
        _secondaryTextRectForBoundsText(bounds, _alternateSecondaryTextAttributedString.get());
    // A missing text counts as −1, so a present but empty one of height 0 still wins over it. On
    // equal heights the alternate is taken; with both missing the result is null and the subtitle
    // alone decides.
    const double secondaryHeight = secondary.isNull() ? -1 : secondary.height();
    const double alternateHeight = alternate.isNull() ? -1 : alternate.height();
    const Rect taller = secondaryHeight > alternateHeight ? secondary : alternate;
    const Rect subtitle = _subtitleTextRectForBounds(bounds);
    if (taller.isNull())
        return subtitle;
    return subtitle.isNull() ? taller : taller.unionWith(subtitle);
}

Size KSDefaultBannerTextView::sizeThatFits(const Size& size) const {
    const Rect bounds{{0, 0}, size};
    const bool hasSecondary = _subtitleTextAttributedString || _secondaryTextAttributedString ||
                              _alternateSecondaryTextAttributedString;
    const Rect rect =
        hasSecondary ? _maximumSecondaryTextRectForBounds(bounds) : _primaryTextRectForBounds(bounds);
    // The height is the rectangle's bottom edge, so the rows above it are included: a top at 40
    // and a height of 30 give 70.
    return {rect.width(), rect.minY() + rect.height()};
}

void KSDefaultBannerTextView::layoutSubviews() {
    TKView::layoutSubviews();
    if (!_relevanceDateLabel) {
        return;
    }
    const Rect bounds = this->bounds();
    Rect frame = _relevanceDateLabel->frame();
    frame.origin.y = snap(_primaryTextBaselineForBounds(bounds) - _defaultRelevanceDateFont()->ascender());
    const bool rightToLeft = _shouldReverseLayoutDirection();
    // Tablets put the date at the trailing edge; elsewhere it follows the text. With bounds 0 to
    // 300, a line of 120 and a date of 40, it starts at 120 + 10 = 130, and right to left at 300 −
    // 120 − 10 − 40 = 130.
    if (KSDeviceIsTablet()) {
        frame.origin.x = rightToLeft ? bounds.minX() : bounds.maxX() - frame.width();
    } else {
        const double primaryWidth = _primaryTextSizeForBounds(bounds).width;
        frame.origin.x = rightToLeft ? bounds.maxX() - primaryWidth - kDateGap - frame.width()
                                     : bounds.minX() + primaryWidth + kDateGap;
    }
    _relevanceDateLabel->setFrame(frame);
}

void KSDefaultBannerTextView::drawRect(const Rect& rect) {
    (void)rect;
    const auto context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    const Rect bounds = this->bounds();
    const Rect primary = _primaryTextRectForBounds(bounds);
    const auto& line = _primaryTextAttributedString();
    const auto& image = _primaryTextAccessoryImageComponent;
    const bool withImage = image && line->length() > 0;
    const double imageWidth = withImage ? image->size().width : 0;
    const bool rightToLeft = _shouldReverseLayoutDirection();
    // The primary rectangle covers text and image: 100 wide with an image of 12 leaves 88 for the
    // text, shifted right by 12 when the direction is right to left.
    const Rect textRect = Rect::make(primary.minX() + (rightToLeft ? imageWidth : 0), primary.minY(),
                                     std::max(0.0, primary.width() - imageWidth), primary.height());
    const TKTextLayout layout(*line, textRect.size, 1);
    layout.drawInContextAtPoint(*context, textRect.origin);
    if (withImage) {
        // The image stands on the text's baseline. Left to right it follows the width really laid
        // out, not the rectangle's, so it stays close to the text.
        const double baseline = primary.minY() + layout.baseline();
        const double x = rightToLeft ? primary.minX() : textRect.minX() + layout.size().width;
        image->drawAtPoint(Point{x, baseline - image->size().height});
    }

    // The saved state keeps these alpha changes out of later drawing; the primary line is already
    // drawn and is not faded by them.
    context->saveGState();
    context->setAlpha(_secondaryTextAlpha);
    if (_secondaryTextAttributedString) {
        drawText(*_secondaryTextAttributedString,
                 _secondaryTextRectForBoundsText(bounds, _secondaryTextAttributedString.get()), *context);
    }
    if (_subtitleTextAttributedString) {
        // Replaces the secondary alpha, so the subtitle does not fade along with the secondary
        // text.
        context->setAlpha(1);
        drawText(*_subtitleTextAttributedString, _subtitleTextRectForBounds(bounds), *context);
    }
    context->setAlpha(_alternateSecondaryTextAlpha);
    if (_alternateSecondaryTextAttributedString) {
        drawText(*_alternateSecondaryTextAttributedString,
                 _secondaryTextRectForBoundsText(bounds, _alternateSecondaryTextAttributedString.get()),
                 *context);
    }
    context->restoreGState();
}
