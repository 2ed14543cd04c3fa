#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class KSMutableIconLabelImageParameters;
class TKColor;
class TKFont;

// Exactly how one icon label is rendered, and the key under which label images
// and their legibility shadows are shared: equal records render identical
// pixels, so equality and the hash cover every field that changes them
// (containsEmoji follows from the text and takes no part). Immutable; the
// mutable subclass writes the fields.
class KSIconLabelImageParameters : public Object {
public:
    // Everything zero or none; the scale is the main screen's.
    KSIconLabelImageParameters();
    KSIconLabelImageParameters(const KSIconLabelImageParameters& parameters);

    // An immutable record copies as itself.
    virtual std::shared_ptr<const KSIconLabelImageParameters> copy() const;
    std::shared_ptr<KSMutableIconLabelImageParameters> mutableCopy() const;

    const std::string& text() const { return _text; }
    const std::shared_ptr<const TKFont>& font() const { return _font; }
    Size maxSize() const { return _maxSize; }
    double scale() const { return _scale; }
    bool containsEmoji() const { return _containsEmoji; }
    bool canEllipsize() const { return _canEllipsize; }
    bool canTighten() const { return _canTighten; }
    bool canUseMemoryPool() const { return _canUseMemoryPool; }
    std::int64_t style() const { return _style; }
    const std::shared_ptr<const TKColor>& textColor() const { return _textColor; }
    bool accessibilityIncreaseContrastEnabled() const { return _accessibilityIncreaseContrastEnabled; }
    const std::shared_ptr<const TKColor>& focusHighlightColor() const { return _focusHighlightColor; }
    EdgeInsets textInsets() const { return _textInsets; }
    EdgeInsets fontLanguageInsets() const { return _fontLanguageInsets; }
    std::int32_t iconLocation() const { return _iconLocation; }

    // Whether the label can be drawn in a gray bitmap: no emoji and only gray colours.
    bool colorspaceIsGrayscale() const;

    bool isEqual(const Object& other) const override;
    // Cached until a field changes. The scale is hashed rounded, so scales that
    // compare equal within the tolerance hash alike.
    std::size_t hash() const override;
    std::string description() const override;

protected:
    void _noteNeedsHashRecalculation() { _recalculateHash = true; }

    std::string _text;
    std::shared_ptr<const TKFont> _font;
    Size _maxSize;
    double _scale;
    bool _containsEmoji = false;
    bool _canEllipsize = false;
    bool _canTighten = false;
    bool _canUseMemoryPool = false;
    std::int64_t _style = 0;
    std::shared_ptr<const TKColor> _textColor;
    bool _accessibilityIncreaseContrastEnabled = false;
    std::shared_ptr<const TKColor> _focusHighlightColor;
    EdgeInsets _textInsets;
    EdgeInsets _fontLanguageInsets;
    std::int32_t _iconLocation = 0;

private:
    mutable std::size_t _hash = 0;
    mutable bool _recalculateHash = true;
};

// A parameters record whose fields may be set; each setter marks the hash stale
// only when the value really changes.
class KSMutableIconLabelImageParameters final : public KSIconLabelImageParameters {
public:
    KSMutableIconLabelImageParameters() = default;
    explicit KSMutableIconLabelImageParameters(const KSIconLabelImageParameters& parameters)
        : KSIconLabelImageParameters(parameters) {}

    // A new immutable record with the same values.
    std::shared_ptr<const KSIconLabelImageParameters> copy() const override;

    void setText(const std::string& text);
    void setFont(const std::shared_ptr<const TKFont>& font);
    void setTextColor(const std::shared_ptr<const TKColor>& color);
    void setFocusHighlightColor(const std::shared_ptr<const TKColor>& color);
    void setScale(double scale);
    void setMaxSize(const Size& size);
    void setTextInsets(const EdgeInsets& insets);
    void setFontLanguageInsets(const EdgeInsets& insets);
    void setIconLocation(std::int32_t location);
    void setCanEllipsize(bool canEllipsize);
    void setCanTighten(bool canTighten);
    void setContainsEmoji(bool containsEmoji);
    void setCanUseMemoryPool(bool canUseMemoryPool);
    void setStyle(std::int64_t style);
    void setAccessibilityIncreaseContrastEnabled(bool enabled);

private:
    template <class T> void _set(T& field, const T& value);
};
