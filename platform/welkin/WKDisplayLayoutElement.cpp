#include "welkin/WKDisplayLayoutElement.h"

#include "welkin/WKDisplayLayoutLog.h"
#include "welkin/WKDisplayLayoutPublisher.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"

#include <cstdint>
#include <utility>

WKDisplayLayoutElement::WKDisplayLayoutElement(
    WKSDisplayType displayType, std::string identifier,
    std::shared_ptr<const WKSDisplayLayoutElementClass> elementClass)
    : _displayType(displayType), _identifier(std::move(identifier)), _elementClass(std::move(elementClass)),
      _valid(WKSDisplayTypeIsValid(static_cast<std::int64_t>(displayType)) && !_identifier.empty() &&
             _elementClass != nullptr) {
    if (!_valid) {
        WKLogDisplayLayout().error(
            "Refusing display-layout element \"%{public}@\" for display type %d with %{public}@: "
            "it needs a valid display type, an identifier and an element class",
            _identifier, displayType,
            _elementClass ? _elementClass->name() : std::string("no element class"));
    }
    if (_elementClass == nullptr) {
        _elementClass = WKSDisplayLayoutElementClass::forClass<WKSDisplayLayoutElement>();
    }
    _element = _elementClass->newElement(_identifier);
}

WKDisplayLayoutElement::~WKDisplayLayoutElement() {
    if (!_activated) {
        return;
    }
    if (!DispatchQueue::isMainThread()) {
        WKLogDisplayLayout().fault(
            "Display-layout element \"%{public}@\" released off the main thread while active; "
            "it stays in its display's layout",
            _identifier);
        return;
    }
    if (auto publisher = WKDisplayLayoutPublisher::sharedInstanceIfExists()) {
        publisher->elementDidDeactivate(*this);
    }
}

void WKDisplayLayoutElement::activate() {
    activateWithBuilder(nullptr);
}

void WKDisplayLayoutElement::activateWithBuilder(const Builder& builder) {
    KS_ASSERT_MAIN_THREAD();
    if (!_valid) {
        WKLogDisplayLayout().error("Refusing to activate %{public}@", description());
        return;
    }
    build(builder);
    _activated = true;
    WKDisplayLayoutPublisher::sharedInstance()->elementDidChange(*this);
}

void WKDisplayLayoutElement::updateWithBuilder(const Builder& builder) {
    KS_ASSERT_MAIN_THREAD();
    build(builder);
    if (_activated) {
        WKDisplayLayoutPublisher::sharedInstance()->elementDidChange(*this);
    }
}

void WKDisplayLayoutElement::deactivate() {
    KS_ASSERT_MAIN_THREAD();
    if (!_activated) {
        return;
    }
    _activated = false;
    WKDisplayLayoutPublisher::sharedInstance()->elementDidDeactivate(*this);
}

void WKDisplayLayoutElement::build(const Builder& builder) {
    if (!builder) {
        return;
    }
    std::shared_ptr<WKSDisplayLayoutElement> values = _elementClass->copyOfElement(*_element);
    builder(*values);
    _element = std::move(values);
}

std::string WKDisplayLayoutElement::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "identifier");
    builder.appendIntegerWithName(static_cast<std::int64_t>(_displayType), "displayType");
    builder.appendBoolWithName(_activated, "activated");
    return builder.build();
}
