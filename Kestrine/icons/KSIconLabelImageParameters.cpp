/*
 * Holds the drawing choices of one label as a value that can serve as a map key, with equality, a
 * lazily cached hash, copies and the setters of the mutable form. A setter that stores a new value
 * marks the hash stale, and the next hash() works it out again from the fields isEqual compares. A
 * field that isEqual ignores must stay out of the hash, or equal records could land in different
 * buckets. Copying a mutable record gives a separate immutable one, so later setters cannot change
 * a key that is already in a map.
 */
#include "icons/KSIconLabelImageParameters.h"

#include "base/KSScreenScale.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWHashBuilder.h"

#include <cmath>

namespace {

// Different insets can share a sum: 6 on the left and right gives 12, and so does 6 on the top and
// bottom. That only costs a shared bucket, since isEqual compares the insets themselves.
double insetsSum(const EdgeInsets& insets) { return ((insets.top + insets.bottom) + insets.left) + insets.right; }

// Two missing objects are equal, and a missing one never equals a present one. Two present ones
// are compared by value, so equal fonts or colours held in separate objects match.
template <class T> bool objectsEqual(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    if (!a || !b) return a == b;
    return a->isEqual(*b);
}

// Scales closer than the float tolerance must share a hash; rounding to a
// grid far coarser than the tolerance keeps them in one bucket.
double roundedScale(double scale) { return std::round(scale * 1000) / 1000; }

} // namespace

KSIconLabelImageParameters::KSIconLabelImageParameters() : _scale(KSScreenScale()) {}

// The fields are listed by hand, so a new one must be added here or copies would fall back to its
// default. The cached hash travels with its stale flag: a copy of an already hashed record is not
// hashed again until a setter changes it.
KSIconLabelImageParameters::KSIconLabelImageParameters(const KSIconLabelImageParameters& parameters)
    : Object(), _text(parameters._text), _font(parameters._font), _maxSize(parameters._maxSize),
      _scale(parameters._scale), _containsEmoji(parameters._containsEmoji), _canEllipsize(parameters._canEllipsize),
      _canTighten(parameters._canTighten), _canUseMemoryPool(parameters._canUseMemoryPool), _style(parameters._style),
      _textColor(parameters._textColor),
      _accessibilityIncreaseContrastEnabled(parameters._accessibilityIncreaseContrastEnabled),
      _focusHighlightColor(parameters._focusHighlightColor), _textInsets(parameters._textInsets),
      _fontLanguageInsets(parameters._fontLanguageInsets), _iconLocation(parameters._iconLocation),
      _hash(parameters._hash), _recalculateHash(parameters._recalculateHash) {}

std::shared_ptr<const KSIconLabelImageParameters> KSIconLabelImageParameters::copy() const {
    return sharedFromThis<KSIconLabelImageParameters>();
}

std::shared_ptr<KSMutableIconLabelImageParameters> KSIconLabelImageParameters::mutableCopy() const {
    return std::make_shared<KSMutableIconLabelImageParameters>(*this);
}

// A missing colour counts as gray, so a record with neither colours nor emoji qualifies.
bool KSIconLabelImageParameters::colorspaceIsGrayscale() const {
    if (_containsEmoji) return false;
    return (!_textColor || _textColor->isGrayscale()) && (!_focusHighlightColor || _focusHighlightColor->isGrayscale());
}

// The cast accepts both classes, so a mutable record equals its immutable copy. The scale is
// compared with the same tolerance that setScale uses to decide whether anything changed.
bool KSIconLabelImageParameters::isEqual(const Object& other) const {
    const auto* o = dynamic_cast<const KSIconLabelImageParameters*>(&other);
    if (!o) return false;
    if (o == this) return true;
    return _style == o->_style && SWFloatEqualToFloat(_scale, o->_scale) && _canEllipsize == o->_canEllipsize &&
           _canTighten == o->_canTighten && _canUseMemoryPool == o->_canUseMemoryPool && _maxSize == o->_maxSize &&
           _textInsets == o->_textInsets && _fontLanguageInsets == o->_fontLanguageInsets &&
           objectsEqual(_font, o->_font) && _text == o->_text && objectsEqual(_textColor, o->_textColor) &&
           objectsEqual(_focusHighlightColor, o->_focusHighlightColor) &&
           _accessibilityIncreaseContrastEnabled == o->_accessibilityIncreaseContrastEnabled &&
           _iconLocation == o->_iconLocation;
}

std::size_t KSIconLabelImageParameters::hash() const {
    if (!_recalculateHash) return _hash;
    _recalculateHash = false;
    // The size goes in as whole points: heights of 30.2 and 30.8 hash alike, and telling them
    // apart is left to isEqual. Negative sizes are raised to 0 first, because converting a
    // negative double to an unsigned integer is undefined.
    SWHashBuilder builder;
    builder.appendBool(_canEllipsize)
        .appendBool(_canTighten)
        .appendBool(_canUseMemoryPool)
        .appendUnsignedInteger(static_cast<std::uint64_t>(std::max(0.0, std::trunc(_maxSize.height))))
        .appendUnsignedInteger(static_cast<std::uint64_t>(std::max(0.0, std::trunc(_maxSize.width))))
        .appendDouble(insetsSum(_textInsets))
        .appendDouble(insetsSum(_fontLanguageInsets))
        .appendString(_text)
        .appendObject(_font.get())
        .appendInteger(_style)
        .appendDouble(roundedScale(_scale))
        .appendObject(_textColor.get())
        .appendObject(_focusHighlightColor.get())
        .appendBool(_accessibilityIncreaseContrastEnabled)
        .appendInteger(_iconLocation);
    _hash = builder.hash();
    return _hash;
}

// Colours and insets are not printed, so two records with the same description may still be
// unequal.
std::string KSIconLabelImageParameters::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_text, "text");
    builder.appendObjectWithName(_font, "font");
    builder.appendSizeWithName(_maxSize, "maxSize");
    builder.appendBoolWithName(_containsEmoji, "containsEmoji");
    builder.appendBoolWithName(_canEllipsize, "canEllipsize");
    builder.appendBoolWithName(_canTighten, "canTighten");
    builder.appendBoolWithName(_canUseMemoryPool, "canUseMemoryPool");
    builder.appendIntegerWithName(_style, "style");
    builder.appendDoubleWithName(_scale, "scale");
    builder.appendBoolWithName(_accessibilityIncreaseContrastEnabled, "accessibilityIncreaseContrastEnabled");
    builder.appendIntegerWithName(_iconLocation, "iconLocation");
    return builder.build();
}

// Copies only the base part into a new object, which has no setters. Holders that keep
// parameters->copy(), as KSIconLabelLegibilityImage does, therefore keep a fixed key even when
// they were handed a mutable record.
std::shared_ptr<const KSIconLabelImageParameters> KSMutableIconLabelImageParameters::copy() const {
    return std::make_shared<const KSIconLabelImageParameters>(*this);
}

// Shared pointers are compared by address here, so an equal font in another object is stored and
// the hash is worked out again. The template is defined in this file, which is enough as long as
// its callers stay here too; a setter moved inline into the header would find no definition.
template <class T> void KSMutableIconLabelImageParameters::_set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    _noteNeedsHashRecalculation();
}

void KSMutableIconLabelImageParameters::setText(const std::string& text) { _set(_text, text); }
void KSMutableIconLabelImageParameters::setFont(const std::shared_ptr<const TKFont>& font) { _set(_font, font); }
void KSMutableIconLabelImageParameters::setTextColor(const std::shared_ptr<const TKColor>& color) {
    _set(_textColor, color);
}
// Once a highlight is set, an equal colour in another object is ignored: the held pointer and the
// cached hash both stay.
void KSMutableIconLabelImageParameters::setFocusHighlightColor(const std::shared_ptr<const TKColor>& color) {
    if (_focusHighlightColor && objectsEqual(_focusHighlightColor, color)) return;
    _focusHighlightColor = color;
    _noteNeedsHashRecalculation();
}
// A scale within the tolerance of the current one is dropped, so the stored value keeps its first
// exact number.
void KSMutableIconLabelImageParameters::setScale(double scale) {
    if (SWFloatEqualToFloat(_scale, scale)) return;
    _scale = scale;
    _noteNeedsHashRecalculation();
}
void KSMutableIconLabelImageParameters::setMaxSize(const Size& size) { _set(_maxSize, size); }
void KSMutableIconLabelImageParameters::setTextInsets(const EdgeInsets& insets) { _set(_textInsets, insets); }
void KSMutableIconLabelImageParameters::setFontLanguageInsets(const EdgeInsets& insets) {
    _set(_fontLanguageInsets, insets);
}
void KSMutableIconLabelImageParameters::setIconLocation(std::int32_t location) { _set(_iconLocation, location); }
void KSMutableIconLabelImageParameters::setCanEllipsize(bool canEllipsize) { _set(_canEllipsize, canEllipsize); }
void KSMutableIconLabelImageParameters::setCanTighten(bool canTighten) { _set(_canTighten, canTighten); }
// Marks the hash stale like the other setters, although the flag is not hashed; the next hash()
// gives the same value again.
void KSMutableIconLabelImageParameters::setContainsEmoji(bool containsEmoji) { _set(_containsEmoji, containsEmoji); }
void KSMutableIconLabelImageParameters::setCanUseMemoryPool(bool canUseMemoryPool) {
    _set(_canUseMemoryPool, canUseMemoryPool);
}
void KSMutableIconLabelImageParameters::setStyle(std::int64_t style) { _set(_style, style); }
void KSMutableIconLabelImageParameters::setAccessibilityIncreaseContrastEnabled(bool enabled) {
    _set(_accessibilityIncreaseContrastEnabled, enabled);
}
