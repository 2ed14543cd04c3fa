/*
 * Holds the record of one element in a display's layout: it guards the frame, and exports,
 * compares, hashes and prints the fields. Equality, hash and the dictionary cover the same eight
 * fields, so a new field has to be added to each of them. The element class at the end pairs a
 * factory with a copier, through which records of a derived class can be made and copied without
 * naming that class.
 */
#include "welkin/WKSDisplayLayoutElement.h"

#include "welkin/WKDisplayLayoutLog.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWEqualsBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <cmath>
#include <utility>

namespace {

// One NaN or infinity among the four numbers is enough to reject the whole rect.
bool isFinite(const Rect& rect) {
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

} // namespace

WKSDisplayLayoutElement::WKSDisplayLayoutElement(std::string identifier)
    : _identifier(std::move(identifier)) {}

void WKSDisplayLayoutElement::setReferenceFrame(const Rect& frame) {
    // Checked before anything is stored, so a bad frame never replaces part of a good one.
    if (!isFinite(frame)) {
        WKLogDisplayLayout().error(
            "Refusing reference frame %{public}@ for display-layout element %{public}@", frame.description(),
            _identifier);
        return;
    }
    _referenceFrame = frame;
}

Value WKSDisplayLayoutElement::dictionaryRepresentation() const {
    Value dictionary = Value::Dictionary{};
    dictionary.set("identifier", _identifier);
    dictionary.set("elementClass", className());
    // std::int64_t is long on some platforms and long long on others; the cast hands Value the
    // same type on both.
    dictionary.set("level", static_cast<long long>(_level));
    dictionary.set("layoutRole", static_cast<long long>(_layoutRole));
    dictionary.set("fillsDisplayBounds", _fillsDisplayBounds);
    dictionary.set("hasKeyboardFocus", _hasKeyboardFocus);
    dictionary.set("referenceFrame", Value{{"x", _referenceFrame.origin.x},
                                           {"y", _referenceFrame.origin.y},
                                           {"width", _referenceFrame.size.width},
                                           {"height", _referenceFrame.size.height}});
    dictionary.set("TKApplicationElement", _TKApplicationElement);
    // An element without a bundle identifier lacks the key altogether, so readers test for the key
    // and not for an empty string.
    if (!_bundleIdentifier.empty()) {
        dictionary.set("bundleIdentifier", _bundleIdentifier);
    }
    return dictionary;
}

bool WKSDisplayLayoutElement::isEqual(const Object& other) const {
    using Element = WKSDisplayLayoutElement;
    // Compares all eight fields. One left out would make two records that differ only in it count
    // as equal, and such a change would look like none.
    return SWEqualsBuilder<Element>(other)
        .appendStringCounterpart(_identifier, &Element::identifier)
        .appendIntegerCounterpart(_level, &Element::level)
        .appendBoolCounterpart(_fillsDisplayBounds, &Element::fillsDisplayBounds)
        .appendIntegerCounterpart(_layoutRole, &Element::layoutRole)
        .appendBoolCounterpart(_hasKeyboardFocus, &Element::hasKeyboardFocus)
        .appendRectCounterpart(_referenceFrame, &Element::referenceFrame)
        .appendBoolCounterpart(_TKApplicationElement, &Element::isTKApplicationElement)
        .appendStringCounterpart(_bundleIdentifier, &Element::bundleIdentifier)
        .isEqual();
}

std::size_t WKSDisplayLayoutElement::hash() const {
    // Must not take in anything that isEqual ignores, or equal records could hash differently.
    return SWHashBuilder()
        .appendString(_identifier)
        .appendInteger(_level)
        .appendBool(_fillsDisplayBounds)
        .appendInteger(_layoutRole)
        .appendBool(_hasKeyboardFocus)
        .appendRect(_referenceFrame)
        .appendBool(_TKApplicationElement)
        .appendString(_bundleIdentifier)
        .hash();
}

std::string WKSDisplayLayoutElement::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendIntegerWithName(_level, "level");
    builder.appendIntegerWithName(_layoutRole, "layoutRole");
    // The flags are printed only when true, which keeps the line short for a plain element.
    builder.appendBoolWithNameIfEqualTo(_fillsDisplayBounds, "fillsDisplayBounds", true);
    builder.appendBoolWithNameIfEqualTo(_hasKeyboardFocus, "hasKeyboardFocus", true);
    builder.appendRectWithName(_referenceFrame, "referenceFrame");
    builder.appendBoolWithNameIfEqualTo(_TKApplicationElement, "TKApplicationElement", true);
    if (!_bundleIdentifier.empty()) {
        builder.appendStringWithName(_bundleIdentifier, "bundleIdentifier");
    }
    return builder.build();
}

WKSDisplayLayoutElementClass::WKSDisplayLayoutElementClass(std::string name, Factory factory, Copier copier)
    : _name(std::move(name)), _factory(std::move(factory)), _copier(std::move(copier)) {
    // Both are checked here, on the members since the parameters are moved from, because calling
    // an empty std::function would throw std::bad_function_call only later, in newElement or
    // copyOfElement.
    KS_PARAMETER_ASSERT(_factory != nullptr);
    KS_PARAMETER_ASSERT(_copier != nullptr);
}

std::string WKSDisplayLayoutElementClass::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    return builder.build();
}
