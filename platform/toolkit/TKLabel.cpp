/*
 * Lays out and draws a label's text. Setters store their value and pass through _textDidChange,
 * which marks the view for redrawing. Measuring and drawing both start from
 * _textWithLabelAttributes, which fills the label's font, colour and paragraph style in under the
 * text's own attributes on each call, so no layout is cached. When the plain layout does not fit,
 * textLayoutFittingSize tries smaller fonts and then tighter kerning, halving between a factor
 * known to fit and one known to fail.
 */
#include "toolkit/TKLabel.h"

#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKMutableAttributedString.h"
#include "graphics/TKTextLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// How many halvings the search for a fitting size or tightening makes: the
// result is within 1/4096 of the range from the boundary.
constexpr int kSearchSteps = 12;

// `text` with each run's attributes changed by `change`.
std::shared_ptr<const TKAttributedString>
withRunAttributes(const TKAttributedString& text, const std::function<void(TKTextAttributes&)>& change) {
    auto changed = text.mutableCopy();
    // The runs come from the original text, so rewriting attributes in the copy does not disturb
    // the list being walked.
    for (const TKAttributedString::Run& run : text.runs()) {
        TKTextAttributes attributes = run.attributes;
        change(attributes);
        changed->setAttributesRange(attributes, run.range);
    }
    return changed;
}

// Between a value that fits and one that does not, the fitting value nearest
// the boundary (fit must change only once between them).
double boundaryOfFit(double fitting, double failing, const std::function<bool(double)>& fits) {
    // `fitting` holds a value known to fit and `failing` one that does not, at each step. From 0.5
    // and 1 the first try is 0.75; if that fits, the next is 0.875. `middle` is not returned
    // untested.
    for (int step = 0; step < kSearchSteps; ++step) {
        double middle = (fitting + failing) / 2;
        (fits(middle) ? fitting : failing) = middle;
    }
    return fitting;
}

// All the text shown, within the width when there is one (negative kerning
// can take a line that pango keeps whole a little past it).
bool fitsIn(const TKTextLayout& layout, const Size& size) {
    // Written as !(width > 0) so that zero, negative and NaN widths all count as no limit.
    return !layout.isTruncated() && (layout.size().width <= size.width || !(size.width > 0));
}

} // namespace

TKLabel::TKLabel() : TKLabel(Rect{}) {}

TKLabel::TKLabel(const Rect& frame)
    : TKView(frame), _attributedText(std::make_shared<const TKAttributedString>("")),
      _font(TKFont::systemFontOfSize(kDefaultFontSize)), _textColor(TKColor::blackColor()) {}

std::string TKLabel::text() const {
    return _attributedText->string();
}

void TKLabel::setText(const std::string& text) {
    _attributedText = std::make_shared<const TKAttributedString>(text);
    _textDidChange();
}

void TKLabel::setAttributedText(std::shared_ptr<const TKAttributedString> text) {
    _attributedText = text ? std::move(text) : std::make_shared<const TKAttributedString>("");
    _textDidChange();
}

void TKLabel::setFont(std::shared_ptr<const TKFont> font) {
    _font = font ? std::move(font) : TKFont::systemFontOfSize(kDefaultFontSize);
    _textDidChange();
}

void TKLabel::setTextColor(std::shared_ptr<const TKColor> color) {
    _textColor = color ? std::move(color) : TKColor::blackColor();
    _textDidChange();
}

void TKLabel::setTextAlignment(TKTextAlignment alignment) {
    _textAlignment = alignment;
    _textDidChange();
}

void TKLabel::setLineBreakMode(TKLineBreakMode mode) {
    _lineBreakMode = mode;
    _textDidChange();
}

void TKLabel::setNumberOfLines(long lines) {
    // A negative count becomes 0, which means any number of lines.
    _numberOfLines = std::max(lines, 0L);
    _textDidChange();
}

void TKLabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    _adjustsFontSizeToFitWidth = adjusts;
    _textDidChange();
}

void TKLabel::setMinimumScaleFactor(double factor) {
    // NaN is caught first because comparisons with it are false, so clamp would not bring it into
    // range.
    _minimumScaleFactor = std::isnan(factor) ? 0 : std::clamp(factor, 0.0, 1.0);
    _textDidChange();
}

void TKLabel::setAllowsDefaultTighteningForTruncation(bool allows) {
    _allowsDefaultTighteningForTruncation = allows;
    _textDidChange();
}

Size TKLabel::sizeThatFits(const Size& size) const {
    // Width 0 lays a single-line label out at its full length; height 0 leaves the height open in
    // both cases.
    Size bound{_numberOfLines == 1 ? 0 : size.width, 0};
    TKTextLayout layout(*_textWithLabelAttributes(), bound, _numberOfLines);
    return {std::ceil(layout.size().width), std::ceil(layout.size().height)};
}

TKTextLayout TKLabel::textLayoutFittingSize(const Size& size) const {
    std::shared_ptr<const TKAttributedString> text = _textWithLabelAttributes();
    auto layoutOf = [&](const TKAttributedString& candidate) {
        return TKTextLayout(candidate, size, _numberOfLines);
    };
    TKTextLayout layout = layoutOf(*text);
    if (fitsIn(layout, size)) {
        return layout;
    }

    // Factors 0 and 1 both mean no shrinking, so they skip the search.
    if (_adjustsFontSizeToFitWidth && _minimumScaleFactor > 0 && _minimumScaleFactor < 1) {
        auto scaled = [&](double factor) {
            return withRunAttributes(*text, [factor](TKTextAttributes& attributes) {
                attributes.font = attributes.font->fontWithSize(attributes.font->pointSize() * factor);
            });
        };
        auto fits = [&](double factor) { return fitsIn(layoutOf(*scaled(factor)), size); };
        // boundaryOfFit needs a fitting end to start from, so the minimum is tried first; 1 is
        // known to fail from the layout above. If even the minimum fails, it is used as it stands.
        double factor =
            fits(_minimumScaleFactor) ? boundaryOfFit(_minimumScaleFactor, 1, fits) : _minimumScaleFactor;
        // `text` is replaced, so tightening below works on the shrunk fonts.
        text = scaled(factor);
        layout = layoutOf(*text);
        if (fitsIn(layout, size)) {
            return layout;
        }
    }

    if (_allowsDefaultTighteningForTruncation) {
        auto tightened = [&](double factor) {
            return withRunAttributes(*text, [factor](TKTextAttributes& attributes) {
                attributes.kern = attributes.kern.value_or(0) - factor * attributes.font->pointSize();
            });
        };
        auto fits = [&](double factor) { return fitsIn(layoutOf(*tightened(factor)), size); };
        // Factor 0 failed just above, which makes it the failing end. At 0.05 a 20-point run loses
        // 1 point of kerning, so a kern of 1 becomes 0.
        if (fits(kMaximumTighteningFactor)) {
            return layoutOf(*tightened(boundaryOfFit(kMaximumTighteningFactor, 0, fits)));
        }
    }
    return layout;
}

void TKLabel::drawTextInRect(const Rect& rect) const {
    std::shared_ptr<TKGraphicsContext> context = TKGraphicsGetCurrentContext();
    if (!context) {
        return;
    }
    TKTextLayout layout = textLayoutFittingSize({rect.width(), rect.height()});
    // A layout 20 high in a rectangle 40 high starts 10 below its top. A taller layout gives a
    // negative offset and sticks out equally above and below.
    layout.drawInContextAtPoint(*context,
                                {rect.minX(), rect.minY() + (rect.height() - layout.size().height) / 2});
}

void TKLabel::drawRect(const Rect& /*rect*/) {
    // The whole bounds are used whatever part is asked for, since fitting and centring depend on
    // the full size.
    drawTextInRect(bounds());
}

std::shared_ptr<const TKAttributedString> TKLabel::_textWithLabelAttributes() const {
    TKTextAttributes label;
    label.font = _font;
    label.foregroundColor = _textColor;
    label.paragraphStyle = TKParagraphStyle{_textAlignment, _lineBreakMode, 0};
    // The label's attributes are the base and the run's own are merged over them, so the run wins
    // where both have one.
    return withRunAttributes(
        *_attributedText, [&](TKTextAttributes& attributes) { attributes = label.mergedWith(attributes); });
}

void TKLabel::_textDidChange() {
    setNeedsDisplay();
}
