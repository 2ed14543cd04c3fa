#pragma once

#include "base/KSNotificationDateLabel.h"

#include "foundation/Date.h"
#include "graphics/Geometry.h"
#include "toolkit/TKView.h"

#include <memory>
#include <optional>
#include <string>

class KSRelativeDateLabel;
class TKAttributedString;
class TKFont;
class TKImage;

// The texts of a default banner, all drawn by the view itself: a bold title
// (optionally followed by a small accessory picture) with a live relative
// date beside it, an optional one-line subtitle, and a multi-line message
// with an alternate message drawn in the same place; the two messages
// cross-fade by alpha as the banner is pulled down. The date label is the
// only subview. Main thread only.
class KSDefaultBannerTextView final : public TKView, public KSDateLabelDelegate {
public:
    explicit KSDefaultBannerTextView(const Rect& frame = {});
    ~KSDefaultBannerTextView() override;

    const std::optional<std::string>& primaryText() const { return _primaryText; }
    void setPrimaryText(const std::optional<std::string>& text);
    const std::shared_ptr<TKImage>& primaryTextAccessoryImage() const {
        return _primaryTextAccessoryImageComponent;
    }
    void setPrimaryTextAccessoryImage(const std::shared_ptr<TKImage>& image);

    std::optional<std::string> subtitleText() const;
    void setSubtitleText(const std::optional<std::string>& text);
    std::optional<std::string> secondaryText() const;
    void setSecondaryText(const std::optional<std::string>& text) { setSecondaryTextItalicized(text, false); }
    void setSecondaryTextItalicized(const std::optional<std::string>& text, bool italicized);
    std::optional<std::string> alternateSecondaryText() const;
    void setAlternateSecondaryText(const std::optional<std::string>& text) {
        setAlternateSecondaryTextItalicized(text, false);
    }
    void setAlternateSecondaryTextItalicized(const std::optional<std::string>& text, bool italicized);

    const std::shared_ptr<const TKAttributedString>& subtitleTextAttributedString() const {
        return _subtitleTextAttributedString;
    }
    void setSubtitleTextAttributedString(std::shared_ptr<const TKAttributedString> text);
    const std::shared_ptr<const TKAttributedString>& secondaryTextAttributedString() const {
        return _secondaryTextAttributedString;
    }
    void setSecondaryTextAttributedString(std::shared_ptr<const TKAttributedString> text);
    const std::shared_ptr<const TKAttributedString>& alternateSecondaryTextAttributedString() const {
        return _alternateSecondaryTextAttributedString;
    }
    void setAlternateSecondaryTextAttributedString(std::shared_ptr<const TKAttributedString> text);

    double secondaryTextAlpha() const { return _secondaryTextAlpha; }
    void setSecondaryTextAlpha(double alpha);
    double alternateSecondaryTextAlpha() const { return _alternateSecondaryTextAlpha; }
    void setAlternateSecondaryTextAlpha(double alpha);

    // A date shows a live relative-date label beside the title; none takes it away.
    void setRelevanceDate(std::optional<Date> date);
    const std::shared_ptr<KSRelativeDateLabel>& relevanceDateLabel() const { return _relevanceDateLabel; }
    void dateLabelDidChange(TKLabel& label) override;

    // Whether either message is wider on one line than `width`.
    bool textWillWrapForWidth(double width) const;
    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    void drawRect(const Rect& rect) override;

    bool _hasComposedPrimaryText() const { return _composedPrimaryText != nullptr; }

protected:
    bool _drawsContent() const override { return true; }

private:
    static std::shared_ptr<const TKAttributedString>
    _attributedStringForSecondaryTextItalicized(const std::optional<std::string>& text, bool italicized);
    void _invalidatePrimaryText();
    // The title's own width on one line, and the picture's.
    double _primaryTextOneLineWidth() const;
    double _secondaryOriginForBounds(const Rect& bounds) const;

    mutable std::shared_ptr<const TKAttributedString> _composedPrimaryText;
    std::optional<std::string> _primaryText;
    std::shared_ptr<const TKAttributedString> _primaryTextAttributedStringComponent;
    std::shared_ptr<TKImage> _primaryTextAccessoryImageComponent;
    std::shared_ptr<const TKAttributedString> _subtitleTextAttributedString;
    std::shared_ptr<const TKAttributedString> _secondaryTextAttributedString;
    std::shared_ptr<const TKAttributedString> _alternateSecondaryTextAttributedString;
    std::shared_ptr<KSRelativeDateLabel> _relevanceDateLabel;
    double _secondaryTextAlpha = 1;
    double _alternateSecondaryTextAlpha = 0;

    friend class KSDefaultBannerTextViewTestApi;

    static std::shared_ptr<const TKFont> _primaryTextFont();
    static std::shared_ptr<const TKFont> _secondaryTextFont();
    static std::shared_ptr<const TKFont> _secondaryItalicTextFont();
    static std::shared_ptr<const TKFont> _defaultRelevanceDateFont();
    // The composed title line (title, no-break space and picture), made on
    // demand and kept until the title or picture changes.
    const std::shared_ptr<const TKAttributedString>& _primaryTextAttributedString() const;
    // Geometry, for a given bounds.
    double _primaryTextBaselineForBounds(const Rect& bounds) const;
    Size _primaryTextSizeForBounds(const Rect& bounds) const;
    Rect _primaryTextRectForBounds(const Rect& bounds) const;
    // Null rects where there is no such text.
    Rect _subtitleTextRectForBounds(const Rect& bounds) const;
    Rect _secondaryTextRectForBoundsText(const Rect& bounds, const TKAttributedString* text) const;
    Rect _maximumSecondaryTextRectForBounds(const Rect& bounds) const;
};
