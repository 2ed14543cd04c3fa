#include "scenes/KSSideAppState.h"

#include "sillwork/SWHashBuilder.h"

std::optional<std::string> KSSideAppPresentationStyleDescription(KSSideAppPresentationStyle style) {
    switch (style) {
    case KSSideAppPresentationStyle::Overlay:
        return "overlay";
    case KSSideAppPresentationStyle::Pinned:
        return "pinned";
    }
    return std::nullopt;
}

std::optional<std::string> KSSideAppPresentationWidthDescription(KSSideAppPresentationWidth width) {
    switch (width) {
    case KSSideAppPresentationWidth::Narrow:
        return "narrow";
    case KSSideAppPresentationWidth::HalfScreen:
        return "half screen";
    }
    return std::nullopt;
}

KSSideAppState::KSSideAppState(const Value& serializedState) {
    _restoreDefaultValues();
    if (!serializedState.isDictionary()) {
        return;
    }
    if (std::optional<std::string> identifier = serializedState[kAppIdentifierKey].asString()) {
        _sideAppIdentifier = std::move(identifier);
    }
    if (const Value& style = serializedState[kPresentationStyleKey]; style.isNumber()) {
        _presentationStyle = static_cast<KSSideAppPresentationStyle>(style.integerValue());
    }
    if (const Value& width = serializedState[kPresentationWidthKey]; width.isNumber()) {
        _presentationWidth = static_cast<KSSideAppPresentationWidth>(width.integerValue());
    }
}

void KSSideAppState::_restoreDefaultValues() {
    _sideAppIdentifier.reset();
    _presentationStyle = KSSideAppPresentationStyle::Overlay;
    _presentationWidth = KSSideAppPresentationWidth::Narrow;
}

Value KSSideAppState::serializedState() const {
    Value state{Value::Dictionary{}};
    if (_sideAppIdentifier) {
        state.set(std::string(kAppIdentifierKey), Value(*_sideAppIdentifier));
    }
    state.set(std::string(kPresentationStyleKey), Value(static_cast<std::int64_t>(_presentationStyle)));
    state.set(std::string(kPresentationWidthKey), Value(static_cast<std::int64_t>(_presentationWidth)));
    return state;
}

bool KSSideAppState::isEqual(const Object& other) const {
    if (&other == this) {
        return true;
    }
    const auto* state = dynamic_cast<const KSSideAppState*>(&other);
    return state && _sideAppIdentifier == state->_sideAppIdentifier &&
           _presentationStyle == state->_presentationStyle && _presentationWidth == state->_presentationWidth;
}

std::size_t KSSideAppState::hash() const {
    return SWHashBuilder()
        .appendObject(_sideAppIdentifier ? Value(*_sideAppIdentifier) : Value())
        .appendInteger(static_cast<std::int64_t>(_presentationStyle))
        .appendInteger(static_cast<std::int64_t>(_presentationWidth))
        .hash();
}

SWDescriptionBuilder KSSideAppState::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sideAppIdentifier.value_or("(null)"), "identifier");
    builder.appendStringWithName(
        _presentationStyle != KSSideAppPresentationStyle::Overlay ? "Pinned" : "Overlay", "style");
    builder.appendStringWithName(
        _presentationWidth != KSSideAppPresentationWidth::Narrow ? "HalfScreen" : "Narrow", "width");
    return builder;
}
