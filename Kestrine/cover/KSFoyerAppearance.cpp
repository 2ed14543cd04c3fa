/*
 * Gathers background, legibility settings and components under one identifier and merges other
 * providers into them. Both setComponents and unionAppearance pass each component through
 * addComponent, which stores a copy, so the provider's own objects stay as they were. Lookups then
 * choose from the held list by identifier or by priority. Copying goes through the same provider
 * interface as any other source.
 */
#include "cover/KSFoyerAppearance.h"

#include "workspace/KSFoyerValueNames.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "toolkit/TKLegibilitySettings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// The legibility style of light content over a dark background.
constexpr std::int64_t kLegibilityStyleLightContent = 1;

} // namespace

std::optional<std::string> KSFoyerBackgroundStyleDescription(KSFoyerBackgroundStyle style) {
    // The names stand in the order of the style's values, so a new style needs its name at the
    // matching place. An empty name means there is none and becomes nullopt.
    static constexpr std::array<std::string_view, 8> names{"(inherit)",  "Default", "DarkenSourceOver",
                                                           "BlurOnly",   "Light",   "LightWithTint",
                                                           "MediumDark", "Dark"};
    const std::string_view name = KSFoyerNameOfValue(style, names, {});
    return name.empty() ? std::nullopt : std::optional<std::string>(name);
}

std::shared_ptr<const TKLegibilitySettings>
KSFoyerLegibilitySettingsForBackgroundStyle(KSFoyerBackgroundStyle style) {
    // Null says that the style asks for nothing special, and unionAppearance leaves earlier
    // settings alone when it meets null.
    if (style != KSFoyerBackgroundStyle::MediumDark && style != KSFoyerBackgroundStyle::Dark) {
        return nullptr;
    }
    return std::make_shared<const TKLegibilitySettings>(kLegibilityStyleLightContent, TKColor::whiteColor());
}

KSFoyerAppearance::KSFoyerAppearance(std::optional<std::string> identifier) {
    // An identifier is required, and the check must come before the dereference below, which is
    // undefined on an empty optional.
    KS_CONDITION_ASSERT(identifier != std::nullopt);
    _identifier = std::move(*identifier);
}

std::shared_ptr<KSFoyerAppearance>
KSFoyerAppearance::appearanceWithIdentifier(std::optional<std::string> identifier) {
    return std::make_shared<KSFoyerAppearance>(std::move(identifier));
}

std::shared_ptr<KSFoyerAppearance>
KSFoyerAppearance::appearanceForProvider(const KSFoyerAppearanceProviding* provider) {
    if (!provider) {
        return nullptr;
    }
    auto appearance = appearanceWithIdentifier(provider->appearanceIdentifier());
    appearance->setBackgroundStyle(provider->backgroundStyle());
    appearance->setBackgroundColor(provider->backgroundColor());
    appearance->setComponents(provider->components());
    appearance->setLegibilitySettings(provider->legibilitySettings());
    return appearance;
}

// Replaces the whole list. Equal components in the input end up as one, since each is checked
// against those already added.
void KSFoyerAppearance::setComponents(const std::vector<std::shared_ptr<KSFoyerComponent>>& components) {
    _components.clear();
    for (const std::shared_ptr<KSFoyerComponent>& component : components) {
        addComponent(component);
    }
}

bool KSFoyerAppearance::containsComponent(const KSFoyerComponent& component) const {
    return std::any_of(
        _components.begin(), _components.end(),
        [&](const std::shared_ptr<KSFoyerComponent>& held) { return held->isEqual(component); });
}

void KSFoyerAppearance::addComponent(const std::shared_ptr<const KSFoyerComponent>& component) {
    if (!component) {
        return;
    }
    // The copy gets the identifier before the duplicate check, so it is compared as it would be
    // stored. In an appearance "page", a component without an identifier is held as "page", and
    // when added again it is compared as "page" and dropped. The one already held stays.
    std::shared_ptr<KSFoyerComponent> added = component->copy();
    if (!added->identifier()) {
        added->setIdentifier(_identifier);
    }
    if (!containsComponent(*added)) {
        _components.push_back(std::move(added));
    }
}

void KSFoyerAppearance::removeComponent(const std::shared_ptr<const KSFoyerComponent>& component) {
    if (!component) {
        return;
    }
    // Compares the component as given, and no identifier is filled in here.
    std::erase_if(_components,
                  [&](const std::shared_ptr<KSFoyerComponent>& held) { return held->isEqual(*component); });
}

void KSFoyerAppearance::removeAllComponentsWithIdentifier(const std::optional<std::string>& identifier) {
    std::erase_if(_components, [&](const std::shared_ptr<KSFoyerComponent>& held) {
        return held->identifier() == identifier;
    });
}

// Both values must match, and the first match wins. The held component itself is returned, not a
// copy, so a change made to it shows in this appearance.
std::shared_ptr<KSFoyerComponent>
KSFoyerAppearance::componentForTypeIdentifier(KSFoyerComponentType type,
                                              const std::optional<std::string>& identifier) const {
    const auto found = std::find_if(_components.begin(), _components.end(), [&](const auto& component) {
        return component->type() == type && component->identifier() == identifier;
    });
    return found == _components.end() ? nullptr : *found;
}

// Components without a value for the property are passed over, however high their priority. On a
// tie the earlier one stays, because only a greater priority replaces it: of 10, 20 and 20 the
// second is returned.
std::shared_ptr<KSFoyerComponent>
KSFoyerAppearance::componentForTypeProperty(KSFoyerComponentType type,
                                            KSFoyerComponentProperties properties) const {
    std::shared_ptr<KSFoyerComponent> winner;
    for (const std::shared_ptr<KSFoyerComponent>& component : _components) {
        if (component->type() == type && component->hasValueForProperty(properties) &&
            (!winner || component->priority() > winner->priority())) {
            winner = component;
        }
    }
    return winner;
}

// Searches only components that have a flag, so one of higher priority without a flag does not
// hide a lower one that has it.
SWSettingFlag KSFoyerAppearance::flagForComponentType(KSFoyerComponentType type) const {
    const std::shared_ptr<KSFoyerComponent> component =
        componentForTypeProperty(type, KSFoyerComponentPropertyFlag);
    return component ? component->flag() : SWSettingFlagNotSet;
}

void KSFoyerAppearance::reset() {
    _backgroundStyle = KSFoyerBackgroundStyle::Inherit;
    _legibilitySettings = nullptr;
    _components.clear();
}

void KSFoyerAppearance::unionAppearance(const KSFoyerAppearanceProviding* provider) {
    if (!provider) {
        return;
    }
    // Each value has its own rule. The greatest style wins, so Dark over MediumDark in either
    // order. The first colour stays, and the last legibility settings that are not null replace
    // earlier ones. For colour and legibility the order of the calls therefore matters.
    _backgroundStyle = std::max(_backgroundStyle, provider->backgroundStyle());
    if (!_backgroundColor) {
        _backgroundColor = provider->backgroundColor();
    }
    if (std::shared_ptr<const TKLegibilitySettings> settings = provider->legibilitySettings()) {
        _legibilitySettings = std::move(settings);
    }
    // A component that comes without an identifier gets this appearance's, not the provider's. One
    // equal to a held component is dropped.
    for (const std::shared_ptr<KSFoyerComponent>& component : provider->components()) {
        addComponent(component);
    }
}

bool KSFoyerAppearance::isEqualToAppearance(const KSFoyerAppearance& other) const {
    if (this == &other) {
        return true;
    }
    // The identifier is not compared, and neither is the order of the components: [A, B] equals
    // [B, A]. Equal sizes and one-way containment are enough because addComponent keeps equal
    // components out of both lists.
    return _transitional == other._transitional && _backgroundStyle == other._backgroundStyle &&
           ObjectsEqual(_backgroundColor.get(), other._backgroundColor.get()) &&
           ObjectsEqual(_legibilitySettings.get(), other._legibilitySettings.get()) &&
           _components.size() == other._components.size() &&
           std::all_of(_components.begin(), _components.end(),
                       [&](const auto& component) { return other.containsComponent(*component); });
}

bool KSFoyerAppearance::isEqual(const Object& other) const {
    // The cast gives null for an object of another class, which then counts as unequal.
    const auto* appearance = dynamic_cast<const KSFoyerAppearance*>(&other);
    return appearance && isEqualToAppearance(*appearance);
}

std::shared_ptr<KSFoyerAppearance> KSFoyerAppearance::copy() const {
    std::shared_ptr<KSFoyerAppearance> copy = appearanceForProvider(this);
    // The transitional flag is not among the values a provider is asked for, so it is carried over
    // separately.
    copy->setTransitional(_transitional);
    return copy;
}

SWDescriptionBuilder KSFoyerAppearance::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_identifier, "ID");
    builder.appendBoolWithName(_transitional, "transitional");
    return builder;
}

SWDescriptionBuilder
KSFoyerAppearance::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        builder.appendStringWithName(KSFoyerBackgroundStyleDescription(_backgroundStyle).value_or("(null)"),
                                     "backgoundStyle");
        builder.appendObjectWithNameSkipIfNil(_backgroundColor, "backgoundColor", true);
        if (_legibilitySettings) {
            builder.appendStringWithName(_legibilitySettings->description(), "legibilitySettings");
        }
        // A sorted copy, so that describing the appearance leaves the held order alone; that order
        // breaks ties in componentForTypeProperty. The stable sort keeps it among equal
        // priorities, so of two candidates the one listed first is the one that lookup would
        // choose.
        std::vector<std::shared_ptr<KSFoyerComponent>> byPriority = _components;
        std::stable_sort(byPriority.begin(), byPriority.end(),
                         [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
        builder.appendArraySectionWithNameSkipIfEmpty(byPriority, "components", true);
    });
    return builder;
}
