#pragma once

#include "graphics/Geometry.h"
#include "graphics/TKParagraphStyle.h"
#include "toolkit/TKView.h"

#include <memory>
#include <string>

class TKAttributedString;
class TKColor;
class TKFont;
class TKTextLayout;

// A view that shows a text, read-only: one line by default, truncated at the
// tail, in the system font of 17 points, black, with the natural alignment.
//
// The text is an attributed string. The label's font, text colour, alignment
// and line-break mode serve wherever the attributed text has no attribute of
// its own; setText gives a text without attributes, so those four decide all
// of it.
//
// Measuring (sizeThatFits) and drawing (drawTextInRect) go through the one
// text layout. When the text does not fit the rectangle it is drawn in, a
// label that adjusts its font size first shrinks every font by one factor,
// down to minimumScaleFactor; then one that allows tightening narrows the
// spacing between characters, by up to kMaximumTighteningFactor of each
// font's size; only when neither is enough is the text truncated (or clipped,
// as the line-break mode says), at the smallest size but without tightening.
class TKLabel : public TKView {
public:
    static constexpr double kDefaultFontSize = 17;
    // The most that tightening takes from the space after each character, as
    // a fraction of the font's point size.
    static constexpr double kMaximumTighteningFactor = 0.05;

    TKLabel();
    explicit TKLabel(const Rect& frame);

    std::string text() const;
    void setText(const std::string& text);
    // Never nullptr (an empty text when none was set).
    std::shared_ptr<const TKAttributedString> attributedText() const { return _attributedText; }
    // nullptr clears the text.
    void setAttributedText(std::shared_ptr<const TKAttributedString> text);

    // nullptr restores the defaults.
    std::shared_ptr<const TKFont> font() const { return _font; }
    void setFont(std::shared_ptr<const TKFont> font);
    std::shared_ptr<const TKColor> textColor() const { return _textColor; }
    void setTextColor(std::shared_ptr<const TKColor> color);

    TKTextAlignment textAlignment() const { return _textAlignment; }
    void setTextAlignment(TKTextAlignment alignment);
    TKLineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(TKLineBreakMode mode);
    // The most lines shown; 0 for any number.
    long numberOfLines() const { return _numberOfLines; }
    void setNumberOfLines(long lines);

    bool adjustsFontSizeToFitWidth() const { return _adjustsFontSizeToFitWidth; }
    void setAdjustsFontSizeToFitWidth(bool adjusts);
    // The smallest factor fonts shrink by, in 0...1; 0 (the default) and 1
    // keep the fonts' sizes.
    double minimumScaleFactor() const { return _minimumScaleFactor; }
    void setMinimumScaleFactor(double factor);
    bool allowsDefaultTighteningForTruncation() const { return _allowsDefaultTighteningForTruncation; }
    void setAllowsDefaultTighteningForTruncation(bool allows);

    // The text's size at the label's fonts, rounded up to whole points: on
    // one line at its full width for a single-line label, else wrapped at
    // `size`'s width (any width when that is not positive) within
    // numberOfLines. The empty text needs no room.
    Size sizeThatFits(const Size& size) const override;

    // The layout drawTextInRect draws in a rectangle of `size`: the text
    // fitted to it by shrinking, tightening and truncating as above.
    TKTextLayout textLayoutFittingSize(const Size& size) const;
    // Draws the text into the current graphics context: fitted to `rect`,
    // the lines centred vertically in it.
    void drawTextInRect(const Rect& rect) const;
    // The label's backing image: its text drawn in its bounds (drawTextInRect).
    void drawRect(const Rect& rect) override;

protected:
    bool _drawsContent() const override { return true; }

private:
    // The attributed text with the label's attributes where it has none.
    std::shared_ptr<const TKAttributedString> _textWithLabelAttributes() const;
    void _textDidChange();

    std::shared_ptr<const TKAttributedString> _attributedText;
    std::shared_ptr<const TKFont> _font;
    std::shared_ptr<const TKColor> _textColor;
    TKTextAlignment _textAlignment = TKTextAlignment::Natural;
    TKLineBreakMode _lineBreakMode = TKLineBreakMode::TruncatingTail;
    long _numberOfLines = 1;
    bool _adjustsFontSizeToFitWidth = false;
    double _minimumScaleFactor = 0;
    bool _allowsDefaultTighteningForTruncation = false;
};
