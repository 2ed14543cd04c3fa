#include "scenes/KSLayoutState.h"

#include "scenes/KSLayoutElement.h"

KSLayoutState::KSLayoutState(std::vector<std::shared_ptr<KSLayoutElement>> elements,
                             TKInterfaceOrientation orientation)
    : _elements(std::move(elements)), _interfaceOrientation(orientation) {}

std::shared_ptr<KSLayoutElement> KSLayoutState::elementWithRole(KSLayoutRole role) const {
    for (const std::shared_ptr<KSLayoutElement>& element : _elements) {
        if (element->layoutRole() == role) {
            return element;
        }
    }
    return nullptr;
}

std::shared_ptr<KSLayoutElement> KSLayoutState::elementWithIdentifier(std::string_view identifier) const {
    for (const std::shared_ptr<KSLayoutElement>& element : _elements) {
        if (element->identifier() == identifier) {
            return element;
        }
    }
    return nullptr;
}

SWDescriptionBuilder KSLayoutState::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendIntegerWithName(static_cast<std::int64_t>(_interfaceOrientation), "interfaceOrientation");
    return builder;
}

SWDescriptionBuilder KSLayoutState::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock(
        {}, multilinePrefix, [&] { builder.appendArraySectionWithNameSkipIfEmpty(_elements, "elements", true); });
    return builder;
}
