#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWSettingFlag.h"

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TKColor;
class TKLegibilitySettings;
class TKView;

// The shared element of the cover a component speaks about.
enum class KSFoyerComponentType : std::int64_t {
    None = 0,
    DateView = 1,
    StatusBar = 2,
    PageControl = 3,
    PageContent = 4,
    SlideableContent = 5,
    Wallpaper = 6,
    Tinting = 7,
};

// "DateView", "StatusBar", "PageControl", "PageContent", "SlideableContent",
// "Wallpaper", "Tinting"; "(none)" for 0 and any other value.
std::string_view KSFoyerComponentTypeDescription(KSFoyerComponentType type);

// Bits of the properties a component sets.
using KSFoyerComponentProperties = std::uint64_t;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyHidden = 1;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyString = 2;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyColor = 4;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyOffset = 8;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyValue = 16;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyFlag = 32;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyView = 64;
constexpr KSFoyerComponentProperties KSFoyerComponentPropertyLegibilitySettings = 128;

// What one participant says of one shared element of the cover: only the
// properties it sets (each setter marks its bit in `properties`), with a
// priority that decides between participants. A mutable value record;
// components compare by value and hash by type.
class KSFoyerComponent final : public Object, public SWDescriptionProviding {
public:
    KSFoyerComponent() = default;

    static std::shared_ptr<KSFoyerComponent> componentWithType(KSFoyerComponentType type);
    static std::shared_ptr<KSFoyerComponent> dateView();
    static std::shared_ptr<KSFoyerComponent> statusBar();
    static std::shared_ptr<KSFoyerComponent> pageControl();
    static std::shared_ptr<KSFoyerComponent> pageContent();
    static std::shared_ptr<KSFoyerComponent> slideableContent();
    static std::shared_ptr<KSFoyerComponent> wallpaper();
    static std::shared_ptr<KSFoyerComponent> tinting();

    // Builders: each sets through the setter and answers the component, so that calls chain.
    // The identifier must be present.
    std::shared_ptr<KSFoyerComponent> identifier(std::optional<std::string> identifier);
    std::shared_ptr<KSFoyerComponent> priority(std::int64_t priority);
    std::shared_ptr<KSFoyerComponent> hidden(bool hidden);
    std::shared_ptr<KSFoyerComponent> flag(SWSettingFlag flag);
    std::shared_ptr<KSFoyerComponent> string(std::optional<std::string> string);
    std::shared_ptr<KSFoyerComponent> value(Value value);
    std::shared_ptr<KSFoyerComponent> view(std::shared_ptr<TKView> view);
    std::shared_ptr<KSFoyerComponent>
    legibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    std::shared_ptr<KSFoyerComponent> offset(const Point& offset);

    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden);
    KSFoyerComponentType type() const { return _type; }
    void setType(KSFoyerComponentType type) { _type = type; }
    KSFoyerComponentProperties properties() const { return _properties; }
    void setProperties(KSFoyerComponentProperties properties) { _properties = properties; }
    // The appearance identifier of the participant that published the component.
    const std::optional<std::string>& identifier() const { return _identifier; }
    void setIdentifier(std::optional<std::string> identifier) { _identifier = std::move(identifier); }
    std::int64_t priority() const { return _priority; }
    void setPriority(std::int64_t priority) { _priority = priority; }
    // Setting the not-set value clears the flag's bit.
    SWSettingFlag flag() const { return _flag; }
    void setFlag(SWSettingFlag flag);
    const std::optional<std::string>& string() const { return _string; }
    void setString(std::optional<std::string> string);
    const std::shared_ptr<const TKColor>& color() const { return _color; }
    void setColor(std::shared_ptr<const TKColor> color);
    const Value& value() const { return _value; }
    void setValue(Value value);
    const std::shared_ptr<TKView>& view() const { return _view; }
    void setView(std::shared_ptr<TKView> view);
    const std::shared_ptr<const TKLegibilitySettings>& legibilitySettings() const {
        return _legibilitySettings;
    }
    void setLegibilitySettings(std::shared_ptr<const TKLegibilitySettings> settings);
    // The opacity that goes with `hidden`; it has no bit of its own.
    double alpha() const { return _alpha; }
    void setAlpha(double alpha) { _alpha = alpha; }
    const Point& offset() const { return _offset; }
    void setOffset(const Point& offset);

    // true when every bit of `properties` is set.
    bool hasValueForProperty(KSFoyerComponentProperties properties) const;
    // Each property of the mask back to its empty value, and its bit cleared.
    void resetProperties(KSFoyerComponentProperties properties);
    // Alpha 0 and every property reset.
    void resetAllProperties();

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override { return static_cast<std::size_t>(_type); }
    std::shared_ptr<KSFoyerComponent> copy() const;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;

private:
    bool _hidden = false;
    KSFoyerComponentType _type = KSFoyerComponentType::None;
    KSFoyerComponentProperties _properties = 0;
    std::optional<std::string> _identifier;
    std::int64_t _priority = 0;
    SWSettingFlag _flag = SWSettingFlagNotSet;
    std::optional<std::string> _string;
    std::shared_ptr<const TKColor> _color;
    Value _value;
    std::shared_ptr<TKView> _view;
    std::shared_ptr<const TKLegibilitySettings> _legibilitySettings;
    double _alpha = 0;
    Point _offset;
};
