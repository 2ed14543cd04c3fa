#pragma once

#include "cover/KSFoyerAppearanceProviding.h"
#include "cover/KSFoyerComponent.h"

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWSettingFlag.h"

#include "foundation/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// "(inherit)", "Default", "DarkenSourceOver", "BlurOnly", "Light",
// "LightWithTint", "MediumDark", "Dark"; nothing for any other value.
std::optional<std::string> KSFoyerBackgroundStyleDescription(KSFoyerBackgroundStyle style);
// White content over a dark background for the two dark styles; nothing for the others.
std::shared_ptr<const TKLegibilitySettings>
KSFoyerLegibilitySettingsForBackgroundStyle(KSFoyerBackgroundStyle style);

// One participant's answer to how the cover looks: a background style and
// colour, legibility settings, and a set of components for the shared
// elements. A mutable value record. Two appearances are equal when they look
// the same (the identifier does not count); every appearance hashes to 0.
class KSFoyerAppearance final : public Object,
                                public SWDescriptionProviding,
                                public KSFoyerAppearanceProviding {
public:
    // The identifier must be present.
    explicit KSFoyerAppearance(std::optional<std::string> identifier);

    static std::shared_ptr<KSFoyerAppearance> appearanceWithIdentifier(std::optional<std::string> identifier);
    // The provider's identifier, background, components and legibility
    // settings; nothing for no provider.
    static std::shared_ptr<KSFoyerAppearance>
    appearanceForProvider(const KSFoyerAppearanceProviding* provider);

    // Names the participant whose appearance this is; components added
    // without an identifier take it.
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    std::string appearanceIdentifier() const override { return _identifier; }
    // Marks an active appearance computed during an interactive transition.
    bool isTransitional() const { return _transitional; }
    void setTransitional(bool transitional) { _transitional = transitional; }
    KSFoyerBackgroundStyle backgroundStyle() const override { return _backgroundStyle; }
    void setBackgroundStyle(KSFoyerBackgroundStyle style) { _backgroundStyle = style; }
    std::shared_ptr<const TKColor> backgroundColor() const override { return _backgroundColor; }
    void setBackgroundColor(std::shared_ptr<const TKColor> color) { _backgroundColor = std::move(color); }
    std::shared_ptr<const TKLegibilitySettings> legibilitySettings() const override {
        return _legibilitySettings;
    }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings) {
        _legibilitySettings = std::move(settings);
    }
    std::vector<std::shared_ptr<KSFoyerComponent>> components() const override { return _components; }
    // Empties the set, then adds each component.
    void setComponents(const std::vector<std::shared_ptr<KSFoyerComponent>>& components);

    // Adds a copy of the component, given this appearance's identifier when
    // it has none; a component equal to one held is not held twice.
    void addComponent(const std::shared_ptr<const KSFoyerComponent>& component);
    void removeComponent(const std::shared_ptr<const KSFoyerComponent>& component);
    // Two absent identifiers are equal.
    void removeAllComponentsWithIdentifier(const std::optional<std::string>& identifier);
    // The first component met of that type and identifier, or nullptr.
    std::shared_ptr<KSFoyerComponent>
    componentForTypeIdentifier(KSFoyerComponentType type, const std::optional<std::string>& identifier) const;
    // Among the components of the type that set every property of the mask,
    // the one of highest priority (the first met among equals), or nullptr.
    std::shared_ptr<KSFoyerComponent> componentForTypeProperty(KSFoyerComponentType type,
                                                               KSFoyerComponentProperties properties) const;
    // The flag of the winning flag-setting component of the type; not set when there is none.
    SWSettingFlag flagForComponentType(KSFoyerComponentType type) const;

    // Style 0, no legibility settings, no components; the identifier, the
    // colour and the transitional mark stay.
    void reset();
    // The larger style, the first colour, the last legibility settings, and
    // every component of the provider; no provider changes nothing.
    void unionAppearance(const KSFoyerAppearanceProviding* provider);

    bool isEqualToAppearance(const KSFoyerAppearance& other) const;
    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return 0; }
    std::shared_ptr<KSFoyerAppearance> copy() const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

private:
    bool containsComponent(const KSFoyerComponent& component) const;

    std::vector<std::shared_ptr<KSFoyerComponent>> _components;
    bool _transitional = false;
    std::string _identifier;
    KSFoyerBackgroundStyle _backgroundStyle = KSFoyerBackgroundStyle::Inherit;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    std::shared_ptr<const TKColor> _backgroundColor;
};
