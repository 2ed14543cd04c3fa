/*
 * Builds, edits, compares and describes records that each speak about one cover element. A factory
 * sets the type, and chained builders go through the setters, which for most properties store the
 * value and mark a bit in _properties. That mask tells a property set to an empty value from one
 * never set, and the description relies on it. Type, identifier, priority and alpha have no bit.
 * Builders change the component itself and return it, so it must already be owned by a shared_ptr.
 */
#include "cover/KSFoyerComponent.h"

#include "workspace/KSFoyerValueNames.h"

#include "sillwork/SWFloat.h"
#include "sillwork/SWGeometry.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKView.h"

#include <array>
#include <utility>

std::string_view KSFoyerComponentTypeDescription(KSFoyerComponentType type) {
    // The order must follow the enum's values: 3 has to find "PageControl". A new type needs its
    // name at its own index and a larger array.
    static constexpr std::array<std::string_view, 8> names{"(none)",      "DateView",    "StatusBar",
                                                           "PageControl", "PageContent", "SlideableContent",
                                                           "Wallpaper",   "Tinting"};
    return KSFoyerNameOfValue(type, names, names[0]);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::componentWithType(KSFoyerComponentType type) {
    // Only the type is set here; the property mask starts at 0, so the new component says nothing
    // about its element yet.
    auto component = std::make_shared<KSFoyerComponent>();
    component->setType(type);
    return component;
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::dateView() {
    return componentWithType(KSFoyerComponentType::DateView);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::statusBar() {
    return componentWithType(KSFoyerComponentType::StatusBar);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::pageControl() {
    return componentWithType(KSFoyerComponentType::PageControl);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::pageContent() {
    return componentWithType(KSFoyerComponentType::PageContent);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::slideableContent() {
    return componentWithType(KSFoyerComponentType::SlideableContent);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::wallpaper() {
    return componentWithType(KSFoyerComponentType::Wallpaper);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::tinting() {
    return componentWithType(KSFoyerComponentType::Tinting);
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::identifier(std::optional<std::string> identifier) {
    // Only the builder insists on an identifier; setIdentifier accepts an absent one. The check
    // has to come before the move.
    KS_PARAMETER_ASSERT(identifier);
    setIdentifier(std::move(identifier));
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::priority(std::int64_t priority) {
    // Priority has no bit, so setting it doesn't make the component count as having a property.
    setPriority(priority);
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::hidden(bool hidden) {
    setHidden(hidden);
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::flag(SWSettingFlag flag) {
    setFlag(flag);
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::string(std::optional<std::string> string) {
    setString(std::move(string));
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::value(Value value) {
    setValue(std::move(value));
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::view(std::shared_ptr<TKView> view) {
    // The component shares ownership of the view; it makes no copy.
    setView(std::move(view));
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent>
KSFoyerComponent::legibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    setLegibilitySettings(std::move(settings));
    return sharedFromThis<KSFoyerComponent>();
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::offset(const Point& offset) {
    setOffset(offset);
    return sharedFromThis<KSFoyerComponent>();
}

void KSFoyerComponent::setHidden(bool hidden) {
    _hidden = hidden;
    // The bit is marked for false as well, so "explicitly not hidden" differs from "nothing said".
    // Alpha is left as it was and has to be set separately.
    _properties |= KSFoyerComponentPropertyHidden;
}

void KSFoyerComponent::setFlag(SWSettingFlag flag) {
    _flag = flag;
    // Unlike the other property setters, this one can clear its bit, because the not-set value
    // itself means that nothing is said.
    if (flag == SWSettingFlagNotSet) {
        _properties &= ~KSFoyerComponentPropertyFlag;
    } else {
        _properties |= KSFoyerComponentPropertyFlag;
    }
}

void KSFoyerComponent::setString(std::optional<std::string> string) {
    _string = std::move(string);
    _properties |= KSFoyerComponentPropertyString;
}

void KSFoyerComponent::setColor(std::shared_ptr<const TKColor> color) {
    _color = std::move(color);
    _properties |= KSFoyerComponentPropertyColor;
}

void KSFoyerComponent::setValue(Value value) {
    _value = std::move(value);
    _properties |= KSFoyerComponentPropertyValue;
}

void KSFoyerComponent::setView(std::shared_ptr<TKView> view) {
    _view = std::move(view);
    _properties |= KSFoyerComponentPropertyView;
}

void KSFoyerComponent::setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
    _legibilitySettings = std::move(settings);
    _properties |= KSFoyerComponentPropertyLegibilitySettings;
}

void KSFoyerComponent::setOffset(const Point& offset) {
    _offset = offset;
    _properties |= KSFoyerComponentPropertyOffset;
}

bool KSFoyerComponent::hasValueForProperty(KSFoyerComponentProperties properties) const {
    // All the requested bits must be present. With _properties at 5 (hidden and color), asking for
    // 4 gives true, but asking for 6 gives false, since 5 & 6 is 4. An empty mask gives true.
    return (_properties & properties) == properties;
}

void KSFoyerComponent::resetProperties(KSFoyerComponentProperties properties) {
    // Takes one bit per pass, lowest first: rest & -rest isolates it and rest & (rest - 1) removes
    // it. A mask of 38 handles 2 (string), then 4 (color), then 32 (flag), and ends at 0.
    for (KSFoyerComponentProperties rest = properties; rest != 0; rest &= rest - 1) {
        switch (rest & -rest) {
        case KSFoyerComponentPropertyHidden:
            setHidden(false);
            break;
        case KSFoyerComponentPropertyString:
            setString(std::nullopt);
            break;
        case KSFoyerComponentPropertyColor:
            setColor(nullptr);
            break;
        case KSFoyerComponentPropertyOffset:
            setOffset({});
            break;
        case KSFoyerComponentPropertyValue:
            setValue(Value());
            break;
        case KSFoyerComponentPropertyFlag:
            setFlag(SWSettingFlagNotSet);
            break;
        case KSFoyerComponentPropertyView:
            setView(nullptr);
            break;
        case KSFoyerComponentPropertyLegibilitySettings:
            setLegibilitySettings(nullptr);
            break;
        // Bits that belong to no property have nothing to empty. resetAllProperties passes a full
        // mask, so 56 of its 64 bits end up here.
        default:
            break;
        }
    }
    // This must come after the loop: the setters called there mark their bits again while storing
    // the empty values, so clearing first would leave those properties looking set.
    _properties &= ~properties;
}

void KSFoyerComponent::resetAllProperties() {
    // Alpha has no bit, so resetProperties wouldn't reach it. Type, identifier and priority keep
    // their values.
    setAlpha(0);
    resetProperties(~KSFoyerComponentProperties{0});
}

bool KSFoyerComponent::isEqual(const Object& other) const {
    if (this == &other) {
        return true;
    }
    // An object of another class gives null here and compares unequal.
    const auto* component = dynamic_cast<const KSFoyerComponent*>(&other);
    // Comparing the masks keeps a component that never set hidden apart from one that set it to
    // false, though _hidden is false in both. Comparing the type keeps equality in step with
    // hash(), which uses the type alone.
    return component && _type == component->_type && _properties == component->_properties &&
           _priority == component->_priority && _hidden == component->_hidden && _flag == component->_flag &&
           SWFloatEqualToFloat(_alpha, component->_alpha) &&
           SWPointEqualToPoint(_offset, component->_offset) && _identifier == component->_identifier &&
           _string == component->_string && ObjectsEqual(_color.get(), component->_color.get()) &&
           _value == component->_value && ObjectsEqual(_view.get(), component->_view.get()) &&
           ObjectsEqual(_legibilitySettings.get(), component->_legibilitySettings.get());
}

std::shared_ptr<KSFoyerComponent> KSFoyerComponent::copy() const {
    // Copies member by member, mask and alpha included. The color, view and legibility settings
    // are shared pointers, so the copy refers to the same objects, while later setter calls on one
    // component leave the other unchanged.
    return std::make_shared<KSFoyerComponent>(*this);
}

SWDescriptionBuilder KSFoyerComponent::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // Type, identifier and priority are written whether or not any property is set; the entries
    // after them depend on their bits.
    builder.appendStringWithName(KSFoyerComponentTypeDescription(_type), "type");
    builder.appendStringWithName(_identifier.value_or("(null)"), "identifier");
    builder.appendIntegerWithName(_priority, "priority");
    if (hasValueForProperty(KSFoyerComponentPropertyHidden)) {
        builder.appendBoolWithName(_hidden, "hidden");
        // Alpha has no bit to test, so it is written along with hidden; an alpha set on its own
        // doesn't show up.
        builder.appendDoubleWithNameDecimalPrecision(_alpha, "alpha", 2);
    }
    if (hasValueForProperty(KSFoyerComponentPropertyString)) {
        builder.appendStringWithName(_string.value_or("(null)"), "string");
    }
    if (hasValueForProperty(KSFoyerComponentPropertyColor)) {
        builder.appendObjectWithName(_color, "color");
    }
    if (hasValueForProperty(KSFoyerComponentPropertyOffset)) {
        builder.appendPointWithName(_offset, "offset");
    }
    if (hasValueForProperty(KSFoyerComponentPropertyValue)) {
        builder.appendObjectWithName(_value, "value");
    }
    if (hasValueForProperty(KSFoyerComponentPropertyFlag)) {
        // A flag holding some value other than yes or no is written as its number, so that it
        // isn't mistaken for either.
        if (_flag == SWSettingFlagYes || _flag == SWSettingFlagNo) {
            builder.appendBoolWithName(SWSettingFlagIsYes(_flag), "flag");
        } else {
            builder.appendIntegerWithName(_flag, "flag");
        }
    }
    if (hasValueForProperty(KSFoyerComponentPropertyLegibilitySettings)) {
        builder.appendObjectWithName(_legibilitySettings, "legibility");
    }
    return builder;
}
