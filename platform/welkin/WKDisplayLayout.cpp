#include "welkin/WKDisplayLayout.h"

#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWHashBuilder.h"

#include "foundation/InternalInconsistencyException.h"

#include <algorithm>
#include <cstdint>
#include <utility>

WKDisplayLayout::WKDisplayLayout(WKSDisplayType displayType, TKInterfaceOrientation interfaceOrientation,
                                 std::optional<int> backlightLevel,
                                 std::vector<std::string> transitionReasons,
                                 std::vector<std::shared_ptr<const WKSDisplayLayoutElement>> elements)
    : _displayType(displayType), _interfaceOrientation(interfaceOrientation), _backlightLevel(backlightLevel),
      _transitionReasons(std::move(transitionReasons)), _elements(std::move(elements)) {
    KS_PARAMETER_ASSERT(WKSDisplayTypeIsValid(static_cast<std::int64_t>(displayType)));
}

bool WKDisplayLayout::hasSameContentAs(const WKDisplayLayout& other) const {
    return _displayType == other._displayType && _interfaceOrientation == other._interfaceOrientation &&
           _backlightLevel == other._backlightLevel &&
           std::ranges::equal(_elements, other._elements,
                              [](const auto& a, const auto& b) { return ObjectsEqual(a.get(), b.get()); });
}

Value WKDisplayLayout::dictionaryRepresentation() const {
    Value dictionary = Value::Dictionary{};
    dictionary.set("displayType", WKSDisplay::nameForDisplayType(_displayType));
    dictionary.set("interfaceOrientation", static_cast<int>(_interfaceOrientation));
    if (_backlightLevel) {
        dictionary.set("backlightLevel", *_backlightLevel);
    }
    Value reasons = Value::Array{};
    for (const std::string& reason : _transitionReasons) {
        reasons.append(reason);
    }
    dictionary.set("transitionReasons", std::move(reasons));
    Value elements = Value::Array{};
    for (const auto& element : _elements) {
        elements.append(element->dictionaryRepresentation());
    }
    dictionary.set("elements", std::move(elements));
    return dictionary;
}

bool WKDisplayLayout::isEqual(const Object& other) const {
    const auto* layout = dynamic_cast<const WKDisplayLayout*>(&other);
    return layout != nullptr && hasSameContentAs(*layout) && _transitionReasons == layout->_transitionReasons;
}

std::size_t WKDisplayLayout::hash() const {
    SWHashBuilder builder;
    builder.appendInteger(static_cast<std::int64_t>(_displayType))
        .appendInteger(static_cast<std::int64_t>(_interfaceOrientation))
        .appendInteger(_backlightLevel.value_or(-1));
    for (const auto& element : _elements) {
        builder.appendObject(element);
    }
    return builder.hash();
}

std::string WKDisplayLayout::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(WKSDisplay::nameForDisplayType(_displayType), "display");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_interfaceOrientation), "interfaceOrientation");
    if (_backlightLevel) {
        builder.appendIntegerWithName(*_backlightLevel, "backlightLevel");
    }
    Value::Array reasons(_transitionReasons.begin(), _transitionReasons.end());
    builder.appendArraySectionWithNameSkipIfEmpty(reasons, "transitionReasons", true);
    builder.appendArraySectionWithNameSkipIfEmpty(_elements, "elements", false);
    return builder.build();
}
